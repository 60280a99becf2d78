/*
 * Takes a mission from the start request to a filled race record for the race scene. StartRace
 * asks the server through the mode's own StartRequestToServer; a confirmed start begins the scene
 * load, creates the shared record in CrossSceneData and lets RaceStart fill it with the map, the
 * player's car and the bots. A refused start only runs the unlock callback. Map names, pictures,
 * flags and coin tosses come through replaceable hooks, so RaceStart checks each before use.
 */
#include "race/GaragePrepareMissionBase.h"

#include <random>

#include "garage/CarSetting.h"
#include "car/CarSettingsUpgrade.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/CarTables.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Statics.h"
#include "engine/core/Json.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"

namespace {

constexpr int kRaceScene = 2;

// No value when the data manager, the map table or the map's entry is absent; RaceStart then goes
// on with an empty name.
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

const Menu::SoundCar* EngineSound(int blockId) {
  auto* dm = DataManager::Instance();
  return dm && dm->carSoundDatabase ? dm->carSoundDatabase->GetSaudCarAtId(blockId) : nullptr;
}

void SetLoaderProgress(int progress) {
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(progress);
}

}  // namespace

// Built on first use and handed out by reference, so a hook replaced here stays replaced until
// ResetHooks.
GaragePrepareMissionBase::Lookups& GaragePrepareMissionBase::Hooks() {
  static Lookups hooks = [] {
    Lookups h;
    h.mapName = MapNameFromPackage;
    h.avatarPicture = [](int) { return std::string(); };
    h.countryFlag = CountryFlag;
    h.coin = [] {
      static std::mt19937 rng{std::random_device{}()};
      return static_cast<int>(rng() & 1u);
    };
    return h;
  }();
  return hooks;
}

void GaragePrepareMissionBase::ResetHooks() {
  Hooks().mapName = MapNameFromPackage;
  Hooks().avatarPicture = [](int) { return std::string(); };
  Hooks().countryFlag = CountryFlag;
  Hooks().coin = [] {
    static std::mt19937 rng{std::random_device{}()};
    return static_cast<int>(rng() & 1u);
  };
}

void GaragePrepareMissionBase::StartRace(std::function<void()> unlock) {
  // Stored before the request, because a mode may answer at once: CompainGPM calls back with false
  // straight away when it has no start model.
  unlockCallback = std::move(unlock);
  // Needs a mission owned by a shared_ptr; otherwise this pointer is empty and the answer is
  // dropped.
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
  Logger::Log("startrace_serverconfirm");
  if (auto* core = GameCore::Instance()) {
    core->LoadScene(kRaceScene, ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::ToGameplay);
  } else if (auto* rt = engine::Runtime::Current()) {
    // Without the persistent game core (a bare race scene) the scene is loaded directly.
    rt->Scenes().LoadSceneAsync(kRaceScene);
  }
  SetLoaderProgress(40);
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(shared_from_this());
  // RaceStart finds the record through CrossSceneData, so it must be placed there first.
  CrossSceneData::CreateGameplayData(record);
  RaceStart();
}

void GaragePrepareMissionBase::RaceStart() {
  auto* record = CrossSceneData::crossGameplay.get();
  if (!record) {
    Logger::LogError("No race record to set up");
    return;
  }
  auto& mission = GetMission();
  const int mapId = mission.mapID, userCarId = mission.userCarID, quality = mission.qualityID;
  auto& hooks = Hooks();

  std::string mapName = hooks.mapName ? hooks.mapName(mapId).value_or("") : std::string();
  // A map named X becomes X_AB_S_2 for campaign players of this test group; other modes keep the
  // plain name.
  if (GetMissionPrepareType() == Menu::MissionPrepareType::Compaign)
    if (auto* dm = DataManager::Instance())
      if (auto* init = dm->GetDataModel<DataPlayerInit>(); init && init->ABTestId() == "20_01") mapName += "_AB_S_2";

  auto finish = std::make_shared<RaceFinish>();
  finish->carID = userCarId;
  record->AddRaceFinish(finish);

  auto info = std::make_shared<RaceInfo>();
  info->mapName = mapName;
  info->qualityMap = quality;
  info->mapID = mapId;
  // Uses the raw level, so level 1001, which the campaign shows as 1, is no tutorial.
  info->isTutorialActive = GetMissionPrepareType() == Menu::MissionPrepareType::Compaign && Level() == 1;
  info->userCarId = userCarId;

  CarDatabase* db = CarDatabase::Current();
  CarInfo* userCar = db ? db->GetCarInfoAtId(userCarId) : nullptr;
  // A missing car is logged but does not stop the race; the bots then fill the lists from the
  // first position.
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
    // Shifted by one for the player, so a Set() of 0 is stored as 1; a bot's carSet is stored as
    // it came.
    up->set = userCar->Set() + 1;
    up->power = userCar->Power();
    up->carIcon = userCar->LargeIcon().value_or(userCar->DefaultIcon());
    up->avaIcon = me && hooks.avatarPicture ? hooks.avatarPicture(me->AvatarID()) : std::string();
    up->nameCar = userCar->carNameUser;
    up->countryId = me ? me->country : std::string();
    up->countryIcon = hooks.countryFlag ? hooks.countryFlag(up->countryId) : std::string();
    up->SetPartBonusCoeff(userCar->listPartsData);
    // Both lists grow together, here and for the bots, so one index means the same racer in each.
    info->carsSettings.push_back(userCar->carSetting);
    info->carSettingsUpgrades.push_back(up);
  }

  int n = 0;
  for (auto& bot : mission.prepareBotsForRace) {
    // Counted before the skip below, so an unknown car leaves a gap: with the second of three bots
    // skipped, levelOrder is 1 and 3.
    ++n;
    CarInfo* car = db ? db->GetCarInfoAtId(bot.idCarBot) : nullptr;
    if (!car || !car->carSetting) continue;
    // A bot in the player's car always gets a skin number; others get one when the coin shows 0.
    // The third bot then has skinMod 3, otherwise 0.
    const bool skin = bot.idCarBot == userCarId || (hooks.coin && hooks.coin() == 0);
    auto up = std::make_shared<CarSettingsUpgrade>();
    up->isUser = false;
    up->levelOrder = n;
    up->skinMod = skin ? n : 0;
    up->tierCar = car->tierCar();
    if (bot.botRout) up->botRout = *bot.botRout;
    up->name = bot.nameBot;
    up->level = bot.carLevel;
    up->set = bot.carSet;
    up->power = bot.carPower;
    up->carIcon = car->DefaultIcon();
    up->avaIcon = hooks.avatarPicture ? hooks.avatarPicture(bot.idAvatar) : std::string();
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
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  GaragePrepareMissionBase::ResetHooks();
});
}  // namespace
