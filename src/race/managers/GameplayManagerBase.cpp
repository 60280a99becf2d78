/*
 * Runs one race from the pending race data to the stored result. GameplayService adds the manager
 * for the race's mode to its own object; the manager's Start then builds the display, loads the
 * map, places the cars and fills the leaderboard. actionGo starts the clock, after which
 * EventCarsState takes the cars' positions, marks each finish once and passes it to CarFinish.
 * Ranking, clock and state report all read the same leaderboard. A race whose map cannot be used
 * is cancelled and its pending data deleted.
 */
#include "race/managers/GameplayManagerBase.h"

#include <cmath>

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarSettingsUpgrade.h"
#include "car/MapInteraction.h"
#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/ScreenLoader.h"
#include "core/TutorialBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Camera.h"
#include "garage/CarSetting.h"
#include "race/hud/CarTitle.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/Achivments.h"
#include "race/managers/GameplayManagerModes.h"
#include "race/managers/SoundEmitter.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "race/missions/LastRace.h"
#include "race/missions/MissionOutcome.h"
#include "track/InteractionItems.h"
#include "track/MapsManager.h"

namespace Gameplay {

namespace {
// Opponents are drawn from this sorting order up; the player's car above them all.
constexpr int kFirstOrder = 100;

constexpr int kMenuScene = 1;

void Report(const char* key) { Menu::Analytics::Send(key); }

}  // namespace

// Null when no race is pending, which is also the case after CancelRace.
GaragePrepareMissionBase* GameplayManagerBase::GetGPM() const {
  auto* to = CrossSceneData::GetToGameplayData();
  return to ? to->GetGPM() : nullptr;
}

RaceUiEvents* GameplayManagerBase::GetUiManager() { return uiManager.Get(); }

ISoundEmitter* GameplayManagerBase::GetSoundEmitter() { return soundEmitter.Get(); }
// Resources are unloaded once the copy exists. The caller gets null when the template is missing
// or carries no CarTitle.
ICarTitle* GameplayManagerBase::GetInstCarTitle() {
  auto* obj = ResourceController::Instantiate("race/CarTitle");
  ResourceController::UnloadAllResource();
  return obj ? obj->GetComponent<CarTitle>() : nullptr;
}

// The component sits on the car, so the feats go when the car does.
void GameplayManagerBase::AddAchivments(CarController& car) {
  car.GetGameObject()->AddComponent<Achivments>()->Init(this, &car);
}

void GameplayManagerBase::SetUiScreenCanvParent(engine::GameObject* parent) { uiScreenCanvParent = parent; }

void GameplayManagerBase::Start() {
  mapsManager = GetGameObject()->GetComponent<MapsManager>();
  if (!mapsManager) mapsManager = GetGameObject()->AddComponent<MapsManager>();
  // May stay null; the places that use the emitter check for it.
  soundEmitter = GetGameObject()->GetComponent<SoundEmitter>();
  // The display is made before InitGame because a failed map load goes back to the menu through
  // it.
  uiManager = InstanceUiManager();
  if (uiManager) uiManager->Init(this, uiScreenCanvParent.Get());
  actionGo.Add(engine::Action<>::Bind(this, &GameplayManagerBase::OnGo));
  InitGame();
}

void GameplayManagerBase::OnDestroy() { actionGo.Remove(engine::Action<>::Bind(this, &GameplayManagerBase::OnGo)); }

void GameplayManagerBase::InitGame() {
  auto* to = CrossSceneData::GetToGameplayData();
  if (!to) return;
  if (!LoadMap(*to)) return;  // 1. the map of the pending race
  mapCarsLiderboard.clear();  // 2. each car of the set-up on its start pose, in the leaderboard
  listCarControllers.clear();
  RaceInfo& info = to->GetRaceInfo();
  for (size_t i = 0; i < info.carsSettings.size(); ++i) {
    const auto& setting = info.carsSettings[i];
    // Settings and upgrades are paired by index. A car that lacks either is left out, and the race
    // goes on with the others.
    if (!setting || i >= info.carSettingsUpgrades.size() || !info.carSettingsUpgrades[i]) continue;
    if (auto* car = SpawnCar(*setting, *info.carSettingsUpgrades[i], to->IsRecordTrack()))
      AddToLeaderboard(*car, *info.carSettingsUpgrades[i]);
  }
  OrderCarDrawing();  // 3. opponents behind the player's car
}

// False means that the race has already been cancelled here, so the caller only has to return.
bool GameplayManagerBase::LoadMap(ICrossToGameplayData& to) {
  const bool skins = to.GetMissionPrepareType() == Menu::MissionPrepareType::Compaign;
  if (!mapsManager || !mapsManager->InitManager({to.GetMapName(), to.GetQualityMap(), skins})) {
    CancelRace("Map " + to.GetMapName() + " could not be loaded");
    return false;
  }
  // Without a finish point every car would count as finished on its first position report.
  if (!mapsManager->HasFinishLine()) {
    CancelRace("Map " + to.GetMapName() + " has no finish point");
    return false;
  }
  // Unlike a missing finish, a missing start is only logged, and positions are then counted from
  // -1.
  if (GetStartLine() == -1) Logger::LogError("Start Line is null on ", to.GetMapName());
  return true;
}

// Builds one car in a fixed order: pose, InitController, the player's extras, then a reset to the
// same pose. Returns null without touching the car list when the template or its controller is
// missing.
CarController* GameplayManagerBase::SpawnCar(const CarSetting& setting, CarSettingsUpgrade& up, bool record) {
  auto* obj = engine::Templates::Instantiate("cars/" + setting.Name());
  auto* car = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!car) {
    Logger::LogError("Car isn't find ", setting.Name());
    // Without its controller the object would stay in the scene as a car that nothing drives.
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return nullptr;
  }
  // The pose comes before the parts are set up, so the wheels are built where the car stands:
  // the player's car on the start line, an opponent on the first sample of its track.
  engine::Vector3 pos;
  float rot = 0;
  if (up.isUser) {
    engine::Vector2 s = mapsManager ? mapsManager->GetLineStartPont() : engine::Vector2{};
    pos = {s.x, s.y, 0};
    rot = car->defStartRot;
  } else if (up.botRout.carBehaviur && !up.botRout.carBehaviur->empty()) {
    const CarStampBehaviur& first = up.botRout.carBehaviur->front();
    engine::Vector2 p = first.GetVector2();
    pos = {p.x, p.y, 0};
    rot = first.GetQuaterion().ZDegrees();
  } else {
    // Nothing to replay: the opponent stands at the start, and its recorded finish time still
    // counts in the ranking, as the server timed it.
    Logger::LogWarning("Opponent ", up.name, " has no recorded samples; it stands at the start");
    engine::Vector2 s = mapsManager->GetLineStartPont();
    pos = {s.x, s.y, 0};
    rot = car->defStartRot;
  }
  car->GetTransform().SetPosition(pos);
  car->GetTransform().SetRotation(rot);
  car->InitController(setting, up, this, record);
  if (up.isUser) {
    // The fuel limit changes the car's data, so it is applied after InitController has set the car
    // up.
    ApplyTutorialRules(*car);
    FollowUserCar(*car);
    if (auto* sound = soundEmitter.Get()) {
      sound->Init(*car);
      sound->AddSound(up.engineCarSound);
    }
    carControllerUser = car;
    // The result carries the setting's id, while the leaderboard is searched by the car's own
    // idCar.
    idCarUser = setting.id();
    car->onCarBoostedMod.Add(engine::Action<int>::Bind(this, &GameplayManagerBase::OnCarBoosted));
  }
  car->ResetController(pos, rot);
  listCarControllers.emplace_back(car);
  return car;
}

