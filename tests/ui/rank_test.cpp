// The level rank table: a new table's rival times and names, the stored record and what counts
// as one, the scroll positions, and the climb of the player's row through the table template
// with the mission rating from the (scripted) server.
#include "ui/Rank.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "support/io/LogCapture.h"
#include "support/race/RaceFixture.h"

namespace {

using Menu::Reward::Rank;
using Menu::Reward::RankData;
using Menu::Reward::RankLevelInfo;
using Menu::Reward::RankSources;
using Menu::Reward::RankUserInfo;
using testnet::Reply;

// The player's country and avatar are not among the rivals' choices, so a row filled from the
// wrong source is noticed.
RankSources Sources(const std::string& nick = "Player_1234") {
  RankSources s;
  s.nickName = nick;
  s.country = "PL";
  s.avatarId = 3;
  s.avatarIds = {1, 2};
  s.countries = {"DE", "FR"};
  return s;
}

// The 24 rivals have 23 gaps between them: (63000 - 40000) / 23 is 1000 ms, which puts rival k at
// 40000 + 1000 * k.
TEST(RankLevelInfo, ANewTableSpreadsTheRivalsEvenlyAndPutsThePlayerLast) {
  // The fixed seed makes the run repeatable. Avatars and countries are drawn at random, so the
  // checks below accept either value of each list.
  std::mt19937 random(7);
  RankLevelInfo t(40000, 63000, Sources(), random);
  ASSERT_EQ(t.rankUserInfos.size(), 25u);
  for (int k = 0; k < 24; ++k) {
    const RankUserInfo& r = t.rankUserInfos[static_cast<size_t>(k)];
    EXPECT_EQ(r.time, 40000 + 1000 * k) << k;
    EXPECT_EQ(r.userName, RankLevelInfo::Nicks()[static_cast<size_t>(k)]) << k;
    EXPECT_FALSE(r.isMyself);
    EXPECT_TRUE(r.avatarId == 1 || r.avatarId == 2);
    EXPECT_TRUE(r.country == "DE" || r.country == "FR");
  }
  const RankUserInfo& me = t.rankUserInfos.back();
  EXPECT_TRUE(me.isMyself);
  // The player starts with a time slower than all the rivals here, which keeps the row last until
  // a real time replaces it.
  EXPECT_EQ(me.time, 999999);
  EXPECT_EQ(me.userName, "Player_");
  EXPECT_EQ(me.country, "PL");
  EXPECT_EQ(me.avatarId, 3);
  // An uneven span: integer steps, and the slowest rival exactly at the maximum.
  RankLevelInfo u(1000, 1100, Sources(), random);
  // 100 / 23 is 4 in whole numbers, so row 1 is 1004 and row 22 is 1088. Row 23 would come to 1092
  // by the same step, but it is set to the maximum, 1100.
  EXPECT_EQ(u.rankUserInfos[1].time, 1004);
  EXPECT_EQ(u.rankUserInfos[22].time, 1088);
  EXPECT_EQ(u.rankUserInfos[23].time, 1100);
  EXPECT_EQ(RankLevelInfo::Nicks().size(), 25u);
  // Two names occur twice in the list, so a name does not identify a row; the player's row is
  // found by isMyself.
  EXPECT_EQ(RankLevelInfo::Nicks()[3], RankLevelInfo::Nicks()[18]);
  EXPECT_EQ(RankLevelInfo::Nicks()[7], RankLevelInfo::Nicks()[15]);
}

// Characters are counted, not bytes: "Żółw1234" loses its four digits and keeps its accented
// letters whole. A name of four characters or fewer stays as it is, because cutting it would leave
// nothing.
TEST(RankLevelInfo, ThePlayersNameDropsFourCharactersButShortNamesAreKept) {
  struct Case {
    const char* nick;
    const char* shown;
  } cases[] = {{"Player_1234", "Player_"}, {"abcde", "a"},      {"abcd", "abcd"}, {"abc", "abc"}, {"", ""},
               {"Żółw1234", "Żółw"},       {"żółwiąte", "żółw"}};
  for (const Case& c : cases) EXPECT_EQ(RankLevelInfo::TableName(c.nick), c.shown) << c.nick;
}

// Only a strictly smaller time causes a swap. A stable sort would give "cabd" here, so replacing
// the sort with one would change the order of rivals with equal times.
TEST(RankLevelInfo, SortingIsTheExchangeSortAndEqualTimesNeverSwapPastEachOther) {
  RankLevelInfo t;
  for (auto [name, time] : std::vector<std::pair<const char*, int>>{{"a", 5}, {"b", 5}, {"c", 3}, {"d", 5}})
    t.rankUserInfos.push_back({name, 0, "", time, false});
  t.Sorting();
  std::string order;
  for (auto& r : t.rankUserInfos) order += r.userName;
  // i=0 takes c from the third place, which sends a behind b; the later equal times stay.
  EXPECT_EQ(order, "cbad");
}

// The stored preferences outlive a single test, so they are cleared on both sides: no record leaks
// in from an earlier test or out to a later one.
class RankStore : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::DeleteAll(); }
  void TearDown() override { engine::Prefs::DeleteAll(); }
};

