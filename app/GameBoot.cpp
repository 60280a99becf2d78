// The composition root: the one place where the game is put together. It names every
// component type for the templates, registers every data model with the user-data sections it
// receives, and installs every hook, backend and service that a lower layer leaves open for a
// higher one. A part that is not wired here is not in the game.
#include "app/GameBoot.h"

#include <algorithm>

#include "app/ServiceAdapters.h"
#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/CarFXController.h"
#include "car/CarsWheeledVisualize.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "car/Rotate.h"
#include "car/Skills.h"
#include "car/Wheel.h"
#include "car/Zones.h"
#include "core/AnalyticBase.h"
#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/FaderScreen.h"
#include "core/GameConfig.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "core/SoundController.h"
#include "core/SplashScreen.h"
#include "core/Timer.h"
#include "core/TutorialBase.h"
#include "data/CarTables.h"
#include "data/CdnBase.h"
#include "data/DataAnalyticServer.h"
#include "data/DataEnergy.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "data/StaticLoaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateReport.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/ObjectPath.h"
#include "flow/Loader.h"
#include "flow/MenuManager.h"
#include "flow/MenuRaceReturn.h"
#include "garage/CarDatabase.h"
#include "garage/DataGarage.h"
#include "garage/screens/SCCars.h"
#include "garage/screens/SelectCarLauncher.h"
#include "garage/screens/SelectCarView.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/UpgradePanels.h"
#include "garage/screens/WorkspaceView.h"
#include "modes/DataCompain.h"
#include "garage/screens/SelectCarView.h"
#include "modes/screens/RaceQuickStart.h"
#include "modes/screens/Seasones.h"
#include "net/RequestController.h"
#include "net/Retrayer.h"
#include "net/TransportOverlay.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/LogServer.h"
#include "race/sandbox/DevRaceHost.h"
#include "race/managers/BalancingTutorial.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/LastRace.h"
#include "race/managers/GameplayManagerModes.h"
#include "race/missions/MissionOutcome.h"
#include "modes/screens/CompainView.h"
#include "modes/screens/LevelPathScroll.h"
#include "modes/screens/LooseRewardView.h"
#include "modes/screens/PostRaceScreens.h"
#include "modes/screens/WinRewardView.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/DataStarsUp.h"
#include "shop/DataShop.h"
#include "shop/DataShopBuy.h"
#include "race/missions/RaceRequests.h"
#include "race/managers/Achivments.h"
#include "race/hud/BPMUiManager.h"
#include "race/hud/CarTitle.h"
#include "race/hud/Dashboard.h"
#include "race/hud/DashboardNeedles.h"
#include "race/windows/FinishWindow.h"
#include "race/hud/MapProgress.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PauseWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/RaceWItem.h"
#include "race/hud/SkillBtn.h"
#include "race/managers/SoundEmitter.h"
#include "race/windows/ToggleButton.h"
#include "race/hud/TrafficLight.h"
#include "race/windows/TutorPrepareStartWindow.h"
#include "tutorial/RaceStartRadudera.h"
#include "tutorial/TutorialScreens.h"
#include "tutorial/TutorialSteps.h"
#include "race/hud/UIGameplayManager.h"
#include "track/GroundDrawable.h"
#include "track/InteractionItems.h"
#include "track/ItemsOnMap.h"
#include "track/MapsManager.h"
#include "track/Parallax.h"
#include "track/Props.h"
#include "core/FPSDisplay.h"
#include "core/UIWidgets.h"
#include "ui/BaseView.h"
#include "ui/CurrencyPanel.h"
#include "ui/FormatIntText.h"
#include "ui/MenuChrome.h"
#include "ui/PanelItems.h"
#include "ui/RewardThings.h"
#include "ui/StarsUI.h"
#include "ui/Tabs.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/LocalUIText.h"
#include "ui/NotificationCanv.h"
#include "ui/ParentView.h"
#include "ui/PlaceholderView.h"
#include "ui/Chest.h"
#include "shop/screens/RewardPopups.h"
#include "modes/screens/HalloweenBtnLB.h"
#include "modes/screens/LobbyButtonBase.h"
#include "modes/screens/LobbyTabs.h"
#include "modes/screens/LobbyView.h"
#include "garage/screens/GarageView.h"
#include "ui/Price.h"
#include "ui/Rank.h"
#include "ui/SharedPopupInfos.h"
#include "ui/SharedPopups.h"
#include "ui/TermsPolicyView.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"
#include "ui/ViewType.h"
#if RACING_DEVELOPER
#include "garage/dev/DataDebugSaveCar.h"
#include "race/dev/DevRaceLaunchers.h"
#include "ui/dev/DebugSaveCar.h"
#endif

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
  // the hard tutorial's step kinds and stage restores
  {
    namespace T = Menu::Tutorial;
    Templates::RegisterComponent<T::Radudera::RaceStartRadudera>("Menu::Tutorial::Radudera::RaceStartRadudera");
    Templates::RegisterComponent<T::Radudera::RaduderaEmptyStep>("Menu::Tutorial::Radudera::RaduderaEmptyStep");
    Templates::RegisterComponent<T::Radudera::LobbyCompanyStep>("Menu::Tutorial::Radudera::LobbyCompanyStep");
    Templates::RegisterComponent<T::JustwaitStep>("Menu::Tutorial::JustwaitStep");
    Templates::RegisterComponent<T::CloseBuildStep>("Menu::Tutorial::CloseBuildStep");
    Templates::RegisterComponent<T::Tamok::WinRewardStep>("Menu::Tutorial::Tamok::WinRewardStep");
    Templates::RegisterComponent<T::NewSkinStep>("Menu::Tutorial::NewSkinStep");
    Templates::RegisterComponent<T::NewSwampCompanyStep>("Menu::Tutorial::NewSwampCompanyStep");
    Templates::RegisterComponent<T::ToGarageStep>("Menu::Tutorial::ToGarageStep");
    Templates::RegisterComponent<T::ToQuestStep>("Menu::Tutorial::ToQuestStep");
    Templates::RegisterComponent<T::SelectSkinStep>("Menu::Tutorial::SelectSkinStep");
    Templates::RegisterComponent<T::WorkspaceOpenRestoreStep>("WorkspaceOpenRestoreStep");
    Templates::RegisterComponent<T::SkiperStageStep>("Menu::Tutorial::SkiperStageStep");
    Templates::RegisterComponent<T::PointerOnView>("Menu::Tutorial::PointerOnView");
    Templates::RegisterComponent<WinStepRestore>("WinStepRestore");
    Templates::RegisterComponent<LearnNewCompanyStepRestore>("LearnNewCompanyStepRestore");
  }
  Templates::RegisterComponent<Menu::SoundController>("Menu::SoundController");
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
  Templates::RegisterComponent<ParallaxController>("ParallaxController");
  Templates::RegisterComponent<ParallaxLayer>("ParallaxLayer");
  Templates::RegisterComponent<Gameplay::IceZone>("Gameplay::IceZone");
  Templates::RegisterComponent<SandZone>("SandZone");
  Templates::RegisterComponent<MarshZone>("MarshZone");
  Templates::RegisterComponent<WaterZone>("WaterZone");
  Templates::RegisterComponent<Gameplay::WoodZone>("Gameplay::WoodZone");
  Templates::RegisterComponent<Gameplay::StoneZone>("Gameplay::StoneZone");
  Templates::RegisterComponent<Gameplay::RoofZone>("Gameplay::RoofZone");
  Templates::RegisterComponent<StaticProp>("StaticProp");
  Templates::RegisterComponent<BalancerProp>("BalancerProp");
  Templates::RegisterComponent<DemageProp>("DemageProp");
  Templates::RegisterComponent<Gameplay::CoinOnMap>("Gameplay::CoinOnMap");
  Templates::RegisterComponent<Gameplay::SkinOnMap>("Gameplay::SkinOnMap");
  Templates::RegisterComponent<XPosInteractionItem>("XPosInteractionItem");
  Templates::RegisterComponent<XYosInteractionItem>("XYosInteractionItem");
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
  Templates::RegisterComponent<CarsWheeledVisualize>("CarsWheeledVisualize");
  Templates::RegisterComponent<CarFXController>("CarFXController");
  Templates::RegisterComponent<SpeedUpSkill>("SpeedUpSkill");
  Templates::RegisterComponent<JumpSkill>("JumpSkill");
  Templates::RegisterComponent<WheelBigSkill>("WheelBigSkill");
  Templates::RegisterComponent<CameraController>("CameraController");
  Templates::RegisterComponent<Gameplay::Interaction>("Gameplay::Interaction");
  // race
  Templates::RegisterComponent<GameplayService>("GameplayService");
  Templates::RegisterComponent<Gameplay::UIGameplayManagerCompaign>("Gameplay::UIGameplayManagerCompaign");
  Templates::RegisterComponent<Gameplay::UIGameplayManagerEvent>("Gameplay::UIGameplayManagerEvent");
  Templates::RegisterComponent<Gameplay::UIGameplayManagerTournament>("Gameplay::UIGameplayManagerTournament");
  Templates::RegisterComponent<Gameplay::UIManagerMarathone>("Gameplay::UIManagerMarathone");
  Templates::RegisterComponent<Gameplay::UIManagerTutorial>("Gameplay::UIManagerTutorial");
  Templates::RegisterComponent<BPMUiManager>("BPMUiManager");
  Templates::RegisterComponent<Gameplay::SkillBtn>("Gameplay::SkillBtn");
  Templates::RegisterComponent<Gameplay::SoundEmitter>("Gameplay::SoundEmitter");
  Templates::RegisterComponent<Gameplay::BottomPanel>("Gameplay::BottomPanel");
  Templates::RegisterComponent<TrafficLight>("TrafficLight");
  Templates::RegisterComponent<Gameplay::RaceWItem>("Gameplay::RaceWItem");
  Templates::RegisterComponent<PrepareStartWindow>("PrepareStartWindow");
  Templates::RegisterComponent<TutorPrepareStartWindow>("TutorPrepareStartWindow");
  Templates::RegisterComponent<FinishWindow>("FinishWindow");
  Templates::RegisterComponent<Gameplay::PauseWindow>("Gameplay::PauseWindow");
  Templates::RegisterComponent<Gameplay::ToggleButton>("Gameplay::ToggleButton");
  Templates::RegisterComponent<MarathoneWindow>("MarathoneWindow");
  Templates::RegisterComponent<Gameplay::TimerOut>("Gameplay::TimerOut");
  Templates::RegisterComponent<Gameplay::MapProgress>("Gameplay::MapProgress");
  Templates::RegisterComponent<NameLiderbord>("NameLiderbord");
  Templates::RegisterComponent<Gameplay::LevelAndRaceStatus>("Gameplay::LevelAndRaceStatus");
  Templates::RegisterComponent<RPMRotateUi>("RPMRotateUi");
  Templates::RegisterComponent<RPMBoostAnimation>("RPMBoostAnimation");
  Templates::RegisterComponent<FuelRotateUi>("FuelRotateUi");
  Templates::RegisterComponent<Gameplay::AchiveTitle>("Gameplay::AchiveTitle");
  Templates::RegisterComponent<Gameplay::CarTitle>("Gameplay::CarTitle");
  Templates::RegisterComponent<Gameplay::DevRaceHost>("DevRaceHost");
  Templates::RegisterComponent<Gameplay::BalancingTutorial>("Gameplay::BalancingTutorial");
  // The sandbox race manager of a developer scene (the race service adds the others itself).
  Templates::RegisterComponent<Gameplay::GameplayManagerVurel>("Gameplay::GameplayManagerVurel");
  // ui: the view framework, the overlay and the start-up popups
  Templates::RegisterComponent<Menu::UIManager>("Menu::UIManager");
  Templates::RegisterComponent<Menu::PlaceholderView>("Menu::PlaceholderView");
  Templates::RegisterComponent<Menu::Reward::Rank>("Menu::Reward::Rank");
  Templates::RegisterComponent<Menu::Reward::RankItem>("Menu::Reward::RankItem");
  Templates::RegisterComponent<Menu::TopPanel>("Menu::TopPanel");
  Templates::RegisterComponent<Menu::BackPanelItem>("Menu::BackPanelItem");
  Templates::RegisterComponent<Menu::GoldPanelItem>("Menu::GoldPanelItem");
  Templates::RegisterComponent<Menu::SilverPanelItem>("Menu::SilverPanelItem");
  Templates::RegisterComponent<Menu::PowderPanelItem>("Menu::PowderPanelItem");
  Templates::RegisterComponent<Menu::MarathonPanelItem>("Menu::MarathonPanelItem");
  Templates::RegisterComponent<Menu::FuelPanelItem>("Menu::FuelPanelItem");
  Templates::RegisterComponent<Menu::QuestPanelItem>("Menu::QuestPanelItem");
  Templates::RegisterComponent<Menu::ShopPanelItem>("Menu::ShopPanelItem");
  Templates::RegisterComponent<Menu::GaragePanelItem>("Menu::GaragePanelItem");
  Templates::RegisterComponent<Menu::SettingsPanelItem>("Menu::SettingsPanelItem");
  Templates::RegisterComponent<Menu::SpecialOfferPanelItem>("Menu::SpecialOfferPanelItem");
  Templates::RegisterComponent<Menu::SkinsPanelItem>("Menu::SkinsPanelItem");
  Templates::RegisterComponent<Menu::PossibleRewardPanelItem>("Menu::PossibleRewardPanelItem");
  Templates::RegisterComponent<BackButton>("BackButton");
  Templates::RegisterComponent<TopInfoPanel>("TopInfoPanel");
  Templates::RegisterComponent<Menu::Currency::CurrencyPanel>("Menu::Currency::CurrencyPanel");
  Templates::RegisterComponent<Menu::Currency::MoneyItem>("Menu::Currency::MoneyItem");
  Templates::RegisterComponent<Menu::Currency::EnergyItem>("Menu::Currency::EnergyItem");
  Templates::RegisterComponent<Menu::Tabs>("Menu::Tabs");
  Templates::RegisterComponent<Menu::ButtunTab>("Menu::ButtunTab");
  Templates::RegisterComponent<Menu::TabsContent>("Menu::TabsContent");
  Templates::RegisterComponent<Menu::PlainTab>("Menu::PlainTab");
  Templates::RegisterComponent<Menu::TabsController>("Menu::TabsController");
  // widgets and the frame counter
  Templates::RegisterComponent<RedAlert>("RedAlert");
  Templates::RegisterComponent<TakeAnimationEffect>("TakeAnimationEffect");
  Templates::RegisterComponent<ActionController>("ActionController");
  Templates::RegisterComponent<AnchorScaler>("AnchorScaler");
  Templates::RegisterComponent<UISlider>("UISlider");
  Templates::RegisterComponent<UIWaitServerMidnightBtn>("UIWaitServerMidnightBtn");
  Templates::RegisterComponent<ScrollRectMultiTouchBlocker>("ScrollRectMultiTouchBlocker");
  Templates::RegisterComponent<FPSDisplay>("FPSDisplay");
