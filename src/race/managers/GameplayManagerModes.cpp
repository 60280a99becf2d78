/*
 * Carries each game mode's race through its stages on top of the shared race manager. InitGame
 * lets the base set up map, cars and display, then enters Stage1PrepareStart, except in the
 * sandbox, which raises the go signal itself. Stage2ToGo shows the race display and starts the
 * countdown or, for the playback, goes at once; the player's CarFinish leads through
 * FinishUserRace to Stage3FinishRace. Stage overrides call the base version first and then work on
 * the display, which may be null. The typed display pointers are set after the base InitGame, so
 * the stages that use them depend on that order.
 */
#include "race/managers/GameplayManagerModes.h"

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarSettingsUpgrade.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/RaceSound.h"
#include "core/ResourceController.h"
#include "core/ScreenLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Camera.h"
#include "garage/CarSetting.h"
#include "race/hud/BPMUiManager.h"
#include "race/hud/Dashboard.h"
#include "race/hud/UIGameplayManager.h"
#include "race/hud/UIParamsUpdater.h"
#include "race/managers/BalancingTutorial.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "race/missions/RaduderaGPM.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/TutorPrepareStartWindow.h"
#include "track/MapsManager.h"

namespace Gameplay {

namespace {

// Index of the scene that both sandbox exits load; the race scene itself is not reloaded directly.
constexpr int kLoaderScene = 0;
// The display templates of the playback and of the sandbox.
constexpr const char* kPlaybackDisplay = "race/UICompaign";
constexpr const char* kSandboxDisplay = "race/WindowsCompaign";

// Called from the first stage, when InitGame has finished its set-up, so the loading screen
// completes only then. Without a loading screen it does nothing.
void SetLoaderDone() {
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(100);
}

// Accepts a null display and a display without a dashboard, so callers may pass uiManager.Get()
// unchecked.
void ShowDashboard(UIGameplayManagerBase* ui, bool show) {
  if (auto* d = ui ? ui->DashboardBase() : nullptr) d->SetActive(show);
}

/// The record's mission as the mode's own type; null (and the race called off by the caller)
/// when it is of another kind.
template <class T>
std::shared_ptr<T> RecordMission() {
  // The cast shares ownership with the record, so a manager that stores the mission keeps it alive
  // even if the record is dropped. A missing record, a record without a mission and a mission of
  // another type all give the same null.
  auto* record = CrossSceneData::GetCrossGameplayData();
  return record ? std::dynamic_pointer_cast<T>(record->garagePrepareMission) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- standard race

UIGameplayManagerStandard* GameplayManagerStandard::StandardUi() const {
  // Null both when there is no display and when it is of another kind; the stages test for it and
  // then skip their window work.
  return dynamic_cast<UIGameplayManagerStandard*>(uiManager.Get());
}

void GameplayManagerStandard::Stage1PrepareStart() {
  GameplayManagerBase::Stage1PrepareStart();
  SetLoaderDone();
  auto* ui = StandardUi();
  if (!ui) return;
  if (auto* w = ui->prepareStartWindow.Get()) w->Open(mapCarsLiderboard);
  // The pause button stays off from here until the countdown's completion callback in Stage2ToGo
  // turns it on again.
  ui->ActivePauseBtn(false);
  ShowDashboard(ui, false);
  ui->ActiveMapProgressScreen(false);
  // The race waits for the preparation window's start button (Stage2ToGo).
}

void GameplayManagerStandard::Stage2ToGo(bool showBanner) {
  GameplayManagerBase::Stage2ToGo(showBanner);
  auto* ui = StandardUi();
  if (ui) {
    ShowDashboard(ui, true);
    ui->ActiveMapProgressScreen(true);
    if (auto* w = ui->prepareStartWindow.Get()) w->Close();
  }
  // The callback runs at the end of the countdown, when the display may already be gone, so it
  // holds a Ref and tests it rather than keeping the raw pointer.
  engine::Ref<UIGameplayManagerStandard> uiRef(ui);
  StartCountdown([uiRef] {
    if (uiRef) uiRef->ActivePauseBtn(true);
  });
}

void GameplayManagerStandard::CarFinish(CarStatus& entry) {
  // After a fuel end the finish stage follows at once, so the window may open before the entry is
  // added below. After a normal finish it opens 2 s later, with the player's entry already listed.
  if (entry.isUser) FinishUserRace(entry);
  // Every car's finish is listed, the opponents' as they cross the line.
  if (auto* ui = StandardUi())
    if (auto* w = ui->finishWindow.Get()) w->AddCarToFinish(entry);
}

void GameplayManagerStandard::Stage3FinishRace() {
  GameplayManagerBase::Stage3FinishRace();
  auto* ui = StandardUi();
  if (!ui) return;
  ui->ActivePauseBtn(false);
  ui->ActiveMapProgressScreen(false);
  ShowDashboard(ui, false);
  // Opponents may already have been listed by CarFinish; opening needs the player's entry, and
  // without one the window stays closed.
  if (auto* w = ui->finishWindow.Get())
    if (const CarStatus* user = UserEntry()) w->Open(*user);
}

void GameplayManagerStandard::Stage4FinalGame() {
  GameplayManagerBase::Stage4FinalGame();
  auto* ui = StandardUi();
  if (!ui) return;
  if (auto* w = ui->finishWindow.Get()) w->Close();
  ui->ToMenu();
}

// ---------------------------------------------------------------- campaign, event, tournament

UIGameplayManagerBase* GameplayManagerCompain::InstanceUiManager() {
  // The display is a component of the manager's own object, so it shares that object's lifetime,
  // unlike the displays made by DisplayFromTemplate.
  return GetGameObject()->AddComponent<UIGameplayManagerCompaign>();
}

void GameplayManagerCompain::InitGame() {
  GameplayManagerBase::InitGame();
  // A cancelled race has no usable map and is already on its way to the menu, so no stage may be
  // started for it.
  if (IsRaceCancelled()) return;
  uIGMCompaign = dynamic_cast<UIGameplayManagerCompaign*>(uiManager.Get());
  // The developer launchers and records of other kinds race as campaigns without one.
  compainGPM = RecordMission<Menu::Race::CompainGPM>();
  Stage1PrepareStart();
}

UIGameplayManagerBase* GameplayManagerEvent::InstanceUiManager() {
  return GetGameObject()->AddComponent<UIGameplayManagerEvent>();
}

// Lends a raw pointer; eventGPM keeps the ownership. It is null until InitGame has found an event
// mission.
GaragePrepareMissionBase* GameplayManagerEvent::GetGPM() const { return eventGPM.get(); }

void GameplayManagerEvent::InitGame() {
  // Fetched before the base InitGame, so GetGPM already answers with the event mission during the
  // set-up, and a record of the wrong kind is refused before a map or car is loaded.
  eventGPM = RecordMission<EventGPM>();
  if (!eventGPM) {
    CancelRace("The event race's record carries no event mission");
    return;
  }
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  uIGMEvent = dynamic_cast<UIGameplayManagerEvent*>(uiManager.Get());
  compID = eventGPM->eventID;
  missionID = eventGPM->missionID;
  Stage1PrepareStart();
}

UIGameplayManagerBase* GameplayManagerTournament::InstanceUiManager() {
  return GetGameObject()->AddComponent<UIGameplayManagerTournament>();
}

GaragePrepareMissionBase* GameplayManagerTournament::GetGPM() const { return tournamentGPM.get(); }

void GameplayManagerTournament::InitGame() {
  // Same order as in the event race: the mission must be in place before the base set-up, and
  // without it the race is cancelled.
  tournamentGPM = RecordMission<TournamentGPM>();
  if (!tournamentGPM) {
    CancelRace("The tournament race's record carries no tournament mission");
    return;
  }
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  uIGMTournament = dynamic_cast<UIGameplayManagerTournament*>(uiManager.Get());
  // compID and missionID are shared by the modes: an event puts its eventID into compID, a
  // tournament its ID.
  compID = tournamentGPM->ID;
  missionID = tournamentGPM->missionID;
  Stage1PrepareStart();
}

// ---------------------------------------------------------------- marathon

UIGameplayManagerBase* GameplayManagerMarathone::InstanceUiManager() {
  return GetGameObject()->AddComponent<UIManagerMarathone>();
}

void GameplayManagerMarathone::InitGame() {
  maraphoneGPM = RecordMission<Menu::Garage::MarathonGPM>();
  // Stages 1 and 3 use maraphoneGPM without a null test; leaving here is what guarantees them a
  // mission.
  if (!maraphoneGPM) {
    CancelRace("The marathon race's record carries no marathon mission");
    return;
  }
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  uIGMMarathone = dynamic_cast<UIManagerMarathone*>(uiManager.Get());
  if (auto* ui = uIGMMarathone.Get()) ui->SetTimeOut(maraphoneGPM->reqTime);
  Stage1PrepareStart();
}

// One marathon window serves both ends of the race: it opens in PrepareStart mode here and in
// Finish mode in stage 3, each time with the level, the required time and the player's entry.
void GameplayManagerMarathone::Stage1PrepareStart() {
  GameplayManagerBase::Stage1PrepareStart();
  SetLoaderDone();
  auto* ui = uIGMMarathone.Get();
  if (!ui) return;
  if (auto* w = ui->marathoneWindow.Get())
    if (const CarStatus* user = UserEntry())
      w->Open(MarathoneWindow::ModWindow::PrepareStart, maraphoneGPM->levelId,
              static_cast<float>(maraphoneGPM->reqTime), *user);
  ui->ActivePauseBtn(false);
  ShowDashboard(ui, false);
  ui->ActiveMapProgressScreen(false);
}

void GameplayManagerMarathone::Stage2ToGo(bool showBanner) {
  GameplayManagerBase::Stage2ToGo(showBanner);
  if (auto* ui = uIGMMarathone.Get()) {
    // The pause button comes back before the countdown here, while the standard race waits for the
    // countdown's end.
    ui->ActivePauseBtn(true);
    ShowDashboard(ui, true);
    if (auto* w = ui->marathoneWindow.Get()) w->Close();
    ui->ActiveMapProgressScreen(true);
  }
  StartCountdown();
}

void GameplayManagerMarathone::CarFinish(CarStatus& entry) {
  // The marathon lists no opponent: only the player's finish counts.
  if (!entry.isUser) return;
  // Switched off at the line already, because the finish stage may come only 2 s later.
  if (auto* ui = uIGMMarathone.Get()) ui->ActivePauseBtn(false);
  // Over the required time the run counts as second place, whatever the opponents did.
  if (maraphoneGPM && maraphoneGPM->reqTime < entry.timeFinish) entry.finishRank = 2;
  // The rank must be settled before this call, which writes the result and picks the win effect
  // for place 1. With a required time of 60, place 1 at 61.5 becomes place 2, while exactly 60
  // keeps place 1. A fuel surrender arrives with time 0 and place 4, so it stays fourth.
  FinishUserRace(entry);
}

void GameplayManagerMarathone::Stage3FinishRace() {
  GameplayManagerBase::Stage3FinishRace();
  auto* ui = uIGMMarathone.Get();
  if (!ui) return;
  ui->ActiveMapProgressScreen(false);
  ShowDashboard(ui, false);
  ui->ActivePauseBtn(false);
  // No fourth stage: the marathon window's next button leaves for the menu.
  if (auto* w = ui->marathoneWindow.Get())
    if (const CarStatus* user = UserEntry())
      w->Open(MarathoneWindow::ModWindow::Finish, maraphoneGPM->levelId, static_cast<float>(maraphoneGPM->reqTime),
              *user);
}

// ---------------------------------------------------------------- tutorial

UIGameplayManagerBase* GameplayManagerTutorial::InstanceUiManager() {
  return GetGameObject()->AddComponent<UIManagerTutorial>();
}

GaragePrepareMissionBase* GameplayManagerTutorial::GetGPM() const {
  // Until InitGame has stored a tutorial mission, and whenever the record holds another kind, the
  // base's answer is used.
  if (raduderaGPM) return raduderaGPM.get();
  return GameplayManagerBase::GetGPM();
}

void GameplayManagerTutorial::InitGame() {
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  uIGMTutor = dynamic_cast<UIManagerTutorial*>(uiManager.Get());
  // A missing mission does not cancel the tutorial, unlike the event, tournament and marathon
  // races; GetGPM then falls back to the base.
  raduderaGPM = RecordMission<Menu::Tutorial::Radudera::RaduderaGPM>();
  if (auto* obj = ResourceController::Instantiate(kBalancingTutorial)) {
    balancingTutorial = obj->GetComponent<BalancingTutorial>();
    if (!balancingTutorial) Logger::LogError(kBalancingTutorial, " has no balancing tutorial");
  }
  // Needs the player's car, which exists only after the base InitGame, and must come before the
  // stages that notify the balancing tutorial.
  if (balancingTutorial && carControllerUser) balancingTutorial->Init(*carControllerUser, uIGMTutor.Get());
  if (auto* ui = uIGMTutor.Get()) ui->balancingPreview = ResourceController::Instantiate(kBalanceTutorAnimation);
  Stage1PrepareStart();
}

void GameplayManagerTutorial::Stage1PrepareStart() {
  GameplayManagerBase::Stage1PrepareStart();
  SetLoaderDone();
  auto* ui = uIGMTutor.Get();
  if (!ui) return;
  if (auto* w = ui->prepareStartWindow.Get()) w->Open(mapCarsLiderboard);
  ShowDashboard(ui, false);
  ui->ActiveMapProgressScreen(false);
}

void GameplayManagerTutorial::Stage2ToGo(bool showBanner) {
  GameplayManagerBase::Stage2ToGo(showBanner);
  if (auto* ui = uIGMTutor.Get()) {
    ShowDashboard(ui, true);
    ui->ActiveMapProgressScreen(true);
    if (auto* w = ui->prepareStartWindow.Get()) w->Close();
  }
  // Must precede StartCountdown: without a start light the race goes at once, and OnStartRace
  // could then arrive before OnPrepareStart.
  if (balancingTutorial) balancingTutorial->OnPrepareStart();
  StartCountdown();
}

void GameplayManagerTutorial::OnGo() {
  GameplayManagerBase::OnGo();
  // Last step of the balancing tutorial's sequence: Init during set-up, OnPrepareStart before the
  // countdown, OnStartRace at the go signal.
  if (balancingTutorial) balancingTutorial->OnStartRace();
}

void GameplayManagerTutorial::CarFinish(CarStatus& entry) {
  // The tutorial flag makes even a fuel end wait the 2 s, so the player's entry is listed below
  // before the finish window opens.
  if (entry.isUser) FinishUserRace(entry, true);
  if (auto* ui = uIGMTutor.Get())
    if (auto* w = ui->finishWindow.Get()) w->AddCarToFinish(entry);
}

void GameplayManagerTutorial::Stage3FinishRace() {
  GameplayManagerBase::Stage3FinishRace();
  auto* ui = uIGMTutor.Get();
  if (!ui) return;
  ui->ActiveMapProgressScreen(false);
  ShowDashboard(ui, false);
  if (auto* w = ui->finishWindow.Get())
    if (const CarStatus* user = UserEntry()) w->Open(*user);
}

void GameplayManagerTutorial::Stage4FinalGame() {
  GameplayManagerBase::Stage4FinalGame();
  auto* ui = uIGMTutor.Get();
  if (!ui) return;
  if (auto* w = ui->finishWindow.Get()) w->Close();
  ui->ToMenu();
}

// ---------------------------------------------------------------- playback

namespace {
// The playback and the sandbox take their race display from a template of its own.
UIGameplayManagerBase* DisplayFromTemplate(const char* path) {
  auto* obj = ResourceController::Instantiate(path);
  auto* ui = obj ? obj->GetComponent<UIGameplayManagerBase>() : nullptr;
  // A missing template and a template without the component end in the same message; the null is
  // returned and the race goes on.
  if (!ui) Logger::LogError("The race display template ", path, " has no race UI manager; the race has no display");
  return ui;
}
}  // namespace

UIGameplayManagerBase* GameplayManagerBotsPlayback::InstanceUiManager() {
  return DisplayFromTemplate(kPlaybackDisplay);
}

void GameplayManagerBotsPlayback::InitGame() {
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  uIGMCompaign = dynamic_cast<UIGameplayManagerCompaign*>(uiManager.Get());
  Stage1PrepareStart();
}

void GameplayManagerBotsPlayback::Stage1PrepareStart() {
  GameplayManagerBase::Stage1PrepareStart();
  SetLoaderDone();
  // The watched car is the first one loaded; an empty list leaves nothing to follow but does not
  // stop the playback.
  CarController* first = listCarControllers.empty() ? nullptr : listCarControllers.front().Get();
  auto* cam = engine::Camera::Main();
  auto* follow = cam ? cam->GetGameObject()->GetComponent<CameraController>() : nullptr;
  if (first && follow) {
    // Both values are written before Init hands over the car, so the camera takes it up with the
    // playback distance in place.
    follow->minZoom = kPlaybackZoom;
    follow->offset.z = kPlaybackZoom;
    follow->Init(first);
  } else {
    Logger::LogWarning("Playback without a car or a following camera; nothing is watched");
  }
  // The watched car stands for the player on the display: the dashboard follows its run, the
  // progress strip's slider its place, and the race clock stops when it crosses the line.
  if (first) {
    if (CarStatus* entry = Entry(first->idCar)) entry->isUser = true;
    auto* feed = first->GetGameObject()->GetComponent<UIParamsUpdater>();
    // An updater already on the car is reused, so running this stage again does not stack a second
    // one; the BPM manager below is handled alike.
    if (!feed) feed = first->GetGameObject()->AddComponent<UIParamsUpdater>();
    feed->InitWatched(first, uiManager.Get());
  }
  auto* bpm = GetGameObject()->GetComponent<BPMUiManager>();
  if (!bpm) bpm = GetGameObject()->AddComponent<BPMUiManager>();
  bpm->Init();
  // No window waits for a start button here. This comes last because Stage2ToGo raises the go
  // signal immediately, and the camera and display must be attached by then.
  Stage2ToGo(true);
}

void GameplayManagerBotsPlayback::Stage2ToGo(bool showBanner) {
  GameplayManagerBase::Stage2ToGo(showBanner);
  // No countdown: the recorded runs start at once.
  actionGo.Invoke();
}

// ---------------------------------------------------------------- sandbox

void GameplayManagerVurel::Configure(const engine::Json& v) {
  engine::json::Reader(v, "GameplayManagerVurel").Read("carsTmp", carsTmp).Read("nameMapTmp", nameMapTmp);
}

UIGameplayManagerBase* GameplayManagerVurel::InstanceUiManager() { return DisplayFromTemplate(kSandboxDisplay); }

void GameplayManagerVurel::InitGame() {
  // A record of its own, without a mission: it races as a campaign race that records its track.
  auto record = std::make_shared<CrossGameplayData>();
  auto info = std::make_shared<RaceInfo>();
  // A name without settings is skipped and the later cars move up. If the first of two names
  // fails, the second becomes the first entry and gets the only upgrade record.
  for (const auto& name : carsTmp)
    if (auto setting = CarSetting::LoadAsset(name)) info->carsSettings.push_back(std::move(setting));
    else Logger::LogError("Sandbox car ", name, " has no settings");
  auto up = std::make_shared<CarSettingsUpgrade>();
  // Marks the car paired with this upgrade as the player's.
  up->isUser = true;
  up->levelOrder = 0;
  up->name = "ZaboName";
  info->carSettingsUpgrades.push_back(up);
  info->mapName = nameMapTmp;
  info->qualityMap = 0;
  record->AddRaceInfo(info);
  // The record must be the pending race before the base InitGame runs, since the set-up works from
  // it.
  CrossSceneData::CreateGameplayData(record);
  // Only the first authored car has an upgrade record, so only it is loaded.
  GameplayManagerBase::InitGame();
  if (IsRaceCancelled()) return;
  // The sandbox skips the preparation and countdown stages, so the go signal is raised here as
  // soon as the set-up has succeeded.
  actionGo.Invoke();
  ShowDashboard(uiManager.Get(), true);
}

void GameplayManagerVurel::Stage2PrepareToGo() {
  ShowDashboard(uiManager.Get(), true);
  // The countdown runs as a routine, so this returns at once with the dashboard already showing.
  StartRoutine(CountdownToGo());
}

// A countdown by sound alone: the timer sound starts at 0 s, the first light sounds at 1 s, and
// the final sound and the go signal come at 4 s (1 + 3). The emitter is fetched again after each
// wait because it may have gone meanwhile.
engine::Routine GameplayManagerVurel::CountdownToGo() {
  if (auto* s = GetSoundEmitter()) s->OnTimerStart();
  co_await engine::WaitSeconds{1.0};
  if (auto* s = GetSoundEmitter()) s->PlaySound(SoundType::TrafficLightOne);
  for (int i = 0; i < 3; ++i) co_await engine::WaitSeconds{1.0};
  if (auto* s = GetSoundEmitter()) s->PlaySound(SoundType::TrafficLightFinish);
  actionGo.Invoke();
}

void GameplayManagerVurel::Restart() {
  startTime = 0;
  for (auto& [id, st] : mapCarsLiderboard) {
    st.isFinish = false;
    // CalcFinishPosition counts other entries with a time above 0, so an opponent's leftover 40 s
    // would push a new 50 s finish down to place 2.
    st.timeFinish = 0;
  }
  if (mapsManager) mapsManager->Restart();
}

void GameplayManagerVurel::ClickREloadScene() {
  // Goes back through the loader scene; without a running engine the click does nothing.
  if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(kLoaderScene);
}

void GameplayManagerVurel::ChangeSceneMenu() { ClickREloadScene(); }

}  // namespace Gameplay
