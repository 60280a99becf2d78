// The campaign screen of the shipped menu scene with the game's own models: a new player's path,
// a level click building the campaign mission, the race's outcome coming back (win and lose
// screens, the cup on the passed level), the rating and new-content rules, heroic mode with its
// part tutorial, the fuel text colour, locked tiles and the continue and close buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "core/GameConfig.h"
#include "data/CampaignTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "modes/DataCompain.h"
#include "modes/campaign/CompainView.h"
#include "modes/campaign/Seasones.h"
#include "modes/lobby/LobbyButtonBase.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/RaceRequests.h"
#include "support/io/LogCapture.h"
#include "support/net/TransportFixture.h"
#include "ui/UIManager.h"

namespace {

using Menu::ViewType;
using Menu::Compain::CompaignOpenInfo;
using Menu::Compain::CompainView;
using Menu::Compain::ISelectCarOpener;
using Menu::Compain::LevelItem;
using Menu::Compain::LevelItemStatus;
using Menu::Compain::SeasonMode;

// Fixture that boots the game far enough to show the menu scene from the shipped assets, then
// swaps the select-car screen for a recorder. Tests open the campaign through Open, look tiles up
// by data index and read selectCarMission to see what a tap produced. Prefs, the model
// registration and the current car database outlive one test, so SetUp sets them and TearDown
// resets them.
class CampaignScreenTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    // Stored keys such as the rated flag and the heroic tutorial flag change what the screen does,
    // so a test must not inherit them.
    engine::Prefs::DeleteAll();
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    GameConfig::Load();
    RegisterGameComponents();
    // Marked before the scene load below, because loading a scene destroys ordinary objects and
    // these two have to stay. Core gets the same mark for the DataManager it carries.
    for (auto* g : {net->GetGameObject(), overlay->GetGameObject()}) engine::GameObject::DontDestroyOnLoad(g);
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    InstallGameDataModels(&catalogue);
    auto* core = engine::GameObject::Create("Core");
    engine::GameObject::DontDestroyOnLoad(core);
    dm = core->AddComponent<DataManager>();
    dm->Init();
    // The list position is the scene index, so the 1 passed to the next line means "Menu".
    rt->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    rt->Scenes().LoadSceneImmediate(1);
    // The scene needs some running time to start up before the UI manager is fetched; the ASSERT
    // after it stops the test if it did not.
    RunFor(0.2);
    ui = Menu::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    progress = dm->GetDataModel<DataCompain>();
    ASSERT_NE(progress, nullptr);
    progress->GetCompaign(8);
    // The select-car screen, as the campaign hands it its mission.
    struct Opener : ISelectCarOpener {
      // Points back to the fixture and is set right after construction, since Open writes its
      // arguments into fixture fields.
      CampaignScreenTest* test = nullptr;
      void Open(Menu::UIManager&, std::shared_ptr<GaragePrepareMissionBase> m, ParentViewPtr parent) override {
        // Storing the shared pointer keeps the mission alive after the call, so a test can inspect
        // it or send it back as a finished race.
        test->selectCarMission = std::move(m);
        test->selectCarParent = std::move(parent);
        ++test->selectCarOpens;
      }
    };
    auto opener = std::make_shared<Opener>();
    opener->test = this;
    engine::Hook<ISelectCarOpener>::Install(opener);
  }
  // CarDatabase holds the address of the catalogue member, so it is set to null here, before the
  // fixture and its catalogue are destroyed. The base class is torn down last, the reverse of
  // SetUp.
  void TearDown() override {
    engine::Prefs::DeleteAll();
    DataManager::SetModelRegistration(nullptr);
    CarDatabase::SetCurrent(nullptr);
    TransportFixture::TearDown();
  }
  // The mode is written into the caller's info as well. A test that passes its own info keeps a
  // shared handle on it and can fill in the mission and stars after the screen is open. Returns
  // null if the window is not a CompainView.
  CompainView* Open(SeasonMode mode = SeasonMode::Regular, std::shared_ptr<CompaignOpenInfo> info = nullptr) {
    if (!info) info = std::make_shared<CompaignOpenInfo>();
    info->seasonMode = mode;
    auto* view = dynamic_cast<CompainView*>(ui->OpenWindow(ViewType::Compaingns, info, nullptr));
    RunFor(0.3);
    return view;
  }
  // The pooled tile showing that data index.
  template <class T>
  T* Tile(CompainView* view, int dataIndex) {
    // The scroll keeps tiles for a stretch of the path, and FirstIndex is the data index of the
    // first of them. With FirstIndex 17, data index 19 is slot 2.
    auto* scroll = view->GetSeasones()->GetScroll();
    const int at = dataIndex - scroll->FirstIndex();
    // An index outside that stretch has no tile, so the result is null rather than a neighbouring
    // tile.
    if (at < 0 || at >= static_cast<int>(scroll->Items().size())) return nullptr;
    // The cast also gives null when the tile there is of another kind, for instance a banner asked
    // for as a LevelItem.
    return dynamic_cast<T*>(scroll->Items()[static_cast<size_t>(at)]);
  }
  // A path that does not exist counts as not shown, and so does an active object under an inactive
  // parent.
  bool Shown(engine::Component* c, const char* path) {
    auto* t = c->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveInHierarchy();
  }
  // Null when the path is missing or the object there has no such component.
  template <class W>
  W* Widget(engine::Component* c, const char* path) {
    auto* t = c->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<W>() : nullptr;
  }
  std::shared_ptr<Menu::Loot> Silver(int n) {
    auto loot = std::make_shared<Menu::Loot>();
    auto e = std::make_shared<Menu::LootElement>();
    e->resType = Menu::ResType::Silver;
    e->elCount = n;
    loot->resOnTypes.push_back(e);
    return loot;
  }
  // Matches a part of the URL, so host and query do not matter. It looks at everything in
  // web->sent, so a test clears that list before the step it wants to check.
  bool Requested(const std::string& path) const {
    for (auto& r : web->sent)
      if (r->url.find(path) != std::string::npos) return true;
    return false;
  }

  CarDatabase catalogue;
  DataManager* dm = nullptr;
  DataCompain* progress = nullptr;
  Menu::UIManager* ui = nullptr;
  // Holds the latest mission handed over; a later opening replaces it.
  std::shared_ptr<GaragePrepareMissionBase> selectCarMission;
  ParentViewPtr selectCarParent;
  int selectCarOpens = 0;
};

