// The win and lose screens of the shipped menu scene, with the game's own models: the place
// title, the reward granted once, third place going on to the lose screen, the star-up offer and
// the fuel another campaign-8 try needs.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameBoot.h"
#include "core/GameConfig.h"
#include "data/CampaignTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompain.h"
#include "modes/campaign/CampaignPopups.h"
#include "modes/results/LooseRewardView.h"
#include "modes/results/PostRaceScreens.h"
#include "modes/results/WinRewardView.h"
#include "race/missions/CompainGPM.h"
#include "support/net/TransportFixture.h"
#include "ui/UIManager.h"

namespace {

using Menu::ViewType;
using Menu::Reward::LooseRewardView;
using Menu::Reward::WinRewardOpen;
using Menu::Reward::WinRewardView;
using testnet::Reply;

// Fixture that loads the real menu scene over the fake transport. The catalogue and data manager
// are set up before the scene loads, and the UI manager is read only after some simulated time has
// passed. The catalogue is a plain member, so each test gets a fresh one and may change its cars
// freely.
class PostRaceScreensTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    GameConfig::Load();
    RegisterGameComponents();
    // Marked before the scene load further down, so that the transport and overlay objects are not
    // destroyed with the previous scene.
    for (auto* g : {net->GetGameObject(), overlay->GetGameObject()}) engine::GameObject::DontDestroyOnLoad(g);
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    // Has to come before the data manager's Init, since the tests fetch DataMoney, DataCompain and
    // DataEnergy from that manager. TearDown clears the model registration again.
    InstallGameDataModels(&catalogue);
    auto* core = engine::GameObject::Create("Core");
    engine::GameObject::DontDestroyOnLoad(core);
    dm = core->AddComponent<DataManager>();
    dm->Init();
    rt->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    // The index counts from zero in the build list above: 0 is Loader, 1 is Menu.
    rt->Scenes().LoadSceneImmediate(1);
    RunFor(0.2);
    ui = Menu::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
  }
  // The static pointer to the catalogue is cleared here because the catalogue dies with the test
  // object; a pointer left behind would dangle into the next test.
  void TearDown() override {
    DataManager::SetModelRegistration(nullptr);
    CarDatabase::SetCurrent(nullptr);
    TransportFixture::TearDown();
  }
  // A path that is not found counts as not shown. ActiveInHierarchy also takes the parents into
  // account, so an active title inside a hidden panel is reported as hidden.
  bool Shown(BaseView* view, const char* path) const {
    auto* t = view->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveInHierarchy();
  }
  // Builds the open parameters used for both the win and the lose screen: one silver loot entry,
  // and campaign 1 level 2 raced with car 1. With a valid level and a time above zero, the
  // defaults meet every condition of the ranked content except the A/B group, which is not part of
  // them.
  std::shared_ptr<WinRewardOpen> Open(int stars, int silver) {
    auto open = std::make_shared<WinRewardOpen>();
    open->stars = stars;
    auto loot = std::make_shared<Menu::Loot>();
    auto e = std::make_shared<Menu::LootElement>();
    e->resType = Menu::ResType::Silver;
    e->elCount = silver;
    loot->resOnTypes.push_back(e);
    open->loot = loot;
    auto mission = std::make_shared<Menu::Race::CompainGPM>();
    mission->compaignId = 1;
    mission->compaignLevel = 2;
    mission->GetMission().userCarID = 1;
    open->GPM = mission;
    open->raceTime = 61234;
    return open;
  }
  CarDatabase catalogue;
  DataManager* dm = nullptr;
  Menu::UIManager* ui = nullptr;
};