#if RACING_DEVELOPER
  // developer builds: the car panel and the launcher scenes
  Templates::RegisterComponent<DebugSaveCar>("DebugSaveCar");
  Templates::RegisterComponent<Racing::Menu>("Racing::Menu");
  Templates::RegisterComponent<Racing::MenuBotsPlayback>("Racing::MenuBotsPlayback");
#endif
  Templates::RegisterComponent<Menu::OpenCloseFaderAnimation>("OpenCloseFaderAnimation");
  Templates::RegisterComponent<Menu::NotificationCanv>("Menu::NotificationCanv");
  Templates::RegisterComponent<Menu::Notifications::Notifications>("Menu::Notifications::Notifications");
  Templates::RegisterComponent<Menu::Notifications::NotifyAchievement>("Menu::Notifications::NotifyAchievement");
  Templates::RegisterComponent<Menu::TermsPolicyView>("Menu::TermsPolicyView");
  Templates::RegisterComponent<Menu::LanguageLoaderPopup>("Menu::LanguageLoaderPopup");
  Templates::RegisterComponent<Menu::LangLoaderItem>("Menu::LangLoaderItem");
  Templates::RegisterComponent<LocalUIText>("LocalUIText");
  Templates::RegisterComponent<KFormatIntText>("KFormatIntText");
  Templates::RegisterComponent<SpacesFormatIntText>("SpacesFormatIntText");
  Templates::RegisterComponent<DotFormatIntText>("DotFormatIntText");
  Templates::RegisterComponent<Menu::Price>("Menu::Price");
  Templates::RegisterComponent<PopupInfo>("PopupInfo");
  Templates::RegisterComponent<PopupConfirmation>("PopupConfirmation");
  Templates::RegisterComponent<ThingItem>("ThingItem");
  Templates::RegisterComponent<ThingItemX2>("ThingItemX2");
  Templates::RegisterComponent<Menu::Reward::DynamicX2BlockThings>("Menu::Reward::DynamicX2BlockThings");
  Templates::RegisterComponent<Menu::Star::StarUI>("Menu::Star::StarUI");
  Templates::RegisterComponent<Menu::Star::StarsUI>("Menu::Star::StarsUI");
  // feature screens
  Templates::RegisterComponent<Menu::Race::RaceQuickStart>("Menu::Race::RaceQuickStart");
  Templates::RegisterComponent<Menu::SelectCar::SelectCarView>("Menu::SelectCar::SelectCarView");
  Templates::RegisterComponent<Menu::SelectCar::SCCars>("Menu::SelectCar::SCCars");
  Templates::RegisterComponent<Menu::SelectCar::SCScrollController>("Menu::SelectCar::SCScrollController");
  Templates::RegisterComponent<Menu::SelectCar::SCCarItem>("Menu::SelectCar::SCCarItem");
  Templates::RegisterComponent<Menu::SelectCar::SelectCarItemScene>("Menu::SelectCar::SelectCarItemScene");
  Templates::RegisterComponent<Menu::SelectCar::SCCarInfo>("Menu::SelectCar::SCCarInfo");
  Templates::RegisterComponent<Menu::SelectCar::TriesVisual>("Menu::SelectCar::TriesVisual");
  Templates::RegisterComponent<Menu::SelectCar::ParentWidthController>("Menu::SelectCar::ParentWidthController");
  // The workspace: the view, its stand, the upgrade block and its widgets, the four panels.
  Templates::RegisterComponent<WorkspaceView>("WorkspaceView");
  Templates::RegisterComponent<WorkspaceCarScene>("WorkspaceCarScene");
  Templates::RegisterComponent<WorkspaceLauncher>("WorkspaceLauncher");
  Templates::RegisterComponent<Menu::Workspace::CarUpgrade>("Menu::Workspace::CarUpgrade");
  Templates::RegisterComponent<Menu::Workspace::WorkButton>("WorkButton");
  Templates::RegisterComponent<Menu::Workspace::FindShards>("Menu::Workspace::FindShards");
  Templates::RegisterComponent<Menu::Workspace::Star>("Menu::Workspace::Star");
  Templates::RegisterComponent<Menu::Workspace::PowerAnimation>("PowerAnimation");
  Templates::RegisterComponent<Menu::Workspace::Parts>("Menu::Workspace::Parts");
  Templates::RegisterComponent<Menu::Workspace::Part>("Part");
  Templates::RegisterComponent<Menu::Workspace::PartStatItem>("Menu::Workspace::PartStatItem");
  Templates::RegisterComponent<Menu::Workspace::LevelUpPanel>("Menu::Workspace::LevelUpPanel");
  Templates::RegisterComponent<Menu::Workspace::StarsUpPanel>("Menu::Workspace::StarsUpPanel");
  Templates::RegisterComponent<Menu::Workspace::SetUpPanel>("Menu::Workspace::SetUpPanel");
  Templates::RegisterComponent<Menu::Workspace::PartCraftPanel>("Menu::Workspace::PartCraftPanel");
  Templates::RegisterComponent<Menu::SelectCar::SelectCarLauncher>("Menu::SelectCar::SelectCarLauncher");
  // the reward tiles, blocks and chest, the reward popups and the lobby
  Templates::RegisterComponent<ThingItemSmall>("ThingItemSmall");
  Templates::RegisterComponent<Menu::Reward::StaticBlockThings>("Menu::Reward::StaticBlockThings");
  Templates::RegisterComponent<Menu::Reward::DynamicBlockThings>("Menu::Reward::DynamicBlockThings");
  Templates::RegisterComponent<WithSelectDynamicBlockThings>("WithSelectDynamicBlockThings");
  Templates::RegisterComponent<Menu::Chests::Chest>("Menu::Chests::Chest");
  Templates::RegisterComponent<PopupChestOpen>("PopupChestOpen");
  Templates::RegisterComponent<Menu::PopupReward::PopupReward>("Menu::PopupReward::PopupReward");
  Templates::RegisterComponent<PopupPossibleReward>("PopupPossibleReward");
  Templates::RegisterComponent<Menu::Lobby::LobbyView>("Menu::Lobby::LobbyView");
  Templates::RegisterComponent<Menu::Lobby::LobbyTabs>("Menu::Lobby::LobbyTabs");
  Templates::RegisterComponent<Menu::Lobby::LobbyTab>("Menu::Lobby::LobbyTab");
  Templates::RegisterComponent<Menu::Lobby::LobbyContentSelector>("Menu::Lobby::LobbyContentSelector");
  Templates::RegisterComponent<Menu::Lobby::LobbyTabContent>("Menu::Lobby::LobbyTabContent");
  Templates::RegisterComponent<Menu::Lobby::ChestsBlock>("Menu::Lobby::ChestsBlock");
  Templates::RegisterComponent<Menu::Lobby::UserInfo>("Menu::Lobby::UserInfo");
  Templates::RegisterComponent<Menu::PopupNewVersionView>("Menu::PopupNewVersionView");
  Templates::RegisterComponent<HalloweenBtnLB>("HalloweenBtnLB");
  Templates::RegisterComponent<Menu::Lobby::AchievementLB>("Menu::Lobby::AchievementLB");
  Templates::RegisterComponent<Menu::Lobby::AutoraceLB>("Menu::Lobby::AutoraceLB");
  Templates::RegisterComponent<Menu::Lobby::CampaignLB>("Menu::Lobby::CampaignLB");
  Templates::RegisterComponent<Menu::Lobby::ClosedLB>("Menu::Lobby::ClosedLB");
  Templates::RegisterComponent<Menu::Lobby::Event1LB>("Menu::Lobby::Event1LB");
  Templates::RegisterComponent<Menu::Lobby::Event2LB>("Menu::Lobby::Event2LB");
  Templates::RegisterComponent<Menu::Lobby::FriendsLB>("Menu::Lobby::FriendsLB");
  Templates::RegisterComponent<Menu::Lobby::GarageLB>("Menu::Lobby::GarageLB");
  Templates::RegisterComponent<Menu::Lobby::HeroModeLB>("Menu::Lobby::HeroModeLB");
  Templates::RegisterComponent<Menu::Lobby::MailLB>("Menu::Lobby::MailLB");
  Templates::RegisterComponent<Menu::Lobby::MarathonLB>("Menu::Lobby::MarathonLB");
  Templates::RegisterComponent<Menu::Lobby::QuestsLB>("Menu::Lobby::QuestsLB");
  Templates::RegisterComponent<Menu::Lobby::QuickStartLB>("Menu::Lobby::QuickStartLB");
  Templates::RegisterComponent<Menu::Lobby::ShopLB>("Menu::Lobby::ShopLB");
  Templates::RegisterComponent<Menu::Lobby::TournamentLB>("Menu::Lobby::TournamentLB");
  Templates::RegisterComponent<Menu::GarageView>("Menu::GarageView");
  Templates::RegisterComponent<Menu::Garage::GarageItem>("Menu::Garage::GarageCarItem::GarageItem");
  Templates::RegisterComponent<Menu::Reward::WinRewardView>("Menu::Reward::WinRewardView");
  Templates::RegisterComponent<Menu::Reward::WinRewardContent>("Menu::Reward::WinRewardContent");
  Templates::RegisterComponent<Menu::Reward::WinRewardRankContent>("Menu::Reward::WinRewardRankContent");
  Templates::RegisterComponent<Menu::Reward::LooseRewardView>("Menu::Reward::LooseRewardView");
  Templates::RegisterComponent<Menu::Compain::CompainView>("Menu::Compain::CompainView");
  Templates::RegisterComponent<Menu::Compain::Seasones>("Menu::Compain::Seasones");
  Templates::RegisterComponent<Menu::Compain::Scroll>("Menu::Compain::Scroll");
  Templates::RegisterComponent<Menu::Compain::LevelItem>("Menu::Compain::LevelItem");
  Templates::RegisterComponent<Menu::Compain::BannerItem>("Menu::Compain::BannerItem");
  Templates::RegisterComponent<Menu::Compain::CompaignButtunTab>("Menu::Compain::CompaignButtunTab");
  Templates::RegisterComponent<Menu::Compain::QuestButtunTab>("Menu::Compain::QuestButtunTab");
  Templates::RegisterComponent<Menu::Compain::TabsCompaign>("Menu::Compain::TabsCompaign");
  Templates::RegisterComponent<Menu::Compain::CampaignOpenButton>("Menu::Compain::CampaignOpenButton");
  // flow: the scene roots
  Templates::RegisterComponent<Loader>("Loader");
  Templates::RegisterComponent<Racing::MenuManager>("Racing::MenuManager");
}