TEST_F(RankStore, AStoredTableComesBackWithTheNewTimeAndACorruptOneCountsAsMissing) {
  std::mt19937 random(1);
  RankLevelInfo t(40000, 63000, Sources(), random);
  const std::string good = t.ToJson().dump();
  EXPECT_EQ(RankData::PrefsKey(3, 12), "Rank 3 | 12");
  engine::Prefs::SetString("Rank 3 | 12", good);
  // The new time goes into the player's row where it stands. In this fresh table that is the last
  // row, although 41500 would sort between the second and third rivals.
  auto rows = RankData::TryGetData(3, 12, 41500);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->back().time, 41500) << "the player's time, not sorted in";
  EXPECT_EQ(RankData::Key(), "Rank 3 | 12");

  // Parses the good record anew for each change, so every edited case differs from a valid table
  // in one point only.
  auto edit = [&](auto change) {
    auto j = engine::Json::parse(good);
    change(j);
    return j.dump();
  };
  struct Case {
    const char* what;
    std::string stored;
  } cases[] = {
      {"missing", ""},
      {"not JSON", "{\"rankUserInfos\": [1, 2"},
      {"not an object", "[]"},
      {"no rows", "{}"},
      {"24 rows", edit([](engine::Json& j) { j["rankUserInfos"].erase(0); })},
      {"a time as text", edit([](engine::Json& j) { j["rankUserInfos"][4]["time"] = "41000"; })},
      {"a row without a name", edit([](engine::Json& j) { j["rankUserInfos"][2].erase("userName"); })},
      {"two players", edit([](engine::Json& j) { j["rankUserInfos"][0]["isMyself"] = true; })},
      {"no player", edit([](engine::Json& j) { j["rankUserInfos"][24]["isMyself"] = false; })},
  };
  for (const Case& c : cases) {
    engine::Prefs::SetString("Rank 3 | 13", c.stored);
    EXPECT_FALSE(RankData::TryGetData(3, 13, 1000)) << c.what;
    // The key follows the last lookup even when that lookup finds no usable table, so a new table
    // can be stored under it.
    EXPECT_EQ(RankData::Key(), "Rank 3 | 13") << c.what;
  }
}

