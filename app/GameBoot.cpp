// The composition root: the one place where the game is put together. Each feature folder's
// module says what the feature brings (component types, data models with their user-data
// sections, hooks for the layers below it, state-report parts); this file runs the boot
// sequence, keeps the one creation order of the data models and applies the modules in layer
// order. A part that no module names is not in the game.
#include "app/GameBoot.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ServiceAdapters.h"
#include "car/CarModule.h"
#include "core/CoreModule.h"
#include "core/GameConfig.h"
#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataModule.h"
#include "data/DataUserData.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateReport.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/SortingLayers.h"
#include "flow/FlowModule.h"
#include "garage/CarDatabase.h"
#include "garage/screens/GarageModule.h"
#include "modes/autorace/AutoRaceModule.h"
#include "modes/campaign/CampaignModule.h"
#include "modes/events/EventsModule.h"
#include "modes/lobby/LobbyModule.h"
#if RACING_DEVELOPER
#include "modes/dev/ModeLaunchersModule.h"
#endif
#include "modes/lootsearch/LootSearchModule.h"
#include "modes/marathon/MarathonModule.h"
#include "modes/quests/QuestsModule.h"
#include "modes/results/ResultsModule.h"
#include "modes/seasonal/SeasonalModule.h"
#include "modes/tournament/TournamentModule.h"
#include "publisher/PublisherModule.h"
#include "race/RaceModule.h"
#include "shop/screens/ShopModule.h"
#include "social/achievements/AchievementsModule.h"
#include "social/friends/FriendsModule.h"
#include "social/mail/MailModule.h"
#include "social/rewards/RewardsModule.h"
#include "social/settings/SettingsModule.h"
#include "track/TrackModule.h"
#include "tutorial/TutorialModule.h"
#include "ui/UiModule.h"

namespace {

// Every feature's module, in layer order (the lower layers first, so that a higher layer's
// hook replaces nothing a lower one relies on).
const GameFeatures& Features() {
  static const GameFeatures features = [] {
    GameFeatures f;
    RegisterCoreFeature(f);
    RegisterDataFeature(f);
    RegisterPublisherFeature(f);
    RegisterTrackFeature(f);
    RegisterCarFeature(f);
    RegisterRaceFeature(f);
    RegisterUiFeature(f);
    RegisterShopFeature(f);
    RegisterGarageFeature(f);
    RegisterTutorialFeature(f);
    RegisterCampaignFeature(f);
    RegisterResultsFeature(f);
    RegisterAutoRaceFeature(f);
#if RACING_DEVELOPER
    RegisterModeLaunchersFeature(f);
#endif
    RegisterEventsFeature(f);
    RegisterMarathonFeature(f);
    RegisterMailFeature(f);
    RegisterFriendsFeature(f);
    RegisterSettingsFeature(f);
    RegisterAchievementsFeature(f);
    RegisterRewardsFeature(f);
    RegisterSeasonalFeature(f);
    RegisterQuestsFeature(f);
    RegisterLootSearchFeature(f);
    RegisterLobbyFeature(f);
    RegisterTournamentFeature(f);
    RegisterFlowFeature(f);
    RegisterPeerHooks(f);
    return f;
  }();
  return features;
}

void InstallHooksAndReports() {
  for (const auto& install : Features().Hooks()) install();
  for (const auto& report : Features().Reports()) engine::StateReport::Set(report.key, report.provider);
}

}  // namespace

const std::vector<std::string>& GameModelOrder() {
  // The game's order: rewards go to the first model that claims their kind, and the tables are
  // brought up to date in the order their keys are announced. Models of features that are not
  // in the game yet keep their place here.
  static const std::vector<std::string> order = {
      "DataPlayerInit",
      "DataUserData",
      "DataMoney",
      "DataEnergy",
      "DataMain",
      "DataAnalyticServer",
      "DataSaves",
      "DataMissionRating",
      "DataIngredients",
      "DataGarage",
      "DataCompain",
      "DataCompainHeroicTryReset",
      "DataCompainRaceAutoFinish",
      "CDNDataCompaignBotTracks",
      "DataSetSkin",
      "DataSetFullUp",
      "DataStarsUp",
      "DataLevelUp",
      "DataRaceStart",
      "DataRaceFinish",
      "DataBuildPart",
      "DataSetUp",
      "DataEvents",
      "DataQuest7Week",
      "DataQuest7WeekTake",
      "DataTextQuest",
      "DataTextQuestComplete",
      "DataTextQuestProgress",
      "DataShop",
      "DataShopBuy",
      "DataPing",
      "DataRewardConfirm",
      "Menu::SearchLoot::DataSearchLoot",
      "DataMarathon",
      "DataMarathonMissionComplete",
      "DataMarathonReset",
      "CDNDataMarathonLoadBotsTrack",
      "DataFriendsPropose",
      "DataFriends",
      "DataFriendSearch",
      "DataFriendRequestInvite",
      "DataFriendInvite",
      "DataFriendReject",
      "DataFriendDelete",
      "DataFriendSendReceiveGifts",
      "DataChests",
      "DataChestOpen",
      "DataCompaignGifts",
      "DataCompaignGiftpass",
      "DataNickChange",
      "DataAvatarChange",
      "DataAutoRace",
      "DataAutoRaceSetCar",
      "DataAutoRaceGetReward",
      "DataAutoRaceSpeedUpAds",
      "DataAutoRaceSpeedUpGold",
      "DataAdsReward",
      "DataFuelChestReward",
      "DataFuelChestRewardReset",
      "DataFuelChestTimings",
      "DataMail",
      "DataGetMailReward",
      "DataTournament",
      "DataTournamentResults",
      "Menu::Achievement::DataAchievements",
      "Menu::Achievement::DataAchievementResults",
      "Menu::Achievement::DataAchievementGet",
      "DataDebugSaveCar",
      "DataGiftCode",
      "Menu::Static::DataCompaignLootOnceSettings",
      "DataCompaignGiftPassSettings",
      "DataCompaignPriceTriesResetSettings",
      "Menu::SearchIngr::DataCompaignRewardSettings",
      "Menu::SearchIngr::DataCompainReqSettings",
      "Menu::Static::DataCompainLevelStatSettings",
      "DataCarStaticSettings",
      "DataLevelUpPriceSettings",
      "DataSetUpPriceSettings",
      "DataStarsUpPriceSettings",
      "DataCraftPartSettings",
      "DataEventStaticSettings",
      "DataTournamentSettings",
      "DataAchievementSettings",
      "DataUserUpSettings",
      "DataChestSettings",
      "Menu::Static::DataShopSettings",
      "DataShareInviteLootSettings",
      "DataCarParameterFormulaSettings",
      "DataMarathonSettings",
      "Menu::Static::DataQuest7WeekSettings",
      "Menu::Static::DataSkinsSettings",
  };
  return order;
}

