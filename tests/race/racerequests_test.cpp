/*
 * Drives the race start and finish requests through a fake web client and checks what was sent and
 * what the models hold afterwards, then checks how a mission turns into the race's car list. In
 * the start tests a JSON answer is built first, served by the responder and loaded by the shared
 * start helper, while frames are stepped until the callback counter moves. The responder has to be
 * in place before the load begins, since the first request follows from it. After the callback,
 * the sent list shows order and number of requests, and the prepared groups show which opponents
 * kept a track. Many tests run extra frames or compare exact counts, so a second callback or a
 * repeated download also fails them.
 */
#include <gtest/gtest.h>

#include "data/CdnBase.h"
#include "engine/core/Json.h"
#include "garage/CarInfo.h"
#include "race/missions/CompainGPM.h"
#include "support/data/ModelHookFakes.h"
#include "support/race/RaceFixture.h"

namespace {

using racetest::Bot;
using racetest::StraightTrack;
using racetest::TrackFile;
using testnet::Reply;

class RaceRequests : public racetest::RaceFixture {
 protected:
  /// Answers "/mission/init" with the given body and every track file from files (by name).
  void Serve(engine::Json start, std::map<std::string, std::string> files) {
    // Both arguments are captured by copy because callers pass temporaries, while the responder
    // keeps running over later frames.
    web->responder = [start, files](const WebRequest& r) {
      if (r.url.ends_with("/mission/init")) return Reply::Ok(start.dump());
      // The leading slash makes the whole last path part match, so "t1" would not answer a request
      // for "xt1.gzip". A name that is not in the map falls through to 404.
      for (auto& [name, body] : files)
        if (r.url.ends_with("/" + name + ".gzip")) return Reply::Ok(body);
      return Reply::Code(404);
    };
  }
  // The callback writes through the two pointers, so the caller's variables must live until the
  // request has ended. The values 7 and 12 go out as CampaignID and Level.
  DataRaceStart* Start(int* calls, bool* ok) {
    auto* model = RaceModels::Start();
    model->LoadData(
        [calls, ok](IData* d) {
          // Counted rather than flagged, so that a callback arriving twice can be told from one
          // arriving once.
          ++*calls;
          *ok = d->IsSuccess();
        },
        {7, 12});
    return model;
  }
};

TEST_F(RaceRequests, StartDownloadsEveryTrackOneAfterAnotherBeforeCallingBack) {
  const int car = FirstCarId();
  // Each track gets a different sample count (5, 6, 7), so a track handed to the wrong opponent
  // shows up in the size check below.
  engine::Json start{{"CampaignID", 7},
                     {"Level", 12},
                     {"Bots", {Bot(11, car, 50000, "t11"), Bot(12, car, 52000, "t12"), Bot(13, car, 54000, "t13")}}};
  Serve(start, {{"t11", TrackFile(11, 1, StraightTrack(5))},
                {"t12", TrackFile(12, 1, StraightTrack(6))},
                {"t13", TrackFile(13, 1, StraightTrack(7))}});
  int calls = 0;
  bool ok = false;
  auto* model = Start(&calls, &ok);
  // One request at a time: the callback waits for the third download.
  for (int i = 0; i < 200 && calls == 0; ++i) {
    Frames(1);
    // Four is the start request plus three downloads; checking it in each frame also catches a
    // surplus request made before the callback.
    EXPECT_LE(web->sent.size(), 4u);
  }
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(ok);
  // Must stop the test on failure, because entries 0 to 3 are indexed next.
  ASSERT_EQ(web->sent.size(), 4u);
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent[0], "CampaignID"), "7");
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent[0], "Level"), "12");
  EXPECT_EQ(web->sent[1]->url, "https://d1.game.test/t11.gzip");
  EXPECT_EQ(web->sent[1]->method, WebRequest::Method::Get);
  EXPECT_TRUE(web->sent[2]->url.ends_with("/t12.gzip"));
  EXPECT_TRUE(web->sent[3]->url.ends_with("/t13.gzip"));
  ASSERT_EQ(model->prepareRaces.size(), 1u);
  auto& bots = model->prepareRaces[0].prepareBotForRaces;
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(bots[0].nameBot, "Rival_11");
  EXPECT_EQ(bots[0].finishTime, 50000);
  EXPECT_EQ(bots[0].idAvatar, car);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(bots[i].botRout, nullptr);
    // Opponent i expects 5 + i samples: the third one, served by t13, has 7.
    EXPECT_EQ(bots[i].botRout->carBehaviur->size(), 5 + i);
  }
  Frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(web->sent.size(), 4u);
}

