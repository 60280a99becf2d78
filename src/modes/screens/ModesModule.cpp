#include "modes/screens/ModesModule.h"

#include "core/GameFeatures.h"
#include "core/Localizer.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "modes/DataAutoRace.h"
#include "modes/DataCompaignGifts.h"
#include "modes/DataCompain.h"
#include "modes/DataCompainHeroicTryReset.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataEvents.h"
#include "modes/DataMarathon.h"
#include "modes/DataQuest7Week.h"
#include "modes/DataSearchLoot.h"
#include "modes/DataTextQuest.h"
#include "modes/DataTournament.h"
#include "modes/screens/AutoRaceView.h"
#include "modes/screens/CampaignPopups.h"
#include "modes/screens/CompainView.h"
#include "modes/screens/EventPopups.h"
#include "modes/screens/EventsView.h"
#include "modes/screens/HalloweenBtnLB.h"
#include "modes/screens/LevelPathScroll.h"
#include "modes/screens/LobbyButtonBase.h"
#include "modes/screens/LobbyTabs.h"
#include "modes/screens/LobbyView.h"
#include "modes/screens/LooseRewardView.h"
#include "modes/screens/MarathonView.h"
#include "modes/screens/PopupHalloween.h"
#include "modes/screens/PopupOpenNewContent.h"
#include "modes/screens/PostRaceScreens.h"
#include "modes/screens/Quest7Week.h"
#include "modes/screens/SearchLootRows.h"
#include "modes/screens/SearchLootView.h"
#include "modes/screens/Seasones.h"
#include "modes/screens/TextQuestView.h"
#include "modes/screens/WinRewardView.h"
#include "race/missions/MissionOutcome.h"
#include "ui/NotificationCanv.h"
#include "ui/TournamentOpenInfo.h"
#if RACING_DEVELOPER
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "modes/screens/dev/RaceQuickStart.h"
#endif
#include "ui/UIManager.h"

namespace {

#if RACING_DEVELOPER
// Developer builds: the interim race and screen launchers hang on the lobby when the menu scene
// loads, each under its own name (scripts tap "Lobby/RaceButton").
void HangLobbyLaunchers(engine::Runtime& runtime) {
  engine::SceneManager* scenes = &runtime.Scenes();
  scenes->sceneLoaded.Add(engine::Action<int>([scenes](int index) {
    const auto& list = scenes->BuildList();
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != "Menu") return;
    engine::GameObject* lobby = engine::FindByPath("Lobby");
    const auto doc = engine::Templates::LoadJson("templates/dev/LobbyLaunchers.json");
    const engine::Json* children = doc && doc->is_object() && doc->contains("children") ? &(*doc)["children"] : nullptr;
    if (!lobby || !children || !children->is_array()) {
      Logger::LogWarning("No lobby, or no launcher template: the developer launchers are not there");
      return;
    }
    // Each launcher is built straight under the lobby, so its place is the lobby's own.
    for (const auto& launcher : *children) engine::Templates::Build(launcher, &lobby->GetTransform());
  }));
}
#endif

// race ← modes/screens: a race's outcome goes into the open-info of the screen that started it.
// The campaign screen and the loot search take their outcome into their own open-info and open
// the result screens themselves when they are reopened; any other parent reopens as it was and the win or lose screen
// opens over it.
class ModeScreensMissionMenu : public Menu::Race::MissionMenuHooks {
 public:
  // A mission reads which view started it (its analytics name the campaign or the loot search).
  int ParentViewType(const ParentView& link) override { return static_cast<int>(link.viewType); }
  std::pair<std::shared_ptr<ParentView>, Menu::Race::OutcomeTarget> DeliverOutcome(
      std::shared_ptr<ParentView> parent, const Menu::Race::RaceOutcome& outcome) override {
    if (Menu::Compain::CompainView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Campaign};
    if (SearchLootView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::SearchLoot};
    if (outcome.mode == Menu::MissionPrepareType::Tournament)
      return {Menu::Tournament::LinkAfterRace(parent, outcome.GPM), Menu::Race::OutcomeTarget::Tournament};
    if (Menu::Events::EventsView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Event};
    if (Menu::Marathon::MarathonView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Marathon};
    return Menu::Race::DeliverToPostRaceScreen(std::move(parent), outcome);
  }
  void OpenWinScreen(const Menu::Race::RaceOutcome& outcome, std::shared_ptr<ParentView> parent) override {
    Menu::Race::OpenWinScreen(outcome, std::move(parent));
  }
  // A race that cannot start is explained on the overlay, which stays up over the menu.
  void ShowRaceCancelled() override {
    auto* overlay = Menu::NotificationCanv::Instance();
    if (!overlay) return;
    overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
        Menu::NotificationCanv::NotifyType::Error, nullptr, Localizer::GetTextLocalize("race_cannot_start_title"),
        Localizer::GetTextLocalize("race_cannot_start_desc")));
  }
};

