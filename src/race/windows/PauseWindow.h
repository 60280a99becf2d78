#pragma once
// The pause window: it stops the game, lists the racers, switches music and sound, leaves the
// race after a confirmation, and on resume counts 3, 2, 1 before the game runs again.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Delay.h"
#include "engine/core/Ref.h"

namespace Gameplay {

class GameplayManagerBase;
class RaceWItem;
class ToggleButton;
class UIGameplayManagerBase;

class PauseWindow : public engine::Component {
 public:
  /// {"soundToggle", "musicToggle", "ynDialog", "resumeBtn", "exitBtn", "yesBtn", "noBtn",
  ///  "restartBtn": paths below the window's object; "listItems": [row paths]}
  void Configure(const engine::Json& values) override;

  engine::Ref<ToggleButton> soundToggle, musicToggle;
  std::vector<engine::Ref<RaceWItem>> listItems;
  engine::Ref<engine::GameObject> ynDialog;

  void Init(GameplayManagerBase* manager, UIGameplayManagerBase* display);
  /// Shows the window; 0.2 s of real time later the game stands still.
  void Open();
  /// Hides the window and counts the race back in; the game runs again when the count ends.
  void Close();

  void ResumeGameClick() { Close(); }
  void YNDialogOpen();
  void YNDialogClick(bool isYes);
  /// Leaves the race without a result: the pending race record is dropped.
  void ExitClick();
  void RestartClick() { isLock = true; }
  void MusicChange();
  void SondsChange();

  // The start light's handlers during the resume count.
  void OnStartTrafficLightCount();
  void OnStepChangeTrafficLight(int step);
  void OnFinishTrafficLight();

  bool IsOpen() const;
  /// The 0.2 s step that stops the game is still to come.
  bool IsPausePending() const { return pausePending_; }

  /// Real seconds between the window showing and the game stopping.
  static constexpr double kPauseDelay = 0.2;

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the window may sit in one that is authored hidden,
  /// so they are found before the first use rather than when the object first shows.
  void Bind() { widgets_.ResolveOnce(*this); }
  void OnDestroy() override;

 private:
  void CancelPendingPause();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<GameplayManagerBase> gameplayManager;
  engine::Ref<UIGameplayManagerBase> uIGameplayManager;
  bool isLock = false;
  engine::DelayHandle pause_;
  bool pausePending_ = false;
};

}  // namespace Gameplay
