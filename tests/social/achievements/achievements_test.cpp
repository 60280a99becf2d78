// Achievements and the players' ranking on the shipped menu scene: the progress answers and the
// "Ach" lists of any answer, the toasts and badge they raise, the achievements tab's groups and
// order, its count text, collecting a reward, and the top-players tab's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Localizer.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "net/WebRequest.h"
#include "social/DataAchievements.h"
#include "social/achievements/AchievementView.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/NotificationCanv.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using Menu::Achievement::AchievementItem;
using Menu::Achievement::AchievementTab;
using Menu::Achievement::AchievementView;
using Menu::Achievement::DataAchievements;
using Menu::Achievement::TopUsersTab;
using testnet::Reply;

// The result is in millionths of the whole: 500000 is half and 1000000 is full.
TEST(AchievementProgressPercent, TruncatesWithoutOverflowAndGivesZeroWithoutAMaximum) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Rounding is down, so 1/3 gives 333333 and one short of the maximum stays at 999999 instead of
  // passing for complete. The row with kMax over 2 exceeds 32 bits, so the multiplication has to
  // be done in 64. A maximum of zero or less gives 0 and is not divided by.
  struct Case {
    int32_t progress, max;
    int64_t percent;
  } cases[] = {
      {2500, 5000, 500000},
      {2, 4, 500000},
      {1, 3, 333333},
      {kMax - 1, kMax, 999999},
      {kMax, kMax, 1000000},
      {kMax, 2, int64_t{kMax} * 500000},
      {5, 0, 0},
      {5, -3, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AchievementItem::ProgressPercent(c.progress, c.max), c.percent) << c.progress << "/" << c.max;
}

