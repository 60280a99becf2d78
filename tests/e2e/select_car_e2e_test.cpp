// The select-car screen through the racing binary against the stand-in: the lobby's campaign
// button opens it for level 1 of the main campaign; the strip shows the owned cars by power (the
// A/B group "03_01" accepts every class), the arrows move it and its position comes back on
// reopening; start sends the race-start request and loads the race; after the race the campaign
// has level 2 open. The strip's screenshot shows the centred car on a lit podium.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

bool PodiumLit(const std::array<int, 3>& p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 110; }
bool PodiumDim(const Pixel& p) { return Near(p, {120, 144, 156}, 14); }
bool Background(const Pixel& p) { return Near(p, {31, 51, 80}, 10); }

}  // namespace

TEST(SelectCarE2E, CampaignLevelOneFromTheLobbyToTheRaceAndBack) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(Control(server, {{"abTestId", "03_01"}}));
  // Three owned cars: the snow car strongest, the ram car (the new player's) in the middle.
  ASSERT_TRUE(MakePlayer(
      server, dir,
      {.cars = std::vector<PresetCar>{{.id = 1, .power = 120}, {.id = 2, .power = 150}, {.id = 3, .power = 90}}}));

  const std::string stripShot = (dir / "strip.png").string();
  const std::string script =
      "waittappable Lobby/SelectCarButton 30\n"
      "tap Lobby/SelectCarButton\n"
      "waittappable SelectCar/StartButton 10\n"
      // a returning player of these tests plays in Polish
      "expect text SelectCar/Title \"Poziom 1\"\n"
      "expect text SelectCar/Cars/CarInfo/CarName \"Yeti\"\n"
      "expect text SelectCar/Cars/CarInfo/Power \"150\"\n"
      "expect inactive SelectCar/LeftArrow\n"
      "expect active SelectCar/TopLeftPanel/PossibleRewardItem\n"
      "wait 1\n"
      "screenshot " +
      stripShot +
      "\n"
      "tap SelectCar/RightArrow\n"
      "wait 1\n"
      "expect text SelectCar/Cars/CarInfo/CarName \"Nosorożec\"\n"
      "expect active SelectCar/LeftArrow\n"
      // the level's possible reward opens over the screen and closes back to it
      "tap SelectCar/TopLeftPanel/PossibleRewardItem\n"
      "waittappable PopupPossibleReward/Panel/CloseButton 10\n"
      "tap PopupPossibleReward/Panel/CloseButton\n"
      "waittappable SelectCar/TopLeftPanel/BackItem 10\n"
      // back to the lobby, and in again: the carousel is where it was
      "tap SelectCar/TopLeftPanel/BackItem\n"
      "waittappable Lobby/SelectCarButton 10\n"
      "tap Lobby/SelectCarButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "expect text SelectCar/Cars/CarInfo/CarName \"Nosorożec\"\n"
      "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
      "tapif WinReward/Panel/TakeButton 5\n"
      "tapif LooseReward/Panel/CloseButton 3\n"
      "waittappable Lobby/SelectCarButton 30\n"
      "tap Lobby/SelectCarButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "expect text SelectCar/Title \"Poziom 2\"\n";
  GameRun run = RunGame(server, dir, script, 4000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"]["campaignOpenLevel"], 2) << run.state["player"].dump();
  const engine::Json& strip = run.state["selectCar"];
  ASSERT_TRUE(strip.is_object()) << run.state.dump();
  ASSERT_EQ(strip["cars"].size(), 3u);
  EXPECT_EQ(strip["cars"][0]["id"], 2);
  EXPECT_EQ(strip["cars"][1]["id"], 1);
  EXPECT_EQ(strip["cars"][2]["id"], 3);
  // The menu scene was built anew after the race: the lobby's button starts from the first car.
  EXPECT_EQ(strip["hovered"], 0);
  EXPECT_EQ(Requests(server).value("/mission/init", 0), 1);

  // What the player sees: the centred stand's lit podium in the middle, dimmer podiums either
  // side, the screen's background above them, and a car on the centre stand.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(stripShot));
  const int w = shot.width, h = shot.height;
  auto X = [&](int x) { return w / 2 + w * x / 1280; };
  auto Y = [&](int y) { return h * y / 720; };
  // The strip's centre is 20 units above the screen's; the centre stand's podium 163 below it,
  // a side stand's, scaled to 0.62 and lifted, about 80 below it.
  EXPECT_GT(shot.RowShare(Y(503), X(-100), X(100), PodiumLit), 0.6) << "no lit podium in the centre";
  EXPECT_GT(shot.RowShare(Y(402), X(280), X(400), PodiumDim), 0.6) << "no dim podium on the right";
  EXPECT_LT(shot.RowShare(Y(402), 0, X(-450), PodiumDim), 0.05) << "a stand left of the first car";
  EXPECT_LT(shot.RowShare(Y(400), X(-80), X(80), Background), 0.7) << "no car on the centre stand";
  EXPECT_GT(shot.RowShare(Y(200), X(-300), X(300), Background), 0.8) << "no background above the strip";
}
