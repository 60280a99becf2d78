// The campaign progress model: the open-level rule, stored results and tries, the completion
// figures, and how it reads the server's "Campaigns" section.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Timer.h"
#include "engine/core/Json.h"
#include "modes/DataCompain.h"

namespace {

using engine::Json;

// A campaign element with levels 1..n of the given stars (regular levels) or 1001.. (heroic).
Json Levels(const std::vector<int>& stars, int first = 1) {
  Json levels = Json::array();
  for (size_t i = 0; i < stars.size(); ++i)
    levels.push_back({{"Lev", first + static_cast<int>(i)},
                      {"Stars", stars[i]},
                      {"HeroicData", {{"BuysToday", 1}, {"TriesLeft", 3}, {"ResetTime", 777}}}});
  return levels;
}

Json Answer(int id, const Json& levels) { return Json{{"Campaigns", Json::array({{{"ID", id}, {"Levels", levels}}})}}; }

std::vector<int> LevelsOf(DataCompain& m, int comp, bool heroic) {
  std::vector<int> out;
  for (auto* e : m.GetAllMissions(comp, heroic)) out.push_back(e->Level());
  return out;
}

TEST(CampaignProgress, FreshModelOpensTheFirstLevelOfEachTrack) {
  DataCompain m;
  auto* regular = m.GetLastMission(8, false);
  auto* heroic = m.GetLastMission(8, true);
  ASSERT_TRUE(regular && heroic);
  EXPECT_EQ(regular->level, 1);
  EXPECT_EQ(regular->userStars, 0);
  EXPECT_EQ(heroic->level, 1001);
  EXPECT_EQ(heroic->VisualLevel(), 1);
  EXPECT_EQ(heroic->heroicData.userTriesLeft, 5);
  EXPECT_EQ(heroic->heroicData.resetTime, EventData::HeroicData::NextServerMidnight());
  EXPECT_EQ(m.GetCompletedPercent(false), 0);
  EXPECT_EQ(m.GetPassedMissionsCount(), 0);
  EXPECT_EQ(m.GetMaxMissions(8), 360);
}

TEST(CampaignProgress, OpenLevelRuleAddsALevelOnlyAfterAPassedLastOne) {
  struct Case {
    std::vector<int> stars;
    int first;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{2, 1, 0}, 1, {1, 2, 3}},           // the last entry is open: nothing added
      {{2, 1}, 1, {1, 2, 3}},              // passed last entry: the next opens
      {{1, -1}, 1, {1, 2}},                // -1 is not passed
      {{}, 1, {1}},                        // an empty track opens its first level
      {{2, 2}, 1001, {1001, 1002, 1003}},  // the heroic track numbers from 1001
  };
  for (const auto& c : cases) {
    DataCompain m;
    m.ParseJson(Answer(8, Levels(c.stars, c.first)));
    EXPECT_EQ(LevelsOf(m, 8, c.first > 1000), c.expected) << "first " << c.first << ", " << c.stars.size() << " levels";
  }
  // The 360th level passed opens nothing more, on either track.
  std::vector<int> all(360, 1);
  DataCompain m;
  m.ParseJson(Answer(8, Levels(all)));
  EXPECT_EQ(LevelsOf(m, 8, false).size(), 360u);
  EXPECT_EQ(m.GetLastMission(8, false)->level, 360);
  DataCompain h;
  h.ParseJson(Answer(8, Levels(all, 1001)));
  EXPECT_EQ(LevelsOf(h, 8, true).size(), 360u);
}

TEST(CampaignProgress, UpdateMissionKeepsTheBetterResultAndReportsAFirstPass) {
  struct Case {
    int stored, given;
    bool firstPass;
    int kept;
    bool opensNext;
  };
  // Every result (-1, 0, 1, 2) over every stored value of the open level 1. A third place (-1)
  // leaves the level as it was: an open level never becomes -1.
  const Case cases[] = {
      {0, -1, false, 0, false},   {0, 0, false, 0, false},  {0, 1, true, 1, true},  {0, 2, true, 2, true},
      {-1, -1, false, -1, false}, {-1, 0, false, 0, false}, {-1, 1, true, 1, true}, {-1, 2, true, 2, true},
      {1, -1, false, 1, true},    {1, 0, false, 1, true},   {1, 1, false, 1, true}, {1, 2, false, 2, true},
      {2, -1, false, 2, true},    {2, 0, false, 2, true},   {2, 1, false, 2, true}, {2, 2, false, 2, true},
  };
  for (const auto& c : cases) {
    DataCompain m;
    m.ParseJson(Answer(8, Levels({c.stored})));
    EXPECT_EQ(m.UpdateMission(8, 1, c.given), c.firstPass) << c.stored << " then " << c.given;
    EXPECT_EQ(m.GetMission(8, 1)->UserStars(), c.kept) << c.stored << " then " << c.given;
    EXPECT_EQ(m.GetMission(8, 2) != nullptr, c.opensNext) << c.stored << " then " << c.given;
  }
  // 2 then 1 keeps 2; passing the open level opens the next one.
  DataCompain m;
  m.ParseJson(Answer(8, Levels({2, 1, 0})));
  EXPECT_TRUE(m.UpdateMission(8, 3, 1));
  EXPECT_EQ(m.GetLastMission(8, false)->level, 4);
  EXPECT_FALSE(m.UpdateMission(8, 3, 1));
  EXPECT_FALSE(m.UpdateMission(8, 3, 2));
  EXPECT_EQ(m.GetMission(8, 3)->UserStars(), 2);
  // A level the track does not hold changes nothing.
  EXPECT_FALSE(m.UpdateMission(8, 9, 2));
  EXPECT_EQ(m.GetMission(8, 9), nullptr);
  EXPECT_EQ(LevelsOf(m, 8, false).size(), 4u);
}

