/*
 * Checks the static slot that carries one race record between scenes, and what is read out of it.
 * A test fills a CrossGameplayData, may attach a mission with SetGPM, and stores it with
 * CreateGameplayData; the to and from getters or the mission's BuildResultJson then read it back.
 * The slot is shared by the whole process, so the fixtures empty it after each test. The campaign
 * cases also decode the track from the result and compare it with the samples recorded. The
 * default JSON result and the gzip helpers are tested without the slot.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/io/Base64.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/RaceRequests.h"

namespace {

class CrossSceneTest : public ::testing::Test {
 protected:
  void TearDown() override { CrossSceneData::DeleteCrossGameplayData(); }
};

TEST_F(CrossSceneTest, SlotHoldsOneRecordAndFreshRecordsAreComplete) {
  CrossSceneData::DeleteCrossGameplayData();  // deleting an empty slot does nothing
  EXPECT_EQ(CrossSceneData::GetToGameplayData(), nullptr);
  EXPECT_EQ(CrossSceneData::GetFromGameplayData(), nullptr);

  auto first = std::make_shared<CrossGameplayData>();
  // These two values differ from the defaults, so finding them in the second record would show
  // that storing it had not replaced the first.
  first->GetRaceInfo().mapName = "first";
  first->SetX2Reward(true);
  CrossSceneData::CreateGameplayData(first);
  auto second = std::make_shared<CrossGameplayData>();
  CrossSceneData::CreateGameplayData(second);

  auto* to = CrossSceneData::GetToGameplayData();
  auto* from = CrossSceneData::GetFromGameplayData();
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(to->GetMapName(), "");  // nothing of the first record survives
  EXPECT_FALSE(from->IsX2Reward());
  EXPECT_TRUE(to->GetRaceInfo().carsSettings.empty());
  EXPECT_TRUE(from->GetRaceFinish().isSaveTrack);
  EXPECT_TRUE(from->GetRaceFinish().carStampBehaviurs->empty());

  // Without a mission object the record answers as a non-campaign race that records its track,
  // names no parent view and reports failure for the server calls.
  EXPECT_EQ(to->GetGameplayModeType(), Menu::GameplayModType::Compaign);
  EXPECT_EQ(to->GetMissionPrepareType(), Menu::MissionPrepareType::None);
  EXPECT_TRUE(to->IsRecordTrack());
  EXPECT_EQ(from->GetParentViewToOpen(), nullptr);
  int calls = 0;
  // Starts as true so that the false expected below can only have been written by the callback.
  // The count is read straight after the call, so the callback must run before
  // FinishRequestToServer returns.
  bool result = true;
  from->FinishRequestToServer([&](bool ok) {
    ++calls;
    result = ok;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
}

TEST_F(CrossSceneTest, ForwardsModeQuestionsToTheMission) {
  auto record = std::make_shared<CrossGameplayData>();
  auto mission = std::make_shared<Menu::Race::CompainGPM>(Menu::GameplayModType::Marathon);
  mission->compaignLevel = 1003;
  record->SetGPM(mission);
  CrossSceneData::CreateGameplayData(record);
  auto* to = CrossSceneData::GetToGameplayData();
  EXPECT_EQ(to->GetGameplayModeType(), Menu::GameplayModType::Marathon);
  // The mode is the one given to the constructor, while the prepare type is still Compaign for a
  // Marathon mission, so one cannot be derived from the other.
  EXPECT_EQ(to->GetMissionPrepareType(), Menu::MissionPrepareType::Compaign);
  EXPECT_EQ(to->GetGPM(), mission.get());
  // A heroic level shows its plain number and sends the real one.
  EXPECT_EQ(mission->VisualLevel(), 3);
  EXPECT_EQ(mission->Level(), 1003);
}

TEST(RaceResultJson, DefaultsAndKeyOrder) {
  Menu::Race::RaceResultForJson r;
  // The text is compared as a whole, so a changed key order fails as well as a changed value. An
  // unfilled result has place 4 and the string "0" as its track, not an empty one.
  EXPECT_EQ(
      r.ToJson(),
      R"({"MapID":0,"CarID":0,"Time":0,"Place":4,"Track":"0","IsBoostUsed":0,"FailStatus":0,"PercCompleted":0,"Bots":[]})");
}

// The flags go into the race's finish data; the two numbers are what the JSON must then hold for
// them.
struct ResultCase {
  const char* name;
  bool fuelEnd, exit, boost;
  int failStatus, boostUsed;
};

class CampaignResult : public ::testing::TestWithParam<ResultCase> {
 protected:
  void TearDown() override { CrossSceneData::DeleteCrossGameplayData(); }
};

TEST_P(CampaignResult, FillsTheResultFromTheRecord) {
  const ResultCase& c = GetParam();
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  PrepareBotForRace a, b;
  // The ids are deliberately not in ascending order: the JSON must list them as 71, 9, in the
  // mission's own order.
  a.idBot = 71;
  b.idBot = 9;
  mission->missionInfo.prepareBotsForRace = {a, b};
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(mission);
  record->GetRaceInfo().mapID = 3;
  // A reference into the record, so the values set below are part of what is stored in the slot.
  RaceFinish& f = record->GetRaceFinish();
  f.carID = 5;
  f.rankFinish = 2;
  f.secontFinish = 61234;
  f.isFuelEnd = c.fuelEnd;
  f.isExit = c.exit;
  f.isBoostTaked = c.boost;
  f.carStampBehaviurs->emplace_back(0.f, engine::Vector2{1, 2}, TrackQuaternion::FromZDegrees(10));
  f.carStampBehaviurs->emplace_back(0.1f, engine::Vector2{3, 2.5f}, TrackQuaternion::FromZDegrees(-5));
  f.carStampControls->emplace_back(0.f, true, false);
  CrossSceneData::CreateGameplayData(record);

  // BuildResultJson takes no record as an argument, so the record and its mission must be
  // connected and stored before this call.
  auto doc = engine::Json::parse(mission->BuildResultJson());
  EXPECT_EQ(doc["MapID"], 3);
  EXPECT_EQ(doc["CarID"], 5);
  EXPECT_EQ(doc["Time"], 61234);
  EXPECT_EQ(doc["Place"], 2);
  EXPECT_EQ(doc["FailStatus"], c.failStatus);
  EXPECT_EQ(doc["IsBoostUsed"], c.boostUsed);
  EXPECT_EQ(doc["Bots"], engine::Json::array({71, 9}));
  // The track decodes back to the samples and pedal events recorded.
  auto track = CrossSceneData::DeserializeCarStampBase64ToClass(doc["Track"].get<std::string>());
  ASSERT_NE(track, nullptr);
  // The comparison is exact, with no tolerance, so times, positions and rotations must come
  // through the encoding unchanged.
  EXPECT_EQ(*track->carBehaviur, *f.carStampBehaviurs);
  EXPECT_EQ(*track->carControl, *f.carStampControls);
}

// Running out of fuel gives status 1 and leaving gives 3. When both flags are set the fuel
// decides, so the last case expects 1.
INSTANTIATE_TEST_SUITE_P(Statuses, CampaignResult,
                         ::testing::Values(ResultCase{"finished", false, false, true, 0, 1},
                                           ResultCase{"fuel", true, false, false, 1, 0},
                                           ResultCase{"left", false, true, false, 3, 0},
                                           ResultCase{"fuelWins", true, true, false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrossSceneGzip, RoundTripAndBadInput) {
  std::string text(5000, 'x');
  auto packed = CrossSceneData::Compress(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  auto back = CrossSceneData::Decompress(packed);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string(back->begin(), back->end()), text);
  // Gzip data begins with the bytes 1f 8b, which these do not. The failure must come back as an
  // empty result, not as an exception.
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_FALSE(CrossSceneData::Decompress(junk));
}

}  // namespace