void GameplayManagerBase::AddToLeaderboard(const CarController& car, const CarSettingsUpgrade& up) {
  CarStatus st;
  st.idCar = car.idCar;
  // Every car begins at the start line, so the distance travelled in the state report begins at 0.
  st.currPosOnLine = GetStartLine();
  st.nikName = up.name;
  st.nameCar = up.nameCar;
  st.isUser = up.isUser;
  st.level = up.level;
  st.set = up.set;
  st.power = up.power;
  st.avaIcon = up.avaIcon;
  st.countryId = up.countryId;
  st.flagIcon = up.countryIcon;
  // An opponent enters with its recorded time already filled in, so it can be ranked before its
  // car crosses the line.
  st.timeFinish = up.finishBotTime;
  mapCarsLiderboard.emplace_back(car.idCar, st);
}

void GameplayManagerBase::OrderCarDrawing() {
  int order = kFirstOrder;
  // AddOrder returns how far to move on for the next car. If two opponents return 5 each they
  // start at 100 and 105, and the player's car, skipped here and added last, starts at 110.
  for (auto& c : listCarControllers)
    if (c && c.Get() != carControllerUser.Get()) order += c->AddOrder(order);
  if (carControllerUser) carControllerUser->AddOrder(order);
}

void GameplayManagerBase::ApplyTutorialRules(CarController& car) {
  const auto* rules = Menu::Tutorial::TutorialRaceRules::Current();
  // A negative fuel value means that the rules set no limit.
  if (!rules || rules->fuel < 0 || !car.carData) return;
  auto& fuel = car.carData->fuel;
  // The rule only lowers the tank: with a limit of 30, a tank of 50 drops to 30 and one of 20
  // stays as it is.
  if (fuel.Current() <= rules->fuel) return;
  Logger::Log("The tutorial's race: the tank holds ", rules->fuel, " of ", fuel.Current(), " fuel");
  fuel.SetCurrent(rules->fuel);
}