TEST_F(PostRaceScreensTest, ThePlaceTitleFollowsTheStarsAndTheRewardIsGrantedOnce) {
  auto* money = dm->GetDataModel<DataMoney>();
  ASSERT_NE(money, nullptr);
  struct Case {
    int stars;
    const char* title;  // the one title shown, or null
    bool thenLoseScreen;
  };
  // Two stars mean first place and one star second. Minus one is third place, the only row that
  // goes on to the lose screen. Zero shows no title at all, yet still pays its reward.
  const Case cases[] = {{2, "Title1st", false}, {1, "Title2nd", false}, {-1, "Title3rd", true}, {0, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // The third-place row leaves the lose screen open. Without this close, the zero-star row after
    // it would find the screen still open and fail its last check.
    ui->CloseWindow(ViewType::LooseReward, false);
    // Silver is reset for each row, so one grant gives 100 + 250 = 350, while a second grant would
    // show up as 600.
    money->SetSilver(100);
    auto* view = dynamic_cast<WinRewardView*>(ui->OpenWindow(ViewType::WinReward, Open(c.stars, 250), nullptr));
    ASSERT_NE(view, nullptr);
    RunFor(0.3);
    // The stand-in's A/B group sees the ranked content, which shows the same title and reward.
    const std::string content = view->IsShowingRank() ? "Panel/Ranked/" : "Panel/Simple/";
    // All three titles are checked for each row, so a wrong title shown beside the right one fails
    // as well.
    for (const char* title : {"Title1st", "Title2nd", "Title3rd"})
      EXPECT_EQ(Shown(view, (content + title).c_str()), c.title && std::string(c.title) == title) << title;
    EXPECT_TRUE(Shown(view, (content + "Rewards").c_str()));

    view->TakeClick();
    view->TakeClick();  // a second tap while it closes grants nothing more
    EXPECT_EQ(money->Silver(), 350);
    EXPECT_FALSE(view->IsOpened());
    auto* lose = ui->GetViewController(ViewType::LooseReward);
    ASSERT_NE(lose, nullptr);
    // The controller exists whether or not its window is open, so the null check above says
    // nothing about the screen being shown; only IsOpened does.
    EXPECT_EQ(lose->IsOpened(), c.thenLoseScreen);
  }
}

TEST_F(PostRaceScreensTest, TheRankedContentNeedsTheGroupAndACampaignLevel) {
  struct Case {
    const char* group;
    int compId, level;
    int32_t raceTime;
    bool ranked;
  };
  // A race without the player's time (the tutorial's first race, a race left from its line-up)
  // has nothing to rank: the ranked half would stay an empty box.
  const Case cases[] = {{"07_01", 1, 2, 61234, true},   {"07_02", 1, 2, 61234, false},  {"", 1, 2, 61234, false},
                        {"07_01", -1, 2, 61234, false}, {"07_01", 1, -1, 61234, false}, {"07_01", 1, 2, 0, false}};
  // The first row passes, and each later row spoils exactly one of its conditions: the group
  // (another one, then an empty one), the campaign id, the level or the race time.
  for (const Case& c : cases) {
    auto open = Open(2, 10);
    // The cast is valid because Open puts a CompainGPM there. The pointer is shared, so the
    // changes below are seen through open->GPM too.
    auto mission = std::static_pointer_cast<Menu::Race::CompainGPM>(open->GPM);
    mission->compaignId = c.compId;
    mission->compaignLevel = c.level;
    open->raceTime = c.raceTime;
    EXPECT_EQ(WinRewardView::IsShowRank(c.group, *open), c.ranked)
        << c.group << " " << c.compId << " " << c.level << " " << c.raceTime;
  }
  // A default open info has no mission, so the check must answer false without reading a campaign
  // or level from it.
  auto none = std::make_shared<WinRewardOpen>();
  EXPECT_FALSE(WinRewardView::IsShowRank("07_01", *none)) << "no mission";
}

TEST_F(PostRaceScreensTest, FuelForAnotherTryOnlyInCampaignEightDoubledWhenHeroic) {
  Menu::LootElement fuel;
  fuel.resType = Menu::ResType::Benzin;
  fuel.elCount = 6;
  // A table of these two rows only.
  dm->compainsReqDatabase->ClearDB();
  // Rows are keyed as "campaign:level". Campaign 2 gets a row as well, so that its zero below
  // comes from the campaign rule and not from a missing row.
  dm->compainsReqDatabase->SetCompaignReq("8:30", fuel);
  dm->compainsReqDatabase->SetCompaignReq("2:30", fuel);
  EXPECT_EQ(LooseRewardView::FuelNeeded(8, 30, 30), 6);
  // There is no "8:1030" row: the heroic level takes the amount of "8:30" and doubles it, 6 * 2 =
  // 12.
  EXPECT_EQ(LooseRewardView::FuelNeeded(8, 1030, 30), 12);
  EXPECT_EQ(LooseRewardView::FuelNeeded(2, 30, 30), 0);
  EXPECT_EQ(LooseRewardView::FuelNeeded(8, 40, 40), 0) << "a level without a requirement row costs nothing";
  // The first argument is the star count the car has now, and the marker names the next one: 2
  // stars on car 12 give "STARS3:12".
  EXPECT_EQ(LooseRewardView::StarsMarkerId(2, 12), "STARS3:12");
}

TEST_F(PostRaceScreensTest, TryAgainOnAHeroicLevelWithoutTriesOffersTheTriesFirst) {
  // Heroic level 3 of the main campaign was raced with the day's last try.
  auto* progress = dm->GetDataModel<DataCompain>();
  // Levels from 1001 up are the heroic ones. Level 1003 has zero tries left, which is the state
  // that must lead to the popup instead of a start.
  progress->ParseJson(
      engine::Json{{"Campaigns",
                    {{{"ID", 8},
                      {"Levels",
                       {{{"Lev", 1}, {"Stars", 2}},
                        {{"Lev", 1001}, {"Stars", 2}},
                        {{"Lev", 1002}, {"Stars", 1}},
                        {{"Lev", 1003},
                         {"Stars", 0},
                         {"HeroicData", {{"TriesLeft", 0}, {"BuysToday", 0}, {"ResetTime", 99}}}}}}}}}});
  dm->GetDataModel<DataMoney>()->SetGold(5000);
  // A full tank keeps fuel from being the reason a start is held back; campaign 8 is the one that
  // asks for fuel.
  dm->GetDataModel<DataEnergy>()->SetBenzMax(100);
  dm->GetDataModel<DataEnergy>()->SetBenzCur(100);
  int starts = 0, purchases = 0;
  // Counts purchases and starts separately. A purchase is answered with five tries and 4900 gold;
  // a start is only counted and gets an error, so no race actually begins.
  web->responder = [&](const WebRequest& r) {
    if (r.url.find("/mission/buytries") != std::string::npos) {
      ++purchases;
      return Reply::Ok(R"({"Gold":4900,"HeroicData":{"TriesLeft":5,"BuysToday":1,"ResetTime":99}})");
    }
    if (r.url.find("/mission/init") != std::string::npos) ++starts;
    return Reply::Ok(R"({"error":"not here"})");
  };
  // Open supplies the loot and race time; its campaign 1 mission is replaced below by the heroic
  // one.
  auto open = Open(0, 0);
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 8;
  mission->compaignLevel = 1003;
  mission->GetMission().userCarID = 1;
  open->GPM = mission;
  auto* lose = dynamic_cast<LooseRewardView*>(ui->OpenWindow(ViewType::LooseReward, open, nullptr));
  ASSERT_NE(lose, nullptr);
  RunFor(0.5);
  auto* tries = ui->GetViewController(ViewType::PopupMissionHeroTryReset);
  ASSERT_NE(tries, nullptr);

  // No try left: the buy-tries popup instead of a start the server would refuse.
  lose->OnTryAgainClick();
  RunFor(0.5);
  EXPECT_TRUE(tries->IsOpened());
  // The lock stays on while the popup is open, so the lose screen under it takes no taps.
  EXPECT_TRUE(lose->IsViewLock());
  EXPECT_EQ(starts, 0);
  // Closed without buying: the lose screen takes taps again.
  ui->CloseWindow(ViewType::PopupMissionHeroTryReset, false);
  RunFor(0.5);
  EXPECT_TRUE(lose->IsOpened());
  EXPECT_FALSE(lose->IsViewLock());

  // Bought: the screen stays, and the next try races.
  lose->OnTryAgainClick();
  RunFor(0.5);
  ASSERT_TRUE(tries->IsOpened());
  dynamic_cast<Menu::PopupTryReset::PopupMissionHeroTryReset*>(tries)->ResetClick();
  RunFor(1);
  EXPECT_EQ(purchases, 1);
  EXPECT_FALSE(tries->IsOpened());
  EXPECT_TRUE(lose->IsOpened());
  EXPECT_FALSE(lose->IsViewLock());
  // The tries come from the server's answer and are written to the campaign model, which is what
  // lets the next click start a race.
  EXPECT_EQ(progress->GetMission(8, 1003)->HeroicDataInfo().userTriesLeft, 5);
  // Buying does not start the race by itself; the player has to tap again.
  EXPECT_EQ(starts, 0);
  lose->OnTryAgainClick();
  RunFor(1);
  EXPECT_EQ(starts, 1) << "a try left: the same mission starts again";
  EXPECT_FALSE(tries->IsOpened());
}

TEST_F(PostRaceScreensTest, TheLoseScreenOffersTheNextStarUntilTheMaximum) {
  CarInfo* car = catalogue.GetCarInfoAtId(1);
  ASSERT_NE(car, nullptr);
  // Changes the catalogue's own entry, which is the same object the lose screen shows, as the
  // pointer comparison below confirms.
  car->stars = 1;
  auto* lose = dynamic_cast<LooseRewardView*>(ui->OpenWindow(ViewType::LooseReward, Open(0, 0), nullptr));
  ASSERT_NE(lose, nullptr);
  RunFor(0.3);
  EXPECT_EQ(lose->GetCarInfo(), car);
  EXPECT_TRUE(Shown(lose, "Panel/UpgradeButton"));
  // One star now, so the offer is for star 2 of car 1.
  EXPECT_EQ(lose->MarkerId(), "STARS2:1");
  EXPECT_GT(lose->Price(), 0) << "the quick star-up price of star 2";
  // The mission is in campaign 1, which asks for no fuel.
  EXPECT_TRUE(lose->IsEnoughFuel());

  ui->CloseWindow(ViewType::LooseReward, false);
  // At the maximum there is no next star to sell, so the reopened screen must hide the button. The
  // window keeps its controller, which is why the earlier pointer is used again.
  car->stars = car->MaxStars();
  ui->OpenWindow(ViewType::LooseReward, Open(0, 0), nullptr);
  RunFor(0.3);
  EXPECT_TRUE(lose->IsOpened());
  EXPECT_FALSE(Shown(lose, "Panel/UpgradeButton"));
}

// The lose screen's star offer answered twice with nothing in it: the market may have taken the
// gold, so it is not given back on a guess and no star is bought on it; the player is told that
// the purchase is not confirmed, and the screen shows the server's gold once it is in.
TEST_F(PostRaceScreensTest, TheStarOfferAnsweredTwiceWithNothingIsNotConfirmedAndShowsTheServersGold) {
  CarInfo* car = catalogue.GetCarInfoAtId(1);
  ASSERT_NE(car, nullptr);
  car->stars = 1;
  car->SetShards(0);
  auto* money = dm->GetDataModel<DataMoney>();
  money->SetGold(5000);
  auto* lose = dynamic_cast<LooseRewardView*>(ui->OpenWindow(ViewType::LooseReward, Open(0, 0), nullptr));
  ASSERT_NE(lose, nullptr);
  RunFor(0.3);
  // Read before the click, because the server's answer below is built from it.
  const int price = lose->Price();
  ASSERT_GT(price, 0);
  // The server's state is that of a purchase that went through: 5000 minus the price. A client
  // that returned the gold by itself would show 5000 and fail the gold check.
  const std::string server =
      engine::Json{{"GlobalVersions", engine::Json::object()},
                   {"Resources",
                    {{"Silver", 0}, {"Gold", 5000 - price}, {"Powder", 0}, {"MarathonPoints", 0}, {"XPCurrent", 0}}}}
          .dump();
  std::vector<std::string> paths;
  web->responder = [&](const WebRequest& r) {
    // Each request path is recorded, so the checks can count the calls, including those that must
    // not happen.
    paths.push_back(UrlPath(r.url));
    if (paths.back() == "/userdata/all_gzip") return Reply::Gz(server);
    if (paths.back() == "/market/getlist_gzip") return Reply::Gz(R"({"Data":{},"MarketOptions":{"PoolValidTill":0}})");
    // An empty object is neither an error nor a confirmation, which is the undecided case under
    // test. Other paths get a plain error.
    return Reply::Ok(paths.back() == "/market/buy" ? "{}" : R"({"error":"not here"})");
  };
  lose->OnUpgradeClick();
  // Long enough for both purchase attempts and for the reloads that follow them.
  RunFor(3);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/market/buy"), 2) << "asked once more, then no more";
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/userdata/all_gzip"), 1);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/market/getlist_gzip"), 1) << "and the market's offers";
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/user/car/starsup"), 0) << "no star on a purchase not confirmed";
  EXPECT_TRUE(overlay->IsErrorShown());
  EXPECT_EQ(money->Gold(), 5000 - price) << "the server's gold, not the gold given back";
  EXPECT_EQ(car->stars, 1);
  // The lock must be released on this path too, or the player would be stuck on the screen.
  EXPECT_FALSE(lose->IsViewLock());
}