TEST_F(CampaignScreenTest, ANewPlayersPathEndsWithTheFirstSkinsBanner) {
  auto* view = Open();
  ASSERT_NE(view, nullptr);
  // Five levels and one banner: data index i is level i + 1 up to index 4, and index 5 is the
  // banner that closes the path.
  auto& items = view->GetSeasones()->DataItems();
  // The shipped table: a chest marker at 3 and the first skin at 5.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items.back()->ItemType(), Menu::Compain::LevelItemType::Banner);
  auto* first = Tile<LevelItem>(view, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetStatus(), LevelItemStatus::Forward);
  ASSERT_TRUE(Shown(first, "Cup"));
  EXPECT_FLOAT_EQ(Widget<engine::Image>(first, "Cup")->GetColor().a, 0.4f) << "a faint metal cup";
  EXPECT_EQ(Widget<engine::Image>(first, "Cup")->Sprite(), "ui/campaign/cup_metal");
  EXPECT_EQ(Widget<engine::Image>(first, "Bg")->Sprite(), "ui/campaign/tile_forward");
  // Indices 1 to 3 are levels 2 to 4. For a new player level 1 alone is open.
  for (int i = 1; i <= 3; ++i) EXPECT_NE(Tile<LevelItem>(view, i)->GetStatus(), LevelItemStatus::Forward);
  // A plain locked level shows the big lock, while level 3 at index 2 has a reward and shows the
  // chest lock instead.
  EXPECT_TRUE(Shown(Tile<LevelItem>(view, 1), "BigLock"));
  EXPECT_TRUE(Shown(Tile<LevelItem>(view, 2), "ChestLock"));
  EXPECT_TRUE(Shown(Tile<LevelItem>(view, 4), "Skin"));
  auto* banner = Tile<Menu::Compain::BannerItem>(view, 5);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->HasTitle());
  // A banner turns grey once its level is passed, and level 5 is still ahead.
  EXPECT_FALSE(banner->IsGrey());
  EXPECT_EQ(Widget<engine::Image>(banner, "Bg")->Sprite(), "ui/campaign/banner_skin");
}

