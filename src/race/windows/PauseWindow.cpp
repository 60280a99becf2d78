#include "race/windows/PauseWindow.h"

#include "core/ButtonBinding.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/LastRace.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"
#include "race/windows/ToggleButton.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

void PauseWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "PauseWindow")
      .Read("soundToggle", settings_.soundToggle)
      .Read("musicToggle", settings_.musicToggle)
      .Read("ynDialog", settings_.ynDialog)
      .Read("resumeBtn", settings_.resumeBtn)
      .Read("exitBtn", settings_.exitBtn)
      .Read("yesBtn", settings_.yesBtn)
      .Read("noBtn", settings_.noBtn)
      .Read("restartBtn", settings_.restartBtn)
      .Read("listItems", settings_.listItems);
}

void PauseWindow::Awake() { Bind(); }

void PauseWindow::Bind() {
  // It may sit in a window that is authored hidden: the parts are found before the first use
  // rather than when the object first shows.
  if (bound_) return;
  bound_ = true;
  auto find = [&](const std::string& p) { return Menu::FindObject(*this, p); };
  if (auto* g = find(settings_.soundToggle)) soundToggle = g->GetComponent<ToggleButton>();
  if (auto* g = find(settings_.musicToggle)) musicToggle = g->GetComponent<ToggleButton>();
  ynDialog = find(settings_.ynDialog);
  listItems = FindRows(*this, settings_.listItems);
  Menu::BindButton(*this, settings_.resumeBtn, [this] { ResumeGameClick(); });
  Menu::BindButton(*this, settings_.exitBtn, [this] { YNDialogOpen(); });
  Menu::BindButton(*this, settings_.yesBtn, [this] { YNDialogClick(true); });
  Menu::BindButton(*this, settings_.noBtn, [this] { YNDialogClick(false); });
  Menu::BindButton(*this, settings_.musicToggle, [this] { MusicChange(); });
  Menu::BindButton(*this, settings_.soundToggle, [this] { SondsChange(); });
  if (!settings_.restartBtn.empty()) Menu::BindButton(*this, settings_.restartBtn, [this] { RestartClick(); });
}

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
  if (auto* m = gameplayManager.Get()) FillLineUp(listItems, m->mapCarsLiderboard, std::nullopt);
  isLock = false;
  GetGameObject()->SetActive(true);
  CancelPendingPause();
  pausePending_ = true;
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

void PauseWindow::CancelPendingPause() {
  pause_.Cancel();
  pause_ = {};
  pausePending_ = false;
}

void PauseWindow::Close() {
  // A resume before the game has stopped must not let it stop afterwards.
  CancelPendingPause();
  if (auto* light = uIGameplayManager ? uIGameplayManager->GetTrafficLIght() : nullptr) {
    light->onStart = engine::Action<>::Bind(this, &PauseWindow::OnStartTrafficLightCount);
    light->onStepChange = engine::Action<int>::Bind(this, &PauseWindow::OnStepChangeTrafficLight);
    light->onComplete = engine::Action<>::Bind(this, &PauseWindow::OnFinishTrafficLight);
    light->StartTrafficLight(3, 1, false);
  } else {
    engine::Time::SetTimeScale(1);
  }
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

void PauseWindow::YNDialogClick(bool isYes) {
  if (isYes) ExitClick();
  else if (ynDialog) ynDialog->SetActive(false);
}

void PauseWindow::ExitClick() {
  // Once: a second tap must not drop a record that a new race may have made meanwhile.
  if (isLock) return;
  isLock = true;
  CancelPendingPause();
  engine::Time::SetTimeScale(1);
  CrossSceneData::DeleteCrossGameplayData();
  LastRace::Reset();
  if (auto* d = uIGameplayManager.Get()) d->ToMenu();
}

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