// The fixture answers three requests from its fields: progress, collecting and ranking. A test
// that needs the screen calls Load first, then Table, and Open with the progress it wants; Order
// and Item then read the rows as displayed. Tests of the data model alone can skip Load and hand
// answers to progress directly.
class AchievementsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    progress = dm->GetDataModel<DataAchievements>();
    ASSERT_NE(progress, nullptr);
    // The answers are read when a request arrives, so a test may set them any time before.
    // Rankings is a queue: each request takes the first answer away, and once it is empty the list
    // is an empty array.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      if (path == "/userdata/achievements") return Reply::Ok(progressAnswer.dump());
      if (path == "/achievement/get") return Reply::Ok(getAnswer.dump());
      if (path == "/achievement/rating") {
        // The front is copied before the erase below removes it from the queue.
        Json answer = rankings.empty() ? Json{{"Data", Json::array()}} : rankings.front();
        if (!rankings.empty()) rankings.erase(rankings.begin());
        return Reply::Ok(answer.dump());
      }
      return Reply::Ok("{}");
    };
  }
  /// The achievements table: ids 1..maxes.size() with those maxima.
  void Table(const std::vector<int32_t>& maxes) {
    // The package's rows are replaced in the live table. All rows share one text key, so titles
    // cannot tell them apart and tests go by id. Ids start at 1: the maximum of id 6 is maxes[5].
    auto& rows = dm->achievementsDatabase->achievementStatData;
    rows.clear();
    for (size_t i = 0; i < maxes.size(); ++i) {
      Menu::Static::AchievementsStatData row;
      row.ID = static_cast<int32_t>(i + 1);
      row.KeyLocal = "ach_first_race";
      row.Max = maxes[i];
      row.loot = Menu::Loot::FromArray(nullptr);
      rows.push_back(row);
    }
  }
  void Load() {
    SetProfile(5, "Tester", "de");
    LoadMenu();
    view = dynamic_cast<AchievementView*>(ui->GetViewController(Menu::ViewType::Achievement));
    ASSERT_NE(view, nullptr);
  }
  /// Opens the screen on the progress answer and lets the rows appear.
  void Open(const Json& data) {
    // The answer must be set before the window opens, because opening is what requests it. The
    // sixty frames are for the rows, which do not all appear at once.
    progressAnswer = {{"Data", data}};
    ui->OpenWindow(Menu::ViewType::Achievement);
    Frames(60);
  }
  template <class T>
  T* Page() const {
    // Pages are told apart by class; the first match is returned, or null if the view has no such
    // page.
    for (auto* page : view->Pages()->Pages())
      if (auto* p = dynamic_cast<T*>(page)) return p;
    return nullptr;
  }
  std::vector<int> Order() const {
    std::vector<int> ids;
    // The page is used without a null check, so this needs a loaded menu.
    for (auto* r : Page<AchievementTab>()->DisplayOrder()) ids.push_back(r->Id());
    return ids;
  }
  AchievementItem* Item(int id) const {
    // An id that is not displayed gives null.
    for (auto* r : Page<AchievementTab>()->DisplayOrder())
      if (r->Id() == id) return r;
    return nullptr;
  }
  static Json Entry(int progressValue, int collected = 0) {
    return {{"Progress", progressValue}, {"IsCollected", collected}};
  }
  static Json Ranked(int place, int aid, int level, int exp, const std::string& name = "Rival") {
    // The place also goes into two other values, so that rows differ in more than their name. All
    // keys are filled, and a test that wants an incomplete row erases one.
    return {{"P", place}, {"A", aid},   {"V", 1},   {"O", 900 - place}, {"C", "de"},
            {"N", name},  {"L", level}, {"X", exp}, {"H", 10 - place}};
  }
  bool PopupOpen(Menu::ViewType type) const {
    // A type without a view counts as closed.
    auto* popup = ui->GetViewController(type);
    return popup && popup->IsOpened();
  }

  DataAchievements* progress = nullptr;
  AchievementView* view = nullptr;
  Json progressAnswer = {{"Data", Json::object()}};
  Json getAnswer = {{"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 200}}}}};
  std::vector<Json> rankings;
};

TEST_F(AchievementsTest, ProgressAnswersSkipBadNamesAndAnAnswerWithoutDataKeepsTheMap) {
  testio::GameLogCapture log;
  Table({1, 1, 1});
  // Before the first answer there is no map at all, which is different from an empty one.
  EXPECT_FALSE(progress->AchievementsProgress());
  EXPECT_FALSE(progress->HasReadyToCollect()) << "no progress yet";
  // Four names are no decimal ids: trailing letter, leading space, hex prefix, and a number too
  // large for 32 bits. The entry "3" has a good name but a text as progress, so it is dropped
  // without adding to the four warnings. Ids 1 and 2 remain.
  progress->ParseJson({{"Data",
                        {{"1", Entry(1)},
                         {"2", Entry(1, 1)},
                         {"1a", Entry(5)},
                         {" 3", Entry(5)},
                         {"0x3", Entry(5)},
                         {"99999999999", Entry(5)},
                         {"3", {{"Progress", "much"}, {"IsCollected", 0}}}}}});
  ASSERT_TRUE(progress->AchievementsProgress());
  EXPECT_EQ(progress->AchievementsProgress()->size(), 2u);
  EXPECT_EQ(progress->InfoOf(1).progress, 1);
  EXPECT_TRUE(progress->InfoOf(2).isCollected);
  EXPECT_EQ(progress->InfoOf(3).progress, 0) << "an id without an entry counts as 0";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"not a decimal id"}), 4);
  // Id 1 has reached its maximum of 1 and is not collected; id 2 is collected and would not count.
  EXPECT_TRUE(progress->HasReadyToCollect());

  // An answer without Data marks the request as failed but must not wipe what was known, or the
  // rows would fall back to 0.
  progress->ParseJson({{"error", "busy"}});
  EXPECT_FALSE(progress->IsSuccess());
  EXPECT_EQ(progress->AchievementsProgress()->size(), 2u) << "the map stays";
  EXPECT_EQ(progress->InfoOf(1).progress, 1);
}

