/*
 * Takes a race from the start button to its reward: asks the server for the race, loads the race
 * scene, fills the pending race record, and later sends the result and hands the answer to the
 * menu. StartRace calls the mode's StartRequestToServer; when that succeeds, LoadRaceScene creates
 * the record and RaceStart fills it from the mission, including the opponents that SendRaceStart
 * stored there. After the race, SendRaceFinish and DeliverOutcome read the same record back, so it
 * has to stay in CrossSceneData until the outcome is delivered.
 */
#include "race/missions/GaragePrepareMissionBase.h"

#include <random>

#include "car/CarSettingsUpgrade.h"
#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "core/SoundController.h"
#include "data/AvatarImagesDatabase.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarSetting.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/LastRace.h"
#include "race/missions/MissionOutcome.h"
#include "race/missions/RaceRequests.h"

namespace {

constexpr int kRaceScene = 2;

// Gives nullopt when the data manager, the map database or the map itself is missing; RaceStart
// turns that into an empty name.
std::optional<std::string> MapNameFromPackage(int mapId) {
  auto* dm = DataManager::Instance();
  const MapInfo* info = dm && dm->mapDatabase ? dm->mapDatabase->GetMapInfoAtId(mapId) : nullptr;
  if (!info) return std::nullopt;
  return info->mapInstantiateName;
}

std::string CountryFlag(const std::string& code) {
  auto* dm = DataManager::Instance();
  return dm && dm->resCountryDatabaseIcon ? dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(code) : std::string();
}

// Null when the tables are not there or hold no such sound; RaceStart then leaves the car's engine
// sound at its default.
const Menu::SoundCar* EngineSound(int blockId) {
  auto* dm = DataManager::Instance();
  return dm && dm->carSoundDatabase ? dm->carSoundDatabase->GetSaudCarAtId(blockId) : nullptr;
}

// The avatar picture of an avatar id (an avatar id is a car id); "" before the tables exist.
std::string AvatarPicture(int avatarId) {
  auto* dm = DataManager::Instance();
  return dm && dm->avatarImagesDatabase ? dm->avatarImagesDatabase->GetAvatarByCarID(avatarId) : std::string();
}

void SetLoaderProgress(int progress) {
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(progress);
}

}  // namespace

// The lookups are built on the first call and then kept for the whole run. The reference is
// writable, so a caller can replace one lookup and leave the others, until ResetHooks restores
// them.
GaragePrepareMissionBase::Lookups& GaragePrepareMissionBase::Hooks() {
  static Lookups hooks = [] {
    Lookups h;
    h.mapName = MapNameFromPackage;
    h.countryFlag = CountryFlag;
    h.coin = [] {
      static std::mt19937 rng{std::random_device{}()};
      // The lowest bit of the random number gives 0 or 1 with equal chance. The generator is
      // static, so it is seeded once and not on every toss.
      return static_cast<int>(rng() & 1u);
    };
    return h;
  }();
  return hooks;
}

void GaragePrepareMissionBase::ResetHooks() {
  Hooks().mapName = MapNameFromPackage;
  Hooks().countryFlag = CountryFlag;
  Hooks().coin = [] {
    static std::mt19937 rng{std::random_device{}()};
    return static_cast<int>(rng() & 1u);
  };
}

// unlock runs only when the request fails, to release the caller's screen; on success the scene
// load takes over and it is not called.
void GaragePrepareMissionBase::StartRace(std::function<void()> unlock) {
  unlockCallback = std::move(unlock);
  Menu::SoundController::PlaySingle(Menu::SoundClipType::StartRace);
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  StartRequestToServer([self](bool ok) {
    if (auto s = self.lock()) s->StartNormalRaceCallback(ok);
  });
}

void GaragePrepareMissionBase::StartNormalRaceCallback(bool isSuccess) {
  if (!isSuccess) {
    if (unlockCallback) unlockCallback();
    return;
  }
  Menu::Analytics::Send("startrace_serverconfirm");
  LoadRaceScene();
}

