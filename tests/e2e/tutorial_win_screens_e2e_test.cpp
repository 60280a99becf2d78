// The first-run tutorial's won races through the racing binary against the stand-in, on the
// shipped tables with the story on, as a new player meets them when he quits on a win screen
// before its take: the race's result has paid the reward, so the next start goes on from the
// stage after it with no second race, whichever stage's race it was; and a car of more stars,
// opened before the first part's stage, leaves the garage's arrow on the player's own car.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kStory = "autotap Story(Clone)/Window/ClickZone\n";
const std::string kWinTake = "WinReward/Panel/TakeButton";
const std::string kNewCarTake = "PopupNewcarOpen/Panel/TakeButton";
const std::string kGarageItem = "Compaingns/TopLeftPanel/GarageItem";
const std::string kCar1 = "Garage/Cars/Viewport/Content/Car1";
constexpr int kGerman = 5;

/// The races the stand-in was asked to start.
int RacesStarted(const DevServerProcess& server) { return Requests(server).value("/mission/init", 0); }

/// A player's quit on a won race's win screen: where he stands, the start that wins the race and
/// leaves its win screen untaken, the next start up to where the road goes on, the stage saved
/// then and where that start's picture must show the arrow.
struct Quit {
  const char* name;
  bool newInstall;  // else a player past lastStageDone with campaignLevel levels passed
  int lastStageDone, campaignLevel, language;
  std::string locale, race, again;
  int saved;
  float arrowX, arrowY;
};

TEST(TutorialWinScreensE2E, AQuitOnAWinScreenBeforeItsTakeCostsNoRace) {
  const std::string shot = "wait 1\nscreenshot {dir}/again.png\n";
  const std::string finish = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
  const Quit cases[] = {
      {"the first race (stage 1): the next start points at the campaign", true, -1, 0, 1, "en_US.UTF-8",
       kStory +
           "waitactive TermsOfUse(Clone)/Panel/OkButton 5\ntap TermsOfUse(Clone)/Panel/OkButton\n"
           "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
           "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\nhold gas 75\nwaittappable " +
           finish + " 30\ntap " + finish + "\nwaitstate tutorial.arrowTarget " + kWinTake + " 30\n",
       kStory + "waitstate tutorial.stage 2 30\nwaitstate tutorial.arrowTarget Lobby/CampaignButton 30\n" + shot, 1,
       395, 300},
      {"the first campaign race (stage 2), in German: the next start is the first part's stage", false, 1, 0, kGerman,
       "de_DE.UTF-8",
       kStory + "follow tutorial.arrowTarget SelectCar/StartButton 60\n" + WinCampaignRace() +
           "waitstate tutorial.arrowTarget " + kWinTake +
           " 30\nwait 1\nexpect text WinReward/Panel/Header \"Rennergebnis\"\n",
       kStory + "waitstate tutorial.stage 3 30\nwaitstate tutorial.arrowTarget " + kGarageItem + " 30\n" + shot +
           "waitstate tutorial.stage 3 0\n",
       2, 85, 120},
      {"the race that opens the swamp car (stage 7): its popup, then the swamp campaign's choice", false, 6, 1, 1,
       "en_US.UTF-8",
       kStory + "follow tutorial.arrowTarget SelectCar/StartButton 60\n" + WinCampaignRace() +
           "waitstate tutorial.arrowTarget " + kWinTake + " 30\n",
       kStory + TapUnderArrow(kNewCarTake) + "waitstate tutorial.arrowTarget Compaingns/Title 30\n" + shot +
           TapUnderArrow("Compaingns/Title") + "waitstate tutorial.stage 8 10\n",
       7, 640, 182},
  };
  auto play = [](const Quit& c) {
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    if (!c.newInstall) {
      PlayerPreset p = FirstRunPlayer(c.lastStageDone, c.campaignLevel);
      p.language = c.language;
      ASSERT_TRUE(MakePlayer(server, dir, p));
    }
    auto withDir = [&](std::string script) {
      for (size_t at = script.find("{dir}"); at != std::string::npos; at = script.find("{dir}"))
        script.replace(at, 5, dir.string());
      return script;
    };
    GameRun won = RunGame(server, dir, withDir(c.race), 20000, 0.05, c.locale);
    ASSERT_EQ(won.exitCode, 0) << "the won race: see " << (dir / "game.log");
    EXPECT_EQ(won.state["lastRace"]["place"], 1) << won.state["lastRace"].dump();
    const int races = RacesStarted(server);
    GameRun again = RunGame(server, dir, withDir(c.again), 6000, 0.05, c.locale);
    ASSERT_EQ(again.exitCode, 0) << "the next start: see " << (dir / "game.log") << "; "
                                 << again.state["tutorial"].dump();
    EXPECT_EQ(again.state["tutorial"]["saved"], c.saved) << again.state["tutorial"].dump();
    EXPECT_EQ(RacesStarted(server), races) << "no race after the restart";
    EXPECT_TRUE(again.state["lastRace"].is_null()) << again.state["lastRace"].dump();
    const Picture p = Picture::Load((dir / "again.png").string());
    ASSERT_TRUE(p.Ok());
    EXPECT_TRUE(p.TutorialArrowAt(c.arrowX, c.arrowY)) << "the arrow where the road goes on";
  };
  for (const Quit& c : cases) {
    SCOPED_TRACE(c.name);
    play(c);
  }
}

// A car of more stars than the player's first one, owned when the first part's stage begins (the
// swamp car, whose shards a second campaign race pays): the garage sorts it first, and the
// stage's arrow still stands on the player's first car, which the tap opens.
TEST(TutorialWinScreensE2E, TheGaragesArrowStandsOnThePlayersFirstCarWhereverTheSortPutsIt) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 2 done with levels 1 and 2 passed, the first car with one star and the swamp car, with
  // the three it opens with, beside it.
  PlayerPreset p = FirstRunPlayer(2, 2);
  p.language = kGerman;
  p.cars = std::vector<PresetCar>{{.id = 1}, {.id = 6, .stars = 3}};
  ASSERT_TRUE(MakePlayer(server, dir, p));
  const std::string file = (dir / "garage").string();
  GameRun run = RunGame(server, dir,
                        kStory + TapUnderArrow(kGarageItem) + "waitstate tutorial.arrowTarget " + kCar1 + " 30\nwaittappable " +
                            kCar1 + " 10\nwait 1\nscreenshot " + file + ".png\nstate " + file + ".json\n" + TapUnderArrow(kCar1) +
                            "waitstate tutorial.step 2 10\nwaitstate workshop.view.car 1 10\n",
                        4000, 0.05, "de_DE.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log") << "; " << run.state["tutorial"].dump();
  const engine::Json garage = ReadJsonFile(file + ".json")["garage"];
  ASSERT_TRUE(garage["order"].is_array() && garage["order"].size() >= 2) << garage.dump();
  EXPECT_EQ(garage["order"][0], 6) << "the swamp car first: " << garage.dump();
  EXPECT_EQ(garage["order"][1], 1) << garage.dump();
  // The tiles' row: the first at x 130, the second at 334; the arrow over the upper half.
  const Picture picture = Picture::Load(file + ".png");
  ASSERT_TRUE(picture.Ok());
  EXPECT_TRUE(picture.TutorialArrowAt(334, 205)) << "the arrow over the first car's tile, the second";
  EXPECT_FALSE(picture.TutorialArrowAt(130, 205)) << "no arrow over the swamp car's tile";
  EXPECT_EQ(run.state["tutorial"]["stage"], 3) << run.state["tutorial"].dump();
}

}  // namespace