TEST_F(CampaignScreenTest, TappingLevelOneBuildsTheMissionAndOpensTheSelectCarScreen) {
  auto* view = Open();
  // A locked level ignores the tap.
  Tile<LevelItem>(view, 1)->OnClick();
  EXPECT_EQ(selectCarOpens, 0);
  EXPECT_TRUE(view->IsOpened());

  Tile<LevelItem>(view, 0)->OnClick();
  ASSERT_EQ(selectCarOpens, 1);
  auto mission = std::dynamic_pointer_cast<Menu::Race::CompainGPM>(selectCarMission);
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->compaignId, 8);
  EXPECT_EQ(mission->compaignLevel, 1);
  EXPECT_EQ(mission->countBots, 3);
  // The expected map and car types are read from the same table the mission is built from, so new
  // balance data does not break the test.
  const CompaignLevelStat* row = dm->compainsLevelsStatDatabase->GetCompLevelStatAtLevel(8, 1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(mission->GetMission().mapID, row->mapId);
  EXPECT_EQ(mission->GetMission().carTypeAccept, row->mapCarTypes);
  EXPECT_EQ(mission->GetMission().qualityID, 0);
  ASSERT_NE(selectCarParent, nullptr);
  EXPECT_EQ(selectCarParent->viewType, ViewType::Compaingns);
  // Shared pointers compare by address: the mission must carry the screen's own link, not an equal
  // copy, because the race outcome is later written into that link.
  EXPECT_EQ(mission->GetParentView(), std::const_pointer_cast<ParentView>(view->GetParentView()));
  // Closing takes some running time, so the state is checked after half a second.
  RunFor(0.5);
  EXPECT_FALSE(view->IsOpened()) << "closed for the select-car screen";
  EXPECT_FALSE(view->IsViewLock());
}

TEST_F(CampaignScreenTest, ALevelWithoutARaceRowOpensNothingAndKeepsTheScreenUsable) {
  auto* view = Open();
  // With the table emptied, the row lookup for a level finds nothing, which the shipped data
  // cannot produce.
  dm->compainsLevelsStatDatabase->ClearDB();  // the campaign's levels all have their rows
  testio::GameLogCapture log;
  // Called directly, since a new player's path ends at level 5 and has no tile for level 359.
  view->GoToRaceStart(8, 359);
  EXPECT_EQ(selectCarOpens, 0);
  EXPECT_TRUE(view->IsOpened());
  // A lock left on after the failed start would keep the player from using the screen that is
  // still open.
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"level 359 has no race row"}), 1);
}