TEST(CampaignProgress, HeroicTriesGoToTheHeroicLevelTheTournamentOrNowhere) {
  DataCompain m;
  // Without a tournament model in a registry: logged, and no campaign 31 is made (the model's own
  // tests show the record arriving there).
  m.UpdateHeroicData(31, 5, 2, 1, 1234);
  for (auto& c : m.Compains()) EXPECT_NE(c->compaignId, 31);
  EXPECT_EQ(m.Compains().size(), 1u);

  m.UpdateHeroicData(8, 1001, 4, 2, 99);
  const auto& h = m.GetMission(8, 1001)->HeroicDataInfo();
  EXPECT_EQ(h.userTriesLeft, 4);
  EXPECT_EQ(h.buyedToday, 2);
  EXPECT_EQ(h.resetTime, 99);
  // A regular level and a heroic level the track does not hold keep their records.
  m.UpdateHeroicData(8, 1, 0, 9, 1);
  EXPECT_EQ(m.GetMission(8, 1)->HeroicDataInfo().buyedToday, 0);
  m.UpdateHeroicData(8, 1005, 0, 9, 1);
  EXPECT_EQ(m.GetMission(8, 1005), nullptr);
}

TEST(CampaignProgress, CompletionCountsAndLastLevel) {
  struct Case {
    std::vector<int> stars;
    int percent;
  };
  const Case cases[] = {
      {std::vector<int>(360, 2), 100},
      {std::vector<int>(360, 1), 66},
      {{-1}, 0},    // adds 0 to the sum (and opens nothing)
      {{2, 1}, 0},  // (3 + 2 + 1) / 1080
  };
  for (const auto& c : cases) {
    DataCompain m;
    m.ParseJson(Answer(8, Levels(c.stars)));
    EXPECT_EQ(m.GetCompletedPercent(false), c.percent) << c.stars.size() << " levels";
  }
  DataCompain m;
  m.ParseJson(Answer(8, Levels({2, -1, 2})));
  m.ParseJson(Answer(3, Levels({2, 2, 0})));
  EXPECT_EQ(m.GetLastMission(8, false)->level, 2) << "stops at the -1";
  EXPECT_EQ(m.GetPassedMissionsCount(), 3 + 2) << "-1 counts as played";
  EXPECT_EQ(m.GetCompaign(3)->CountAllGoldCups(), 2);
  EXPECT_EQ(m.GetCompaign(8)->CountCompleteMissions(), 3);
  EXPECT_EQ(m.GetCompletedPercent(false), static_cast<int>((3 + 0 + 3 + 1) / 1080.f * 100.f)) << "campaign 8 only";
}

TEST(CampaignProgress, UnknownCampaignIsCreatedWithItsTwoOpenLevels) {
  DataCompain m;
  auto* level = m.GetMission(5, 1);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->CompId(), 5);
  EXPECT_EQ(level->Level(), 1);
  EXPECT_EQ(LevelsOf(m, 5, true), std::vector<int>{1001});
  EXPECT_EQ(m.Compains().size(), 2u);
}

TEST(CampaignProgress, ReadsTheSectionAndKeepsWhatAMalformedAnswerLacks) {
  DataCompain m;
  m.ParseJson(Answer(8, Levels({2, 1})));
  // Malformed answers: no list, no levels, a level element without its tries record.
  m.ParseJson(Json::object());
  m.ParseJson(Json{{"Campaigns", 5}});
  m.ParseJson(Json{{"Campaigns", Json::array({{{"ID", 8}}})}});
  EXPECT_EQ(LevelsOf(m, 8, false), (std::vector<int>{1, 2, 3}));
  m.ParseJson(
      Json{{"Campaigns", Json::array({{{"ID", 8}, {"Levels", Json::array({{{"Lev", 1001}, {"Stars", 0}}})}}})}});
  const auto& h = m.GetMission(8, 1001)->HeroicDataInfo();
  EXPECT_EQ(h.userTriesLeft, -1) << "the default record";
  EXPECT_EQ(h.buyedToday, 0);
  EXPECT_EQ(h.resetTime, EventData::HeroicData::NextServerMidnight());
  EXPECT_EQ(LevelsOf(m, 8, false), std::vector<int>{1}) << "a later answer replaces the campaign's levels";
  // The record from JSON fills what it names.
  EventData::HeroicData r(Json{{"TriesLeft", 2}, {"ResetTime", 50}});
  EXPECT_EQ(r.userTriesLeft, 2);
  EXPECT_EQ(r.buyedToday, 0);
  EXPECT_EQ(r.resetTime, 50);
}

}  // namespace