void GameplayManagerBase::FollowUserCar(CarController& car) {
  auto* cam = engine::Camera::Main();
  auto* follow = cam ? cam->GetGameObject()->GetComponent<CameraController>() : nullptr;
  if (follow) follow->Init(&car);
  else Logger::LogWarning("The race scene's camera has no camera controller; the view stands still");
  // The map's decorations fire as the player's car passes them (the car's interaction trigger
  // watches them); pick-ups play their sound through the race's emitter where there is one.
  if (auto* interaction = car.GetGameObject()->GetComponentInChildren<Interaction>())
    interaction->InitProps(
        mapsManager ? mapsManager->GetInteractionItems() : std::vector<engine::Ref<ItemInteractionBase>>{}, this);
}

// Ends a race that could not be set up. The pending data and the last race's record are cleared
// before the way back to the menu begins, so the menu does not find them.
void GameplayManagerBase::CancelRace(const std::string& why) {
  raceCancelled_ = true;
  Logger::LogError(why, "; the race does not start and no result is sent");
  // The menu finds no pending race, so nothing of this one reaches the server.
  CrossSceneData::DeleteCrossGameplayData();
  LastRace::Reset();
  engine::Hook<Menu::Race::MissionMenuHooks>::Get().ShowRaceCancelled();
  // The display leads to the menu when there is one; otherwise the scene is loaded directly.
  if (uiManager) uiManager->ToMenu();
  else if (auto* core = GameCore::Instance())
    core->LoadScene(kMenuScene, ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::FromGameplay);
}

void GameplayManagerBase::Update() {
  if (isRaceActive && uiManager) {
    // Whole milliseconds, the unit of timeFinish, so the clock and a stored finish time can stand
    // in for each other: 12.345 s is 12345.
    auto ms = static_cast<int64_t>((engine::Time::GameTime() - startTime) * 1000.0);
    // Once the player's car has crossed the line the clock shows its time, as the result does.
    if (const CarStatus* user = UserEntry(); user && user->isFinish && user->timeFinish > 0) ms = user->timeFinish;
    uiManager->TickRaceTime(static_cast<float>(ms) / 1000.f);
  }
  // Called even while the race is not running, so a mode's own update must not rely on a started
  // clock.
  BaseUpdate();
}

void GameplayManagerBase::OnGo() {
  // The zero point for the race clock and for each finish time measured in EventCarsState.
  startTime = engine::Time::GameTime();
  isRaceActive = true;
}

void GameplayManagerBase::OnGameFinish() {
  // Listeners are told while isRaceActive is still true; the clock stops after them.
  actionFinishGame.Invoke();
  isRaceActive = false;
}

// The pointer leads into the leaderboard itself, so it must not be kept across a change to the
// list. An unknown id gives null.
CarStatus* GameplayManagerBase::Entry(int idCar) {
  for (auto& [id, st] : mapCarsLiderboard)
    if (id == idCar) return &st;
  return nullptr;
}

