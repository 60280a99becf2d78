// Bad answers of each kind to each request the game makes on its way from start-up through a race
// and an upgrade, through the game's transport and models against the stand-in: an empty 200,
// nulls where values are read, and values of the wrong type. The login, the player's data and
// the race's two requests are asked for again (with the same RequestID, so nothing is charged or
// paid twice); an upgrade's model reads the answer as not confirmed; a ghost file is given up.
#include <gtest/gtest.h>

#include <string>

#include "data/CdnBase.h"
#include "data/DataEnergy.h"
#include "engine/core/Json.h"
#include "garage/CarUpgradeRequests.h"
#include "race/missions/RaceRequests.h"
#include "support/devserver/RivalRun.h"
#include "support/net/StandInTransport.h"

using engine::Json;

namespace {

enum class Req { Login, UserData, RaceStart, RaceFinish, Ghost, LevelUp, PartBuild };

struct Case {
  const char* kind;
  Req request;
  /// The answer's text as the server sends it (gzip data where the path is a gzip one).
  std::string body;
};

const char* PathOf(Req r) {
  switch (r) {
    case Req::Login:
      return "/user/init";
    case Req::UserData:
      return "/userdata/all_gzip";
    case Req::RaceStart:
      return "/mission/init";
    case Req::RaceFinish:
      return "/mission/finish";
    case Req::Ghost:
      return "/t1.gzip";
    case Req::LevelUp:
      return "/user/car/levelup";
    case Req::PartBuild:
      return "/user/car/slotfill";
  }
  return "";
}

std::vector<Case> Cases() {
  const std::pair<Req, std::pair<const char*, const char*>> bad[] = {
      {Req::Login,
       {R"({"aid":null,"t":null,"s":"api","ms":"market","ds":"cdn","es":"events"})",
        R"({"aid":"1","t":"tok","s":"api","ms":"market","ds":"cdn","es":"events","m":"no"})"}},
      {Req::UserData,
       {R"({"GlobalVersions":{},"Resources":{"Silver":null,"Gold":null,"Powder":0,"MarathonPoints":0,"XPCurrent":0},"Energy":{"BenzCur":null,"BenzMax":30,"BenzNextTick":0}})",
        R"({"GlobalVersions":[],"Resources":{"Silver":"1500","Gold":20,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})"}},
      {Req::RaceStart, {R"({"CampaignID":null,"Level":null})", R"({"CampaignID":"8","Level":1,"Bots":{}})"}},
      {Req::RaceFinish, {R"({"Stars":null,"Loot":null})", R"({"Stars":"2","Loot":{}})"}},
      {Req::Ghost, {R"({"ID":null,"MapID":null,"Track":null})", R"({"ID":"1","MapID":1,"Track":[]})"}},
      {Req::LevelUp,
       {R"({"Car":{"ID":1,"Level":null,"Power":null},"Silver":null,"Power":null})",
        R"({"Car":[],"Silver":"900","Power":1})"}},
      {Req::PartBuild,
       {R"({"Car":{"ID":1,"SlotMask":null,"Power":1},"Power":1})",
        R"({"Car":{"ID":"1","SlotMask":1,"Power":1},"Power":1})"}},
  };
  std::vector<Case> out;
  for (auto& [r, bodies] : bad) {
    out.push_back({"empty", r, ""});
    out.push_back({"nulls", r, bodies.first});
    out.push_back({"mistyped", r, bodies.second});
  }
  return out;
}

std::string Name(const testing::TestParamInfo<Case>& info) {
  static const char* names[] = {"Login", "UserData", "RaceStart", "RaceFinish", "Ghost", "LevelUp", "PartBuild"};
  return std::string(names[static_cast<int>(info.param.request)]) + "_" + info.param.kind;
}

class BadAnswers : public testnet::StandInTransport, public testing::WithParamInterface<Case> {
 protected:
  // One bad answer to the request; the server handles the request first, so a request that
  // changes state has changed it and only its answer is lost.
  void BreakNextAnswer(Req r, const std::string& body) {
    Json f{{"path", PathOf(r)}, {"kind", "body"}, {"body", body}, {"count", 1}, {"after", true}};
    // An empty answer is empty on the wire, not the gzip data of an empty text.
    if (body.empty()) f["plain"] = true;
    Faults(Json::array({f}));
  }
  static Json Result() {
    return Json{{"MapID", 1},      {"CarID", 1},          {"Time", 30000},
                {"Place", 1},      {"Track", "QUJDRA=="}, {"IsBoostUsed", 0},
                {"FailStatus", 0}, {"PercCompleted", 0},  {"Bots", Json::array()}};
  }
  // What the server says of the player's fuel and silver now.
  Json ServerState() {
    std::string energy, money;
    net->SendPOST(RequestController::Request::Energy, [&](const std::string& b) { energy = b; });
    net->SendPOST(RequestController::Request::Resource, [&](const std::string& b) { money = b; });
    EXPECT_TRUE(Pump([&] { return !energy.empty() && !money.empty(); }));
    return Json{{"fuel", Json::parse(energy)["Energy"]["BenzCur"]},
                {"silver", Json::parse(money)["Resources"]["Silver"]}};
  }
  int StartRace() {
    int calls = 0;
    RaceModels::Start()->LoadData([&](IData*) { ++calls; }, {8, 1});
    EXPECT_TRUE(Pump([&] { return calls > 0; }));
    return calls;
  }
};

TEST_P(BadAnswers, AreAskedForAgainGivenUpOrReadAsUnconfirmedAsTheirRequestNeeds) {
  const Case& c = GetParam();
  const char* path = PathOf(c.request);
  int calls = 0;
  switch (c.request) {
    case Req::Login: {
      BreakNextAnswer(c.request, c.body);
      ASSERT_TRUE(LogIn());
      EXPECT_EQ(loginCalls, 1);
      EXPECT_EQ(Count(path), 2) << "the bad answer was lost and the login sent again";
      break;
    }
    case Req::UserData: {
      ASSERT_TRUE(LogIn());
      BreakNextAnswer(c.request, c.body);
      auto* user = dm->GetDataModel<DataUserData>();
      user->LoadData([&](IData*) { ++calls; });
      ASSERT_TRUE(Pump([&] { return user->IsStaticAndUserDataLoaded(); }));
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(Count(path), 2);
      EXPECT_TRUE(user->IsSuccess());
      EXPECT_NE(user->Myself()->aid, 0) << "the player's profile, from the answer that has it";
      break;
    }
    case Req::RaceStart: {
      ASSERT_TRUE(LogIn());
      const Json before = ServerState();
      BreakNextAnswer(c.request, c.body);
      EXPECT_EQ(StartRace(), 1);
      EXPECT_TRUE(RaceModels::Start()->IsSuccess());
      EXPECT_EQ(Count(path), 2) << "sent again with its RequestID";
      const Json after = ServerState();
      // Level 1 of the main campaign costs 4.
      EXPECT_EQ(after["fuel"].get<int>(), before["fuel"].get<int>() - 4) << "the race's fuel was taken once";
      EXPECT_EQ(dm->GetDataModel<DataEnergy>()->BenzCur(), after["fuel"].get<int>());
      break;
    }
    case Req::RaceFinish: {
      ASSERT_TRUE(LogIn());
      StartRace();
      BreakNextAnswer(c.request, c.body);
      auto* finish = RaceModels::Finish();
      finish->LoadData([&](IData*) { ++calls; }, {8, 1, Result().dump(), Menu::MissionPrepareType::Compaign, false, 1});
      ASSERT_TRUE(Pump([&] { return calls > 0; }));
      EXPECT_EQ(calls, 1);
      // A second finish of one started race is refused: a success is the stored answer of the
      // finish the server took, paid once.
      EXPECT_TRUE(finish->IsSuccess());
      EXPECT_EQ(finish->resultStars, 2);
      EXPECT_EQ(Count(path), 2);
      break;
    }
    case Req::Ghost: {
      ASSERT_TRUE(testsupport::StoreARivalRun(server));
      ASSERT_TRUE(LogIn());
      BreakNextAnswer(c.request, c.body);
      auto* tracks = RaceModels::Tracks();
      tracks->LoadData([&](IData*) { ++calls; }, {std::string("t1"), 0});
      ASSERT_TRUE(Pump([&] { return calls > 0; }));
      PumpFor(1);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(tracks->GetEnemy(), nullptr) << "not a track file: given up";
      EXPECT_EQ(Count(path), 1) << "a bad file is fetched once";
      break;
    }
    case Req::LevelUp:
    case Req::PartBuild: {
      int aid = 0;
      ASSERT_TRUE(LogIn());
      aid = net->Aid();
      Control({{"player", {{"aid", aid}, {"Level", 5}, {"Silver", 5000}}}});
      CarUpgradeRequest* model = c.request == Req::LevelUp
                                     ? static_cast<CarUpgradeRequest*>(dm->GetDataModel<DataLevelUp>())
                                     : dm->GetDataModel<DataBuildPart>();
      BreakNextAnswer(c.request, c.body);
      model->LoadData([&](IData*) { ++calls; }, {1, c.request == Req::LevelUp ? 2 : 1});
      ASSERT_TRUE(Pump([&] { return calls > 0; }));
      PumpFor(1);
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(model->IsSuccess());
      EXPECT_EQ(model->LastOutcome(), CarUpgradeRequest::Outcome::Unconfirmed)
          << "the server made the change, its answer was lost: not confirmed either way";
      EXPECT_EQ(Count(path), 1) << "a change is not sent twice";
      break;
    }
  }
  EXPECT_FALSE(overlay->IsMessageShown());
  EXPECT_FALSE(net->IsLock());
}

INSTANTIATE_TEST_SUITE_P(EachKindByRequest, BadAnswers, testing::ValuesIn(Cases()), Name);

class UpgradeOutcome : public testnet::StandInTransport {};

TEST_F(UpgradeOutcome, ARefusalIsNoUnconfirmedChange) {
  ASSERT_TRUE(LogIn());
  auto* levelUp = dm->GetDataModel<DataLevelUp>();
  int calls = 0;
  // The new player is at level 1: the server refuses a level-up to 2.
  levelUp->LoadData([&](IData*) { ++calls; }, {1, 2});
  ASSERT_TRUE(Pump([&] { return calls > 0; }));
  EXPECT_EQ(levelUp->LastOutcome(), CarUpgradeRequest::Outcome::Refused);
  Control({{"player", {{"aid", net->Aid()}, {"Level", 5}, {"Silver", 5000}}}});
  levelUp->LoadData([&](IData*) { ++calls; }, {1, 2});
  ASSERT_TRUE(Pump([&] { return calls > 1; }));
  EXPECT_EQ(levelUp->LastOutcome(), CarUpgradeRequest::Outcome::Accepted);
}

}  // namespace