TEST_F(AchievementsTest, AnAchListMakesItsRowReadyWithAToastAndAnUnknownIdChangesNothing) {
  Load();
  Table({3, 10});
  // One of three is not enough to be ready, so the badge starts at 0 and any later rise comes from
  // the "Ach" lists.
  progress->ParseAchievements(Json{{"1", Entry(1)}});
  auto* strip = ui->GetNotifications();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(view->GetRedAlert(), 0);

  {
    // The capture ends with this block, so the count covers the unknown id alone.
    testio::GameLogCapture log;
    // Any answer's common tail reads "Ach"; the progress model's own answer is one of them.
    dm->GetDataModel<Menu::Achievement::DataAchievementResults>()->ParseJson({{"Data", nullptr}, {"Ach", {77}}});
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"77", "not in the achievements table"}), 1);
  }
  // Asking the map itself matters, since InfoOf would give 0 for a missing id and hide an entry
  // made by mistake.
  EXPECT_EQ(progress->AchievementsProgress()->count(77), 0u);
  EXPECT_EQ(strip->GetNotifyAchievement()->Title(), "") << "no toast for an unknown id";
  EXPECT_EQ(strip->Pending(), 0u);
  EXPECT_EQ(view->GetRedAlert(), 0);

  dm->GetDataModel<Menu::Achievement::DataAchievementResults>()->ParseJson({{"Data", nullptr}, {"Ach", {2}}});
  Frames(2);
  // Id 2 was not in the map. It is made with the table's maximum of 10 as progress, which is what
  // makes it ready to collect.
  EXPECT_EQ(progress->InfoOf(2).progress, 10) << "a missing entry is made at the maximum";
  EXPECT_FALSE(progress->InfoOf(2).isCollected);
  EXPECT_EQ(strip->GetNotifyAchievement()->Title(), Localizer::GetTextLocalize("ach_first_race"));
  EXPECT_EQ(view->GetRedAlert(), 1);

  // Opening loads the progress anew, so the answer has to agree with the state reached: id 2 at 10
  // of 10 is ready and stands before id 1 at 1 of 3.
  Open(Json{{"1", Entry(1)}, {"2", Entry(10)}});
  EXPECT_EQ(Order().front(), 2) << "ready to collect leads";
  EXPECT_TRUE(Item(2)->IsReady());
}

TEST_F(AchievementsTest, GroupsOrderAndTheCountText) {
  Load();
  // 20 rows: 3 collected, 2 ready to collect, the rest in progress at various shares.
  Table({1,   1,   1,   1,   1,   5000, 4,   2,   10,  0,
         100, 100, 100, 100, 100, 100,  100, 100, 100, std::numeric_limits<int32_t>::max()});
  // Progress above the maximum is allowed: id 5 has 2 of 1 and is simply ready. Ids 10 and 13 to
  // 19 have no entry at all.
  Json data = {{"1", Entry(1, 1)}, {"2", Entry(3, 1)}, {"3", Entry(1, 1)},
               {"4", Entry(1)},    {"5", Entry(2)},    {"6", Entry(2500)},
               {"7", Entry(2)},    {"8", Entry(1)},    {"9", Entry(9)},
               {"11", Entry(30)},  {"12", Entry(50)},  {"20", Entry(std::numeric_limits<int32_t>::max() - 1)}};
  Open(data);
  // Ready first (4, 5, and 10 whose maximum 0 makes it ready without an entry), then in progress
  // by share: 20 at almost all, 9 at 90 %, 6, 7, 8 and 12 at 50 % in table order, 11 at 30 %,
  // then the untouched ones in table order, the collected last.
  EXPECT_EQ(Order(), (std::vector<int>{4, 5, 10, 20, 9, 6, 7, 8, 12, 11, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3}));
  // Collected and ready rows both count as done: 1, 2, 3 and 4, 5, 10 make 6.
  EXPECT_EQ(Page<AchievementTab>()->TotalCountText(), Localizer::GetTextLocalize("ach_cnt") + " 6/20");
  EXPECT_EQ(Item(13)->ProgressText(), "0/100");
  EXPECT_EQ(Item(6)->ProgressText(), "2500/5000");
  // Display order is sibling order, and every row has appeared.
  const auto rows = Page<AchievementTab>()->DisplayOrder();
  // Sibling order is what the player sees, so the list and the scene have to agree for each
  // neighbouring pair.
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(rows[i - 1]->GetTransform().GetSiblingIndex(), rows[i]->GetTransform().GetSiblingIndex());
  for (auto* r : rows) EXPECT_TRUE(r->GetGameObject()->ActiveSelf()) << r->Id();
  EXPECT_FALSE(view->IsViewLock());

  // The count the edge list names: 3 collected and 2 ready of 20.
  ui->CloseWindow(Menu::ViewType::Achievement, false);
  Frames(30);
  // The table is changed between two openings and still has twenty ids, so the rows already made
  // have to take the new maxima. Id 5 with 12 of 10 counts as ready.
  Table(std::vector<int32_t>(20, 10));
  Open(Json{{"1", Entry(10, 1)}, {"2", Entry(10, 1)}, {"3", Entry(10, 1)}, {"4", Entry(10)}, {"5", Entry(12)}});
  EXPECT_EQ(Page<AchievementTab>()->TotalCountText(), Localizer::GetTextLocalize("ach_cnt") + " 5/20");
  EXPECT_EQ(Page<AchievementTab>()->AllItems().size(), 20u) << "rows are made once per id and reused";
}