// One unusable track and its expected outcome. Three requests mean the start, the bad file and the
// good one; two mean that the bad name was turned down before any download was made.
struct BadTrackCase {
  const char* name;
  std::string file;         // the opponent's file name
  std::string body;         // what the content server sends for it ("" = nothing is served)
  size_t expectedRequests;  // init + downloads
  bool leaves;              // the file could not be read at all: the opponent leaves its group
};

class BadTracks : public RaceRequests, public ::testing::WithParamInterface<BadTrackCase> {};

TEST_P(BadTracks, AreDroppedOnceAndTheRaceStillStarts) {
  const BadTrackCase& c = GetParam();
  const int car = FirstCarId();
  engine::Json start{
      {"CampaignID", 7}, {"Level", 12}, {"Bots", {Bot(21, car, 50000, c.file), Bot(22, car, 51000, "t22")}}};
  // The second opponent's track is good in each case, which shows that one bad file does not stop
  // the downloads after it.
  Serve(start, {{c.file, c.body}, {"t22", TrackFile(22, 1, StraightTrack(4))}});
  int calls = 0;
  bool ok = false;
  auto* model = Start(&calls, &ok);
  Until([&] { return calls > 0; }, 20);
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(ok);
  // An opponent whose file could not be read leaves its group; one whose track is of no use
  // stays without a ghost run (it stands at the start); the other one races.
  auto& bots = model->prepareRaces.at(0).prepareBotForRaces;
  // Opponent 21 comes first in the answer, so when it stays it is at index 0. Opponent 22 is last
  // either way, which is why it is read through back().
  ASSERT_EQ(bots.size(), c.leaves ? 1u : 2u);
  if (!c.leaves) {
    EXPECT_EQ(bots[0].botRout, nullptr);
    EXPECT_TRUE(bots[0].isTrackDropped);
  }
  EXPECT_EQ(bots.back().idBot, 22);
  ASSERT_NE(bots.back().botRout, nullptr);
  Frames(50);
  EXPECT_EQ(web->sent.size(), c.expectedRequests);  // never fetched again
}

