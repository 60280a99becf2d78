#pragma once
// The window before a race ("Windows/CompaignPrepareStartCanv"): the level title, a row for every
// racer, the start button, the way back to the menu and, when a rewarded video is ready, the
// offer to double the race's reward by watching it.
#include <string>
#include <utility>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"
#include "race/windows/RaceWItem.h"

namespace engine {
class Text;
}
namespace Gameplay {
class GameplayManagerBase;
}

class PrepareStartWindow : public engine::Component {
 public:
  /// Paths below the window: {"numRace": title text, "listItems": [racer rows, the player's
  /// first], "debugSkipRace", "rewardX2", "raceBtn", "exitBtn": buttons, "stickerX2": the mark
  /// of a taken doubled reward, "raceBtnAnimation": the start button's animated object}.
  void Configure(const engine::Json& values) override;

  /// Keeps the race manager and hides every row; the skip button shows only with the switch
  /// GameSettings::isSkipMissionRace.
  void Init(Gameplay::GameplayManagerBase* gameplayManager);
  /// Titles the window, fills a row per racer, shows the window and waits for a rewarded video.
  void Open(const std::vector<std::pair<int, Gameplay::CarStatus>>& leaderboard);
  /// Stops waiting for a video and hides the window.
  void Close();

  // Buttons.
  void ClickNext();
  void X2ForAdsClick();
  void ToMenu();
  void ClickDebugSkipRace();
  /// The ads kit's reward callback (bound to this window: a call after the window is gone is
  /// dropped).
  void OnAdWatchedCallback(bool isFinish, std::string key, std::string value);

  bool IsLocked() const { return isLock; }
  bool IsOfferShown() const;
  bool IsStickerShown() const;
  engine::Text* Title() const;

  /// The racer rows, the player's first.
  std::vector<engine::Ref<Gameplay::RaceWItem>> listItems;

  /// Seconds of game time between two questions to the ads kit.
  static constexpr double kAdPoll = 0.1;

 protected:
  void OnDestroy() override;

 private:
  void WaiterAds();
  engine::Routine RewardX2VideoWaiter();
  void SetActivePath(const engine::Ref<engine::GameObject>& part, bool active) const;
  void RaceButtonAnimation(bool on) const;
  /// Finds the parts and wires the buttons (once).
  void BindButtons() { widgets_.ResolveOnce(*this); }

  engine::Ref<engine::Text> numRace;
  engine::Ref<engine::GameObject> debugSkipRace, rewardX2, stickerX2, raceBtnAnimation;
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  engine::RoutineHandle adsWaiter;
  bool isLock = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