namespace {


// The pending rewards name their popups by number, below the menu's layer.
static_assert(DataPing::kPopupLevelUp == static_cast<int>(Menu::ViewType::PopupLevelUp));
static_assert(DataPing::kPopupShareReward == static_cast<int>(Menu::ViewType::PopupShareReward));

DataManager* Registry() { return DataManager::Instance(); }

template <class T>
T* Model() {
  auto* dm = Registry();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

template <class T>
void Add(DataManager& dm, const char* name) {
  dm.Register(std::make_unique<T>(), name);
}

// Sections whose model parses them as its own answer.
template <class T>
void RouteSection(const char* section) {
  DataUserData::RegisterSectionReceiver(section, [section](const engine::Json& argument) {
    if (auto* m = Model<T>()) m->ParseJson(argument);
    else Logger::LogError("No model for the user-data section ", section);
  });
}

void InstallSectionReceivers() {
  RouteSection<DataGarage>("Cars");
  RouteSection<DataMoney>("Resources");
  RouteSection<DataEnergy>("Energy");
  RouteSection<DataCompain>("Campaigns");
  DataUserData::RegisterSectionReceiver("Ingredients", [](const engine::Json& argument) {
    if (auto* m = Model<DataIngredients>()) m->ParseJson(argument, true);
  });
}

// What the car catalogue reads of the static tables.
void InstallCatalogueTables(CarDatabase& catalogue) {
  catalogue.staticLookup = [](int carId) -> std::optional<CarStatic> {
    auto* dm = Registry();
    const CarStatic* row = dm && dm->carStaticDatabase ? dm->carStaticDatabase->GetCarStaticAtID(carId) : nullptr;
    if (!row) return std::nullopt;
    return *row;
  };
  catalogue.partRecipe = [](int craftId, int set, int slot) -> std::optional<std::vector<Menu::Ingredient>> {
    auto* dm = Registry();
    const PartCraftReq* r = dm && dm->carCraftPartsDatabase ? dm->carCraftPartsDatabase->GetPartReqAtID(craftId, set, slot) : nullptr;
    if (!r) return std::nullopt;
    return r->ingrs;
  };
}

// ui ← flow: the chrome's fuel counters follow the menu root's recovery countdown.
void InstallChromeHooks() {
  auto& chrome = Menu::Chrome();
  chrome.subscribeFuelTimer = [](Menu::ResType type, const Menu::ChromeServices::FuelTimerCallback& cb) {
    Racing::MenuManager::SubscribeOnEnergyTimerChange(type, cb);
  };
  chrome.unsubscribeFuelTimer = [](Menu::ResType type, const Menu::ChromeServices::FuelTimerCallback& cb) {
    Racing::MenuManager::UnsubscribeOnEnergyTimerChange(type, cb);
  };
  // The fuel chest's purchase counter, the campaign progress and the quest model come with their
  // screens; until then the chrome logs and counts no purchases, a locked marathon, no badge.
}

#if RACING_DEVELOPER
// The developer car panel hangs from a button of the garage, added when the menu scene loads.
void InstallDeveloperTools(engine::Runtime& runtime) {
  engine::SceneManager* scenes = &runtime.Scenes();
  scenes->sceneLoaded.Add(engine::Action<int>([scenes](int index) {
    const auto& list = scenes->BuildList();
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != "Menu") return;
    engine::GameObject* garage = engine::FindByPath("Garage");
    if (!garage) {
      Logger::LogWarning("No garage to hang the developer car panel from");
      return;
    }
    engine::Templates::Instantiate("dev/DebugSaveCar", &garage->GetTransform());
  }));
}
#endif

void InstallMenuHooks() {
  // The lobby's mode buttons read the campaign's progress; the screens and models behind the
  // events, marathon and automatic-race buttons install theirs as they come.
  Menu::Lobby::LobbyModels lobbyModels;
  lobbyModels.lastRegularMission = []() -> std::optional<std::pair<int32_t, bool>> {
    auto* progress = Model<DataCompain>();
    auto* last = progress ? progress->GetLastMission(DataCompain::kMainCampaign, false) : nullptr;
    if (!last) return std::nullopt;
    return std::pair<int32_t, bool>{last->level, last->userStars > 0};
  };
  lobbyModels.completedPercent = [](bool heroic) {
    auto* progress = Model<DataCompain>();
    return progress ? progress->GetCompletedPercent(heroic) : 0;
  };
  Menu::Lobby::LobbyButtonBase::SetModels(std::move(lobbyModels));

  // tutorial → modes/screens, garage/screens: the tutorial's steps open the campaign screen and
  // the workspace and click its part slots; the skin list and the new-content popup are not in
  // the game yet (logged no-ops).
  {
    // A screen the tutorial opens takes the place of the one on display, as that screen's own
    // button would: left open underneath, the lobby would be drawn over the workspace's stand.
    auto openInPlace = [](Menu::ViewType target, OpenInfoPtr info) {
      auto* ui = Menu::UIManager::Instance();
      if (!ui) return;
      BaseView* current = ui->OpenedView();
      if (current && current->IsOpened() && !current->IsWaterfall() && current->GetViewType() != target) {
        ParentViewPtr back = current->GetParentView();
        ui->CloseWindow(current->GetViewType(), false);
        ui->OpenWindow(target, std::move(info), std::move(back));
        return;
      }
      ui->OpenWindow(target, std::move(info));
    };
    Menu::Tutorial::TutorialScreens screens;
    screens.openCampaign = [openInPlace] {
      auto open = std::make_shared<Menu::Compain::CompaignOpenInfo>();
      open->isFromRace = false;
      openInPlace(Menu::ViewType::Compaingns, open);
    };
    screens.openWorkspace = [openInPlace](int clickCarId) {
      auto open = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
      open->clickCarId = clickCarId;
      openInPlace(Menu::ViewType::Workspace, open);
    };
    screens.clickOnPart = [](int slot, const std::string& part) {
      auto* ui = Menu::UIManager::Instance();
      auto* view = ui ? dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace)) : nullptr;
      auto* upgrade = view && view->IsOpened() ? view->Upgrade() : nullptr;
      if (!upgrade) {
        Logger::LogWarning("The tutorial clicks a part slot while the workspace is not open");
        return;
      }
      upgrade->ClickOnPart(slot, part);
    };
    Menu::Tutorial::TutorialScreens::Install(std::move(screens));
  }
  DataManager::SetNewCarCheck([] {
    auto* menu = Racing::MenuManager::Instance();
    if (!menu) {
      Logger::Log("New-car check outside the menu; it runs when the menu opens");
      return false;
    }
    return menu->CheckNewCar(nullptr);
  });

  // shop/screens → modes/screens: the chest-open popup lets the seasonal button offer its week.
  PopupChestOpen::SetSeasonalOfferOpener(&HalloweenBtnLB::OpenHalloweenPopup);

  DataPing::Hooks().refreshRedAlerts = [] {
    if (auto* ui = Menu::UIManager::Instance())
      if (auto* lobby = ui->GetViewController(Menu::ViewType::Lobby)) lobby->GetRedAlert();
  };
  Menu::UIManager::SetPendingRewardSource([]() -> std::optional<Menu::Waterfall> {
    auto* ping = Model<DataPing>();
    auto reward = ping ? ping->PullAwailableReward() : nullptr;
    if (!reward) return std::nullopt;
    auto info = std::make_shared<RewardPoolPopupInfo>();
    info->reward = reward;
    return Menu::Waterfall{reward->viewType, info};
  });

  // race ← ui: a mission reads which view started it (its analytics name the campaign or the
  // loot search). Its outcome goes into the mode screens' open-infos and the win screen, which
  // install their hooks with those screens; until then the race's logged defaults stand.
  auto& missionHooks = Menu::Race::MissionMenuHooks::Current();
  missionHooks.parentViewType = [](const ParentView& link) { return static_cast<int>(link.viewType); };
  // No mode screen takes an outcome into its open-info yet: the race's parent reopens as it was
  // and the win or lose screen opens over it, as the mode screens would open them.
  // The campaign screen takes its outcome into its own open-info and opens the result screens
  // itself when it is reopened.
  missionHooks.deliverOutcome = [](std::shared_ptr<ParentView> parent, const Menu::Race::RaceOutcome& outcome)
      -> std::pair<std::shared_ptr<ParentView>, Menu::Race::OutcomeTarget> {
    if (Menu::Compain::CompainView::DeliverOutcome(parent, outcome)) return {std::move(parent), Menu::Race::OutcomeTarget::Campaign};
    return Menu::Race::DeliverToPostRaceScreen(std::move(parent), outcome);
  };
  missionHooks.openWinScreen = &Menu::Race::OpenWinScreen;

  // modes/screens ← garage/screens: the campaign screen hands its mission to the select-car
  // screen in that screen's own open-info.
  Menu::Compain::CompainView::OpenSelectCar() = [](Menu::UIManager& ui, std::shared_ptr<GaragePrepareMissionBase> mission,
                                                   ParentViewPtr parent) {
    auto info = std::make_shared<Menu::SelectCar::SCOpenInfo>();
    info->SCPM = std::move(mission);
    ui.OpenWindow(Menu::ViewType::SelectCar, info, std::move(parent));
  };

  auto& services = Racing::MenuManager::Services();
  services.sendPing = [] {
    if (auto* ping = Model<DataPing>()) ping->LoadData(nullptr);
  };
  services.energy = []() -> std::optional<Racing::EnergyReading> {
    auto* energy = Model<DataEnergy>();
    if (!energy) return std::nullopt;
    Racing::EnergyReading r;
    r.benzCur = energy->BenzCur();
    r.benzMax = energy->BenzMax();
    // Only read while the tank is not full: the getter asks the server once the moment passed.
    r.benzAddDatetime = r.benzCur < r.benzMax ? energy->BenzAddDatetime() : energy->PeekBenzAddDatetime();
    return r;
  };
  services.carCatalogue = [] {
    std::vector<Racing::CarUnlockRow> rows;
    if (auto* db = CarDatabase::Current())
      for (auto& car : db->carInfos) {
        // A car without a static row (the table logs it) has no opening price: never offered.
        auto row = car.CarStatic();
        if (row) rows.push_back({car.Id(), car.stars, car.Shards(), row->minStarsToOpen});
      }
    return rows;
  };
  services.starShardPrice = [](int32_t starLevel) -> std::optional<int32_t> {
    auto* dm = Registry();
    if (!dm || !dm->carStarsUpPriceDatabase || starLevel < 0 || starLevel >= dm->carStarsUpPriceDatabase->GetMaxStarsInBase())
      return std::nullopt;
    return dm->carStarsUpPriceDatabase->GetStarsUpPriceAtLevel(starLevel).shards;
  };
}

