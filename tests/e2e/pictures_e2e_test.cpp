// What a player sees of three labels, through the racing binary against the stand-in, checked
// in its screenshots: the marathon's remaining-time counter reads over the sky's sun and clouds
// from the countdown to the finish window; the lobby's seasonal tile shows one timer with its
// shadow right under it, in English and in German; and the workshop's car card shows a car's new
// level, power, stars and shards as soon as the upgrade is through, while its panel is still open
// over the stand, whose car and floor it hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

/// The luminances of a box's pixels, darkest first.
std::vector<double> Luminances(const Screenshot& s, Box b) {
  std::vector<double> out;
  s.ForEachIn(b, [&](int x, int y) { out.push_back(Luminance(s.At(x, y))); });
  std::sort(out.begin(), out.end());
  return out;
}

/// How far a label's strokes stand out from what lies behind them: the mean of the brightest
/// tenth of the box (the strokes) less the mean of its darkest half (the ground).
double StrokeContrast(const Screenshot& s, Box b) {
  const auto l = Luminances(s, b);
  const size_t n = l.size();
  if (n < 20) return 0;
  double dark = 0, bright = 0;
  for (size_t i = 0; i < n / 2; ++i) dark += l[i];
  for (size_t i = n - n / 10; i < n; ++i) bright += l[i];
  return bright / static_cast<double>(n / 10) - dark / static_cast<double>(n / 2);
}

/// The pixels of a box in which two pictures differ clearly.
int Differing(const Screenshot& a, const Screenshot& b, Box box) {
  int n = 0;
  a.ForEachIn(box, [&](int x, int y) { n += Difference(a.At(x, y), b.At(x, y)) > 60 ? 1 : 0; });
  return n;
}

}  // namespace

// Level 3 of the marathon races the snow map, whose sky hangs under the race camera with its sun
// right behind the counter's last digits (and clouds drifting past); the finish flag's white
// squares pass there too. Before the go, during the race and under the finish window, the
// counter's digits stand out from what is behind them.
TEST(PicturesE2E, TheMarathonCounterReadsOverTheSkyFromTheCountdownToTheFinishWindow) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  PlayerPreset preset = MarathonPlayer();
  ASSERT_TRUE(MakePlayer(server, dir, preset));

  struct Case {
    const char* name;
    const char* before;  // the script's steps up to the case's screenshot
  } cases[] = {
      {"countdown",
       "tap MarathoneCanv(Clone)/Panel/StartButton\n"
       "wait 1.5\n"},
      {"race",
       "press gas\n"
       "wait 4\n"
       "expect active Gameplay/ScreenCanv/TimerOut(Clone)/Time\n"},
      {"finish-window",
       "waittappable MarathoneCanv(Clone)/Panel/Second/NextButton 90\n"
       "release gas\n"
       "wait 0.5\n"},
  };
  std::string script = LobbyToMarathon() + MarathonToLineUp();
  for (const auto& c : cases) script += std::string(c.before) + Shot(dir / (std::string(c.name) + ".png"));
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The right half of the digits, where the sun stands behind them.
  const Box digits{640, 72, 750, 122};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screenshot shot;
    ASSERT_TRUE(shot.Read(dir / (std::string(c.name) + ".png")));
    // White digits on the pale sun or a cloud differ from it by a tenth at most; on their dark
    // plate by far more (a third under the finish window's dimming).
    EXPECT_GE(StrokeContrast(shot, digits), 0.3) << "the counter's digits fade into the sky";
  }
}