engine::Json QuestsReport() {
  auto* dm = DataManager::Instance();
  auto* quests = dm ? dm->GetDataModel<DataTextQuest>() : nullptr;
  if (!quests) return nullptr;
  engine::Json list = engine::Json::array();
  for (const auto& q : quests->tQuests)
    list.push_back({{"id", q->id}, {"progress", q->Progress()}, {"max", q->progressMax}, {"finished", q->isFinish}});
  return {{"resetTime", quests->endQuestsTime}, {"list", list}};
}

// The quests screen as the player last saw it (null without the screen).
engine::Json QuestsScreenReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view =
      ui ? dynamic_cast<Menu::TextQuest::TextQuestView*>(ui->GetViewController(Menu::ViewType::TextQuest)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

DataTournament* Tournament() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataTournament>() : nullptr;
}

// The automatic races' screen: its slots in display order and the day's counters (null without
// the screen).
engine::Json AutoRaceReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view =
      ui ? dynamic_cast<Menu::AutoRace::AutoRaceView*>(ui->GetViewController(Menu::ViewType::AutoRace)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

// The events screen as the player last saw it (null while it has never been opened).
engine::Json EventsReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view = ui ? dynamic_cast<Menu::Events::EventsView*>(ui->GetViewController(Menu::ViewType::Events)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

// The marathon screen as the player last saw it (null while it has never been opened).
engine::Json MarathonReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view =
      ui ? dynamic_cast<Menu::Marathon::MarathonView*>(ui->GetViewController(Menu::ViewType::Marathon)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

// The loot search as the player last saw it (null while it has never been opened).
engine::Json SearchLootReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view = ui ? dynamic_cast<SearchLootView*>(ui->GetViewController(Menu::ViewType::SearchLoot)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

// The seasonal week as the lobby's button worked it out, and the seasonal popup's day tiles.
engine::Json SeasonalReport() {
  engine::Json out{{"currentDay", static_cast<int>(HalloweenBtnLB::currentDay)},
                   {"leftTime", HalloweenBtnLB::leftTime},
                   {"isShowPopup", HalloweenBtnLB::isShowPopup},
                   {"offer", HalloweenBtnLB::proposal ? HalloweenBtnLB::proposal->marketID : std::string()}};
  auto* ui = Menu::UIManager::Instance();
  auto* popup =
      ui ? dynamic_cast<Menu::Halloween::PopupHalloween*>(ui->GetViewController(Menu::ViewType::HalloweenPopup))
         : nullptr;
  out["popupCarId"] = popup ? popup->CarId() : -1;
  return out;
}

// The new-content popup as the player last saw it (null without the popup).
engine::Json NewContentReport() {
  auto* ui = Menu::UIManager::Instance();
  auto* view = ui ? dynamic_cast<Menu::NewContent::PopupOpenNewContent*>(
                        ui->GetViewController(Menu::ViewType::PopupOpenNewContent))
                  : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

}  // namespace

void RegisterModesFeature(GameFeatures& f) {
  // the lobby
  f.Component<Menu::Lobby::LobbyView>("Menu::Lobby::LobbyView");
  f.Component<Menu::Lobby::LobbyTabs>("Menu::Lobby::LobbyTabs");
  f.Component<Menu::Lobby::LobbyTab>("Menu::Lobby::LobbyTab");
  f.Component<Menu::Lobby::LobbyContentSelector>("Menu::Lobby::LobbyContentSelector");
  f.Component<Menu::Lobby::LobbyTabContent>("Menu::Lobby::LobbyTabContent");
  f.Component<Menu::Lobby::ChestsBlock>("Menu::Lobby::ChestsBlock");
  f.Component<Menu::Lobby::UserInfo>("Menu::Lobby::UserInfo");
  f.Component<Menu::PopupNewVersionView>("Menu::PopupNewVersionView");
  f.Component<HalloweenBtnLB>("HalloweenBtnLB");
  // the seasonal week's popup and the new-content popup
  f.Component<Menu::Halloween::PopupHalloween>("Menu::Halloween::PopupHalloween");
  f.Component<Menu::Halloween::HalloweenDay>("Menu::Halloween::HalloweenDay");
  f.Component<Menu::Halloween::HalloweenRewards>("Menu::Halloween::HalloweenRewards");
  f.Component<Menu::NewContent::PopupOpenNewContent>("Menu::NewContent::PopupOpenNewContent");
  f.Component<Menu::NewContent::ONCAnimation>("Menu::NewContent::ONCAnimation");
  f.Component<Menu::Lobby::AchievementLB>("Menu::Lobby::AchievementLB");
  f.Component<Menu::Lobby::AutoraceLB>("Menu::Lobby::AutoraceLB");
  f.Component<Menu::Lobby::CampaignLB>("Menu::Lobby::CampaignLB");
  f.Component<Menu::Lobby::ClosedLB>("Menu::Lobby::ClosedLB");
  f.Component<Menu::Lobby::Event1LB>("Menu::Lobby::Event1LB");
  f.Component<Menu::Lobby::Event2LB>("Menu::Lobby::Event2LB");
  f.Component<Menu::Lobby::FriendsLB>("Menu::Lobby::FriendsLB");
  f.Component<Menu::Lobby::GarageLB>("Menu::Lobby::GarageLB");
  f.Component<Menu::Lobby::HeroModeLB>("Menu::Lobby::HeroModeLB");
  f.Component<Menu::Lobby::MailLB>("Menu::Lobby::MailLB");
  f.Component<Menu::Lobby::MarathonLB>("Menu::Lobby::MarathonLB");
  f.Component<Menu::Lobby::QuestsLB>("Menu::Lobby::QuestsLB");
  f.Component<Menu::Lobby::QuickStartLB>("Menu::Lobby::QuickStartLB");
  f.Component<Menu::Lobby::ShopLB>("Menu::Lobby::ShopLB");
  f.Component<Menu::Lobby::TournamentLB>("Menu::Lobby::TournamentLB");
#if RACING_DEVELOPER
  // developer builds: the lobby's interim race launchers
  f.Component<Menu::Race::RaceQuickStart>("Menu::Race::RaceQuickStart");
  f.OnBoot(&HangLobbyLaunchers);
#endif
  // the win and lose screens
  f.Component<Menu::Reward::WinRewardView>("Menu::Reward::WinRewardView");
  f.Component<Menu::Reward::WinRewardContent>("Menu::Reward::WinRewardContent");
  f.Component<Menu::Reward::WinRewardRankContent>("Menu::Reward::WinRewardRankContent");
  f.Component<Menu::Reward::LooseRewardView>("Menu::Reward::LooseRewardView");
  // the campaign screen and its level path
  f.Component<Menu::Compain::CompainView>("Menu::Compain::CompainView");
  f.Component<Menu::Compain::Seasones>("Menu::Compain::Seasones");
  f.Component<Menu::Compain::Scroll>("Menu::Compain::Scroll");
  f.Component<Menu::Compain::LevelItem>("Menu::Compain::LevelItem");
  f.Component<Menu::Compain::BannerItem>("Menu::Compain::BannerItem");
  f.Component<Menu::Compain::CompaignButtunTab>("Menu::Compain::CompaignButtunTab");
  f.Component<Menu::Compain::QuestButtunTab>("Menu::Compain::QuestButtunTab");
  f.Component<Menu::Compain::TabsCompaign>("Menu::Compain::TabsCompaign");
  f.Component<Menu::Compain::CampaignOpenButton>("Menu::Compain::CampaignOpenButton");

  // the events screen and its popups
  f.Component<Menu::Events::EventsView>("Menu::Events::EventsView");
  f.Component<Menu::Events::EventsList>("Menu::Events::EventsList");
  f.Component<Menu::Events::EventItem>("Menu::Events::EventItem");
  f.Component<Menu::Events::EventTimer>("Menu::Events::EventTimer");
  f.Component<Menu::Events::EventLevels>("Menu::Events::EventLevels");
  f.Component<Menu::Events::EventLevelsInfo>("Menu::Events::EventLevelsInfo");
  f.Component<Menu::Events::EvAttempts>("Menu::Events::EvAttempts");
  f.Component<Menu::Events::Levels::EventLevelItem>("Menu::Events::Levels::EventLevelItem");
  f.Component<Menu::Events::PopupEventCarsRequire>("Menu::Events::PopupEventCarsRequire");
  f.Component<Menu::Events::ECRCarsScrollView>("Menu::Events::ECRCarsScrollView");
  f.Component<Menu::Events::ECRBottomBlock>("Menu::Events::ECRBottomBlock");
  f.Component<Menu::Events::PopupEventRewards>("Menu::Events::PopupEventRewards");
  f.Component<Menu::Events::PopupRewardEvent>("Menu::Events::PopupRewardEvent");

  // the marathon screen
  f.Component<Menu::Marathon::MarathonView>("Menu::Marathon::MarathonView");
  f.Component<Menu::Marathon::Mission>("Menu::Marathon::Mission");
  f.Component<Menu::Marathon::MarathonInfo>("Menu::Marathon::MarathonInfo");
  f.Component<Menu::Marathon::MarathonThingItemPart>("Menu::Marathon::MarathonThingItemPart");
  f.Component<Menu::Marathon::MarathonChest>("Menu::Marathon::MarathonChest");
  f.Component<Menu::Marathon::MarathonResetButton>("Menu::Marathon::MarathonResetButton");
  f.Component<Menu::Marathon::MarathonZoom>("Menu::Marathon::MarathonZoom");
  f.Component<PopupInstantlyRace>("PopupInstantlyRace");
  f.Component<Menu::PopupTryReset::PopupMissionHeroTryReset>("Menu::PopupTryReset::PopupMissionHeroTryReset");

  f.Model<DataCompain>("DataCompain");
  f.Section<DataCompain>("Campaigns");
  f.Model<DataCompainRaceAutoFinish>("DataCompainRaceAutoFinish");
  f.Model<DataCompainHeroicTryReset>("DataCompainHeroicTryReset");
  f.Model<DataCompaignGiftpass>("DataCompaignGiftpass");
  f.Model<DataCompaignGifts>("DataCompaignGifts");
  f.Model<DataEvents>("DataEvents");
  f.Section<DataEvents>("Events");
  f.Model<DataTextQuest>("DataTextQuest");
  f.Model<DataTextQuestComplete>("DataTextQuestComplete");
  f.Model<DataTextQuestProgress>("DataTextQuestProgress");
  f.Section<DataTextQuest>("Quests");
  // the quests screen and the seven-day quest
  f.Component<Menu::TextQuest::TextQuestView>("Menu::TextQuest::TextQuestView");
  f.Component<Menu::TextQuest::TextQuests>("Menu::TextQuest::TextQuests");
  f.Component<Menu::TextQuest::TextQuestItem>("Menu::TextQuest::TextQuestItem");
  f.Component<Menu::TextQuest::PropertyTQuestItem>("Menu::TextQuest::PropertyTQuestItem");
  f.Component<Menu::TextQuest::Quest7Week>("Menu::TextQuest::Quest7Week");
  f.Component<Menu::TextQuest::Quest7WeekItem>("Menu::TextQuest::Quest7WeekItem");
  f.Model<DataQuest7Week>("DataQuest7Week");
  f.Model<DataQuest7WeekTake>("DataQuest7WeekTake");
  f.Section<DataQuest7Week>("WeekQuest");
  f.Model<DataMarathon>("DataMarathon");
  f.Model<DataMarathonMissionComplete>("DataMarathonMissionComplete");
  f.Model<DataMarathonReset>("DataMarathonReset");
  f.Section<DataMarathon>("MaratonData");
  // the automatic races
  f.Component<Menu::AutoRace::AutoRaceView>("Menu::AutoRace::AutoRaceView");
  f.Component<Menu::AutoRace::AutoRaceItem>("Menu::AutoRace::AutoRaceItem");
  f.Component<Menu::AutoRace::ARAdsSpeedUpBtn>("Menu::AutoRace::ARAdsSpeedUpBtn");
  f.Component<Menu::AutoRace::ARGoldSpeedUpBtn>("Menu::AutoRace::ARGoldSpeedUpBtn");
  f.Model<DataAutoRace>("DataAutoRace");
  f.Model<DataAutoRaceSetCar>("DataAutoRaceSetCar");
  f.Model<DataAutoRaceGetReward>("DataAutoRaceGetReward");
  f.Model<DataAutoRaceSpeedUpAds>("DataAutoRaceSpeedUpAds");
  f.Model<DataAutoRaceSpeedUpGold>("DataAutoRaceSpeedUpGold");
  f.Section<DataAutoRace>("AutoRace");
  // the loot search and its rows
  f.Component<SearchLootView>("SearchLootView");
  f.Component<Menu::SearchLoot::SearchInfoPanel>("Menu::SearchLoot::SearchInfoPanel");
  f.Component<Menu::SearchIngr::CompainISRItem>("Menu::SearchIngr::CompainISRItem");
  f.Component<EventISRItem>("EventISRItem");
  f.Component<Menu::SearchIngr::ShopSmallISRItem>("Menu::SearchIngr::ShopSmallISRItem");
  f.Component<Menu::SearchIngr::ShopBigISRItem>("Menu::SearchIngr::ShopBigISRItem");
  f.Component<Menu::SearchIngr::ISRIngr>("Menu::SearchIngr::ISRIngr");
  f.Component<Menu::SearchIngr::SizeSetter>("Menu::SearchIngr::SizeSetter");
  f.Model<Menu::SearchLoot::DataSearchLoot>("Menu::SearchLoot::DataSearchLoot");
  f.Model<DataTournament>("DataTournament");
  f.Model<DataTournamentResults>("DataTournamentResults");
  f.AddSection("TournamentGlobal", [](const engine::Json& global) {
    if (auto* t = Tournament()) t->ParseGlobal(global);
  });
  f.AddSection("UserData", [](const engine::Json& user) {
    if (auto* t = Tournament()) t->ParseUserData(user);
  });
  // Today's quests: the reset time and each quest's progress, target and state.
  f.Report("quests", &QuestsReport);
  // The quests screen: its rows in display order, the info panel, the countdown and the week.
  f.Report("questsScreen", &QuestsScreenReport);
  // The events screen: its page, location and event, the rows in order and the level states.
  f.Report("events", &EventsReport);
  // The marathon screen: the ladder's levels, the reward summary, the start and reset buttons.
  f.Report("marathon", &MarathonReport);
  // The automatic races: each slot's state, car and times, and the speed-ups left today.
  f.Report("autoRace", &AutoRaceReport);
  // The loot search: what is sought, the rows in display order with their kind, order value and
  // buttons, and whether the nothing-found message shows.
  f.Report("searchLoot", &SearchLootReport);
  f.Report("seasonal", &SeasonalReport);
  // The new-content popup: its kind, title, car and the parts it shows.
  f.Report("newContent", &NewContentReport);

  f.Hook([] { engine::Hook<Menu::Race::MissionMenuHooks>::Install(std::make_shared<ModeScreensMissionMenu>()); });
}