// The middle rows follow 1 - (index - 2) / (count - 5): index 12 of 25 gives 1 - 10 / 20 = 0.5,
// and index 3 gives 0.95. The first three rows stay at the top and the last three at the bottom.
// With five rows or fewer that divisor is not positive, and the expected values are just the two
// ends.
TEST(RankScroll, ThePlayersRowIsScrolledIntoView) {
  struct Case {
    int index, count;
    float position;
  } cases[] = {{0, 25, 1},  {2, 25, 1},  {3, 25, 0.95f}, {12, 25, 0.5f}, {21, 25, 0.05f},
               {22, 25, 0}, {24, 25, 0}, {4, 5, 0},      {1, 5, 1},      {3, 4, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Rank::GetScrollPositionOfMyRank(c.index, c.count), c.position) << c.index << " of " << c.count;
}

// ---------------------------------------------------------------- the table on screen

class RankTable : public racetest::RaceFixture {
 protected:
  // The base fixture is set up first, because the scripted responder is put on its web object.
  void SetUp() override {
    RaceFixture::SetUp();
    engine::Prefs::DeleteAll();
    // The lowest and highest times in the answer, 40000 and 63000, give rivals exactly 1000 ms
    // apart, which the expected places below rely on. The counter shows whether a table came from
    // the server or from the store.
    web->responder = [this](const WebRequest& r) {
      if (r.url.find("/auth/missionrating") != std::string::npos) {
        ++ratingRequests;
        return Reply::Ok(R"({"Data":[{"T":40000},{"T":50000},{"T":63000}]})");
      }
      return Reply::Ok("{}");
    };
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    RaceFixture::TearDown();
  }
  // Returns null when the template cannot be instantiated or has no Rank on its root.
  Rank* Open() {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* obj = engine::Templates::Instantiate("menu/RankTable", &canvas->GetTransform());
    return obj ? obj->GetComponent<Rank>() : nullptr;
  }
  std::vector<int> Times(const Rank& r) const {
    std::vector<int> out;
    for (auto& item : r.Items()) out.push_back(item->Row().time);
    return out;
  }
  /// Runs frames until the climb has ended, counting the player's index after each frame.
  std::vector<int> Climb(Rank& r) {
    // The path begins with the index before the first frame and then takes only changes, so a
    // player who never moves gives a path of one entry.
    std::vector<int> path{r.MyIndex()};
    // The first frame runs even if the animation has not started yet. The limit of 2000 frames
    // ends the loop if the climb never finishes.
    for (int i = 0; i < 2000 && (r.IsAnimating() || i == 0); ++i) {
      Frames(1);
      if (r.MyIndex() != path.back()) path.push_back(r.MyIndex());
    }
    return path;
  }
  int ratingRequests = 0;
};

// The climb needs both the finished opening animation and the rating answer. Here the animation
// ends first; the tests below mostly wait for the rows before they report its end.
TEST_F(RankTable, AFirstFastWinClimbsFromLastToFirstOneRowAtATimeAndIsStored) {
  Rank* rank = Open();
  ASSERT_NE(rank, nullptr);
  // The opening animation ends before the rating answer comes.
  rank->OnOpen(3, 12, 39000);
  rank->OnOpenAnimationCallback();
  for (int i = 0; i < 100 && rank->Items().empty(); ++i) Frames(1);
  EXPECT_EQ(ratingRequests, 1);
  ASSERT_EQ(rank->Items().size(), 25u);
  // The player is shown last although 39000 beats every rival: the rows are built in the unsorted
  // order, and the climb then carries the row up.
  EXPECT_EQ(rank->MyIndex(), 24);
  EXPECT_EQ(rank->Items()[0]->PositionText(), "1.");
  EXPECT_EQ(rank->Items()[24]->PositionText(), "25.");
  std::vector<int> path = Climb(*rank);
  std::vector<int> expect;
  // Every index from 24 down to 0 has to appear, so a climb that skips a row fails.
  for (int i = 24; i >= 0; --i) expect.push_back(i);
  EXPECT_EQ(path, expect);
  EXPECT_EQ(rank->Items()[0]->PositionText(), "1.");
  EXPECT_EQ(rank->Items()[1]->PositionText(), "2.");
  EXPECT_EQ(rank->Items()[0]->GetTransform().GetSiblingIndex(), 0) << "moved up in the layout too";
  auto* scroll = rank->GetGameObject()->GetComponent<engine::ScrollRect>();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  auto stored = engine::json::Parse(engine::Prefs::GetString("Rank 3 | 12"));
  ASSERT_TRUE(stored);
  auto table = RankLevelInfo::FromJson(*stored);
  ASSERT_TRUE(table);
  // The stored table is already sorted, unlike the rows the climb started from: the player's 39000
  // comes before the fastest rival's 40000.
  EXPECT_TRUE(table->rankUserInfos[0].isMyself);
  EXPECT_EQ(table->rankUserInfos[0].time, 39000);
  EXPECT_EQ(table->rankUserInfos[1].time, 40000);
}

TEST_F(RankTable, ALaterSlowerWinStaysAtItsStoredPlaceAndIsStoredResorted) {
  Rank* rank = Open();
  rank->OnOpen(3, 12, 39000);
  for (int i = 0; i < 100 && rank->Items().empty(); ++i) Frames(1);
  rank->OnOpenAnimationCallback();
  Climb(*rank);
  // Again, slower than half the rivals: the stored table is used (no request) with the new time.
  rank->OnOpen(3, 12, 52000);
  // No frame runs between OnOpen and these checks, so a stored table has to fill the rows at once.
  EXPECT_EQ(ratingRequests, 1);
  EXPECT_EQ(rank->MyIndex(), 0);
  EXPECT_EQ(rank->Items()[0]->Row().time, 52000);
  rank->OnOpenAnimationCallback();
  // The player's row only moves up on screen. With the slower time it stays at index 0, while the
  // record written for the next opening is sorted properly.
  EXPECT_EQ(Climb(*rank), std::vector<int>{0});
  auto table = RankLevelInfo::FromJson(*engine::json::Parse(engine::Prefs::GetString("Rank 3 | 12")));
  ASSERT_TRUE(table);
  int mine = -1;
  for (size_t i = 0; i < table->rankUserInfos.size(); ++i)
    if (table->rankUserInfos[i].isMyself) mine = static_cast<int>(i);
  EXPECT_EQ(mine, 12) << "behind the twelve rivals from 40000 to 51000 ms";
}

TEST_F(RankTable, ATimeEqualToARivalsDoesNotPassIt) {
  Rank* rank = Open();
  // 62000 equals the time of the rival at index 22. Passing needs a strictly better time, so the
  // player overtakes only the 63000 at index 23 and stops there.
  rank->OnOpen(3, 12, 62000);
  for (int i = 0; i < 100 && rank->Items().empty(); ++i) Frames(1);
  rank->OnOpenAnimationCallback();
  Climb(*rank);
  // The rivals hold 40000, 41000, ... 62000, 63000: the player passes only the slowest.
  EXPECT_EQ(rank->MyIndex(), 23);
  EXPECT_EQ(Times(*rank)[22], 62000);
  EXPECT_EQ(rank->Items()[23]->PositionText(), "24.");
}

}  // namespace