TEST_F(CampaignScreenTest, TheRaceOutcomeOpensTheWinOrLoseScreenAndThePathShowsTheCup) {
  struct Case {
    bool won;
    ViewType screen;
  };
  // The loss has to come first: the win stores two stars for level 1, and after that the tile
  // could no longer be Forward as the losing case expects.
  for (Case c : {Case{false, ViewType::LooseReward}, Case{true, ViewType::WinReward}}) {
    SCOPED_TRACE(c.won);
    ui->CloseAllWindows();
    auto* view = Open();
    Tile<LevelItem>(view, 0)->OnClick();
    ASSERT_NE(selectCarMission, nullptr);
    // The race is over: the model learnt the result, the mission writes the outcome into the
    // screen's link and the menu reopens it with its open-info.
    if (c.won) progress->UpdateMission(8, 1, 2);
    Menu::Race::RaceOutcome outcome;
    outcome.isSuccess = true;
    // Zero stars leads to the lose screen, two stars to the win screen and a gold cup.
    outcome.stars = c.won ? 2 : 0;
    if (c.won) outcome.loot = Silver(100);
    outcome.GPM = selectCarMission;
    // This is the link the screen gave the mission when the tile was tapped, so its open-info is
    // the one the screen will read.
    auto link = selectCarMission->GetParentView();
    ASSERT_TRUE(CompainView::DeliverOutcome(link, outcome));
    ui->CloseAllWindows();
    // Reopening from the link's three fields is what brings the delivered outcome back into the
    // screen; a fresh open-info would show the plain path.
    ui->OpenWindow(link->viewType, link->openInfo, link->previous);
    RunFor(0.3);
    EXPECT_TRUE(ui->GetViewController(c.screen)->IsOpened());
    // The open-info stays in the link and may be opened again, so the flag has to be down once the
    // outcome has been shown.
    EXPECT_FALSE(std::static_pointer_cast<CompaignOpenInfo>(link->openInfo)->isFromRace);
    EXPECT_EQ(view->IsViewLock(), c.won) << "locked while the win screen is up";
    auto* first = Tile<LevelItem>(view, 0);
    EXPECT_EQ(first->GetStatus(), c.won ? LevelItemStatus::PassedGold : LevelItemStatus::Forward);
    if (c.won) {
      EXPECT_EQ(Widget<engine::Image>(first, "Cup")->Sprite(), "ui/campaign/cup_gold");
      EXPECT_FLOAT_EQ(Widget<engine::Image>(first, "Cup")->GetColor().a, 1.0f);
      // Two stars on level 1 also open level 2, so the open tile moves one place on.
      EXPECT_EQ(Tile<LevelItem>(view, 1)->GetStatus(), LevelItemStatus::Forward);
      // Closing the win screen is the step that releases the lock; without it the path behind
      // would stay blocked.
      view->OnWinRewardClose();
      EXPECT_FALSE(view->IsViewLock());
    }
  }
  // A link that belongs to another screen is refused with false, here one for the lobby.
  EXPECT_FALSE(CompainView::DeliverOutcome(std::make_shared<ParentView>(nullptr, ViewType::Lobby, nullptr), {}));
}

TEST_F(CampaignScreenTest, TheRatingPopupFollowsItsLevelsAndStars) {
  struct Case {
    int level, stars;
    bool rated, due;
  };
  // Level 8 needs two stars, while one is enough for 14 and 22. Level 9 is not a rating level, nor
  // are the heroic counterparts 1008 and 1014, so the raw number counts and not the shown one. A
  // stored rated key turns a due case off.
  const Case cases[] = {{8, 2, false, true},     {8, 1, false, false}, {14, 1, false, true}, {14, 0, false, false},
                        {22, 1, false, true},    {46, 2, false, true}, {9, 2, false, false}, {1014, 2, false, false},
                        {1008, 2, false, false}, {14, 2, true, false}, {8, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.stars) + (c.rated ? " rated" : ""));
    // The key is set or deleted for each case, so a rated case cannot affect an unrated one after
    // it.
    if (c.rated) engine::Prefs::SetInt(CompainView::kGameRatedKey, 1);
    else engine::Prefs::DeleteKey(CompainView::kGameRatedKey);
    EXPECT_EQ(CompainView::IsRatingDue(c.level, c.stars), c.due);
  }
  // Through the screen: the popup opens over the campaign screen.
  engine::Prefs::DeleteKey(CompainView::kGameRatedKey);
  // Kept in a local because the mission and stars are filled in after opening, as if a race had
  // just ended.
  auto info = std::make_shared<CompaignOpenInfo>();
  auto* view = Open(SeasonMode::Regular, info);
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 8;
  mission->compaignLevel = 14;
  info->GPM = mission;
  info->stars = 1;
  // Called without a win screen being up; the level and stars in the open-info are enough to
  // decide. Level 14 with one star is due according to the table above.
  view->OnWinRewardClose();
  RunFor(0.2);
  auto* rate = ui->GetViewController(ViewType::PopupRateGame);
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(rate->IsOpened());
}

