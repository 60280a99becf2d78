/*
 * Drives the race manager through line crossings and fuel loss and checks the time and place it
 * stores for the player and the opponents. The fixture starts a runtime with a recording manager,
 * puts the finish line at 100 and fills the leaderboard; a test then gives the go signal, reports
 * positions or an empty tank, and reads the entries back. The leaderboard has to be filled before
 * the finish, because the place is counted from the times already in it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "race/managers/GameplayManagerBase.h"
#include "track/MapsManager.h"

namespace {

using Gameplay::CarStatus;

// Runs the base manager without a UI and logs finishes in a list, so a repeated finish can be told
// from a single one.
class TestManager : public Gameplay::GameplayManagerBase {
 public:
  std::vector<int> finished;  // race ids in CarFinish order
  void CarFinish(CarStatus& entry) override { finished.push_back(entry.idCar); }
  Gameplay::UIGameplayManagerBase* InstanceUiManager() override { return nullptr; }
};

class RankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<engine::Runtime>();
    m = engine::GameObject::Create("Race")->AddComponent<TestManager>();
    rt->RunFrames(1, 0.02);  // Start: the map manager is found or added
    // Has to follow the first frame, since mapsManager is not set before it. Position 99.9 then
    // leaves the player racing and 100 counts as a finish.
    m->mapsManager->lineFinish = 100;
  }
  /// The player (id 1) and opponents (ids 2..) with their recorded times.
  void Racers(std::vector<int> botTimes) {
    CarStatus user;
    user.isUser = true;
    user.idCar = 1;
    m->mapCarsLiderboard.emplace_back(1, user);
    int id = 2;
    for (int t : botTimes) {
      CarStatus bot;
      bot.idCar = id;
      bot.timeFinish = t;
      m->mapCarsLiderboard.emplace_back(id++, bot);
    }
  }
  /// The player crosses the line after this many milliseconds of race time.
  void UserFinishesAt(int ms) {
    m->OnGo();
    // Moves the start back after OnGo, so the go signal cannot replace it. The extra half
    // microsecond keeps rounding from turning 59000 ms into 58999 when the elapsed time becomes a
    // whole number.
    m->startTime = engine::Time::GameTime() - ms / 1000.0 - 0.0000005;
    m->EventCarsState(1, 150, {});
  }
  std::unique_ptr<engine::Runtime> rt;
  TestManager* m = nullptr;
};

struct RankCase {
  const char* name;
  std::vector<int> botTimes;
  int userMs;
  int place;
};

class PlaceRule : public RankTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(PlaceRule, CountsEveryEarlierFinisher) {
  const RankCase& c = GetParam();
  Racers(c.botTimes);
  UserFinishesAt(c.userMs);
  ASSERT_EQ(m->finished, std::vector<int>{1});
  EXPECT_EQ(m->UserEntry()->timeFinish, c.userMs);
  EXPECT_EQ(m->UserEntry()->finishRank, c.place);
}

// The place is one plus the number of recorded times below the player's: in someBeforeSomeAfter
// 50000 and 52000 beat 59000 and 65000 does not, giving 3. Zero means no time yet, so it is
// skipped although it is the smaller number.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceRule,
                         ::testing::Values(RankCase{"aheadOfEveryRecord", {60000, 61000, 70000}, 59000, 1},
                                           RankCase{"threeFasterRecords", {50000, 51000, 52000}, 59000, 4},
                                           RankCase{"someBeforeSomeAfter", {50000, 65000, 52000}, 59000, 3},
                                           RankCase{"equalTimeDoesNotPushDown", {59000, 70000}, 59000, 1},
                                           RankCase{"botWithoutTimeNeverCounts", {0, 0, 0}, 80000, 1},
                                           RankCase{"alone", {}, 42000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankTest, PositionReportsBeforeTheLineAndAfterTheFinishChangeNoResult) {
  Racers({50000});
  m->OnGo();
  m->startTime -= 60.0;  // a minute into the race
  m->EventCarsState(1, 99.9f, {});
  EXPECT_FALSE(m->UserEntry()->isFinish);
  EXPECT_FLOAT_EQ(m->UserEntry()->currPosOnLine, 99.9f);
  int onFinish = 0;
  m->EventCarsState(1, 100.f, [&] { ++onFinish; });
  const int time = m->UserEntry()->timeFinish;
  // Ten frames move the clock on by 0.2 s, so a second finish would show as a different time.
  rt->RunFrames(10, 0.02);
  m->EventCarsState(1, 130.f, [&] { ++onFinish; });
  EXPECT_EQ(onFinish, 1);
  EXPECT_EQ(m->UserEntry()->timeFinish, time);
  EXPECT_EQ(m->UserEntry()->finishRank, 2);
  EXPECT_EQ(m->finished.size(), 1u);
  EXPECT_FLOAT_EQ(m->UserEntry()->currPosOnLine, 130.f);
}

TEST_F(RankTest, FuelEndGivesPlaceFourAndTimeZeroAndOpponentsRankWithoutIt) {
  Racers({50000, 40000});
  m->OnGo();
  m->SurrendedFuelEnd();
  const CarStatus* u = m->UserEntry();
  EXPECT_TRUE(u->isFuelEnd);
  EXPECT_TRUE(u->isFinish);
  // Four is a fixed place, not a counted one: with two opponents a count could give 3 at most.
  EXPECT_EQ(u->finishRank, 4);
  EXPECT_EQ(u->timeFinish, 0);
  EXPECT_EQ(m->finished, std::vector<int>{1});
  // A lost player (time 0) never counts; opponents rank among themselves.
  m->RecalcRanks();
  EXPECT_EQ(m->Entry(2)->finishRank, 2);
  EXPECT_EQ(m->Entry(3)->finishRank, 1);
  EXPECT_EQ(m->UserEntry()->finishRank, 4);  // the player's entry is left alone
}

TEST_F(RankTest, RaceTimeRunsFromTheGoSignalAndFuelEndStopsTheRace) {
  Racers({});
  int finishes = 0;
  engine::Action<> counter = [&] { ++finishes; };
  m->actionFinishGame.Add(counter);
  // Goes through the action instead of calling OnGo directly, so the subscription itself is
  // covered.
  m->actionGo.Invoke();  // the base subscribed OnGo
  EXPECT_TRUE(m->isRaceActive);
  m->UserFuelEnd();
  EXPECT_FALSE(m->isRaceActive);
  EXPECT_EQ(finishes, 1);
}

}  // namespace
