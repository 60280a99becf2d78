// The lobby's free chests through the racing binary against the stand-in, with the developer
// build's scripted ads client (it reports from a thread of its own): both chest buttons ready at
// full alpha; the ad chest's popup waits for a video, plays it, opens the blue chest with the
// server's reward and counts down to the next time; the fuel chest's popup offers the chest inside
// its window, the take button goes at once, the pink chest opens and the popup counts down to the
// next window; back in the lobby both buttons count down at half alpha. The stand-in paid each
// chest once.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

#define ADS "PopupAdsReward/Panel/"
#define FUEL "PopupFuelChestReward/Panel/"
#define CHESTS "Lobby/ChestsBlock/"
#define CHEST_OPEN_TAKE "PopupChestOpen/Panel/Study2/TakeButton"

namespace {

const engine::Json kScriptedAds = {
    {"developerAds",
     {{"rewardLoadSeconds", 25}, {"rewardComplete", true}, {"interstitial", false}, {"showSeconds", 1}}}};

}  // namespace

TEST(FreeChestsE2E, BothChestsPayOnceAndTheLobbyButtonsCountDownAfterwards) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000, .gold = 20, .fuel = 5}, &aid));
  // The ad chest opened a minute ago (the game's frames run ahead of the wall clock that both
  // sides read); the fuel chest's window is open now, for an hour.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  ASSERT_TRUE(Control(
      server,
      {{"freeChests", {{"aid", aid}, {"videoNext", now - 60}, {"fuelOpens", now - 60}, {"fuelClose", now + 3600}}}}));
  const fs::path config = WriteConfig(dir, kScriptedAds);
  auto shot = [&](const char* name) { return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n"; };
  const std::string script = std::string("waittappable " CHESTS
                                         "AdsChestRewardBtn 30\n"
                                         "wait 1.5\n"
                                         "expect active " CHESTS
                                         "AdsChestRewardBtn/Ready\n"
                                         "expect active " CHESTS
                                         "FuelChestRewardBtn/Ready\n"
                                         "expect inactive " CHESTS "AdsChestRewardBtn/Timer\n") +
                             shot("lobby_ready") +
                             // The ad chest: the waiting mark until the scripted video is ready, then the watch button.
                             "tap " CHESTS
                             "AdsChestRewardBtn\n"
                             "waitactive " ADS
                             "Wait 10\n"
                             "expect inactive " ADS
                             "WatchButton\n"
                             "expect inactive " ADS "TimerButton\n" +
                             shot("ads_wait") +
                             "waittappable " ADS
                             "WatchButton 40\n"
                             "expect inactive " ADS "Wait\n" +
                             shot("ads_ready") +
                             "tap " ADS
                             "WatchButton\n"
                             "waitactive PopupChestOpen/Panel/Study1/BlueChest 10\n" +
                             shot("ads_chest") + "waittappable " CHEST_OPEN_TAKE " 30\n" + shot("ads_loot") +
                             "tap " CHEST_OPEN_TAKE
                             "\n"
                             "waitactive " ADS
                             "TimerButton 10\n"
                             "expect inactive " ADS
                             "WatchButton\n"
                             "expect active " ADS "CloseButton\n" +
                             shot("ads_next") +
                             "waittappable " ADS
                             "CloseButton 10\n"
                             "tap " ADS
                             "CloseButton\n"
                             // The fuel chest: inside its window the take button, which goes at once when tapped.
                             "waittappable " CHESTS
                             "FuelChestRewardBtn 10\n"
                             "tap " CHESTS
                             "FuelChestRewardBtn\n"
                             "waittappable " FUEL
                             "TakeButton 10\n"
                             "expect active " FUEL
                             "Available\n"
                             "expect inactive " FUEL "TimerButton\n" +
                             shot("fuel_ready") +
                             // past the popup's opening animation, which holds its buttons
                             "wait 1\n"
                             "tap " FUEL
                             "TakeButton\n"
                             // The tap is handled within a few frames; the button goes on that frame, with
                             // the request still out.
                             "waitframes 3\n"
                             "expect inactive " FUEL
                             "TakeButton\n"
                             "waitactive PopupChestOpen/Panel/Study1/PinkChest 10\n" +
                             shot("fuel_chest") + "waittappable " CHEST_OPEN_TAKE " 30\n" + shot("fuel_loot") +
                             "tap " CHEST_OPEN_TAKE
                             "\n"
                             "waitactive " FUEL
                             "TimerButton 10\n"
                             "expect inactive " FUEL "TakeButton\n" +
                             shot("fuel_next") +
                             "waittappable " FUEL
                             "CloseButton 10\n"
                             "tap " FUEL
                             "CloseButton\n"
                             "waittappable Lobby/RaceButton 10\n"
                             "wait 1.5\n"
                             "expect active " CHESTS
                             "AdsChestRewardBtn/Timer\n"
                             "expect active " CHESTS
                             "FuelChestRewardBtn/Timer\n"
                             "expect inactive " CHESTS "AdsChestRewardBtn/Ready\n" +
                             shot("lobby_wait");
  GameRun run = RunGame(server, dir, script, 6000, 0.05, "en_US.UTF-8", "--config " + config.string());
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // Each chest paid once: 500 silver and 5 gold for the video, 10 fuel for the fuel chest.
  const engine::Json requests = ServerControl(server)["requests"];
  EXPECT_EQ(requests.value("/userdata/getvideo", 0), 1) << requests.dump();
  EXPECT_EQ(requests.value("/userdata/getenergychest", 0), 1) << requests.dump();
  EXPECT_EQ(run.state["player"].value("silver", 0), 1000 + 500) << run.state["player"].dump();
  EXPECT_EQ(run.state["player"].value("gold", 0), 20 + 5);
  EXPECT_GE(run.state["player"].value("fuel", 0), 5 + 10);
  // The next times came from the answers: the video in about four hours, the fuel chest tomorrow.
  const engine::Json& chests = run.state["freeChests"];
  ASSERT_TRUE(chests.is_object()) << run.state.dump();
  EXPECT_GT(chests.value("adsNextAvailable", 0), now + 3 * 3600);
  EXPECT_GT(chests.value("fuelOpens", 0), now + 3600);

  // The ad chest button's background: the authored colour at full alpha while ready, half-way to
  // the lobby behind it while counting down.
  Screenshot ready, waiting;
  ASSERT_TRUE(ready.Read(dir / "lobby_ready.png"));
  ASSERT_TRUE(waiting.Read(dir / "lobby_wait.png"));
  const double sx = ready.width / 1280.0, sy = ready.height / 720.0;
  auto at = [&](const Screenshot& s, int x, int y) { return s.At(static_cast<int>(x * sx), static_cast<int>(y * sy)); };
  const std::array<int, 3> back{0x37, 0x47, 0x4F};
  // (The button's card, inside its rim and left of its chest; the lobby's backdrop left of it.)
  const auto full = at(ready, 40, 628), half = at(waiting, 40, 628), behind = at(waiting, 8, 628);
  for (int c = 0; c < 3; ++c) {
    // (The card's face shades a little towards its bottom.)
    EXPECT_NEAR(full[c], back[c], 6) << "channel " << c << " of the ready button";
    EXPECT_NEAR(half[c], (back[c] + behind[c]) / 2, 6) << "channel " << c << " of the waiting button";
  }
  EXPECT_GT(Difference(half, back), 20) << "the waiting button is see-through";
}