TEST_F(CampaignScreenTest, AFirstPassAnnouncesSkinsAndUnlocksButNotChests) {
  struct Case {
    Menu::ResType res;
    int subId;
    bool firstPass, announced;
  };
  // Sub-id 10 is the chest marker and stays silent, 11 and 18 are unlocks. The same skin appears
  // twice to show that a repeated pass announces nothing, and plain silver is no new content.
  const Case cases[] = {{Menu::ResType::GameProgress, 10, true, false}, {Menu::ResType::GameProgress, 11, true, true},
                        {Menu::ResType::GameProgress, 18, true, true},  {Menu::ResType::CarSkin, 101, true, true},
                        {Menu::ResType::CarSkin, 101, false, false},    {Menu::ResType::Silver, 0, true, false}};
  auto info = std::make_shared<CompaignOpenInfo>();
  auto* view = Open(SeasonMode::Regular, info);
  auto* finish = dm->GetDataModel<DataRaceFinish>();
  ASSERT_NE(finish, nullptr);
  // A reference to the live table: each case appends its row here and takes it off again at the
  // end, so the cases do not see one another's rows.
  auto& rows = dm->compainsLootOnceDatabase->listCompaignLoots;
  // The resources the new content reloads, as the server has them (an empty answer would be
  // asked for again and hold the queue).
  web->fallback =
      testnet::Reply::Ok(R"({"Resources":{"Silver":0,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.res)) + ":" + std::to_string(c.subId) +
                 (c.firstPass ? " first" : ""));
    // Level 77 of campaign 8 is also what the mission below carries, which is how the screen finds
    // this row.
    Menu::Static::CompaignLootOnce row(8, 77, nullptr);
    row.resType = c.res;
    row.subId = c.subId;
    rows.push_back(row);
    // IsNewContent judges the row alone and knows nothing of first passes. For the repeated skin
    // it is therefore true although no popup opens; for the chest marker and for silver it is
    // false.
    EXPECT_EQ(CompainView::IsNewContent(&rows.back()),
              c.announced || !c.firstPass ? c.res != Menu::ResType::Silver && !(c.subId == 10) : false);
    auto mission = std::make_shared<Menu::Race::CompainGPM>();
    mission->compaignId = 8;
    mission->compaignLevel = 77;
    info->GPM = mission;
    info->stars = 2;
    // This flag of the finish model is what tells the screen that the pass was the first one.
    finish->isLevelPassed = c.firstPass;
    // Requests from the opening or from an earlier case would otherwise count as this case's
    // reload.
    web->sent.clear();
    testio::GameLogCapture log;
    view->OnWinRewardClose();
    RunFor(0.1);
    auto* popup = ui->GetViewController(ViewType::PopupOpenNewContent);
    ASSERT_NE(popup, nullptr);
    // A marker the popup does not announce (sub-id 10 is not one) leaves it closed.
    EXPECT_EQ(popup->IsOpened(), c.announced);
    // The popup is closed so that the next case starts without it and cannot pass on a leftover.
    if (popup->IsOpened()) ui->CloseWindow(ViewType::PopupOpenNewContent, false);
    EXPECT_EQ(Requested("/userdata/resources"), c.announced) << "the resources are reloaded for the new content";
    rows.pop_back();
  }
  EXPECT_FALSE(CompainView::IsNewContent(nullptr));
}

