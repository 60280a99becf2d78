/*
 * Stops the running race and lets it go on again, by way of the engine's time scale. Open fills
 * the switches and the racer rows, shows the window and starts a short delay that sets the scale
 * to 0. Close drops a delay still running and hands over to the start light, whose last callback
 * sets the scale back to 1. Leaving goes through the yes/no dialog to ExitClick, which clears the
 * race data before asking the display for the menu.
 */
#include "race/windows/PauseWindow.h"

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/LastRace.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"
#include "race/windows/ToggleButton.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

// The switches are toggles and buttons at once.
const Menu::WidgetTable PauseWindow::kWidgets{
    "PauseWindow",
    {
        {"soundToggle", &PauseWindow::soundToggle, "Panel/Sound"},
        {"musicToggle", &PauseWindow::musicToggle, "Panel/Music"},
        {"ynDialog", &PauseWindow::ynDialog, "Confirm"},
        {"listItems", &PauseWindow::listItems},
        Menu::OnClick("resumeBtn", &PauseWindow::ResumeGameClick, "Panel/ResumeButton"),
        Menu::OnClick("exitBtn", &PauseWindow::YNDialogOpen, "Panel/ExitButton"),
        Menu::OnClick("yesBtn", &PauseWindow::YNDialogClick, "Confirm/Panel/YesButton", true),
        Menu::OnClick("noBtn", &PauseWindow::YNDialogClick, "Confirm/Panel/NoButton", false),
        Menu::OnClick("musicToggle", &PauseWindow::MusicChange, "Panel/Music"),
        Menu::OnClick("soundToggle", &PauseWindow::SondsChange, "Panel/Sound"),
        Menu::OnClick("restartBtn", &PauseWindow::RestartClick),
    }};

void PauseWindow::Configure(const engine::Json& v) { widgets_.Read(v); }

void PauseWindow::Awake() { Bind(); }

// Binding comes first because it fills listItems; before that HideRows would have no rows to hide.
void PauseWindow::Init(GameplayManagerBase* manager, UIGameplayManagerBase* display) {
  Bind();
  gameplayManager = manager;
  uIGameplayManager = display;
  HideRows(listItems);
}

bool PauseWindow::IsOpen() const { return GetGameObject()->ActiveSelf(); }

void PauseWindow::Open() {
  const auto& saves = GameSettings::gameSettingSaves;
  if (musicToggle) musicToggle->SetIsOn(saves.IsMusicOn());
  if (soundToggle) soundToggle->SetIsOn(saves.IsSoundOn());
  // With no fixed power given, each row shows its racer's own power. The rows are filled again at
  // every opening, so they follow the manager's current board.
  if (auto* m = gameplayManager.Get()) FillLineUp(listItems, m->mapCarsLiderboard, std::nullopt);
  isLock = false;
  GetGameObject()->SetActive(true);
  // A delay left from an earlier opening is dropped, so at most one is waiting to stop the game.
  CancelPendingPause();
  pausePending_ = true;
  // The delayed call holds a Ref and tests it, so it does nothing when the window has gone in the
  // meantime.
  engine::Ref<PauseWindow> self(this);
  pause_ = engine::Delay::Start(
      kPauseDelay,
      [self] {
        if (!self) return;
        self->pausePending_ = false;
        engine::Time::SetTimeScale(0);
      },
      true);
}

// Open, Close, ExitClick and OnDestroy call this without asking whether a delay is running. It
// leaves an empty handle and a cleared flag, so IsPausePending is false afterwards.
void PauseWindow::CancelPendingPause() {
  pause_.Cancel();
  pause_ = {};
  pausePending_ = false;
}

void PauseWindow::Close() {
  // A resume before the game has stopped must not let it stop afterwards.
  CancelPendingPause();
  // The three handlers are set before the count starts, so its first callback already finds them.
  // The time scale is left alone here and becomes 1 in OnFinishTrafficLight; without a light the
  // game runs again at once.
  if (auto* light = uIGameplayManager ? uIGameplayManager->GetTrafficLIght() : nullptr) {
    light->onStart = engine::Action<>::Bind(this, &PauseWindow::OnStartTrafficLightCount);
    light->onStepChange = engine::Action<int>::Bind(this, &PauseWindow::OnStepChangeTrafficLight);
    light->onComplete = engine::Action<>::Bind(this, &PauseWindow::OnFinishTrafficLight);
    light->StartTrafficLight(3, 1, false);
  } else {
    engine::Time::SetTimeScale(1);
  }
  // The dialog is closed as well, or the next opening would show it still asking.
  if (ynDialog) ynDialog->SetActive(false);
  GetGameObject()->SetActive(false);
}

void PauseWindow::OnStartTrafficLightCount() {
  if (auto* d = uIGameplayManager.Get()) d->ActiveTrafficLight(true);
}
void PauseWindow::OnStepChangeTrafficLight(int step) {
  if (auto* d = uIGameplayManager.Get()) d->SetNumStepTrafficLight(step);
}
void PauseWindow::OnFinishTrafficLight() {
  if (auto* d = uIGameplayManager.Get()) d->ActiveTrafficLight(false);
  engine::Time::SetTimeScale(1);
}

void PauseWindow::YNDialogOpen() {
  if (ynDialog) ynDialog->SetActive(true);
}

// Both dialog buttons come here; the widget table passes true for yes and false for no.
void PauseWindow::YNDialogClick(bool isYes) {
  if (isYes) ExitClick();
  else if (ynDialog) ynDialog->SetActive(false);
}

void PauseWindow::ExitClick() {
  // Once: a second tap must not drop a record that a new race may have made meanwhile.
  if (isLock) return;
  // Open releases this lock again.
  isLock = true;
  CancelPendingPause();
  // The time scale is global to the engine, so a stopped game would carry over into the menu.
  engine::Time::SetTimeScale(1);
  CrossSceneData::DeleteCrossGameplayData();
  LastRace::Reset();
  if (auto* d = uIGameplayManager.Get()) d->ToMenu();
}

// Flips the switch, then passes its new state on. Mute is the opposite of on: switching from on to
// off gives SetMusicMute(true) and SetIsMusicOn(false). The setting is stored with or without a
// sound player.
void PauseWindow::MusicChange() {
  if (!musicToggle) return;
  musicToggle->SetIsOn(!musicToggle->IsOn());
  const bool on = musicToggle->IsOn();
  auto* sound = gameplayManager ? gameplayManager->GetSoundEmitter() : nullptr;
  if (sound) sound->SetMusicMute(!on);
  else Logger::Log("No race sound player: the music switch only changes the setting");
  GameSettings::gameSettingSaves.SetIsMusicOn(on);
}

void PauseWindow::SondsChange() {
  if (!soundToggle) return;
  soundToggle->SetIsOn(!soundToggle->IsOn());
  const bool on = soundToggle->IsOn();
  auto* sound = gameplayManager ? gameplayManager->GetSoundEmitter() : nullptr;
  if (sound) sound->SetSoundMute(!on);
  else Logger::Log("No race sound player: the sound switch only changes the setting");
  GameSettings::gameSettingSaves.SetIsSoundOn(on);
}

void PauseWindow::OnDestroy() {
  // The scene is going: a pause still to come would freeze the next scene.
  CancelPendingPause();
}

}  // namespace Gameplay
