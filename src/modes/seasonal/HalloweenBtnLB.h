#pragma once
// The seasonal week's lobby button: it works out from the shop's seasonal offers which day of the
// week it is and how long the day's offer lasts, counts that down, and opens the seasonal offer
// popup, which reads the week's state kept here for the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/ShopEventTables.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/TimerTick.h"

namespace engine {
class Text;
}

namespace Menu::Halloween {
enum class HalloweenWeek : int32_t { soon = 0, day1, day2, day3, day4, day5, day6, day7, finished };
}  // namespace Menu::Halloween

class HalloweenBtnLB : public engine::Component {
 public:
  /// The shop's module of the seasonal offers; an offer's sub-module is its day of the week.
  static constexpr int32_t kSeasonalModId = 13;

  /// Authored values: "timerTxt", "timerShadowTxt" (paths, each may be absent), "button" (".").
  void Configure(const engine::Json& values) override;
  /// On every lobby opening: reads the seasonal offers, works out the week and follows the
  /// once-a-second tick while the button is shown.
  void OnOpen();
  /// The live offer's day and time left, or the wait before the week, or the week over (the
  /// button then hides and the popup is no longer offered).
  void UpdateTimer();
  /// Opens the seasonal popup; it is then not offered again this run.
  void OnClick();
  /// Opens the seasonal popup once per run (after the first chest opening); later calls do nothing.
  static void OpenHalloweenPopup();

  /// Sets both timer texts.
  void SetTimeTxt(const std::string& text);
  int32_t StartEventTime() const { return startEventTime; }
  const std::vector<Menu::Static::Proposal>& Proposals() const { return proposals; }

  // The week's state for the run, read by the seasonal popup.
  static Menu::Halloween::HalloweenWeek currentDay;
  static std::optional<Menu::Static::Proposal> proposal;
  /// Seconds until the live offer ends, or until the week starts while soon.
  static int32_t leftTime;
  static bool isShowPopup;

  /// The start of the week: the day-1 offer's start, or the earliest seasonal start without one;
  /// none without any seasonal offer.
  static std::optional<int32_t> WeekStart(const std::vector<Menu::Static::Proposal>& offers);
  /// The week's state at now from the offers; the proposal is set only for a live offer.
  static void ComputeWeek(const std::vector<Menu::Static::Proposal>& offers, std::optional<int32_t> start, int64_t now);
  /// The shop's seasonal offers in table order (none without the table).
  static std::vector<Menu::Static::Proposal> SeasonalOffers();
  /// Back to the state of a new run.
  static void ResetRun();

 protected:
  void OnDisable() override;

 private:
  static void OpenPopup();
  engine::Ref<engine::Text> timerTxt, timerShadowTxt;
  std::vector<Menu::Static::Proposal> proposals;
  std::optional<int32_t> weekStart_;
  int32_t startEventTime = 0;
  Menu::TimerTick tick_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