CarStatus* GameplayManagerBase::UserEntry() {
  for (auto& [id, st] : mapCarsLiderboard)
    if (st.isUser) return &st;
  return nullptr;
}

// One more than the number of other cars with a shorter time. A time of 0 means none and is not
// counted, and equal times share a place: 41000 against 39500, 41000 and 0 gives place 2.
int GameplayManagerBase::CalcFinishPosition(const CarStatus& entry, int id) const {
  int place = 1;
  for (const auto& [other, st] : mapCarsLiderboard)
    if (other != id && st.timeFinish > 0 && st.timeFinish < entry.timeFinish) ++place;
  return place;
}

// Called with a car's position along the track. An unknown car is ignored, and a finished one
// still has its position updated but cannot finish again.
void GameplayManagerBase::EventCarsState(int idCar, float currPos, const std::function<void()>& onFinish) {
  CarStatus* e = Entry(idCar);
  if (!e) return;
  e->currPosOnLine = currPos;
  if (currPos < GetFinishLine() || e->isFinish) return;
  e->isFinish = true;
  // For an opponent this replaces the recorded time with the one measured in this race.
  e->timeFinish = static_cast<int32_t>((engine::Time::GameTime() - startTime) * 1000.0);
  // Opponents still on the track count with their recorded times, so the player can cross the line
  // first and still be placed second.
  e->finishRank = CalcFinishPosition(*e, idCar);
  e->isBoostTaked = carControllerUser && carControllerUser->boostMod == 1;
  Logger::Log(idCar, " real time finish ", e->timeFinish, "  rank finish ", e->finishRank);
  // Copied before the callbacks run, since they may change the leaderboard that e points into.
  const bool isUser = e->isUser;
  CarFinish(*e);
  if (onFinish) onFinish();
  if (isUser) {
    if (uiManager) uiManager->StopSkillButton();
    // Only the action is raised, not OnGameFinish: isRaceActive stays true, and Update goes on
    // showing the player's finish time.
    actionFinishGame.Invoke();
  }
}

void GameplayManagerBase::UserFuelEnd() {
  OnGameFinish();
  // The tank can run dry in the frame the car crosses the line: that race is already over.
  if (CarStatus* e = UserEntry(); e && e->isFinish) return;
  if (uiManager) uiManager->UserFuelEnd();
}

// Gives the player the last place after the fuel ran out. The time of 0 keeps this entry from
// counting as faster than anyone in CalcFinishPosition.
void GameplayManagerBase::SurrendedFuelEnd() {
  CarStatus* e = UserEntry();
  // A car that rolled over the line after its fuel ran out has finished; the race ends once.
  if (!e || e->isFinish) return;
  e->isFuelEnd = true;
  e->isFinish = true;
  e->finishRank = 4;
  e->timeFinish = 0;
  CarFinish(*e);
}

void GameplayManagerBase::SkipRaceForDebug() {
  if (CarStatus* e = UserEntry()) {
    e->isFuelEnd = true;
    e->isFinish = true;
    e->finishRank = 4;
    e->timeFinish = 0;
  }
  // CarFinish is not called here, so the losing result is written straight into the cross-scene
  // data before leaving for the menu.
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    RaceFinish& f = from->GetRaceFinish();
    f.secontFinish = 0;
    f.rankFinish = 4;
    f.carID = idCarUser;
  }
  if (uiManager) uiManager->ToMenu();
}

void GameplayManagerBase::ClickNextRace() {
  CarStatus* e = UserEntry();
  TutorialBase* tutor = GameCore::Instance() ? GameCore::Instance()->GetTutorial() : nullptr;
  // A lost race is run again while the hard tutorial is unfinished and its stage is below 3. In
  // other cases, also when there is no tutorial, the race moves on to its last stage.
  if (!GameSettings::gameSettingSaves.IsHardTutorialComplete() && tutor && tutor->Stage() < 3 && e &&
      (e->isFuelEnd || e->finishRank == 4)) {
    if (uiManager) uiManager->Reload();
    return;
  }
  Stage4FinalGame();
}

