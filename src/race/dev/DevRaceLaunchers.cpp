/*
 * Starts a race straight from a launcher scene, without the normal menus. Each launcher builds a
 * CrossGameplayData record with the mode, the map and the cars, stores it through CrossSceneData
 * and then loads the race scene. Menu sets up a player's car and, if its entry names a recording,
 * an opponent driving it; MenuBotsPlayback sets up only the recorded car. Both read recordings
 * with ReadRecordedOpponent and turn them into a bot with BotUpgrade.
 */
#include "race/dev/DevRaceLaunchers.h"

#include <fstream>
#include <iterator>

#include "car/CarSettingsUpgrade.h"
#include "core/CSVReader.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/LookupTables.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/CrossSceneData.h"

namespace Racing {

bool Menu::isInitGame = false;

namespace {

CarInfo* Car(int id) {
  auto* db = CarDatabase::Current();
  return db ? db->GetCarInfoAtId(id) : nullptr;
}

const MapDatabase* Maps() {
  auto* dm = DataManager::Instance();
  if (dm && dm->mapDatabase) return dm->mapDatabase.get();
  // Without the game's registry (a bare launcher scene) the package's map list is read once.
  static MapDatabase own;
  // A static initialiser runs once, so a failed load is remembered too and later calls return null
  // without trying again.
  static const bool loaded = own.Load();
  return loaded ? &own : nullptr;
}

// Makes the parts both launchers share: the game mode and an empty finish result. The caller still
// has to add the race info.
std::shared_ptr<CrossGameplayData> NewRecord(::Menu::GameplayModType mode) {
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(std::make_shared<::Menu::Race::CompainGPM>(mode));
  auto finish = std::make_shared<RaceFinish>();
  finish->carID = 5;
  record->AddRaceFinish(finish);
  return record;
}

// A launcher scene starts without the loader: the localisation reader it carries fills the texts.
void InitSceneLocalisation(engine::Component& launcher) {
  // Texts that are already set up, for example after coming from another scene, are left alone
  // together with their language.
  if (Localizer::IsInitialized()) return;
  if (auto* reader = launcher.GetGameObject()->GetComponent<CSVReader>()) reader->Init();
  // No settings record has chosen a language yet: the texts' own default.
  if (Localizer::currentLanguageType == Localizer::Lang::Non) Localizer::ChangeLanguage(Localizer::Lang::EN);
}

void LoadRaceScene() {
  if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(std::string(kRaceSceneName));
}

}  // namespace

// Reads, unpacks and parses a recording, then takes the map, the car and the track from it. Any
// step that fails gives no opponent. A missing map or car ID does not count as failure and becomes
// 0.
std::optional<RecordedOpponent> ReadRecordedOpponent(const std::string& assetPath) {
  namespace J = engine::json;
  std::ifstream in(engine::Templates::AssetsRoot() / assetPath, std::ios::binary);
  if (!in) {
    Logger::LogError("No recorded opponent at ", assetPath);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto text = CrossSceneData::Decompress(bytes);
  if (!text) return std::nullopt;
  // This is a view into text's buffer, not a copy, so text has to stay alive until the parse is
  // done.
  const std::string_view json(reinterpret_cast<const char*>(text->data()), text->size());
  // A parse error becomes an empty document, which then fails the car check below and is logged
  // there.
  const engine::Json doc = J::Parse(json, assetPath).value_or(engine::Json());
  constexpr std::string_view ctx = "recorded opponent";
  const engine::Json* car = doc.is_object() ? J::GetObject(doc, "Car", ctx) : nullptr;
  if (!car) {
    Logger::LogError("The recorded opponent ", assetPath, " is not an object with a car");
    return std::nullopt;
  }
  RecordedOpponent o;
  o.mapId = J::GetInt(doc, "MapID", 0, ctx);
  o.carId = J::GetInt(*car, "ID", 0, ctx);
  o.track = CrossSceneData::DeserializeCarStampBase64ToClass(J::GetString(doc, "Track", "", ctx));
  // Guarantees callers a track that is not null, which BotUpgrade depends on.
  if (!o.track) return std::nullopt;
  return o;
}

// Builds the opponent's settings around its own copy of the track. The track must not be null, as
// it is dereferenced unchecked.
std::shared_ptr<CarSettingsUpgrade> BotUpgrade(std::shared_ptr<Gameplay::BotRout> track) {
  auto bot = std::make_shared<CarSettingsUpgrade>();
  bot->isUser = false;
  bot->levelOrder = 1;
  bot->botRout = *track;
  bot->name = "BotUser";
  return bot;
}

// ---------------------------------------------------------------- race launcher

void Menu::Configure(const engine::Json& v) {
  namespace J = engine::json;
  // Each call replaces the earlier entries, and without a list none are left. Entries that aren't
  // objects are skipped, so indices count only the accepted ones.
  maps.clear();
  const engine::Json* list = v.is_object() ? J::GetArray(v, "maps", "Racing::Menu") : nullptr;
  if (!list) return;
  for (auto& e : *list) {
    if (!e.is_object()) continue;
    maps.push_back(MapMenu{J::GetString(e, "nameMap", "", "maps"), J::GetString(e, "carSetting", "", "maps"),
                           J::GetString(e, "botRecordZip", "", "maps")});
  }
}

void Menu::Start() {
  // Texts are made ready first, since the next steps already leave for the race scene with the
  // first entry.
  InitSceneLocalisation(*this);
  isInitGame = true;
  ClickOnMapV3(0);
}

std::shared_ptr<CrossGameplayData> Menu::BuildRecord(int index) const {
  if (index < 0 || index >= static_cast<int>(maps.size())) {
    Logger::LogError("The race launcher has no entry ", index);
    return nullptr;
  }
  const MapMenu& entry = maps[static_cast<size_t>(index)];
  auto* db = CarDatabase::Current();
  CarInfo* playerCar = db ? db->GetCarInfoAtName(entry.carSetting) : nullptr;
  auto record = NewRecord(::Menu::GameplayModType::Compaign);
  auto info = std::make_shared<RaceInfo>();
  auto user = std::make_shared<CarSettingsUpgrade>();
  user->levelOrder = 0;
  user->isUser = true;
  user->name = "ZaboUser_123";
  // carsSettings and carSettingsUpgrades are filled in pairs, the player at index 0 and the bot at
  // 1. An unknown car still adds a null, because leaving it out would shift the bot's car onto the
  // player's upgrade.
  info->carsSettings.push_back(playerCar ? playerCar->carSetting : nullptr);
  info->carSettingsUpgrades.push_back(user);
  info->mapName = entry.nameMap;
  if (!entry.botRecordZip.empty()) {
    // If the recording can't be read, the race still starts, with the player alone on the entry's
    // own map.
    if (auto bot = ReadRecordedOpponent(entry.botRecordZip)) {
      CarInfo* botCar = Car(bot->carId);
      info->carsSettings.push_back(botCar ? botCar->carSetting : nullptr);
      info->carSettingsUpgrades.push_back(BotUpgrade(bot->track));
      // The recording's own map wins over the entry's.
      const MapDatabase* mapsDb = Maps();
      // A map ID that isn't in the list keeps the name set from the entry.
      if (const MapInfo* map = mapsDb ? mapsDb->GetMapInfoAtId(bot->mapId) : nullptr)
        info->mapName = map->mapInstantiateName;
    }
  }
  info->qualityMap = 0;
  record->AddRaceInfo(info);
  return record;
}

void Menu::ClickOnMapV3(int index) {
  auto record = BuildRecord(index);
  if (!record) return;
  // The record must be in place before the scene change, as it is how the race scene learns what
  // to run.
  CrossSceneData::CreateGameplayData(record);
  ChangeScene();
}

void Menu::ChangeScene() { LoadRaceScene(); }

// ---------------------------------------------------------------- playback launcher

void MenuBotsPlayback::Configure(const engine::Json& v) {
  botRecordBytes = engine::json::Reader(v, "Racing::MenuBotsPlayback").String("botRecordBytes", "");
}

// No player is added here, so the recorded car sits at index 0 of both lists. Without a readable
// recording the race info stays empty, but a record is still returned.
std::shared_ptr<CrossGameplayData> MenuBotsPlayback::BuildRecord() const {
  auto record = NewRecord(::Menu::GameplayModType::BotPlayback);
  auto info = std::make_shared<RaceInfo>();
  if (!botRecordBytes.empty())
    if (auto bot = ReadRecordedOpponent(botRecordBytes)) {
      const MapDatabase* mapsDb = Maps();
      if (const MapInfo* map = mapsDb ? mapsDb->GetMapInfoAtId(bot->mapId) : nullptr)
        info->mapName = map->mapInstantiateName;
      info->qualityMap = 0;
      CarInfo* car = Car(bot->carId);
      info->carsSettings.push_back(car ? car->carSetting : nullptr);
      info->carSettingsUpgrades.push_back(BotUpgrade(bot->track));
    }
  record->AddRaceInfo(info);
  return record;
}

void MenuBotsPlayback::Start() {
  InitSceneLocalisation(*this);
  Load();
}

void MenuBotsPlayback::Load() {
  // BuildRecord always returns a record here, so unlike ClickOnMapV3 there is no null check.
  CrossSceneData::CreateGameplayData(BuildRecord());
  ChangeScene();
}

void MenuBotsPlayback::ChangeScene() { LoadRaceScene(); }

}  // namespace Racing