// race → modes: the race answers record campaign results and heroic tries in the campaign model.
void InstallCampaignHooks() {
  auto& hooks = RaceModelHooks::Current();
  hooks.updateMission = [](int32_t comp, int32_t level, int32_t stars) {
    auto* model = Model<DataCompain>();
    return model ? model->UpdateMission(comp, level, stars) : false;
  };
  hooks.updateHeroicData = [](int32_t comp, int32_t level, int32_t tries, int32_t buys, int64_t reset) {
    if (auto* model = Model<DataCompain>()) model->UpdateHeroicData(comp, level, tries, buys, reset);
  };
}

void InstallTableReaders() {
  GameSettings::SetFormulaLookup([](int32_t id) -> const Database::CarFormulasInfo* {
    auto* dm = Registry();
    return dm && dm->carParameterFormulaDatabase ? dm->carParameterFormulaDatabase->Find(id) : nullptr;
  });
}

// The player's money, fuel and cars, for the runner's state report.
void InstallPlayerReport() {
  engine::StateReport::Set("player", [] {
    engine::Json j = engine::Json::object();
    if (auto* money = Model<DataMoney>()) {
      j["silver"] = money->Silver();
      j["gold"] = money->Gold();
      j["xp"] = money->XpCurrent();
      j["powder"] = money->Powder();
    }
    if (auto* energy = Model<DataEnergy>()) {
      j["fuel"] = energy->BenzCur();
      j["fuelMax"] = energy->BenzMax();
    }
    if (auto* menu = Racing::MenuManager::Instance()) j["fuelSecondsToNext"] = menu->BenzinSecToRecover();
    if (auto* ping = Model<DataPing>()) j["pendingRewards"] = ping->AvailableRewards().size();
    engine::Json cars = engine::Json::array();
    if (auto* db = CarDatabase::Current())
      for (auto& car : db->carInfos)
        if (car.stars > 0 || car.Shards() > 0)
          cars.push_back({{"id", car.Id()}, {"stars", car.stars}, {"shards", car.Shards()}, {"level", car.Level()},
                          {"set", car.Set()}, {"power", car.Power()}});
    j["cars"] = cars;
    // Held ingredients by id (those the player has none of are left out).
    engine::Json ingredients = engine::Json::object();
    if (auto* dm = Registry(); dm && dm->resIngrDatabase)
      for (const auto& row : dm->resIngrDatabase->resComponents)
        if (row.count != 0) ingredients[std::to_string(row.id)] = row.count;
    j["ingredients"] = ingredients;
    if (auto* progress = Model<DataCompain>()) {
      auto* open = progress->GetLastMission(DataCompain::kMainCampaign, false);
      j["campaignOpenLevel"] = open ? open->level : 0;
    }
    return j;
  });
  // The garage while it is open: the shown tiles in order, the filter and the sort.
  engine::StateReport::Set("garage", [] {
    auto* ui = Menu::UIManager::Instance();
    auto* view = ui ? dynamic_cast<Menu::GarageView*>(ui->GetViewController(Menu::ViewType::Garage)) : nullptr;
    return view && view->IsOpened() ? view->StateJson() : engine::Json(nullptr);
  });
  // The select-car screen while it is open: its mode, title and stands.
  engine::StateReport::Set("selectCar", [] {
    auto* ui = Menu::UIManager::Instance();
    auto* view = ui ? dynamic_cast<Menu::SelectCar::SelectCarView*>(ui->GetViewController(Menu::ViewType::SelectCar)) : nullptr;
    return view && view->IsOpened() ? view->StateJson() : engine::Json(nullptr);
  });
  // The workshop: the camera and shown car while the workspace is open, and the owned cars' state.
  engine::StateReport::Set("workshop", [] {
    engine::Json j = engine::Json::object();
    auto* ui = Menu::UIManager::Instance();
    if (auto* view = ui ? dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace)) : nullptr)
      j["view"] = view->StateJson();
    engine::Json cars = engine::Json::array();
    if (auto* db = CarDatabase::Current())
      for (auto& c : db->carInfos)
        if (c.stars > 0)
          cars.push_back(engine::Json{{"id", c.Id()}, {"level", c.Level()}, {"stars", c.stars}, {"set", c.Set()},
                                      {"power", c.Power()}, {"slots", c.arrLoots}});
    j["cars"] = cars;
    return j;
  });
}