TEST_F(AchievementsTest, CollectingMovesTheRowLastWithOrWithoutALootAnswer) {
  Load();
  Table({1, 1, 5});
  // The two answers differ in the loot alone; in both the row must end up collected and last, and
  // only the popup depends on the loot.
  struct Case {
    const char* name;
    Json answer;
    bool popup;
  } cases[] = {{"loot", {{"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 200}}}}}, true},
               {"no loot", {{"error", "already collected"}}, false}};
  // Sent counts over the whole test, so the expected number is carried through the loop.
  int sent = 0;
  for (const auto& c : cases) {
    getAnswer = c.answer;
    // The answer gives id 1 as not collected in each pass, so both start from the same order: two
    // ready rows in table order, then the one at 2 of 5.
    Open(Json{{"1", Entry(1)}, {"2", Entry(1)}, {"3", Entry(2)}});
    ASSERT_EQ(Order(), (std::vector<int>{1, 2, 3})) << c.name;
    Item(1)->OnCollect();
    // No frame has run yet, so the mark is set by the tap and not by the answer. The lock holds
    // the view until the answer has come.
    EXPECT_TRUE(progress->InfoOf(1).isCollected) << c.name << ": collected at once";
    EXPECT_TRUE(view->IsViewLock());
    Frames(3);
    ASSERT_EQ(Sent("/achievement/get"), ++sent);
    // The last request sent has to be the collecting one, and its field carries the row's id as
    // text.
    EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent.back(), "AchievementID"), "1");
    EXPECT_EQ(PopupOpen(Menu::ViewType::PopupChestOpen), c.popup) << c.name;
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1})) << c.name;
    // Row 1 must follow row 3 directly in the scene, not merely stand somewhere behind it.
    EXPECT_EQ(Item(1)->GetTransform().GetSiblingIndex(), Item(3)->GetTransform().GetSiblingIndex() + 1);
    EXPECT_TRUE(Item(1)->Info().isCollected) << c.name << ": stays collected until the next reload";
    EXPECT_FALSE(view->IsViewLock()) << c.name;
    if (c.popup) {
      auto* chest = dynamic_cast<PopupChestOpenInfo*>(
          ui->GetViewController(Menu::ViewType::PopupChestOpen)->GetParamAvailable().get());
      ASSERT_NE(chest, nullptr);
      EXPECT_EQ(chest->title, Item(1)->TitleStr());
      // The popup is closed here so that the second pass, which expects none, does not find this
      // one still open.
      ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
      Frames(30);
    }
    ui->CloseWindow(Menu::ViewType::Achievement, false);
    Frames(30);
    progress->ParseAchievements(Json::object());
  }
}

