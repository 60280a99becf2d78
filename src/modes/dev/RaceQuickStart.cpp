/*
 * Turns one set of authored values into a race start. Configure fills the settings and Awake binds
 * the button; a tap then makes StartRace build a mission object for the chosen mode, attach the
 * map and car, and hand over. Campaign, event, tournament and marathon go through the mission's
 * own StartRace, while the tutorial and playback fill the shared gameplay record here and load the
 * race scene themselves. The starting_ flag spans all of this, so a second tap does nothing until
 * a callback or a failed playback clears it.
 */
#include "modes/dev/RaceQuickStart.h"

#include <fstream>
#include <iterator>

#include "car/CarSettingsUpgrade.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "data/LookupTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "race/missions/RaduderaGPM.h"
#include "ui/ParentView.h"

namespace Menu::Race {

namespace {

constexpr int kRaceScene = 2;
// The loading screen switches to the race once its progress passes 50.
constexpr int kRecordBuilding = 40, kRecordReady = 51;

// The match is exact and case-sensitive, so "campaign" finds nothing. The empty result lets the
// caller tell an unknown name from a real mode.
std::optional<RaceQuickStart::Mode> ModeOf(const std::string& name) {
  using M = RaceQuickStart::Mode;
  static const std::pair<const char*, M> kModes[] = {{"Campaign", M::Campaign},     {"Event", M::Event},
                                                     {"Tournament", M::Tournament}, {"Marathon", M::Marathon},
                                                     {"Tutorial", M::Tutorial},     {"Playback", M::Playback}};
  for (auto& [n, m] : kModes)
    if (name == n) return m;
  return std::nullopt;
}

// With a GameCore the load goes through the progress-bar loading screen. Without one the runtime
// loads the scene directly, and with neither the call does nothing.
void LoadRaceScene() {
  if (auto* core = GameCore::Instance())
    core->LoadScene(kRaceScene, ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::ToGameplay);
  else if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(kRaceScene);
}

void SetProgress(int p) {
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(p);
}

}  // namespace

// The mode arrives as text and is translated only after reading. An unknown name leaves
// settings_.mode as it was, which is Campaign from its initialiser, and the other values still
// apply.
void RaceQuickStart::Configure(const engine::Json& v) {
  std::string mode = "Campaign";
  engine::json::Reader(v, "RaceQuickStart")
      .Read("mode", mode)
      .Read("id", settings_.id)
      .Read("level", settings_.level)
      .Read("mapId", settings_.mapId)
      .Read("carId", settings_.carId)
      .Read("track", settings_.track);
  widgets_.Read(v);
  if (auto m = ModeOf(mode)) settings_.mode = *m;
  else Logger::LogError("RaceQuickStart: unknown mode '", mode, "'; it starts a campaign race");
}

// The button is kept too: it shows a start in progress.
const Menu::WidgetTable RaceQuickStart::kWidgets{
    "RaceQuickStart",
    {
        {"button", &RaceQuickStart::button_, ".", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("button", &RaceQuickStart::StartRace, ".", Menu::WidgetFlags::Required),
    }};

void RaceQuickStart::Awake() { widgets_.Resolve(*this); }

// Flag and button change together here, so the button's look cannot drift from what StartRace
// accepts. The button may be unbound; the flag alone then blocks repeated starts.
void RaceQuickStart::SetStarting(bool starting) {
  starting_ = starting;
  // While the start request runs, the button shows that it does not take another tap.
  if (auto* b = button_.Get()) b->SetInteractable(!starting);
}

// Makes a new mission on each call and maps the same two settings onto the fields its type uses:
// id 2 and level 5 become eventID 2 and missionID 5 for an event, but compaignId 2 and
// compaignLevel 5 for a campaign. Map and car are not set here; StartRace adds them for every
// mode.
std::shared_ptr<GaragePrepareMissionBase> RaceQuickStart::MakeMission() const {
  const Settings& s = settings_;
  switch (s.mode) {
    case Mode::Event: {
      auto m = std::make_shared<EventGPM>();
      m->eventID = s.id;
      m->missionID = s.level;
      m->countBots = 1;
      return m;
    }
    case Mode::Tournament: {
      auto m = std::make_shared<TournamentGPM>();
      m->ID = s.id;
      m->missionID = s.level;
      return m;
    }
    case Mode::Marathon: {
      auto m = std::make_shared<Menu::Garage::MarathonGPM>();
      m->levelId = s.level;
      auto* dm = DataManager::Instance();
      const Database::MarathoneLevel* row =
          dm && dm->marathoneDatabase ? dm->marathoneDatabase->GetMarathoneLevelInfoAtLevel(s.level) : nullptr;
      // A missing database or row is logged but does not stop the start: the mission goes on with
      // a required time of 0.
      m->reqTime = row ? row->requirementTime : 0;
      if (!row) Logger::LogError("Marathon level ", s.level, " is not in the marathon table; it has no required time");
      return m;
    }
    case Mode::Tutorial: {
      auto m = std::make_shared<Menu::Tutorial::Radudera::RaduderaGPM>();
      m->compaignId = s.id;
      m->compaignLevel = s.level;
      return m;
    }
    // Neither id nor level is used for playback; the map and car of the race come from the
    // recorded run.
    case Mode::Playback: {
      auto m = std::make_shared<CompainGPM>(Menu::GameplayModType::BotPlayback);
      return m;
    }
    case Mode::Campaign:
    default: {
      auto m = std::make_shared<CompainGPM>();
      m->compaignId = s.id;
      m->compaignLevel = s.level;
      m->countBots = 3;
      return m;
    }
  }
}

// The flag is set before anything else so that a tap arriving during the start is dropped. The
// mission needs its map, car and parent view before either start route runs, because both work
// from mission_ as it stands.
void RaceQuickStart::StartRace() {
  if (starting_) return;
  SetStarting(true);
  mission_ = MakeMission();
  Menu::Garage::MissionInfo info;
  info.mapID = settings_.mapId;
  info.userCarID = settings_.carId;
  mission_->AddMisson(info);
  // Back in the menu, the lobby opens again.
  mission_->SetParentView(std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
  if (settings_.mode == Mode::Tutorial || settings_.mode == Mode::Playback) {
    StartWithoutRequest();
    return;
  }
  // The callback holds a Ref and looks the component up when it runs, so an answer that comes
  // after the button is gone changes nothing.
  engine::Ref<RaceQuickStart> self(this);
  mission_->StartRace([self] {
    if (auto* s = self.Get()) s->SetStarting(false);
  });
}

// The two modes order their steps differently. Playback can fail on its file, so it builds the
// record first and loads the scene only on success; on failure it deletes the record and frees the
// button. The tutorial has no such check and loads at once. After a successful start starting_
// stays true.
void RaceQuickStart::StartWithoutRequest() {
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(mission_);
  if (settings_.mode == Mode::Playback) {
    // The record must be current before the build, since BuildPlaybackRecord adds its race through
    // CrossSceneData and not through a parameter.
    CrossSceneData::CreateGameplayData(record);
    if (!BuildPlaybackRecord()) {
      CrossSceneData::DeleteCrossGameplayData();
      SetStarting(false);
      return;
    }
    LoadRaceScene();
    SetProgress(kRecordReady);
    return;
  }
  // The tutorial's fast race: the set-up of a normal start, without the player's car skin.
  LoadRaceScene();
  // At 40 the loading screen stays below its switch point of 50 while the record is still being
  // filled.
  SetProgress(kRecordBuilding);
  CrossSceneData::CreateGameplayData(record);
  mission_->RaceStart();
  // This has to follow RaceStart, as it edits the car entries the record holds by then. Null
  // entries are skipped and the other cars keep their skins.
  for (auto& up : record->GetRaceInfo().carSettingsUpgrades)
    if (up && up->isUser) up->skinMod = 0;
}

// Works in stages: read, decompress, parse, look up, then fill. Both failure exits come before the
// current record is touched, so a false result leaves it without a race. The caller must have
// created that record.
bool RaceQuickStart::BuildPlaybackRecord() {
  std::ifstream in(engine::Templates::AssetPath(settings_.track), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened yields no bytes, and so ends in the same error as one that does
  // not decompress or parse.
  auto text = bytes.empty() ? std::nullopt : CrossSceneData::Decompress(bytes);
  auto doc = text ? engine::json::Parse(std::string(text->begin(), text->end()), settings_.track) : std::nullopt;
  if (!doc || !doc->is_object()) {
    Logger::LogError("The recorded run ", settings_.track, " cannot be read; nothing to play back");
    return false;
  }
  const int mapId = engine::json::GetInt(*doc, "MapID", 0, settings_.track);
  const engine::Json* car = engine::json::GetObject(*doc, "Car", settings_.track);
  // A missing car object becomes id 0, which is left to the catalogue lookup below to accept or
  // refuse.
  const int carId = car ? engine::json::GetInt(*car, "ID", 0, settings_.track) : 0;
  auto track =
      CrossSceneData::DeserializeCarStampBase64ToClass(engine::json::GetString(*doc, "Track", "", settings_.track));
  CarDatabase* db = CarDatabase::Current();
  CarInfo* info = db ? db->GetCarInfoAtId(carId) : nullptr;
  auto* dm = DataManager::Instance();
  const MapInfo* map = dm && dm->mapDatabase ? dm->mapDatabase->GetMapInfoAtId(mapId) : nullptr;
  if (!track || !info || !info->carSetting || !map) {
    Logger::LogError("The recorded run ", settings_.track, " names an unknown car or map, or has no track");
    return false;
  }
  auto up = std::make_shared<CarSettingsUpgrade>();
  // The recorded car enters as a non-user car driving the decoded track, so this race has no
  // player car.
  up->isUser = false;
  up->levelOrder = 1;
  up->botRout = *track;
  up->name = "BotUser";
  auto race = std::make_shared<RaceInfo>();
  race->mapName = map->mapInstantiateName;
  race->mapID = mapId;
  race->qualityMap = 0;
  // Each list gets one entry for the same car, which keeps their indexes matched.
  race->carsSettings.push_back(info->carSetting);
  race->carSettingsUpgrades.push_back(up);
  CrossSceneData::GetToGameplayData()->AddRaceInfo(race);
  return true;
}

}  // namespace Menu::Race
