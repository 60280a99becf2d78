#pragma once
// The seasonal seven-day offer popup: the time left, a strip of seven day tiles marking past,
// current and future days, and the day's offer (a car's shards with gold and fuel on days 1 to 6,
// a chest on day 7); before the week a wait screen. It reads the week the lobby's seasonal button
// worked out.
#include <cstdint>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/seasonal/HalloweenBtnLB.h"
#include "ui/BaseView.h"
#include "ui/TimerTick.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Menu::Star {
class StarsUI;
}

namespace Menu::Halloween {

/// One day tile of the strip.
class HalloweenDay : public engine::Component {
 public:
  /// Authored values: "day" (1 to 7); "bgGlowImg", "bgInnerImg", "bgImg", "dayTxt", "crossGO"
  /// (paths); "finishedColor", "currentColor", "nextColor", "finishedColorTxt",
  /// "currentColorTxt", "nextColorTxt" (colours).
  void Configure(const engine::Json& values) override;
  /// Marks the tile past, current or future against the live day.
  void Init(HalloweenWeek currentDay);
  int32_t Day() const { return day; }

 private:
  int32_t day = 1;
  engine::Ref<engine::Image> bgGlowImg, bgInnerImg, bgImg;
  engine::Ref<engine::Text> dayTxt;
  engine::Ref<engine::GameObject> crossGO;
  engine::Color finishedColor{0.4f, 0.4f, 0.4f, 1}, currentColor{1, 0.6f, 0, 1}, nextColor{0.2f, 0.2f, 0.3f, 1};
  engine::Color finishedColorTxt{0.7f, 0.7f, 0.7f, 1}, currentColorTxt{1, 1, 1, 1}, nextColorTxt{0.8f, 0.8f, 0.9f, 1};
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The reward row of a car offer: the car's shard picture and the three counts. A count the
/// offer lacks hides its label.
class HalloweenRewards : public engine::Component {
 public:
  /// Authored values: "shardImg", "shardCnt", "goldCnt", "benzCnt" (paths).
  void Configure(const engine::Json& values) override;
  /// A negative count hides that label.
  void Init(const std::string& shardSprite, int32_t shards, int32_t gold, int32_t benzin);

 private:
  engine::Ref<engine::Image> shardImg;
  engine::Ref<engine::Text> shardCnt, goldCnt, benzCnt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupHalloween : public BaseView {
 public:
  /// Authored values, besides the base's: "waitScreenGO", "offerPartGO", "carOfferScreenGO",
  /// "chestScreenGO", "carImg", "rewards", "days" (list), "stars", "timerTxt", "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::HalloweenPopup; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// The open-info is not read.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  /// The time left, as the lobby's button keeps it.
  void UpdateTimer();
  void CloseClick();

  const std::vector<LootElementPtr>& LootElements() const { return lootElements; }
  /// The car of a day's offer (-1 without a shard element).
  int32_t CarId() const { return carId_; }

 private:
  engine::Ref<engine::GameObject> waitScreenGO, offerPartGO, carOfferScreenGO, chestScreenGO;
  engine::Ref<engine::Image> carImg;
  engine::Ref<HalloweenRewards> rewards;
  std::vector<engine::Ref<HalloweenDay>> days;
  engine::Ref<Menu::Star::StarsUI> stars;
  engine::Ref<engine::Text> timerTxt;
  std::vector<LootElementPtr> lootElements;
  int32_t carId_ = -1;
  Menu::TimerTick tick_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Halloween