TEST_F(CampaignScreenTest, HeroicModeShowsItsBackgroundsDoubleCostAndStartsItsTutorialOnce) {
  // Read from the table for regular level 1; the heroic tile is then expected to ask for twice
  // this amount.
  const int cost = dm->compainsReqDatabase->GetCompRequareAtLevel(8, 1)->energy.elCount;
  ASSERT_GT(cost, 0);
  testio::GameLogCapture log;
  auto* view = Open(SeasonMode::Heroic);
  int heroOpened = 0;
  // Subscribed after the first opening, so the counter misses whatever that opening raised.
  view->OnHeroOpened.Subscribe(engine::Action<>([&] { ++heroOpened; }));
  auto* first = Tile<LevelItem>(view, 0);
  ASSERT_NE(first, nullptr);
  // The tile shows 1 although the level is stored as 1001, as the mission further down proves.
  EXPECT_EQ(first->GetLevel(), 1);
  EXPECT_EQ(first->Cost(), 2 * cost);
  EXPECT_EQ(Widget<engine::Text>(first, "Fuel")->GetText(), std::to_string(2 * cost));
  EXPECT_EQ(Widget<engine::Image>(first, "Bg")->Sprite(), "ui/campaign/tile_heroic_forward");
  EXPECT_EQ(Widget<engine::Image>(view, "Path/Background")->Sprite(), "ui/campaign/season_heroic");
  // The debug line is the trace the tutorial leaves, and the capture was started before the
  // opening so as not to miss it.
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"Part tutorial shown: HeroCompaignPartTutorialCanv"}), 1);

  // Tapping the heroic level starts level 1001.
  first->OnClick();
  ASSERT_NE(selectCarMission, nullptr);
  EXPECT_EQ(selectCarMission->Level(), 1001);

  // Once the tutorial's key is stored it does not start again.
  engine::Prefs::SetInt(CompainView::kHeroicTutorKey, 1);
  ui->CloseAllWindows();
  view = Open(SeasonMode::Heroic);
  // The event is still raised with the key stored; what the key holds back is the tutorial.
  EXPECT_EQ(heroOpened, 1);
  // The capture has run since the first opening, so a total of 1 means the second one added
  // nothing.
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"Part tutorial shown: HeroCompaignPartTutorialCanv"}), 1);

  ui->CloseAllWindows();
  // The same screen has to drop the doubled cost and the heroic background when it opens in
  // regular mode.
  view = Open(SeasonMode::Regular);
  EXPECT_EQ(Tile<LevelItem>(view, 0)->Cost(), cost);
  EXPECT_EQ(Widget<engine::Image>(view, "Path/Background")->Sprite(), "ui/campaign/season_regular");
}

TEST_F(CampaignScreenTest, AnOpenLevelUpPopupDelaysTheHeroicTutorialUntilItCloses) {
  testio::GameLogCapture log;
  ui->OpenWindow(ViewType::PopupLevelUp);
  RunFor(0.2);
  ASSERT_TRUE(ui->GetViewController(ViewType::PopupLevelUp)->IsOpened());
  Open(SeasonMode::Heroic);
  // Nothing yet, although Open has already let the screen run for 0.3 seconds: the popup is still
  // up.
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"Part tutorial shown: HeroCompaignPartTutorialCanv"}), 0);
  ui->CloseWindow(ViewType::PopupLevelUp, false);
  RunFor(0.3);
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"Part tutorial shown: HeroCompaignPartTutorialCanv"}), 1);
  // Another round of the popup checks that the wait ended with the first closing. A handler left
  // in place would start the tutorial a second time here.
  ui->OpenWindow(ViewType::PopupLevelUp);
  ui->CloseWindow(ViewType::PopupLevelUp, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"Part tutorial shown: HeroCompaignPartTutorialCanv"}), 1)
      << "only once";
}

