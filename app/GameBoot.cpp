// The composition root: the one place where the game is put together. It names every
// component type for the templates, registers every data model, and installs every hook,
// backend and service that a lower layer leaves open for a higher one. A part that is not
// wired here is not in the game.
#include "app/GameBoot.h"

#include "app/ServiceAdapters.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/Engine.h"
#include "car/Rotate.h"
#include "car/Wheel.h"
#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/FaderScreen.h"
#include "core/GameConfig.h"
#include "core/GameCore.h"
#include "core/ScreenLoader.h"
#include "core/SplashScreen.h"
#include "core/Timer.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateReport.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/SortingLayers.h"
#include "engine/core/Json.h"
#include "flow/Loader.h"
#include "flow/MenuManager.h"
#include "flow/MenuRaceReturn.h"
#include "garage/CarDatabase.h"
#include "modes/screens/CampaignQuickStart.h"
#include "net/RequestController.h"
#include "net/TransportOverlay.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "race/CdnTracks.h"
#include "race/DevRaceHost.h"
#include "race/GameplayManagerBase.h"
#include "race/RaceRequests.h"
#include "race/UIGameplayManager.h"
#include "track/GroundDrawable.h"
#include "track/MapsManager.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/LocalUIText.h"
#include "ui/NotificationCanv.h"
#include "ui/PlaceholderView.h"
#include "ui/TermsPolicyView.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"

void RegisterGameComponents() {
  using engine::Templates;
  // The sorting layers that templates name, back to front.
  std::vector<std::string> layers;
  if (auto list = Templates::LoadJson("scenes/sorting_layers.json"); list && list->is_array())
    for (auto& l : *list)
      if (l.is_string()) layers.push_back(l.get<std::string>());
  if (layers.empty()) engine::Log::Error("assets/scenes/sorting_layers.json lists no sorting layers");
  engine::SortingLayers::SetNames(std::move(layers));

  // core: start-up's persistent managers and the loading screen
  Templates::RegisterComponent<GameCore>("GameCore");
  Templates::RegisterComponent<ScreenLoader>("ScreenLoader");
  Templates::RegisterComponent<SplashScreen>("SplashScreen");
  Templates::RegisterComponent<SplashScreenFromGameplay>("SplashScreenFromGameplay");
  Templates::RegisterComponent<FaderScreen>("FaderScreen");
  Templates::RegisterComponent<Fader>("Fader");
  Templates::RegisterComponent<CSVReader>("CSVReader");
  Templates::RegisterComponent<Menu::Analytics>("Menu::Analytics");
  Templates::RegisterComponent<Timer>("Timer");
  Templates::RegisterComponent<RaduderaTutorial>("RaduderaTutorial");
  // net and data
  Templates::RegisterComponent<RequestController>("RequestController");
  Templates::RegisterComponent<DataManager>("DataManager");
  // publisher
  Templates::RegisterComponent<DarvAds>("DarvAds");
  Templates::RegisterComponent<DarvExtra>("DarvExtra");
  // track and car
  Templates::RegisterComponent<Gameplay::MapController>("MapController");
  Templates::RegisterComponent<Gameplay::MapsManager>("MapsManager");
  Templates::RegisterComponent<Gameplay::GroundDrawable>("GroundDrawable");
  Templates::RegisterComponent<CarController>("CarController");
  Templates::RegisterComponent<CarData>("CarData");
  Templates::RegisterComponent<Engine>("Engine");
  Templates::RegisterComponent<Rotate>("Rotate");
  Templates::RegisterComponent<Force>("Force");
  Templates::RegisterComponent<RotationWheelJoint>("RotationWheelJoint");
  Templates::RegisterComponent<Wheel>("Wheel");
  Templates::RegisterComponent<Brake>("Brake");
  Templates::RegisterComponent<CarBodyDrawable>("CarBodyDrawable");
  Templates::RegisterComponent<WheelDrawable>("WheelDrawable");
  // race
  Templates::RegisterComponent<GameplayService>("GameplayService");
  Templates::RegisterComponent<Gameplay::UIGameplayManagerCompaign>("Gameplay::UIGameplayManagerCompaign");
  Templates::RegisterComponent<Gameplay::DevRaceHost>("DevRaceHost");
  // ui: the view framework, the overlay and the start-up popups
  Templates::RegisterComponent<Menu::UIManager>("Menu::UIManager");
  Templates::RegisterComponent<Menu::PlaceholderView>("Menu::PlaceholderView");
  Templates::RegisterComponent<Menu::TopPanel>("Menu::TopPanel");
  Templates::RegisterComponent<Menu::BackPanelItem>("Menu::BackPanelItem");
  Templates::RegisterComponent<Menu::OpenCloseFaderAnimation>("OpenCloseFaderAnimation");
  Templates::RegisterComponent<Menu::NotificationCanv>("Menu::NotificationCanv");
  Templates::RegisterComponent<Menu::Notifications::Notifications>("Menu::Notifications::Notifications");
  Templates::RegisterComponent<Menu::Notifications::NotifyAchievement>("Menu::Notifications::NotifyAchievement");
  Templates::RegisterComponent<Menu::TermsPolicyView>("Menu::TermsPolicyView");
  Templates::RegisterComponent<Menu::LanguageLoaderPopup>("Menu::LanguageLoaderPopup");
  Templates::RegisterComponent<Menu::LangLoaderItem>("Menu::LangLoaderItem");
  Templates::RegisterComponent<LocalUIText>("LocalUIText");
  // feature screens
  Templates::RegisterComponent<Menu::Race::CampaignQuickStart>("Menu::Race::CampaignQuickStart");
  // flow: the scene roots
  Templates::RegisterComponent<Loader>("Loader");
  Templates::RegisterComponent<Racing::MenuManager>("Racing::MenuManager");
}