TEST_F(PostRaceScreensTest, AnOutcomeWithoutRewardOpensTheLoseScreenOverTheReopenedView) {
  ui->OpenWindow(ViewType::Lobby);
  Menu::Race::RaceOutcome outcome;
  outcome.stars = 0;
  // Only the mission is taken from Open; the outcome's own loot stays unset, which makes it an
  // outcome without reward.
  outcome.GPM = Open(0, 0)->GPM;
  Menu::Race::OpenPostRaceScreen(outcome, ViewType::Lobby);
  RunFor(0.1);
  auto* lose = ui->GetViewController(ViewType::LooseReward);
  ASSERT_NE(lose, nullptr);
  EXPECT_TRUE(lose->IsOpened());
  // The lobby has to be the previous entry of the lose screen's parent view, since that chain is
  // the way back.
  ASSERT_NE(lose->GetParentView()->previous, nullptr);
  EXPECT_EQ(lose->GetParentView()->previous->viewType, ViewType::Lobby);
}

TEST_F(PostRaceScreensTest, ARaceLeftFromItsLineUpIsFollowedByTheLoseScreenWhateverItPaid) {
  auto* money = dm->GetDataModel<DataMoney>();
  ASSERT_NE(money, nullptr);
  money->SetSilver(100);
  ui->OpenWindow(ViewType::Lobby);
  Menu::Race::RaceOutcome outcome;
  auto open = Open(2, 250);
  // Two stars and success would normally give the first-place win screen. The isLeft flag must
  // outweigh both.
  outcome.stars = 2;
  outcome.isSuccess = true;
  outcome.isLeft = true;
  outcome.loot = std::dynamic_pointer_cast<Menu::Loot>(open->loot);
  outcome.GPM = open->GPM;
  Menu::Race::OpenPostRaceScreen(outcome, ViewType::Lobby);
  RunFor(0.1);
  auto* win = ui->GetViewController(ViewType::WinReward);
  auto* lose = ui->GetViewController(ViewType::LooseReward);
  ASSERT_NE(lose, nullptr);
  EXPECT_TRUE(lose->IsOpened()) << "no place was raced";
  // The win controller may be null here; that counts as not opened.
  EXPECT_FALSE(win && win->IsOpened());
  // 100 + 250 = 350: the loot is granted although the win screen, which pays it in the first test,
  // does not open.
  EXPECT_EQ(money->Silver(), 350) << "what the answer paid is the player's all the same";
}

}  // namespace