// Ends with the record created and filled in the same call that requested the load. The race scene
// may read the record only after that; earlier it would find the previous race's record or none.
void GaragePrepareMissionBase::LoadRaceScene() {
  if (auto* core = GameCore::Instance()) {
    core->LoadScene(kRaceScene, ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::ToGameplay);
  } else if (auto* rt = engine::Runtime::Current()) {
    // Without the persistent game core (a bare race scene) the scene is loaded directly.
    rt->Scenes().LoadSceneAsync(kRaceScene);
  }
  SetLoaderProgress(40);
  auto record = std::make_shared<CrossGameplayData>();
  // The record shares ownership of the mission, which keeps it alive through the race. The weak
  // references in the finish handlers depend on some such owner when the answer arrives.
  record->SetGPM(shared_from_this());
  CrossSceneData::CreateGameplayData(record);
  RaceStart();
}

// Builds the empty result and the race set-up from the mission. It needs the record from
// CreateGameplayData and the opponents of the start answer to be in place.
void GaragePrepareMissionBase::RaceStart() {
  auto* record = CrossSceneData::GetCrossGameplayData();
  if (!record) {
    Logger::LogError("No race record to set up");
    return;
  }
  auto& mission = GetMission();
  const int mapId = mission.mapID, userCarId = mission.userCarID, quality = mission.qualityID;
  auto& hooks = Hooks();

  std::string mapName = hooks.mapName ? hooks.mapName(mapId).value_or("") : std::string();
  if (GetMissionPrepareType() == Menu::MissionPrepareType::Compaign)
    if (auto* dm = DataManager::Instance())
      if (auto* init = dm->GetDataModel<DataPlayerInit>(); init && init->ABTestId() == "20_01") mapName += "_AB_S_2";

  // Only the car is known now. Place and time stay 0 until the race fills them in, and
  // SendRaceFinish later takes the car id from here.
  auto finish = std::make_shared<RaceFinish>();
  finish->carID = userCarId;
  record->AddRaceFinish(finish);

  auto info = std::make_shared<RaceInfo>();
  info->mapName = mapName;
  info->qualityMap = quality;
  info->mapID = mapId;
  // Only the first campaign level runs as the tutorial.
  info->isTutorialActive = GetMissionPrepareType() == Menu::MissionPrepareType::Compaign && Level() == 1;
  info->userCarId = userCarId;

  CarDatabase* db = CarDatabase::Current();
  CarInfo* userCar = db ? db->GetCarInfoAtId(userCarId) : nullptr;
  if (!userCar || !userCar->carSetting) {
    Logger::LogError("Player's car ", userCarId, " is not in the catalogue; the race has no player car");
  } else {
    Menu::User::User* me = nullptr;
    if (auto* dm = DataManager::Instance())
      if (auto* ud = dm->GetDataModel<DataUserData>()) me = ud->Myself();
    auto up = std::make_shared<CarSettingsUpgrade>();
    up->skinMod = userCar->unicSkinPuted;
    up->tierCar = userCar->tierCar();
    if (const Menu::SoundCar* sound = EngineSound(userCar->soundBlockId)) up->engineCarSound = *sound;
    up->isUser = true;
    up->name = me ? me->NickName() : std::string();
    up->level = userCar->Level();
    // The player's set is stored one higher than Set() returns, so 0 becomes 1, while the
    // opponents' carSet below is taken unchanged.
    up->set = userCar->Set() + 1;
    up->power = userCar->Power();
    up->carIcon = userCar->LargeIcon().value_or(userCar->DefaultIcon());
    up->avaIcon = me ? AvatarPicture(me->AvatarID()) : std::string();
    up->nameCar = userCar->carNameUser;
    up->countryId = me ? me->country : std::string();
    up->countryIcon = hooks.countryFlag ? hooks.countryFlag(up->countryId) : std::string();
    up->SetPartBonusCoeff(userCar->listPartsData);
    // Both lists grow together, here and in the loop below, because they are matched by index. The
    // player goes in before the loop to take index 0.
    info->carsSettings.push_back(userCar->carSetting);
    info->carSettingsUpgrades.push_back(up);
  }

  // Counts every opponent of the answer, including those skipped below. If the second of three has
  // no known car, the others keep the orders 1 and 3 although they sit next to each other in the
  // lists.
  int n = 0;
  for (auto& bot : mission.prepareBotsForRace) {
    ++n;
    CarInfo* car = db ? db->GetCarInfoAtId(bot.idCarBot) : nullptr;
    if (!car || !car->carSetting) continue;
    // An opponent in the player's own car model always gets a skin, so the two can be told apart,
    // and no coin is tossed for it. Other opponents get one on a toss of 0, or never when no coin
    // lookup is set.
    const bool skin = bot.idCarBot == userCarId || (hooks.coin && hooks.coin() == 0);
    auto up = std::make_shared<CarSettingsUpgrade>();
    up->isUser = false;
    up->levelOrder = n;
    // The skin number follows the opponent's order, so the third opponent with a skin gets 3; 0
    // means no special skin.
    up->skinMod = skin ? n : 0;
    up->tierCar = car->tierCar();
    if (bot.botRout) up->botRout = *bot.botRout;
    up->name = bot.nameBot;
    up->level = bot.carLevel;
    up->set = bot.carSet;
    up->power = bot.carPower;
    up->carIcon = car->DefaultIcon();
    up->avaIcon = AvatarPicture(bot.idAvatar);
    up->countryId = bot.country;
    up->finishBotTime = bot.finishTime;
    up->countryIcon = hooks.countryFlag ? hooks.countryFlag(bot.country) : std::string();
    info->carsSettings.push_back(car->carSetting);
    info->carSettingsUpgrades.push_back(up);
  }
  record->AddRaceInfo(info);
  SetLoaderProgress(51);
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { GaragePrepareMissionBase::ResetHooks(); });
}  // namespace