// The player's settings record, the analytics batches and the error reports reach their servers
// through the transport and the report service.
void InstallServerHooks() {
  GameSettings::SetSaveHandler(&DataSaves::SaveRecord);

  auto uploader = std::make_shared<AnalyticsUploader>();
  uploader->isReady = [] {
    auto* rc = RequestController::Instance();
    return rc && !rc->HostPrefixAnalitic().empty() && DataManager::Instance();
  };
  uploader->upload = [](const std::string& batch) {
    auto* dm = DataManager::Instance();
    auto* model = dm ? dm->GetDataModel<DataAnalyticServer>() : nullptr;
    if (model) model->LoadData(nullptr, {batch});
    else Logger::LogError("No analytics model; a batch of events is lost");
  };
  ServerAnalytic::SetUploader(std::move(uploader));

  // A report goes out beside the request queue, so the request being retried is not held up.
  RetrayerBase::SetCrashReporter(&LogServer::Message);
  // So does an exception that escapes a routine, after the runtime has logged it; the game goes on.
  engine::Runtime::SetErrorReporter([](const std::string& where, const std::string& what) {
    RetrayerBase::ReportCrash("Exception in " + where, what);
  });
  LogServer::SetAccountSource([] {
    auto* rc = RequestController::Instance();
    return rc ? std::to_string(rc->Aid()) : std::string();
  });

  // A race that cannot start is explained on the overlay, which stays up over the menu.
  Gameplay::GameplayManagerBase::SetRaceCancelledNotice([] {
    auto* overlay = Menu::NotificationCanv::Instance();
    if (!overlay) return;
    overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
        Menu::NotificationCanv::NotifyType::Error, nullptr, Localizer::GetTextLocalize("race_cannot_start_title"),
        Localizer::GetTextLocalize("race_cannot_start_desc")));
  });
}

}  // namespace