void GameplayManagerBase::HackRestart() {
  if (uiManager) uiManager->Reload();
}

void GameplayManagerBase::ToMenu() {
  if (uiManager) uiManager->ToMenu();
}

// An opponent's place can change once the player's time is known: one ranked first with 40000
// drops to second when the player finishes in 39000. The player's own place stays as it was set at
// the finish.
void GameplayManagerBase::RecalcRanks() {
  for (auto& [id, st] : mapCarsLiderboard)
    if (!st.isUser) st.finishRank = CalcFinishPosition(st, id);
}

// Gives -1 without a maps manager, the same value LoadMap tests for a missing start.
float GameplayManagerBase::GetStartLine() const { return mapsManager ? mapsManager->GetLineStart() : -1.f; }
float GameplayManagerBase::GetFinishLine() const { return mapsManager ? mapsManager->GetLineFinish() : -1.f; }

void GameplayManagerBase::OnCarBoosted(int mode) {
  if (uiManager) uiManager->CarBoosted(mode);
}

// The skill button is hidden here, shown when the race goes in stage 2 and hidden again in stage
// 3.
void GameplayManagerBase::Stage1PrepareStart() {
  Report("gameplay_stage1");
  if (uiManager) uiManager->ShowSkillButton(false);
  actionStage1.Invoke();
}

void GameplayManagerBase::Stage2ToGo(bool) {
  Report("gameplay_stage2");
  if (uiManager) uiManager->ShowSkillButton(true);
  actionStage2.Invoke();
}

void GameplayManagerBase::Stage3FinishRace() {
  if (uiManager) uiManager->ShowSkillButton(false);
  Report("gameplay_stage3");
}

void GameplayManagerBase::Stage4FinalGame() { Report("gameplay_stage4"); }

// Copies the player's entry and the samples recorded by the car into the cross-scene result, then
// into LastRace. Without a cross-scene result nothing is recorded, the opponents included.
void GameplayManagerBase::WriteUserResult(const CarStatus& entry) {
  auto* from = CrossSceneData::GetFromGameplayData();
  if (!from) return;
  RaceFinish& f = from->GetRaceFinish();
  f.secontFinish = entry.timeFinish;
  f.rankFinish = entry.finishRank;
  f.isBoostTaked = entry.isBoostTaked;
  f.carID = idCarUser;
  if (carControllerUser && carControllerUser->carData) {
    f.carStampBehaviurs = carControllerUser->carData->listCarStampBehaviurs;
    f.carStampControls = carControllerUser->carData->listCarStampControls;
  }
  if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(f, to->GetRaceInfo());
  LastRace::RecordOpponents(mapCarsLiderboard, GetStartLine());
}

void GameplayManagerBase::FinishUserRace(const CarStatus& entry, bool isTutorial) {
  WriteUserResult(entry);
  if (mapsManager) {
    // The tutorial gets the winning effect whatever the place.
    if (isTutorial || entry.finishRank == 1) mapsManager->PlayWinFx();
    else mapsManager->PlayPlayerFinishFx();
  }
  if (entry.isFuelEnd && !isTutorial) {
    if (auto* from = CrossSceneData::GetFromGameplayData()) {
      from->GetRaceFinish().isFuelEnd = true;
      // WriteUserResult recorded the race before isFuelEnd was set, so it is recorded again with
      // the flag.
      if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(from->GetRaceFinish(), to->GetRaceInfo());
    }
    // A race lost to an empty tank goes to its finish stage at once; the others wait for
    // kFinishWindowDelay.
    Stage3FinishRace();
    return;
  }
  // The lambda captures nothing and takes self as a parameter, because a coroutine keeps its
  // parameters alive but not the captures of a temporary lambda. The Ref is tested after the wait,
  // as the scene may have closed by then.
  StartRoutine([](engine::Ref<GameplayManagerBase> self) -> engine::Routine {
    co_await engine::WaitSeconds{kFinishWindowDelay};
    if (self) self->Stage3FinishRace();
  }(engine::Ref<GameplayManagerBase>(this)));
}

