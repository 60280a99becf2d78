// A race start whose opponent's track file is gone from the content server, through the game's
// transport against the stand-in: the fuel is taken, so the race must start without that opponent.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "race/missions/RaceRequests.h"
#include "support/devserver/RivalRun.h"
#include "support/net/StandInTransport.h"

using engine::Json;

namespace {

class MissingGhost : public testnet::StandInTransport {};

TEST_F(MissingGhost, TheStartGoesOnWithoutThatOpponent) {
  ASSERT_TRUE(testsupport::StoreARivalRun(server));
  ASSERT_TRUE(LogIn());
  Faults(Json::array({Json{{"path", "/t*.gzip"}, {"kind", "status"}, {"status", 404}}}));
  auto* start = RaceModels::Start();
  ASSERT_NE(start, nullptr);
  int calls = 0;
  bool ok = false;
  start->LoadData(
      [&](IData* d) {
        ++calls;
        ok = d->IsSuccess();
      },
      {1, 1});
  ASSERT_TRUE(Pump([&] { return calls > 0; }));
  EXPECT_TRUE(ok);
  // The opponent whose file could not be had leaves the race, as one with an unreadable file does.
  ASSERT_EQ(start->prepareRaces.size(), 1u);
  EXPECT_TRUE(start->prepareRaces[0].prepareBotForRaces.empty());
  EXPECT_EQ(Count("/t1.gzip"), 1) << "a missing file is not asked for again";
  EXPECT_FALSE(overlay->IsMessageShown());
  EXPECT_FALSE(net->IsLock());
}

}  // namespace