void RegisterGameDataModels(DataManager& dm) {
  // The game's order: rewards go to the first model that claims their kind, and the tables are
  // brought up to date in the order their keys are announced.
  Add<DataPlayerInit>(dm, "DataPlayerInit");
  Add<DataUserData>(dm, "DataUserData");
  Add<DataMoney>(dm, "DataMoney");
  Add<DataEnergy>(dm, "DataEnergy");
  Add<DataMain>(dm, "DataMain");
  Add<DataAnalyticServer>(dm, "DataAnalyticServer");
  Add<DataSaves>(dm, "DataSaves");
  Add<DataIngredients>(dm, "DataIngredients");
  dm.Register(std::make_unique<DataGarage>(CarDatabase::Current()), "DataGarage");
  Add<CDNDataCompaignBotTracks>(dm, "CDNDataCompaignBotTracks");
  Add<DataRaceStart>(dm, "DataRaceStart");
  Add<DataRaceFinish>(dm, "DataRaceFinish");
  Add<DataMissionRating>(dm, "DataMissionRating");
  dm.Register(std::make_unique<DataStarsUp>(CarDatabase::Current()), "DataStarsUp");
  // The workshop's car upgrades.
  dm.Register(std::make_unique<DataLevelUp>(CarDatabase::Current()), "DataLevelUp");
  dm.Register(std::make_unique<DataSetUp>(CarDatabase::Current()), "DataSetUp");
  dm.Register(std::make_unique<DataSetFullUp>(CarDatabase::Current()), "DataSetFullUp");
  dm.Register(std::make_unique<DataBuildPart>(CarDatabase::Current()), "DataBuildPart");
  dm.Register(std::make_unique<DataSetSkin>(CarDatabase::Current()), "DataSetSkin");
  Add<DataShop>(dm, "DataShop");
  Add<DataShopBuy>(dm, "DataShopBuy");
  Add<DataCompain>(dm, "DataCompain");
  Add<DataPing>(dm, "DataPing");
  Add<DataRewardConfirm>(dm, "DataRewardConfirm");
  Add<CDNDataMarathonLoadBotsTrack>(dm, "CDNDataMarathonLoadBotsTrack");
#if RACING_DEVELOPER
  // The developer builds' car editor, last of the request models as in the game's order.
  dm.Register(std::make_unique<DataDebugSaveCar>(CarDatabase::Current()), "DataDebugSaveCar");
#endif
  Add<Menu::Static::DataCompaignLootOnceSettings>(dm, "Menu::Static::DataCompaignLootOnceSettings");
  Add<DataCompaignGiftPassSettings>(dm, "DataCompaignGiftPassSettings");
  Add<DataCompaignPriceTriesResetSettings>(dm, "DataCompaignPriceTriesResetSettings");
  Add<Menu::SearchIngr::DataCompaignRewardSettings>(dm, "Menu::SearchIngr::DataCompaignRewardSettings");
  Add<Menu::SearchIngr::DataCompainReqSettings>(dm, "Menu::SearchIngr::DataCompainReqSettings");
  Add<Menu::Static::DataCompainLevelStatSettings>(dm, "Menu::Static::DataCompainLevelStatSettings");
  Add<DataCarStaticSettings>(dm, "DataCarStaticSettings");
  Add<DataLevelUpPriceSettings>(dm, "DataLevelUpPriceSettings");
  Add<DataSetUpPriceSettings>(dm, "DataSetUpPriceSettings");
  Add<DataStarsUpPriceSettings>(dm, "DataStarsUpPriceSettings");
  Add<DataCraftPartSettings>(dm, "DataCraftPartSettings");
  Add<DataEventStaticSettings>(dm, "DataEventStaticSettings");
  Add<DataTournamentSettings>(dm, "DataTournamentSettings");
  Add<DataAchievementSettings>(dm, "DataAchievementSettings");
  Add<DataUserUpSettings>(dm, "DataUserUpSettings");
  Add<DataChestSettings>(dm, "DataChestSettings");
  Add<Menu::Static::DataShopSettings>(dm, "Menu::Static::DataShopSettings");
  Add<DataShareInviteLootSettings>(dm, "DataShareInviteLootSettings");
  Add<DataCarParameterFormulaSettings>(dm, "DataCarParameterFormulaSettings");
  Add<DataMarathonSettings>(dm, "DataMarathonSettings");
  Add<Menu::Static::DataQuest7WeekSettings>(dm, "Menu::Static::DataQuest7WeekSettings");
  Add<Menu::Static::DataSkinsSettings>(dm, "Menu::Static::DataSkinsSettings");
}