// The cases fall into three kinds: files that cannot be unpacked, parsed or accepted for their
// size, where the opponent leaves; readable files with a useless track or with id 999, which is
// neither 21 nor 22, where it stays without a run; and names that are never requested.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTracks,
    ::testing::Values(BadTrackCase{"notGzip", "t21", "plain text", 3, true},
                      BadTrackCase{"notJson", "t21",
                                   [] {
                                     // Valid gzip around a JSON list that is cut short, so
                                     // unpacking succeeds and parsing is the step that fails.
                                     auto b = engine::Gzip::Compress(std::string_view("[1,2"));
                                     return std::string(b.begin(), b.end());
                                   }(),
                                   3, true},
                      BadTrackCase{"trackDoesNotDecode", "t21", TrackFile(21, 1, "AAAA"), 3, false},
                      BadTrackCase{"idMatchesNoOpponent", "t21", TrackFile(999, 1, StraightTrack(4)), 3, false},
                      BadTrackCase{"oversized", "t21", std::string(CdnBase::kMaxFileBytes + 1, 'x'), 3, true},
                      BadTrackCase{"bombUnpacksPastTheCap", "t21",
                                   [] {
                                     // One byte over the unpacked limit. Identical spaces compress
                                     // to a small fraction of that, so the size of the download
                                     // says little about the size of its content.
                                     auto b = engine::Gzip::Compress(std::string(CdnBase::kMaxUnpackedBytes + 1, ' '));
                                     return std::string(b.begin(), b.end());
                                   }(),
                                   3, true},
                      BadTrackCase{"pathInName", "../etc/passwd", "", 2, true},
                      BadTrackCase{"queryInName", "t21?x=1", "", 2, true},
                      BadTrackCase{"hostInName", "//evil.example/t", "", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceRequests, AnswersWithoutOpponentsGiveOneEmptyGroup) {
  // An answer without a list of opponents runs the common handling with itself, so its "Ach"
  // list is shown; with a list (even an empty one) the handling runs after the tracks, without it.
  // ("Bots" of another type is no answer of this request: it is asked for again, as any lost one.)
  std::vector<int32_t> reached;
  testsupport::FakeAchievementHandler([&](int32_t id) { reached.push_back(id); });
  const engine::Json ach = {5};
  for (auto [start, shown] :
       {std::pair{engine::Json{{"CampaignID", 7}, {"Level", 12}, {"Ach", ach}}, true},
        std::pair{engine::Json{{"CampaignID", 7}, {"Level", 12}, {"Bots", engine::Json::array()}, {"Ach", ach}},
                  false}}) {
    // Both logs are emptied for each answer, as the counts below are meant per round.
    web->sent.clear();
    reached.clear();
    Serve(start, {});
    int calls = 0;
    bool ok = false;
    auto* model = Start(&calls, &ok);
    Until([&] { return calls > 0; }, 10);
    EXPECT_EQ(calls, 1) << start.dump();
    EXPECT_TRUE(ok);
    ASSERT_EQ(model->prepareRaces.size(), 1u);
    EXPECT_TRUE(model->prepareRaces[0].prepareBotForRaces.empty());
    // With no opponents there is nothing to download, so the start request stands alone.
    EXPECT_EQ(web->sent.size(), 1u);
    EXPECT_EQ(reached, shown ? std::vector<int32_t>{5} : std::vector<int32_t>{}) << start.dump();
  }
}

TEST_F(RaceRequests, ErrorAnswerReportsFailure) {
  Serve(engine::Json{{"error", "no fuel"}}, {});
  int calls = 0;
  // Starts as true, so the final false must have come from the callback.
  bool ok = true;
  Start(&calls, &ok);
  Until([&] { return calls > 0; }, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
}

TEST_F(RaceRequests, DownloadRetriesAnythingButOk) {
  const int car = FirstCarId();
  engine::Json start{{"CampaignID", 7}, {"Level", 12}, {"Bots", {Bot(31, car, 50000, "t31")}}};
  int tries = 0;
  web->responder = [&](const WebRequest& r) {
    if (r.url.ends_with("/mission/init")) return Reply::Ok(start.dump());
    // Track requests are counted here, after the start request has been answered above. The first
    // try gets 206, the second 304 and the third a real track, so tries ends at 3. The two
    // refusals carry a body as well, which must not be taken for the file.
    return ++tries < 3 ? Reply::Code(tries == 1 ? 206 : 304, "x") : Reply::Ok(TrackFile(31, 1, StraightTrack(3)));
  };
  int calls = 0;
  bool ok = false;
  auto* model = Start(&calls, &ok);
  Until([&] { return calls > 0; }, 30);
  EXPECT_EQ(tries, 3);
  ASSERT_EQ(calls, 1);
  EXPECT_NE(model->prepareRaces[0].prepareBotForRaces[0].botRout, nullptr);
}

TEST_F(RaceRequests, FinishSendsTheFormInOrderAndAFailedAnswerKeepsNoOldLoot) {
  auto* finish = RaceModels::Finish();
  // Queued as a scripted reply for the next request, instead of going through a responder.
  web->script.push_back(Reply::Ok(R"({"Stars":2,"Loot":[{"ID":2,"SubID":0,"Count":150}],"LootChest":[]})"));
  int calls = 0;
  finish->LoadData([&](IData*) { ++calls; },
                   {7, 12, std::string(R"({"Place":1})"), Menu::MissionPrepareType::Compaign, true, 5});
  Until([&] { return calls == 1; }, 10);
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(finish->IsSuccess());
  EXPECT_EQ(finish->resultStars, 2);
  ASSERT_TRUE(finish->loot);
  EXPECT_EQ(finish->loot->resOnTypes.size(), 1u);
  const auto& r = *web->sent.back();
  EXPECT_TRUE(r.url.ends_with("/mission/finish"));
  auto names = testnet::FakeWebClient::FieldNames(r);
  // Guards the iterator range below, which would run past the end with fewer than four names.
  // Further fields may follow; just the first four have a fixed order.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"CampaignID", "Level", "Data", "Video"}));
  EXPECT_EQ(testnet::FakeWebClient::Field(r, "Data"), R"({"Place":1})");
  EXPECT_EQ(testnet::FakeWebClient::Field(r, "Video"), "1");

  // The same model is loaded again while it still holds 2 stars and one loot entry, so the zero
  // and the empty loot below prove that the failed answer cleared them.
  web->script.push_back(Reply::Ok(R"({"error":"no race"})"));
  finish->LoadData([&](IData*) { ++calls; }, {7, 12, std::string("{}"), Menu::MissionPrepareType::Compaign, false, 5});
  Until([&] { return calls == 2; }, 10);
  EXPECT_FALSE(finish->IsSuccess());
  EXPECT_FALSE(finish->loot);
  EXPECT_EQ(finish->resultStars, 0);
}

TEST(RaceFinishStars, AThirdPlaceComesAsItIsAndOtherValuesStayInRange) {
  // -1 is a third place's value, not a bad count; what lies outside -1..2 is read to the nearest
  // meaning a race has.
  const std::pair<engine::Json, int> cases[] = {
      {{{"Stars", 2}}, 2},  {{{"Stars", 1}}, 1}, {{{"Stars", 0}}, 0},         {{{"Stars", -1}}, -1},
      {{{"Stars", -2}}, 0}, {{{"Stars", 7}}, 2}, {engine::Json::object(), 0},
  };
  // Traced at the edges: 7 is cut to 2, -2 becomes 0 rather than -1, and an answer without the
  // field gives 0.
  for (const auto& [answer, stars] : cases) EXPECT_EQ(DataRaceFinish::ReadFinishStars(answer), stars) << answer.dump();
}

TEST(CdnFileNames, SafeCharacterSet) {
  // Slashes and dots are fine inside a name, but not at its start, and a ".." part is refused too.
  // The name becomes part of the download address, so characters with a meaning there, such as %
  // and #, are refused as well.
  for (const char* good : {"t1", "t_12-3", "tracks/t5", "a.b"})
    EXPECT_TRUE(CDNDataCompaignBotTracks::IsSafeFileName(good)) << good;
  for (const char* bad : {"", "/t1", ".hidden", "a/../b", "t 1", "t%2e", "t1#x", "t1\n", "http://x"})
    EXPECT_FALSE(CDNDataCompaignBotTracks::IsSafeFileName(bad)) << bad;
}

}  // namespace

namespace {

class RaceSetUp : public racetest::RaceFixture {};

TEST_F(RaceSetUp, PlayerFirstThenKnownOpponentsInAnswerOrder) {
  const int car = FirstCarId();
  int other = 0;
  // There is no break, so this ends on the last catalogue car that has settings and is not the
  // player's.
  for (auto& c : catalogue->carInfos)
    if (c.carSetting && c.Id() != car) other = c.Id();
  ASSERT_NE(other, 0);
  CarInfo* mine = catalogue->GetCarInfoAtId(car);
  mine->SetSet(2);

  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignLevel = 1;
  Menu::Garage::MissionInfo info;
  info.mapID = 1;
  info.userCarID = car;
  PrepareBotForRace a, missing, b;
  a.idCarBot = car;  // the player's car: always a skin
  a.finishTime = 50000;
  missing.idCarBot = 987654;  // not in the catalogue
  b.idCarBot = other;         // another car: the coin says no skin
  b.carSet = 3;
  info.prepareBotsForRace = {a, missing, b};
  mission->AddMisson(info);
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(mission);
  // The record is tied to the mission and registered before RaceStart, and the results are read
  // back from this same record.
  CrossSceneData::CreateGameplayData(record);
  mission->RaceStart();

  RaceInfo& race = record->GetRaceInfo();
  EXPECT_EQ(race.mapName, "Map_Hills_01");
  EXPECT_TRUE(race.isTutorialActive);  // campaign level 1
  // Three entries from four cars: the player plus two opponents, as the one with the unknown id is
  // skipped.
  ASSERT_EQ(race.carSettingsUpgrades.size(), 3u);
  EXPECT_TRUE(race.carSettingsUpgrades[0]->isUser);
  EXPECT_EQ(race.carSettingsUpgrades[0]->set, 3);  // one above the catalogue's
  EXPECT_EQ(race.carSettingsUpgrades[1]->levelOrder, 1);
  EXPECT_EQ(race.carSettingsUpgrades[1]->skinMod, 1);
  EXPECT_EQ(race.carSettingsUpgrades[1]->finishBotTime, 50000);
  // The order number follows the place in the answer, not in the resulting list: the skipped
  // opponent still uses up 2, so the next one gets 3.
  EXPECT_EQ(race.carSettingsUpgrades[2]->levelOrder, 3);
  EXPECT_EQ(race.carSettingsUpgrades[2]->skinMod, 0);
  EXPECT_EQ(race.carSettingsUpgrades[2]->set, 3);  // passed unchanged
  // The player's car is already noted in the finish data at set-up, before any race has run.
  EXPECT_EQ(record->GetRaceFinish().carID, car);
}

}  // namespace
