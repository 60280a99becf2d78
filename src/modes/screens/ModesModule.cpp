#include "modes/screens/ModesModule.h"

#include "core/GameFeatures.h"
#include "core/Localizer.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "modes/DataCompain.h"
#include "modes/DataTextQuest.h"
#include "modes/screens/CompainView.h"
#include "modes/screens/HalloweenBtnLB.h"
#include "modes/screens/LevelPathScroll.h"
#include "modes/screens/LobbyButtonBase.h"
#include "modes/screens/LobbyTabs.h"
#include "modes/screens/LobbyView.h"
#include "modes/screens/LooseRewardView.h"
#include "modes/screens/PostRaceScreens.h"
#include "modes/screens/RaceQuickStart.h"
#include "modes/screens/Seasones.h"
#include "modes/screens/WinRewardView.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "race/missions/MissionOutcome.h"
#include "ui/NotificationCanv.h"

namespace {

// race ← modes/screens: a race's outcome goes into the open-info of the screen that started it.
// The campaign screen takes its outcome into its own open-info and opens the result screens
// itself when it is reopened; any other parent reopens as it was and the win or lose screen
// opens over it.
class ModeScreensMissionMenu : public Menu::Race::MissionMenuHooks {
 public:
  // A mission reads which view started it (its analytics name the campaign or the loot search).
  int ParentViewType(const ParentView& link) override { return static_cast<int>(link.viewType); }
  std::pair<std::shared_ptr<ParentView>, Menu::Race::OutcomeTarget> DeliverOutcome(
      std::shared_ptr<ParentView> parent, const Menu::Race::RaceOutcome& outcome) override {
    if (Menu::Compain::CompainView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Campaign};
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
  f.Component<Menu::Race::RaceQuickStart>("Menu::Race::RaceQuickStart");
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

  f.Model<DataCompain>("DataCompain");
  f.Section<DataCompain>("Campaigns");
  f.Model<DataTextQuest>("DataTextQuest");
  f.Model<DataTextQuestComplete>("DataTextQuestComplete");
  f.Model<DataTextQuestProgress>("DataTextQuestProgress");
  f.Section<DataTextQuest>("Quests");
  // Today's quests: the reset time and each quest's progress, target and state.
  f.Report("quests", &QuestsReport);

  f.Hook([] { engine::Hook<Menu::Race::MissionMenuHooks>::Install(std::make_shared<ModeScreensMissionMenu>()); });
}
