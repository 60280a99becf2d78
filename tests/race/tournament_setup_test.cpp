// A tournament race's set-up from its mission: no first-race tutorial whatever the entry, the
// player's set one above the catalogue's, and each opponent's skin: its place in the list when it
// drives the player's car, otherwise its place or none by a seeded coin.
#include <gtest/gtest.h>

#include <random>

#include "garage/CarInfo.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/EventGPM.h"
#include "support/race/RaceFixture.h"

namespace {

class TournamentSetUp : public racetest::RaceFixture {};

TEST_F(TournamentSetUp, OpponentSkinsFollowTheCarAndASeededCoin) {
  const int car = FirstCarId();
  int other = 0;
  for (auto& c : catalogue->carInfos)
    if (c.carSetting && c.Id() != car) other = c.Id();
  ASSERT_NE(other, 0);
  catalogue->GetCarInfoAtId(car)->SetSet(1);

  for (unsigned seed : {1u, 7u, 1234u}) {
    std::mt19937 rng(seed), expected(seed);
    GaragePrepareMissionBase::Hooks().coin = [&rng] { return static_cast<int>(rng() & 1u); };
    auto mission = std::make_shared<TournamentGPM>();
    mission->ID = 31;
    mission->missionID = 1;  // entry 1: not the campaign's first level
    Menu::Garage::MissionInfo info;
    info.mapID = 1;
    info.userCarID = car;
    std::vector<PrepareBotForRace> bots(6);
    for (size_t i = 0; i < bots.size(); ++i) bots[i].idCarBot = i % 3 == 0 ? car : other;
    info.prepareBotsForRace = bots;
    mission->AddMisson(info);
    auto record = std::make_shared<CrossGameplayData>();
    record->SetGPM(mission);
    CrossSceneData::CreateGameplayData(record);
    mission->RaceStart();

    RaceInfo& race = record->GetRaceInfo();
    EXPECT_FALSE(race.isTutorialActive) << seed;
    ASSERT_EQ(race.carSettingsUpgrades.size(), 7u) << seed;
    EXPECT_EQ(race.carSettingsUpgrades[0]->set, 2) << seed;
    for (int n = 1; n <= 6; ++n) {
      const bool onMine = (n - 1) % 3 == 0;
      // The coin is tossed only for opponents on another car.
      const int want = onMine || (expected() & 1u) == 0 ? n : 0;
      EXPECT_EQ(race.carSettingsUpgrades[n]->skinMod, want) << "seed " << seed << ", opponent " << n;
      EXPECT_EQ(race.carSettingsUpgrades[n]->levelOrder, n);
    }
  }
}

}  // namespace