TEST_F(CampaignScreenTest, TheFuelTextIsColouredByThePlayersFuel) {
  auto* energy = dm->GetDataModel<DataEnergy>();
  ASSERT_NE(energy, nullptr);
  const int cost = dm->compainsReqDatabase->GetCompRequareAtLevel(8, 1)->energy.elCount;
  // Ten more than needed, so the colour read below is the one for enough fuel. It serves as the
  // reference, and no colour value has to be written into the test.
  energy->SetBenzCur(cost + 10);
  auto* view = Open();
  auto* text = Widget<engine::Text>(Tile<LevelItem>(view, 0), "Fuel");
  const engine::Color enough = text->GetColor();
  struct Case {
    int fuel;
    bool enough;
  };
  // Having exactly the cost is enough, one less is not. The last case ends on enough fuel, and the
  // pool check below relies on that colour.
  for (Case c : {Case{cost - 1, false}, Case{cost, true}, Case{0, false}, Case{cost + 20, true}}) {
    SCOPED_TRACE(c.fuel);
    energy->SetBenzCur(c.fuel);  // the open tile follows the fuel
    EXPECT_EQ(text->GetColor() == enough, c.enough);
  }
  // A tile back in the pool no longer follows.
  ui->CloseAllWindows();
  // Tiles are switched off by hand, which stands for their return to the pool.
  for (auto& tile : view->GetSeasones()->Pool()) tile->SetActive(false);
  energy->SetBenzCur(0);
  // A tile still listening would have changed colour at zero fuel; this one keeps the colour of
  // the last case.
  EXPECT_EQ(text->GetColor(), enough);
}

TEST_F(CampaignScreenTest, ContinueStartsTheOpenLevelAndCloseGoesBack) {
  // Level 1 is passed beforehand, so the open level is 2 and differs from the first tile.
  progress->UpdateMission(8, 1, 2);
  auto* lobby = ui->OpenWindow(ViewType::Lobby);
  RunFor(0.3);
  auto* campaignButton = lobby->GetTransform().Find("CampaignButton");
  ASSERT_NE(campaignButton, nullptr);
  // Going through the lobby's own button gives the campaign screen a previous view to return to,
  // which a direct Open would not.
  campaignButton->GetGameObject()->GetComponent<Menu::Lobby::CampaignLB>()->Click();
  RunFor(0.3);
  auto* view = dynamic_cast<CompainView*>(ui->GetViewController(ViewType::Compaingns));
  ASSERT_TRUE(view->IsOpened());
  EXPECT_FALSE(lobby->IsOpened());
  int lastLevelClicks = 0;
  view->onClickOnLastLevel.Subscribe(engine::Action<>([&] { ++lastLevelClicks; }));

  view->ClickClose();
  RunFor(0.3);
  EXPECT_FALSE(view->IsOpened());
  EXPECT_TRUE(lobby->IsOpened()) << "back to the lobby";

  campaignButton->GetGameObject()->GetComponent<Menu::Lobby::CampaignLB>()->Click();
  RunFor(0.3);
  // Continue finds the open level by itself, with no tile tapped.
  view->GetSeasones()->ClickOnContinueBtn();
  ASSERT_NE(selectCarMission, nullptr);
  EXPECT_EQ(selectCarMission->Level(), 2) << "the open level";
  EXPECT_EQ(lastLevelClicks, 1);
  // A click on the open level's tile raises the same event; a passed level's does not.
  ui->CloseAllWindows();
  view = Open();
  Tile<LevelItem>(view, 0)->OnClick();
  // A passed level can be raced again: the mission is built for level 1, but the last-level event
  // stays at its earlier count.
  EXPECT_EQ(selectCarMission->Level(), 1);
  EXPECT_EQ(lastLevelClicks, 1);
}

}  // namespace