TEST_F(AchievementsTest, TopPlayersMarkTheOwnRowFillTheBarsAndShowOnlyTheLastAnswer) {
  testio::GameLogCapture log;
  Load();
  Table({1});
  auto& levels = dm->userUpDatabase->userUpDataSettings;
  ASSERT_GE(levels.size(), 3u);
  // The table is indexed from 0, so level 2 is at index 1 and level 3 at index 2.
  levels[1].xpMax = 0;  // level 2 takes no experience: its bar stays empty
  const int32_t level3 = levels[2].xpMax;
  ASSERT_GT(level3, 0);
  // One more than the number of rows, a level the table does not have.
  const int outside = static_cast<int>(levels.size()) + 1;
  Json lacking = Ranked(6, 61, 1, 0);
  lacking.erase("H");
  // Each opening of the tab takes one answer: an empty one, one with six rows, one with a single
  // row.
  rankings = {
      {{"Data", nullptr}},  // a first answer without a list: the tab is empty
      {{"Data",
        {Ranked(1, 7, 3, level3 / 2), Ranked(2, 42, 3, level3, "<b>Me</b>"), Ranked(3, 9, 2, 50),
         Ranked(4, 11, outside, 10), Ranked(5, 12, 0, 10), lacking}}},
      {{"Data", {Ranked(1, 42, 1, 0)}}},
  };
  Open(Json::object());
  auto* top = Page<TopUsersTab>();
  ASSERT_NE(top, nullptr);
  view->Tabs()->ClickTopUsers();
  Frames(10);
  // A null list must leave the tab empty and still release the lock, or the view would stay
  // blocked.
  EXPECT_TRUE(top->Items().empty());
  EXPECT_FALSE(view->IsViewLock());

  // Leaving the tab and coming back is what sends the next ranking request.
  view->Tabs()->ClickAchievements();
  Frames(5);
  view->Tabs()->ClickTopUsers();
  Frames(30);
  ASSERT_EQ(top->Items().size(), 5u) << "the row lacking a key is left out";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"ranked player without"}), 1);
  struct Row {
    int aid;
    bool mine;
    float fill;
  } expected[] = {{7, false, static_cast<float>(level3 / 2) / level3},
                  {42, true, 1.f},
                  {9, false, 0.f},
                  {11, false, 0.f},
                  {12, false, 0.f}};
  for (size_t i = 0; i < 5; ++i) {
    auto* row = top->Items()[i].Get();
    EXPECT_EQ(row->Record().Aid, expected[i].aid) << i;
    EXPECT_EQ(row->IsMine(), expected[i].mine) << i;
    EXPECT_NEAR(row->Fill(), expected[i].fill, 1e-4) << i;
    EXPECT_TRUE(row->GetGameObject()->ActiveSelf()) << i;
  }
  auto* name = top->Items()[1]->GetTransform().Find("Name")->GetGameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(name->GetText(), "<b>Me</b>");
  // With rich text off the tags of the name are shown as typed and cannot change the row's look.
  EXPECT_FALSE(name->SupportRichText()) << "a nickname is plain text";
  EXPECT_FALSE(view->IsViewLock());

  // Opening the tab again shows the rows of its own answer only.
  view->Tabs()->ClickAchievements();
  Frames(5);
  view->Tabs()->ClickTopUsers();
  Frames(30);
  // The five rows of the earlier answer must be gone, not merely joined by the new one.
  ASSERT_EQ(top->Items().size(), 1u);
  EXPECT_TRUE(top->Items()[0]->IsMine());
  EXPECT_EQ(Sent("/achievement/rating"), 3);
}

TEST(PlayerTopItemFill, ExpOverTheLevelsMaximum) {
  UserUpDatabase levels;
  for (int32_t l = 1; l <= 3; ++l) {
    UserUpData row;
    row.levelUp = l;
    // Maxima are 100, 0 and 300, so level 2 would divide by zero if it were not handled.
    row.xpMax = l == 2 ? 0 : 100 * l;
    levels.userUpDataSettings.push_back(row);
  }
  struct Case {
    int32_t lvl, exp;
    float fill;
  } cases[] = {{1, 50, 0.5f}, {3, 75, 0.25f}, {2, 10, 0.f},  {0, 10, 0.f},
               {4, 10, 0.f},  {-1, 10, 0.f},  {1, 150, 1.f}, {1, -5, 0.f}};
  for (const auto& c : cases) {
    Menu::Achievement::ResultInfo r;
    r.lvl = c.lvl;
    r.exp = c.exp;
    EXPECT_FLOAT_EQ(Menu::Achievement::PlayerTopItem::ExpFill(r, &levels), c.fill) << c.lvl << " " << c.exp;
  }
  // Without a table there is no maximum to measure against, and the bar stays empty.
  EXPECT_EQ(Menu::Achievement::PlayerTopItem::ExpFill({}, nullptr), 0.f);
}

}  // namespace