void RegisterDataModels(DataManager& registry) {
  // The order of the game's model list: the models are initialised and handed user data in it.
  registry.Register(std::make_unique<DataPlayerInit>(), "DataPlayerInit");
  registry.Register(std::make_unique<DataUserData>(), "DataUserData");
  registry.Register(std::make_unique<DataMain>(), "DataMain");
  registry.Register(std::make_unique<DataRaceStart>(), "DataRaceStart");
  registry.Register(std::make_unique<DataRaceFinish>(), "DataRaceFinish");
  registry.Register(std::make_unique<CDNDataCompaignBotTracks>(), "CDNDataCompaignBotTracks");
}

void InstallGameServices() {
  // core ← data: the registry of data models lives on the game core's object, next to the
  // analytics and the localisation.
  GameCore::SetDataManagerInit([](GameCore& core) {
    auto* g = core.GetGameObject();
    auto* dm = g->GetComponent<DataManager>();
    if (!dm) dm = g->AddComponent<DataManager>();
    if (dm->ModelCount() == 0) RegisterDataModels(*dm);
    dm->Init();
  });
  // core ← net, data, ui: start-up logs in through the transport and the two login models.
  SetStartupBackend(MakeTransportStartupBackend());
  // core ← ui: the from-race splash asks whether the menu has come up.
  ScreenLoader::SetMenuPresentCheck([] { return Menu::UIManager::Instance() != nullptr; });
  // net ← ui: the retry policies' notices, waiters and messages go to the menu's overlay.
  ITransportOverlay::Install(MakeMenuTransportOverlay());
  // flow ← race: the menu root sends a just-ended race's result through the race's record.
  Racing::MenuManager::Services().raceReturn = std::make_shared<Menu::Race::MenuRaceReturn>();
  // The automation state's line of the last race.
  engine::StateReport::Set("lastRace", [] { return LastRace::Report(); });
}

void GameBoot(engine::Runtime& runtime) {
  RegisterGameComponents();
  InstallGameServices();

  GameConfig::Load();
  if (auto id = GameConfig::Get("identifier"); !id.empty()) engine::Application::SetIdentifier(id);
  const std::string& dataDir = engine::LaunchOptions::Current().dataDir;
  if (!dataDir.empty() && !engine::Prefs::Open(dataDir))
    engine::Log::Error("The device store in ", dataDir, " could not be opened; settings last for this run only");

  // The car catalogue is package data, loaded once for the whole run.
  static CarDatabase catalogue;
  if (catalogue.Load()) CarDatabase::SetCurrent(&catalogue);
  else engine::Log::Error("The car catalogue could not be loaded; races have no cars");

  // The scenes in build order: 0 the loader, 1 the menu, 2 the race.
  std::vector<std::string> scenes;
  if (auto list = engine::Templates::LoadJson("scenes/build.json"); list && list->is_array())
    for (auto& s : *list)
      if (s.is_string()) scenes.push_back(s.get<std::string>());
  if (scenes.empty()) {
    engine::Log::Error("assets/scenes/build.json lists no scenes");
    return;
  }
  runtime.Scenes().SetBuildList(std::move(scenes));
  runtime.Scenes().LoadSceneImmediate(0);
}