std::vector<std::string> DeclaredGameModels() {
  std::vector<std::string> names;
  for (const auto& m : Features().Models()) names.push_back(m.name);
  return names;
}

void RegisterGameComponents() {
  // The sorting layers that templates name, back to front.
  std::vector<std::string> layers;
  if (auto list = engine::Templates::LoadJson("scenes/sorting_layers.json"); list && list->is_array())
    for (auto& l : *list)
      if (l.is_string()) layers.push_back(l.get<std::string>());
  if (layers.empty()) engine::Log::Error("assets/scenes/sorting_layers.json lists no sorting layers");
  engine::SortingLayers::SetNames(std::move(layers));

  for (const auto& add : Features().Components()) add();
}

void RegisterGameDataModels(DataManager& dm) {
  const auto& declared = Features().Models();
  for (const auto& name : GameModelOrder())
    for (const auto& m : declared)
      if (m.name == name) m.create(dm);
  // A model that a feature declares but the order does not list is still made, last.
  const auto& order = GameModelOrder();
  for (const auto& m : declared)
    if (std::find(order.begin(), order.end(), m.name) == order.end()) {
      Logger::LogError("The model ", m.name, " is not in the game's model order; it is made last");
      m.create(dm);
    }
}

void InstallGameDataModels(CarDatabase* catalogue) {
  (void)catalogue;  // the garage's module reaches the current catalogue
  DataManager::SetModelRegistration(RegisterGameDataModels);
  for (const auto& s : Features().Sections()) DataUserData::RegisterSectionReceiver(s.section, s.receiver);
  InstallHooksAndReports();
}

void InstallGameServices() { InstallHooksAndReports(); }

void GameBoot(engine::Runtime& runtime) {
  RegisterGameComponents();
  for (const auto& step : Features().BootSteps()) step(runtime);

  GameConfig::Load();
  if (auto id = GameConfig::Get("identifier"); !id.empty()) engine::Application::SetIdentifier(id);
  // The desktop has no store: store links (rating, updates, the developer's other games) open
  // the game's web page.
  engine::Application::SetStoreFallbackPage(GameConfig::Get("webPageUrl"));
  const std::string& dataDir = engine::LaunchOptions::Current().dataDir;
  // The runner may have opened it already (it reads the renderer setting before the window).
  std::error_code ec;
  const bool open = engine::Prefs::IsOpenOnDisk() && !dataDir.empty() &&
                    std::filesystem::equivalent(engine::Prefs::FilePath().parent_path(), dataDir, ec);
  if (!dataDir.empty() && !open && !engine::Prefs::Open(dataDir))
    engine::Log::Error("The device store in ", dataDir, " could not be opened; settings last for this run only");

  // The car catalogue is package data, loaded once for the whole run.
  static CarDatabase catalogue;
  if (catalogue.Load()) CarDatabase::SetCurrent(&catalogue);
  else engine::Log::Error("The car catalogue could not be loaded; races have no cars");
  // The models, their sections, every hook and the state report's parts.
  InstallGameDataModels(&catalogue);

  // The scenes in build order: 0 the loader, 1 the menu, 2 the race.
  std::vector<std::string> scenes;
  if (auto list = engine::Templates::LoadJson("scenes/build.json"); list && list->is_array())
    for (auto& s : *list)
      if (s.is_string()) scenes.push_back(s.get<std::string>());
  if (scenes.empty()) {
    engine::Log::Error("assets/scenes/build.json lists no scenes");
    return;
  }
  // A developer scene named on the command line starts the run instead of the loader.
  const std::string& wanted = engine::LaunchOptions::Current().scene;
#if RACING_DEVELOPER
  if (auto dev = engine::Templates::LoadJson("scenes/developer.json"); dev && dev->is_array())
    for (auto& s : *dev)
      if (s.is_string()) scenes.push_back(s.get<std::string>());
#endif
  int start = 0;
  if (!wanted.empty()) {
    auto it = std::find(scenes.begin(), scenes.end(), wanted);
#if RACING_DEVELOPER
    if (it == scenes.end()) {
      engine::Log::Error("--scene: no scene named ", wanted);
      runtime.Quit(2);
      return;
    }
    start = static_cast<int>(it - scenes.begin());
#else
    (void)it;
    engine::Log::Error("--scene needs a developer build");
    runtime.Quit(2);
    return;
#endif
  }
  runtime.Scenes().SetBuildList(std::move(scenes));
  runtime.Scenes().LoadSceneImmediate(start);
}
