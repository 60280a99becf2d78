// The quests screen over the game's registry, the shipped menu scene and a scripted server: the
// order of the rows, the buttons of each state, the jump of each quest, the take and its reward,
// the reset countdown and its one reload on the virtual clock, rows left over from a longer list,
// the part tutorial; the seven-day tab's cards, selector, claim and clock, and its takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "modes/DataQuest7Week.h"
#include "modes/DataTextQuest.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventsView.h"
#include "modes/quests/Quest7Week.h"
#include "modes/quests/TextQuestView.h"
#include "net/WebRequest.h"
#include "support/data/QuestEntries.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "support/net/FakeWebClient.h"
#include "ui/MenuChrome.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using namespace Menu::TextQuest;

constexpr int64_t kNow = 1'700'000'000;  // the fixture's server clock, seconds

using Q = testdata::Quest;

// A week answer as the server sends it. In the cases below IsComplete 1 means that the gift of Day
// is waiting to be taken, and 0 that the days before Day are taken and the next gift is still to
// come; NextTime is in seconds, like kNow.
Json WeekState(int day, int week, int64_t next, int complete) {
  return Json{{"Day", day}, {"Week", week}, {"NextTime", next}, {"CompleteTime", 0}, {"IsComplete", complete}};
}

// One reward element. In the gift test a Loot of kind 2 raises the silver by its Count, so El(2,
// 200) pays 200 silver.
Json El(int kind, int count) { return Json{{"ID", kind}, {"SubID", 0}, {"Count", count}}; }

// Answers are members that the responder reads when a request arrives, so a test can change
// takeAnswer or weekAnswer between two clicks without touching the responder. The order is Load or
// week->ParseJson first, then Open or OpenWeek, then the click, then RunFor to let the answer and
// the effects through.
class QuestsScreenTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The part tutorial has been seen unless a test says otherwise.
    engine::Prefs::SetInt(TextQuestView::kTutorKey, 1);
    // The clock counts milliseconds, while the reset and next-day times in the data are seconds.
    clock->SetUtcMilliseconds(kNow * 1000);
    // Captures this, so the counters and answers of the running test are used. It is set before
    // LoadMenu, so requests sent while the menu loads are answered too; a path not listed here
    // gets an empty object.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      if (path == "/userdata/quest") {
        ++reloads;
        return testnet::Reply::Ok(reloadAnswer.dump());
      }
      if (path == "/quest/getloot") {
        // Recorded before the answer is chosen, so refused and repeated takes count as well as
        // paid ones.
        takes.push_back(testnet::FakeWebClient::Field(r, "QuestID"));
        return testnet::Reply::Ok(takeAnswer.dump());
      }
      if (path == "/userdata/weekquestreward") return testnet::Reply::Ok(weekAnswer.dump());
      return testnet::Reply::Ok("{}");
    };
    SetProfile(12, "Tester", "DE");
    LoadMenu();
    view = dynamic_cast<TextQuestView*>(ui->GetViewController(Menu::ViewType::TextQuest));
    ASSERT_NE(view, nullptr);
    quests = dm->GetDataModel<DataTextQuest>();
    week = dm->GetDataModel<DataQuest7Week>();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(week, nullptr);
    // Keeps the last Quest7Week found under the view. With none found, panel stays null and the
    // assert below ends SetUp.
    for (auto* p : view->GetGameObject()->GetComponentsInChildren<Quest7Week>(true)) panel = p;
    ASSERT_NE(panel, nullptr);
  }
  // Replaces the quest list. A Q is written as id, progress, target and an optional collected
  // flag: {5, 1, 2} is quest 5 at 1 of 2, {13, 1, 1, true} is one already collected. The default
  // reset lies an hour ahead, so the countdown does not run out within a test that does not ask
  // for it.
  void Load(const std::vector<Q>& list, int64_t reset = kNow + 3600) {
    quests->ParseJson(Json{{"Quests", {{"ResetTime", reset}, {"QuestData", testdata::QuestEntries(list)}}}});
  }
  // Opens the screen afresh with the lobby as its parent. An open screen is closed first, which
  // lets a test loop over several states; the three seconds at the end carry it past the opening
  // and the one-by-one reveal, so the rows can be checked right after the call.
  void Open() {
    if (view->IsOpened()) ui->CloseWindow(Menu::ViewType::TextQuest, false);
    Frames(5);
    ui->OpenWindow(Menu::ViewType::TextQuest, nullptr,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    RunFor(3);
  }
  // The ids of the rows as the view orders them, which is not the order they were loaded in.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (auto* r : view->ShownOrder()) out.push_back(r->Id());
    return out;
  }
  // The seven-day panel sits behind tab 2, so the state must be parsed before this call and the
  // panel is read after it.
  void OpenWeek() {
    Open();
    view->QuestTabs()->TabClick(2);
    Frames(2);
  }

  // The default answer to a reload: no quests, and a reset a day ahead, so the new countdown is
  // not past zero again at once.
  Json reloadAnswer = Json{{"Quests", {{"ResetTime", kNow + 86400}, {"QuestData", Json::array()}}}};
  Json takeAnswer = Json::object();
  Json weekAnswer = Json::object();
  std::vector<std::string> takes;
  int reloads = 0;
  TextQuestView* view = nullptr;
  DataTextQuest* quests = nullptr;
  DataQuest7Week* week = nullptr;
  Quest7Week* panel = nullptr;
};