namespace {

// Moving up 24 rows within 8 frames is only possible when several rows are passed in one frame, so
// a curve of zero length must not cost a frame per row.
TEST_F(RankTable, AScrollCurveWithoutLengthJumpsToEachRowAtOnce) {
  Rank* rank = Open();
  // The curve is replaced after the template has been made and before OnOpen, so the climb started
  // below uses it.
  rank->Configure(engine::Json{{"scrollCurve", 0}});
  rank->OnOpen(3, 12, 39000);
  for (int i = 0; i < 100 && rank->Items().empty(); ++i) Frames(1);
  rank->OnOpenAnimationCallback();
  int frames = 0;
  while (rank->IsAnimating() && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(rank->MyIndex(), 0);
  EXPECT_LE(frames, 8) << "only the 0.1 s wait before the climb";
}

}  // namespace

// Closing the table must not lose the player's time: the late answer still builds, sorts and
// stores a table, but starts no animation on the inactive object.
TEST_F(RankTable, ARatingThatComesAfterTheTableClosedStoresTheTimeWithoutAClimb) {
  Rank* rank = Open();
  ASSERT_NE(rank, nullptr);
  rank->OnOpen(3, 12, 39000);
  rank->OnOpenAnimationCallback();
  rank->GetGameObject()->SetActive(false);
  // The capture starts after the table has been closed, so it covers just the handling of the late
  // answer.
  testio::GameLogCapture log;
  for (int i = 0; i < 100 && ratingRequests == 0; ++i) Frames(1);
  // The loop above ends once the request has been counted; these frames give its answer time to
  // arrive and be stored.
  Frames(5);
  EXPECT_EQ(ratingRequests, 1);
  EXPECT_FALSE(rank->IsAnimating());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  auto stored = engine::json::Parse(engine::Prefs::GetString("Rank 3 | 12"));
  ASSERT_TRUE(stored) << "the new time is kept for the next table";
  auto table = RankLevelInfo::FromJson(*stored);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->rankUserInfos[0].isMyself);
}