// The seasonal tile's timer has a shadow: the same text in dark, 2 px down and right. Every
// shadow pixel lies just down-right of a pixel of the timer's own strokes; a shadow set in
// another weight spreads its glyphs apart from the timer's and reads as a second timer.
TEST(PicturesE2E, TheSeasonalTileShowsOneTimerWithItsShadowUnderIt) {
  struct Case {
    const char* name;
    int language;
    const char* locale;
  } cases[] = {{"English", 1, "en_US.UTF-8"}, {"German", 5, "de_DE.UTF-8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 25, .language = c.language}));
    // Day 3 of the week is live: the tile counts down the day's offer.
    ASSERT_TRUE(Control(server, {{"seasonalWeek", {{"startIn", -2 * 86400 - 600}}}}));
    const fs::path shot = dir / "lobby.png";
    const std::string script =
        "waittappable Lobby/ChestsBlock/SeasonalButton 30\n"
        "wait 1\n"
        "expect fits Lobby/ChestsBlock/SeasonalButton\n" +
        Shot(shot);
    GameRun run = RunGame(server, dir, script, 1500, 0.05, c.locale);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_EQ(run.state["seasonal"].value("currentDay", -1), 3) << run.state["seasonal"].dump();

    Screenshot picture;
    ASSERT_TRUE(picture.Read(shot));
    // The timer's line on the tile (the tile's orange face around it is neither light nor dark).
    std::set<std::pair<int, int>> light;
    std::vector<std::pair<int, int>> dark;
    picture.ForEachIn({236, 535, 420, 580}, [&](int x, int y) {
      const double l = Luminance(picture.At(x, y));
      if (l > 0.85) light.insert({x, y});
      if (l < 0.3) dark.push_back({x, y});
    });
    ASSERT_GT(light.size(), 150u) << "no timer on the tile";
    ASSERT_GT(dark.size(), 40u) << "no shadow under the timer";
    size_t under = 0;
    for (auto [x, y] : dark) {
      bool near = false;
      for (int dx = 1; dx <= 3 && !near; ++dx)
        for (int dy = 1; dy <= 3 && !near; ++dy) near = light.count({x - dx, y - dy}) > 0;
      under += near ? 1 : 0;
    }
    EXPECT_GE(static_cast<double>(under) / static_cast<double>(dark.size()), 0.97)
        << under << " of " << dark.size() << " shadow pixels lie just under the timer's strokes";
  }
}

// A level-up and a star-up, each through its panel: once the panel's count-down is over and the
// server has answered, the car card beside the open panel looks as it does after the panel is
// closed, and not as before the upgrade.
TEST(PicturesE2E, TheCarCardShowsTheUpgradeWhileItsPanelIsStillOpen) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Car 1 at level 10 with the shards of its second star; the player at level 16 with silver.
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 16,
                          .silver = 20000,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .shards = 25, .power = 120}}}));
  const std::string block = "Workspace/UI/Content/CarUpgrade/", panels = block + "Panels/";
  // The card's labels (canvas units): level, power, the level-up button's level, the star row
  // and the shard counter.
  const Box level{140, 124, 186, 156}, power{496, 122, 584, 158}, levelButton{280, 570, 340, 598},
      starRow{128, 170, 266, 212}, shards{520, 176, 584, 204};
  struct Case {
    const char* name;
    const char* button;  // on the card
    const char* panel;
    std::vector<Box> labels;
    const char* levelText;  // the card's level once the upgrade is through
  } cases[] = {
      {"level-up", "LevelUpButton", "LevelUpPanel", {level, power, levelButton}, "11"},
      {"star-up", "StarsUpButton", "StarsUpPanel", {starRow, shards, power}, "11"},
  };
  std::string script =
      "waittappable Lobby/WorkshopButton 30\n"
      "tap Lobby/WorkshopButton\n"
      "waittappable " +
      block +
      "LevelUpButton 10\n"
      "wait 1.5\n";
  for (const auto& c : cases) {
    const std::string P = panels + c.panel + "/", name = c.name;
    script += Shot(dir / (name + "-before.png")) + "tap " + block + c.button + "\nwaittappable " + P +
              "UpButton 5\nwait 0.5\ntap " + P + "UpButton\nwait 0.3\nwaittappable " + P +
              "Close 5\nwait 1.5\nexpect active " + panels + c.panel + "\n" + Shot(dir / (name + "-open.png")) +
              "expect text " + block + "Stats/Level \"" + c.levelText + "\"\ntap " + P + "Close\nwait 1.5\n" +
              Shot(dir / (name + "-closed.png"));
  }
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    Screenshot before, open, closed;
    ASSERT_TRUE(before.Read(dir / (name + "-before.png")));
    ASSERT_TRUE(open.Read(dir / (name + "-open.png")));
    ASSERT_TRUE(closed.Read(dir / (name + "-closed.png")));
    for (const Box& b : c.labels) {
      SCOPED_TRACE(testing::Message() << "label at " << b.x0 << "," << b.y0);
      EXPECT_GT(Differing(before, closed, b), 20) << "the upgrade changed nothing here";
      EXPECT_LE(Differing(open, closed, b), 4) << "the card beside the open panel still shows the car as it was";
    }
    // The stand's floor, a grey bar wider than the panel, is hidden with the car while the panel
    // covers the stand: nothing of it sticks out at the panel's sides.
    auto floorPixels = [](const Screenshot& shot) {
      int n = 0;
      for (const Box b : {Box{620, 404, 638, 420}, Box{1242, 404, 1278, 420}})
        n += shot.CountIn(b, [](const Pixel& p) { return Difference(p, {0x37, 0x47, 0x4F}) < 12; });
      return n;
    };
    EXPECT_GT(floorPixels(before), 100) << "the floor under the car, beside where the panel opens";
    EXPECT_EQ(floorPixels(open), 0) << "the stand's floor sticks out beside the open panel";
  }
}