void InstallGameDataModels(CarDatabase* catalogue) {
  DataManager::SetModelRegistration(RegisterGameDataModels);
  InstallSectionReceivers();
  if (catalogue) InstallCatalogueTables(*catalogue);
  InstallMenuHooks();
  InstallChromeHooks();
  InstallTableReaders();
  InstallCampaignHooks();
  InstallPlayerReport();
}

void InstallGameServices() {
  // core ← data: the registry of data models lives on the game core's object, next to the
  // analytics and the localisation.
  GameCore::SetDataManagerInit([](GameCore& core) {
    auto* g = core.GetGameObject();
    auto* dm = g->GetComponent<DataManager>();
    if (!dm) dm = g->AddComponent<DataManager>();
    dm->Init();  // creates the models through the registration that InstallGameDataModels installs
  });
  // core ← net, data, ui: start-up logs in through the transport and the two login models.
  SetStartupBackend(MakeTransportStartupBackend());
  // garage/screens ← modes/screens: the workspace's quick start opens the campaign, not from a race.
  WorkspaceView::CampaignOpenInfo() = [] { return std::make_shared<Menu::Compain::CompaignOpenInfo>(); };
  // core ← ui: the from-race splash asks whether the menu has come up.
  ScreenLoader::SetMenuPresentCheck([] { return Menu::UIManager::Instance() != nullptr; });
  // net ← ui: the retry policies' notices, waiters and messages go to the menu's overlay.
  ITransportOverlay::Install(MakeMenuTransportOverlay());
  // flow ← race: the menu root sends a just-ended race's result through the race's record.
  Racing::MenuManager::Services().raceReturn = std::make_shared<Menu::Race::MenuRaceReturn>();
  // The automation state's line of the last race.
  engine::StateReport::Set("lastRace", [] { return LastRace::Report(); });
  InstallServerHooks();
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
  InstallDeveloperTools(runtime);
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