// The expected values are positions in entries, not quest ids. In the first case quests 2 and 4
// stand at positions 1 and 2 and are ready, and quest 5 at position 0 is half way, which gives {1,
// 2, 0}. In the third, quest 1 at 90 percent comes after quest 2 at 40, yet still before quest 3,
// which has not started.
TEST(QuestsOrderTest, ReadyFirstThenInProgressThenNotStartedByPercentWithQuestOneLastInItsGroup) {
  using S = QuestItemState;
  struct Case {
    const char* name;
    std::vector<SortEntry> entries;
    // Shorter than entries when some are collected, since those get no position at all.
    std::vector<size_t> order;
  } cases[] = {
      {"two ready and one half way", {{5, S::InProgress, 50}, {2, S::Ready, 100}, {4, S::Ready, 100}}, {1, 2, 0}},
      {"a ready quest 1 after the other ready ones",
       {{1, S::Ready, 100}, {2, S::Ready, 100}, {4, S::InProgress, 30}, {8, S::Ready, 100}},
       {1, 3, 0, 2}},
      {"quest 1 last among those in progress, whatever its percentage",
       {{1, S::InProgress, 90}, {2, S::InProgress, 40}, {3, S::Reset, 0}},
       {1, 0, 2}},
      {"collected rows are left out", {{2, S::Collected, -1}, {4, S::Reset, 0}, {5, S::Ready, 100}}, {2, 1}},
      {"everything collected", {{2, S::Collected, -1}, {4, S::Collected, -1}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(QuestsOrder(c.entries), c.order) << c.name;
}

// The arguments are progress, target and collected. A zero target counts as fulfilled and gives
// 100 whatever the progress; 1 of 3 is cut down to 33; a collected quest gives -1 even at its full
// target.
TEST(QuestsOrderTest, APercentageNeverDividesByAZeroTarget) {
  EXPECT_EQ(ProgressPercent(0, 0, false), 100);
  EXPECT_EQ(ProgressPercent(3, 0, false), 100);
  EXPECT_EQ(ProgressPercent(1, 3, false), 33);
  EXPECT_EQ(ProgressPercent(3, 3, true), -1);
}

// Quests 1, 3 and the unknown 99 lead nowhere, so JumpOf gives an empty optional for them instead
// of a default screen.
TEST(QuestsOrderTest, EachQuestJumpsToItsScreen) {
  using V = Menu::ViewType;
  struct Case {
    int id;
    std::optional<V> view;
  } cases[] = {{2, V::Compaingns},      {4, V::Compaingns}, {15, V::Compaingns}, {17, V::Compaingns},
               {19, V::Compaingns},     {5, V::Garage},     {7, V::Marathon},    {21, V::Marathon},
               {8, V::Friends},         {10, V::AutoRace},  {11, V::Tournament}, {12, V::Shop},
               {13, V::Shop},           {14, V::Shop},      {18, V::Shop},       {20, V::Events},
               {16, V::PopupFuelEmpty}, {1, std::nullopt},  {3, std::nullopt},   {99, std::nullopt}};
  for (const auto& c : cases) {
    const auto jump = JumpOf(c.id);
    // Must be an assert: the lines below dereference both optionals, which is valid only once they
    // are known to agree.
    ASSERT_EQ(jump.has_value(), c.view.has_value()) << c.id;
    if (!jump) continue;
    EXPECT_EQ(jump->view, *c.view) << c.id;
    // Quest 16 alone opens over the quests instead of replacing them, because its target is a
    // popup.
    EXPECT_EQ(jump->overQuests, c.id == 16) << c.id;
  }
  // For ids whose jump carries a CompaignOpenInfo: the optional and the cast pointer are both
  // dereferenced directly. The shop helper below expects a ShopOpenInfo in the same way.
  auto season = [](int id) {
    return std::dynamic_pointer_cast<Menu::Compain::CompaignOpenInfo>(JumpOf(id)->info)->seasonMode;
  };
  EXPECT_EQ(season(19), Menu::Compain::SeasonMode::Heroic);
  EXPECT_EQ(season(2), Menu::Compain::SeasonMode::Regular);
  auto shop = [](int id) { return std::dynamic_pointer_cast<Menu::ShopOpenInfo>(JumpOf(id)->info); };
  EXPECT_EQ(shop(12)->defoultTab, Menu::ShopTabType::Chest);
  EXPECT_TRUE(shop(12)->isScrollDown);
  EXPECT_EQ(shop(14)->defoultTab, Menu::ShopTabType::Daily);
  EXPECT_FALSE(shop(14)->isScrollDown);
  EXPECT_EQ(shop(18)->defoultTab, Menu::ShopTabType::MarathonCoin);
  EXPECT_EQ(std::dynamic_pointer_cast<Menu::Events::EventOpenInfo>(JumpOf(20)->info)->locationId, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(JumpOf(16)->info)->eventLog, "textQuest_buyFuel");
}

TEST_F(QuestsScreenTest, RowsShowInOrderOneByOneAndTheTopOneIsSelected) {
  Load({{5, 1, 2}, {2, 1, 1}, {1, 3, 3}, {4, 2, 2}, {8, 0, 3}, {13, 1, 1, true}});
  // Opened by hand instead of through Open, whose three seconds would run past the moments checked
  // here: no rows after one frame, some but not all after 0.6 seconds.
  ui->OpenWindow(Menu::ViewType::TextQuest, nullptr,
                 std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
  Frames(1);
  EXPECT_TRUE(Order().empty()) << "the rows wait for the open animation";
  RunFor(0.6);
  const size_t early = Order().size();
  RunFor(2);
  EXPECT_LT(early, 5u) << "the rows are revealed one after another";
  // Quests 2, 4 and 1 are at their targets, with quest 1 last in that group; then 5 at 50 percent
  // and 8 at 0. Quest 13 is collected and left out.
  EXPECT_EQ(Order(), (std::vector<int>{2, 4, 1, 5, 8}));
  ASSERT_FALSE(view->ShownOrder().empty());
  EXPECT_TRUE(view->ShownOrder()[0]->IsSelected());
  EXPECT_TRUE(view->ShownOrder()[0]->IsCheckShown());
  // Position 3 is quest 5, loaded with progress 1 of 2.
  EXPECT_EQ(view->ShownOrder()[3]->ProgressText(), "1/2");
  EXPECT_EQ(view->InfoPanel()->Id(), 2);
  // Three quests are ready and the alert is still 1: it is a flag, not a count.
  EXPECT_EQ(view->GetRedAlert(), 1);
}

// Take needs the target reached, and a jump needs an unfinished quest that has a destination.
// Quest 1 in progress therefore shows neither button, as JumpOf has nothing for it, and a
// collected quest shows neither as well.
TEST_F(QuestsScreenTest, TheButtonsFollowTheQuestsState) {
  struct Case {
    const char* name;
    Q quest;
    bool take, jump;
  } cases[] = {
      {"in progress", {2, 1, 3}, false, true},      {"not started", {5, 0, 2}, false, true},
      {"at its target", {4, 2, 2}, true, false},    {"quest 1 in progress", {1, 1, 3}, false, false},
      {"collected", {8, 3, 3, true}, false, false},
  };
  std::vector<Q> all;
  for (const auto& c : cases) all.push_back(c.quest);
  Load(all);
  Open();
  for (const auto& c : cases) {
    view->ClickOnQuest(c.quest.id);
    EXPECT_EQ(view->InfoPanel()->IsTakeShown(), c.take) << c.name;
    EXPECT_EQ(view->InfoPanel()->IsJumpShown(), c.jump) << c.name;
  }
}

TEST_F(QuestsScreenTest, AllCollectedShowsTheEmptyTextWithTheCountdownAndNoPanel) {
  // The reset is 100 seconds ahead, so after the three seconds of Open the countdown in the empty
  // text is still running.
  Load({{2, 1, 1, true}, {4, 2, 2, true}}, kNow + 100);
  Open();
  EXPECT_TRUE(Order().empty());
  EXPECT_TRUE(view->IsEmptyShown());
  EXPECT_FALSE(view->InfoPanel()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->EmptyText(), Localizer::GetTextLocalize("qst_empty") + " " + view->TimerText());
  EXPECT_FALSE(view->TimerText().empty());
  // With no quest left to take, the alert can come only from the seven-day gift, so the expected
  // value follows the week's own state.
  EXPECT_EQ(view->GetRedAlert(), week->isComplete ? 1 : 0);
}

TEST_F(QuestsScreenTest, RowsLeftOverFromALongerListStayHiddenAndOutOfTheOrder) {
  Load({{2, 0, 3}, {4, 1, 2}, {5, 2, 2}, {8, 0, 1}, {13, 0, 1}});
  Open();
  ASSERT_EQ(Order().size(), 5u);
  // Loaded while the screen stays open, without another Open: the view has to notice the new list
  // and rebuild by itself. Quest 21 at 50 percent goes before 17 at 0.
  Load({{21, 1, 2}, {17, 0, 3}});
  RunFor(2);
  EXPECT_EQ(Order(), (std::vector<int>{21, 17}));
  // Counts the active objects and not just the order, because a leftover row could still be
  // visible while missing from ShownOrder.
  int shown = 0;
  for (auto& r : view->Rows()) shown += r->GetGameObject()->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(view->Rows().size(), 2u);
}

// Two takes of the same quest, one refused and one paid, then a click on a quest that is not
// ready. The silver is read once before both, so the final sum also proves that the refusal paid
// nothing.
TEST_F(QuestsScreenTest, TakingAReadyQuestGrantsItsRewardAndRebuildsWithoutIt) {
  Load({{4, 2, 2}, {2, 0, 3}});
  Open();
  auto* money = dm->GetDataModel<DataMoney>();
  const int silver = money->Silver();
  int raised = 0;
  engine::Action<> onTake([&] { ++raised; });
  view->OnTakeQuestReward += onTake;
  // A refusal gives the screen back and pays nothing.
  takeAnswer = Json{{"error", "no"}};
  // The lock is set by the click itself, before any answer is in, which keeps a second click from
  // sending another take meanwhile.
  view->PutRewardClick(4);
  EXPECT_TRUE(view->IsViewLock());
  RunFor(1);
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(money->Silver(), silver);
  // The event is raised for a refusal too, so a listener must not read it as proof of a payment.
  EXPECT_EQ(raised, 1);
  // Until the next answer the quest stays collected, as the screen marked it.
  EXPECT_TRUE(quests->FindQuest(4)->isFinish);
  // The refused take left quest 4 marked as collected; only a new list makes it ready for the
  // second attempt.
  Load({{4, 2, 2}, {2, 0, 3}});
  RunFor(2);
  takeAnswer = Json{{"DailyQuest", {{"ID", 4}, {"IsFinished", true}}}};
  view->PutRewardClick(4);
  RunFor(0.2);
  EXPECT_TRUE(view->IsViewLock()) << "the fly effect runs";
  RunFor(3);
  // One request per click: a refusal is a clear answer and is not asked again, unlike the empty
  // answer in the next test.
  EXPECT_EQ(takes, (std::vector<std::string>{"4", "4"}));
  EXPECT_EQ(money->Silver(), silver + 400);
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(Order(), (std::vector<int>{2}));
  // A quest short of its target sends nothing.
  view->PutRewardClick(2);
  RunFor(1);
  EXPECT_EQ(takes.size(), 2u);
  EXPECT_FALSE(view->IsViewLock());
}

// A take answered twice with nothing in it cannot say whether the server paid: nothing is granted
// here; the player is told that it is not confirmed, and the quests, the money and the stock come
// again from the server. Here the server paid: its silver holds the reward once, its list has the
// quest collected, and the screen, usable again, shows its list.
TEST_F(QuestsScreenTest, ATakeAnsweredTwiceWithNothingIsNotConfirmedAndTheServersQuestsShow) {
  Load({{4, 2, 2}, {2, 0, 3}});
  Open();
  auto* money = dm->GetDataModel<DataMoney>();
  // A known start makes the sums tell the outcomes apart: the server reports 1400, which is 1000
  // plus the reward of 400, and a second grant on top of that would show 1800.
  money->SetSilver(1000);
  const Json server = {
      {"GlobalVersions", Json::object()},
      {"Resources", {{"Silver", 1400}, {"Gold", 0}, {"Powder", 0}, {"MarathonPoints", 0}, {"XPCurrent", 0}}},
      {"Quests", {{"ResetTime", kNow + 3600}, {"QuestData", testdata::QuestEntries({{4, 2, 2, true}, {2, 0, 3}})}}}};
  int userData = 0;
  // A copy, because the next statement replaces web->responder. The new one handles the full user
  // data itself and hands each other path to this copy.
  auto scripted = web->responder;
  web->responder = [&, scripted](const WebRequest& r) {
    if (UrlPath(r.url) != "/userdata/all_gzip") return scripted(r);
    ++userData;
    return testnet::Reply::Gz(server.dump());
  };
  // The request succeeds but DailyQuest is null, so it neither confirms nor refuses the take.
  takeAnswer = Json{{"DailyQuest", nullptr}};
  view->PutRewardClick(4);
  RunFor(3);
  EXPECT_EQ(takes, (std::vector<std::string>{"4", "4"})) << "asked once more, then no more";
  // Needed beside the silver check: a local grant of 400 would also reach 1400, and this count
  // shows that the value came with the server's data.
  EXPECT_EQ(userData, 1);
  EXPECT_TRUE(overlay->IsErrorShown());
  EXPECT_EQ(overlay->ErrorTitle(), "Reward not confirmed");
  EXPECT_EQ(money->Silver(), 1400) << "the server's silver: the reward once, not granted here too";
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(Order(), (std::vector<int>{2})) << "the server's list";
}

// Covers the three kinds of jump: quest 2 replaces the quests with another screen, 16 opens a
// popup above them, and 3 has no destination.
TEST_F(QuestsScreenTest, AJumpOpensItsScreenWithTheQuestsAsTheWayBackAndTheFuelPopupOverThem) {
  Load({{2, 0, 3}, {16, 0, 1}, {3, 0, 1}});
  Open();
  view->ClickJump(2);
  RunFor(1);
  auto* campaign = ui->GetViewController(Menu::ViewType::Compaingns);
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(campaign->IsOpened());
  EXPECT_FALSE(view->IsOpened());
  ASSERT_NE(campaign->GetParentView()->previous, nullptr);
  EXPECT_EQ(campaign->GetParentView()->previous->viewType, Menu::ViewType::TextQuest);
  // The campaign holds the quests as its previous view, and this close follows that link back to
  // them.
  ui->CloseWindow(Menu::ViewType::Compaingns, true);
  RunFor(3);
  EXPECT_TRUE(view->IsOpened()) << "back from the campaign leads to the quests";

  view->ClickJump(16);
  RunFor(1);
  auto* fuel = ui->GetViewController(Menu::ViewType::PopupFuelEmpty);
  ASSERT_NE(fuel, nullptr);
  EXPECT_TRUE(fuel->IsOpened());
  EXPECT_TRUE(view->IsOpened());
  // The quests stay open under the popup but locked, so their buttons cannot be used until it
  // closes.
  EXPECT_TRUE(view->IsViewLock());
  ui->CloseWindow(Menu::ViewType::PopupFuelEmpty, false);
  RunFor(1);
  EXPECT_FALSE(view->IsViewLock()) << "closing the popup gives the quests back";

  // A quest without a destination opens nothing and keeps the screen usable.
  view->ClickJump(3);
  EXPECT_TRUE(view->IsOpened());
  EXPECT_FALSE(view->IsViewLock());
}

TEST_F(QuestsScreenTest, TheCountdownPastZeroSendsOneReload) {
  // Five seconds outlast the three that Open runs, so the first tick below still finds time left;
  // the later advance of 10,000 ms puts the reset in the past.
  Load({{2, 0, 3}}, kNow + 5);
  Open();
  // Cleared after opening, so the count covers just the requests caused by the ticks.
  reloads = 0;
  Timer::onTick.Invoke();
  EXPECT_FALSE(view->TimerText().empty());
  clock->Advance(10'000);
  // Three seconds' ticks before the answer is in: the first asks, the others wait for it.
  for (int second = 0; second < 3; ++second) Timer::onTick.Invoke();
  RunFor(2);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(quests->endQuestsTime, kNow + 86400) << "the answer sets the real time";
  EXPECT_TRUE(view->IsEmptyShown()) << "the reloaded list is empty";
}

// Due takes all three conditions: a ready quest, a player not migrated, and the tutorial not yet
// seen. Each of the other cases breaks one of them.
TEST_F(QuestsScreenTest, ThePartTutorialIsDueWithAReadyQuestUnlessSeenOrMigrated) {
  struct Case {
    const char* name;
    bool migrated, seen, ready, due;
  } cases[] = {{"new player with a ready quest", false, false, true, true},
               {"nothing ready", false, false, false, false},
               {"migrated", true, false, true, false},
               {"seen", false, true, true, false}};
  for (const auto& c : cases) {
    dm->GetDataModel<DataPlayerInit>()->ParseJson(Json{{"m", c.migrated}});
    // The key is written in both directions for each case, since SetUp marks the tutorial as seen
    // and an earlier case may have left its own value.
    if (c.seen) engine::Prefs::SetInt(TextQuestView::kTutorKey, 1);
    else engine::Prefs::DeleteKey(TextQuestView::kTutorKey);
    Load({{2, c.ready ? 3 : 1, 3}});
    // Created inside the loop and before Open, so a line logged in one case cannot count for the
    // next.
    testio::GameLogCapture log;
    Open();
    // Started, or (while its canvas is not in the package) asked for by name.
    bool asked = view->Tutor() != nullptr;
    for (auto& l : log.Lines()) asked = asked || l.text.find(TextQuestView::kTutorTemplate) != std::string::npos;
    EXPECT_EQ(asked, c.due) << c.name;
  }
}

// Days 1 and 3 are 380 apart, 190 per card. Day 7 does not follow that step, which would give -672
// + 6 * 190 = 468; the last card has its own place at 564 and a little higher.
TEST_F(QuestsScreenTest, TheSelectorSitsOverTheCurrentDay) {
  EXPECT_EQ(SelectorPosition(1), (engine::Vector2{-672, 105}));
  EXPECT_EQ(SelectorPosition(3), (engine::Vector2{-292, 105}));
  EXPECT_EQ(SelectorPosition(7), (engine::Vector2{564, 118}));
  EXPECT_EQ(SelectorPosition(8), (engine::Vector2{564, 118})) << "past the week it stays on the last card";
  week->ParseJson(WeekState(7, 1, kNow + 600, 1));
  OpenWeek();
  EXPECT_EQ(panel->SelectorAt(), (engine::Vector2{564, 118}));
}

// Day is the current day, so the cards before it show as taken: Day 3 marks two and Day 4 marks
// three. The highlight sits on the current card only while its gift can be taken. In the third
// case the next day began 30 seconds ago, and the time is shown beside the claim.
TEST_F(QuestsScreenTest, TheWeekShowsTakenDaysTheClaimOrTheClockAndCountdown) {
  struct Case {
    const char* name;
    Json state;
    bool take, claim, clock, time;
    std::vector<bool> taken;
    int light;  // the card with the highlight, 0 none
  } cases[] = {
      {"day 3 to take",
       WeekState(3, 1, kNow + 600, 1),
       true,
       true,
       false,
       false,
       {true, true, false, false, false, false, false},
       3},
      {"day 3 taken today",
       WeekState(4, 1, kNow + 600, 0),
       false,
       false,
       true,
       true,
       {true, true, true, false, false, false, false},
       0},
      {"the next day already begun",
       WeekState(1, 1, kNow - 30, 1),
       true,
       true,
       false,
       true,
       {false, false, false, false, false, false, false},
       1},
  };
  for (const auto& c : cases) {
    week->ParseJson(c.state);
    OpenWeek();
    EXPECT_EQ(panel->IsTakeShown(), c.take) << c.name;
    EXPECT_EQ(panel->IsPassiveShown(), !c.take) << c.name;
    EXPECT_EQ(panel->IsClaimShown(), c.claim) << c.name;
    EXPECT_EQ(panel->IsClockShown(), c.clock) << c.name;
    EXPECT_EQ(panel->IsTimeShown(), c.time) << c.name;
    std::vector<bool> taken;
    int light = 0;
    for (size_t i = 0; i < panel->Cards().size(); ++i) {
      taken.push_back(panel->Cards()[i]->IsTakenShown());
      // Cards are indexed from 0 and days from 1, which leaves 0 free to mean no highlight.
      if (panel->Cards()[i]->IsLightShown()) light = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(taken, c.taken) << c.name;
    EXPECT_EQ(light, c.light) << c.name;
    EXPECT_EQ(view->GetRedAlert(), c.state["IsComplete"].get<int>()) << c.name;
  }
  // A next day already begun shows no negative time.
  EXPECT_EQ(panel->TimeText(), Timer::GetTimerFormat(0));
}

// Each answer brings the new week state together with the loot. Loot is paid as 200 silver in the
// cases that succeed, and the chest popup opens only when BonusLoot holds an element. Taking day 7
// leads to day 8, one past the last card.
TEST_F(QuestsScreenTest, TakingTodaysGiftGrantsItMovesTheDayOnAndGivesTheScreenBack) {
  auto* money = dm->GetDataModel<DataMoney>();
  auto* chest = ui->GetViewController(Menu::ViewType::PopupChestOpen);
  ASSERT_NE(chest, nullptr);
  struct Case {
    const char* name;
    int day;
    Json answer;
    bool success, chestOpens;
  } cases[] = {
      {"day 3", 3, Json{{"WeekQuest", WeekState(4, 1, kNow + 900, 0)}, {"Loot", El(2, 200)}, {"BonusLoot", nullptr}},
       true, false},
      {"day 7 with a bonus", 7,
       Json{{"WeekQuest", WeekState(8, 1, kNow + 900, 0)}, {"Loot", El(2, 200)}, {"BonusLoot", El(3, 10)}}, true, true},
      {"day 7 without a bonus", 7,
       Json{{"WeekQuest", WeekState(8, 1, kNow + 900, 0)}, {"Loot", El(2, 200)}, {"BonusLoot", nullptr}}, true, false},
      {"refused", 3, Json{{"error", "taken"}}, false, false},
  };
  for (const auto& c : cases) {
    // The bonus case leaves the chest open, which would make the next case, where it must stay
    // closed, fail.
    if (chest->IsOpened()) ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
    week->ParseJson(WeekState(c.day, 1, kNow + 600, 1));
    weekAnswer = c.answer;
    OpenWeek();
    // Read anew for each case, because the earlier ones have already added their 200.
    const int silver = money->Silver();
    panel->TakeRewardClick();
    EXPECT_TRUE(view->IsViewLock()) << c.name;
    // The take button gives way as soon as it is clicked, without waiting for the answer, and it
    // stays away afterwards, even after a refusal.
    EXPECT_TRUE(panel->IsPassiveShown()) << c.name;
    // Long enough for the answer to be applied. The day, card and silver are checked here, while
    // the release of the lock after a paid gift is checked two seconds later, when the effect is
    // over.
    RunFor(0.3);
    auto* card = panel->Cards()[static_cast<size_t>(c.day - 1)].Get();
    if (c.success) {
      EXPECT_EQ(week->currDay, c.day + 1) << c.name;
      EXPECT_EQ(week->nextTime, kNow + 900 - 30) << c.name << ": the next day 30 s earlier";
      EXPECT_TRUE(card->IsTakenShown()) << c.name;
      EXPECT_EQ(money->Silver(), silver + 200) << c.name;
    } else {
      EXPECT_EQ(week->currDay, c.day) << c.name;
      EXPECT_FALSE(view->IsViewLock()) << c.name << ": no effect plays, the screen is back at once";
      EXPECT_EQ(money->Silver(), silver) << c.name;
    }
    RunFor(2);
    EXPECT_FALSE(view->IsViewLock()) << c.name;
    EXPECT_TRUE(panel->IsPassiveShown()) << c.name;
    EXPECT_EQ(chest->IsOpened(), c.chestOpens) << c.name;
  }
}

// The rows are stored under week 5 and the state asks for that week, so the panel fills its cards
// from them and has one row too many.
TEST_F(QuestsScreenTest, AWeekOfEightRowsFillsTheSevenCardsAndLogsTheRest) {
  Json days = Json::array();
  for (int d = 1; d <= 8; ++d) days.push_back({{"Day", d}, {"Loot", El(2, d * 10)}});
  dm->quests7WeekDatabase->ParseJson(Json{{"Version", 9}, {"Data", {{"5", {{"DayLoot", days}}}}}});
  // Shows that the database keeps all eight rows, so the cut to seven is made by the panel.
  ASSERT_EQ(dm->quests7WeekDatabase->GetQuest7WeekAtWeek(5).size(), 8u);
  week->ParseJson(WeekState(2, 5, kNow + 600, 1));
  // Starts before the tab opens, because the cards are filled and the surplus row is reported at
  // that point.
  testio::GameLogCapture log;
  OpenWeek();
  ASSERT_EQ(panel->Cards().size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(panel->Cards()[i]->NumberText(), std::to_string(i + 1));
  bool logged = false;
  for (auto& l : log.Lines()) logged = logged || l.text.find("8 gift rows for 7 cards") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(view->IsViewLock());
}

}  // namespace