// ---------------------------------------------------------------- the modes' requests

void GaragePrepareMissionBase::SendRaceStart(int id, int level, std::function<void()> onSuccess,
                                             std::function<void(bool)> done) {
  // Without a model, done gets false before this function returns, so a caller must be ready for
  // its callback to run at once.
  auto* start = RaceModels::Start();
  if (!start) {
    Logger::LogError("No race-start model; the race cannot start");
    if (done) done(false);
    return;
  }
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  start->LoadData(
      [self, onSuccess = std::move(onSuccess), done = std::move(done)](IData* data) {
        auto s = self.lock();
        if (!s) return;
        // The cast gives null for missing data or data of another type, and both count as a failed
        // start.
        auto* model = dynamic_cast<DataRaceStart*>(data);
        const bool ok = model && model->IsSuccess();
        if (ok) {
          // Every mode races the answer's first group (an answer without opponents has one empty group).
          s->GetMission().prepareBotsForRace = model->prepareRaces.empty()
                                                   ? std::vector<PrepareBotForRace>{}
                                                   : model->prepareRaces.front().prepareBotForRaces;
          // Runs after the opponents are stored and before done, because done may go straight on
          // to load the scene and read what both have set up.
          if (onSuccess) onSuccess();
        }
        if (done) done(ok);
      },
      {id, level});
}

// Without a pending record the car, map, place, time and track keep their defaults, and only the
// opponents' ids can still be filled in.
std::string GaragePrepareMissionBase::BuildResultJson(ResultFields fields) {
  Menu::Race::RaceResultForJson r;
  if (auto* record = CrossSceneData::GetCrossGameplayData()) {
    const RaceInfo& info = *record->listRace;
    const RaceFinish& fin = *record->raceComplete;
    r.CarID = fin.carID;
    r.MapID = info.mapID;
    r.Place = fin.rankFinish;
    r.Time = fin.secontFinish;
    if (fields.boostAndFailure) {
      r.IsBoostUsed = fin.isBoostTaked ? 1 : 0;
      // Running out of fuel takes precedence over leaving: with both flags set the status is 1,
      // with only isExit it is 3, otherwise 0.
      r.FailStatus = fin.isFuelEnd ? 1 : fin.isExit ? 3 : 0;
      r.PercCompleted = fin.procTrackAccident;
    }
    const bool hasSamples = fin.carStampBehaviurs && !fin.carStampBehaviurs->empty();
    // With trackWhenSaved off, the track is written every time, even as a stream of two empty
    // lists. With it on, the race must be marked for saving and have at least one behaviour
    // sample.
    if (!fields.trackWhenSaved || (fin.isSaveTrack && hasSamples)) {
      static const std::vector<CarStampBehaviur> noSamples;
      static const std::vector<CarStampControl> noControls;
      r.Track =
          CrossSceneData::SerializeCarStampClassToBase64(fin.carStampBehaviurs ? *fin.carStampBehaviurs : noSamples,
                                                         fin.carStampControls ? *fin.carStampControls : noControls);
    }
  }
  // The ids come from the mission and not from the race set-up, so opponents that RaceStart
  // skipped for an unknown car are listed too.
  if (fields.bots)
    for (const auto& bot : GetMission().prepareBotsForRace) r.Bots.push_back(bot.idBot);
  return r.ToJson();
}