void GameplayManagerBase::StartCountdown(std::function<void()> onComplete) {
  ::TrafficLight* light = uiManager ? uiManager->GetTrafficLIght() : nullptr;
  if (!light) {
    Logger::LogWarning("The race display has no start light; the race goes at once");
    // The same order as with a light: the caller's step first, then actionGo, which starts the
    // clock.
    if (onComplete) onComplete();
    actionGo.Invoke();
    return;
  }
  // The light keeps these callbacks, so they hold Refs and skip the display or manager if either
  // has gone.
  engine::Ref<UIGameplayManagerBase> ui = uiManager;
  engine::Ref<GameplayManagerBase> self(this);
  light->onStart = [ui] {
    if (ui) ui->ActiveTrafficLight(true);
  };
  light->onStepChange = [ui](int n) {
    if (ui) ui->SetNumStepTrafficLight(n);
  };
  // Moving onComplete is fine here, as the path without a light has already returned.
  light->onComplete = [ui, self, onComplete = std::move(onComplete)] {
    if (ui) ui->ActiveTrafficLight(false);
    if (onComplete) onComplete();
    if (self) self->actionGo.Invoke();
  };
  // Started last, so the first step finds its callbacks in place.
  light->StartTrafficLight(3, 1, true);
}

}  // namespace Gameplay

// ---------------------------------------------------------------- the race service

void GameplayService::Configure(const engine::Json& values) {
  // Cleared first, so values without the key leave no path from an earlier configuration.
  screenCanvPath_.clear();
  engine::json::Reader(values, "GameplayService").Read("screenCanv", screenCanvPath_);
}

void GameplayService::Awake() {
  if (!screenCanvPath_.empty())
    if (auto* t = GetTransform().Find(screenCanvPath_)) screenCanv = t->GetGameObject();
  auto* to = CrossSceneData::GetToGameplayData();
  // Without a pending race no manager is made, and the service stays idle.
  if (!to) return;
  auto* g = GetGameObject();
  switch (to->GetGameplayModeType()) {
    case Menu::GameplayModType::BotPlayback:
      manager = g->AddComponent<Gameplay::GameplayManagerBotsPlayback>();
      break;
    case Menu::GameplayModType::Tutorial:
      manager = g->AddComponent<Gameplay::GameplayManagerTutorial>();
      break;
    case Menu::GameplayModType::Marathon:
      manager = g->AddComponent<Gameplay::GameplayManagerMarathone>();
      break;
    case Menu::GameplayModType::Event:
      manager = g->AddComponent<Gameplay::GameplayManagerEvent>();
      break;
    case Menu::GameplayModType::Tournament:
      manager = g->AddComponent<Gameplay::GameplayManagerTournament>();
      break;
    // A mode not listed above runs as the campaign.
    default:
      manager = g->AddComponent<Gameplay::GameplayManagerCompain>();
      break;
  }
  const std::string mode = ModeName(to->GetGameplayModeType());
  Logger::Log("The race runs in mode ", mode);
  // Done in Awake because the manager's Start passes the canvas parent on to the display.
  InitScreenCanv();
  // The running race for the automation state: its mode and where each car stands.
  engine::Ref<GameplayService> self(this);
  // The report outlives this call, so it holds a Ref and gives an empty object once the manager is
  // gone. A car at 25 with the start line at 5 is reported as having travelled 20.
  engine::StateReport::Set("race", [self, mode]() {
    engine::Json j = engine::Json::object();
    auto* m = self ? self->manager.Get() : nullptr;
    if (!m) return j;
    j["mode"] = mode;
    j["active"] = m->isRaceActive;
    engine::Json cars = engine::Json::array();
    for (const auto& [id, st] : m->mapCarsLiderboard)
      cars.push_back(
          {{"isUser", st.isUser}, {"isFinish", st.isFinish}, {"travelled", st.currPosOnLine - m->GetStartLine()}});
    j["cars"] = std::move(cars);
    return j;
  });
}

// Must use the same key as Awake, or the report would stay registered after the race.
void GameplayService::OnDestroy() { engine::StateReport::Remove("race"); }

std::string GameplayService::ModeName(Menu::GameplayModType mode) { return LastRace::ModeName(mode); }

void GameplayService::InitScreenCanv() {
  if (manager) manager->SetUiScreenCanvParent(screenCanv.Get());
}