// The result JSON is built here, at the time of sending, so the record must already hold the final
// place, time and track. Later changes to it do not reach the request.
void GaragePrepareMissionBase::SendRaceFinish(int id, int level, Menu::MissionPrepareType type, bool video,
                                              ResultFields fields, std::function<void(const FinishAnswer&)> onAnswer) {
  auto* finish = RaceModels::Finish();
  auto* record = CrossSceneData::GetCrossGameplayData();
  if (!finish || !record) {
    Logger::LogError("No race-finish model or race record; no result is sent");
    if (onAnswer) onAnswer(FinishAnswer{});
    return;
  }
  // Read now, as the record may have been replaced or deleted by the time the answer comes.
  const int carId = record->raceComplete->carID;
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  finish->LoadData(
      [self, onAnswer = std::move(onAnswer)](IData* data) {
        auto s = self.lock();
        if (!s) return;
        auto* model = dynamic_cast<DataRaceFinish*>(data);
        FinishAnswer a;
        a.isSuccess = model && model->IsSuccess();
        // A failed answer passes nothing on: no stars and no reward of an earlier race.
        if (a.isSuccess) {
          a.stars = model->resultStars;
          a.loot = model->loot;
          a.lootChest = model->lootChest;
        }
        // Level and car are passed on for a failed answer too, as long as there is a model; the
        // tournament outcome uses them in both cases.
        if (model) {
          a.level = model->level;
          a.carId = model->carID;
        }
        // Recorded before onAnswer, so that whatever the handler opens already finds this race as
        // the last one.
        LastRace::RecordAnswer(a.isSuccess, a.stars);
        if (onAnswer) onAnswer(a);
      },
      {id, level, BuildResultJson(fields), type, video, carId});
}

// Completes the outcome with the mission and the race's time and exit flag, then offers it to the
// parent view. Returns which target took it, or None when there is no parent view or nothing
// accepted it.
Menu::Race::OutcomeTarget ModeMission::DeliverOutcome(Menu::Race::RaceOutcome outcome) {
  outcome.GPM = shared_from_this();
  // The race record goes once the menu has reopened its view; the time the win screen ranks
  // travels with the outcome.
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    outcome.raceTime = from->GetRaceFinish().secontFinish;
    outcome.isLeft = from->GetRaceFinish().isExit;
  }
  auto target = Menu::Race::OutcomeTarget::None;
  if (parentView) {
    auto [link, into] = engine::Hook<Menu::Race::MissionMenuHooks>::Get().DeliverOutcome(parentView, outcome);
    // The hook may hand back a different view, which then replaces the parent view; an empty link
    // keeps the old one.
    if (link) parentView = std::move(link);
    target = into;
  }
  // A screen that took the outcome shows the reward and grants it when the player takes it;
  // otherwise nothing ever would, so the server's reward is mirrored into the local state now.
  if (target == Menu::Race::OutcomeTarget::None && outcome.isSuccess) Menu::Race::GrantUntakenReward(outcome);
  return target;
}

// The callback is kept in the mission and looked up when the answer arrives, so a second call
// before then replaces the first caller's callback.
void ModeMission::StartRequest(int id, int level, std::function<void(bool)> callback, std::function<void()> onSuccess) {
  callbackStart = std::move(callback);
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  SendRaceStart(id, level, std::move(onSuccess), [self](bool ok) {
    auto s = std::static_pointer_cast<ModeMission>(self.lock());
    if (s && s->callbackStart) s->callbackStart(ok);
  });
}
