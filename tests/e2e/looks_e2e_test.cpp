// The menus' and the race's controls through the racing binary against the stand-in, as a
// returning player meets them, checked on the screenshot's pixels: the new-car popup's stars are
// star-shaped (a frame's corner shows the panel, not the frame's colour), the instant-race and
// level-up sliders' grips are rounded (the corners of the box their pale face takes are not pale),
// and the pause window's switches have half-round ends (the column just inside an end is mostly
// the panel's). The heroic track's title names it, in English and in German, on the screen and in
// the state report, and reads "Campaign" again once the title's tap shows the regular track.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr int kEnglish = 1, kGerman = 5;

std::string Show(const Pixel& p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

// The box (in the picture's pixels) that the pixels which pass the test take in a region; empty
// (width 0) when none do.
template <class P>
Box BoxOf(const Screenshot& shot, int x0, int y0, int x1, int y1, P test) {
  Box b{x1, y1, x0, y0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(shot.At(x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  return b.x1 > b.x0 ? b : Box{};
}

bool Pale(const Pixel& p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; }

// A slider's grip, looked for in the band of its track: its pale face is at least as tall as the
// track, and the corners of the box that face takes are not pale (a square grip fills them).
void ExpectRoundedGrip(const Screenshot& shot, int x0, int y0, int x1, int y1) {
  const Box grip = BoxOf(shot, x0, y0, x1, y1, Pale);
  ASSERT_GT(grip.Width(), 10) << "no grip in the track's band";
  ASSERT_GT(grip.Height(), 20) << "no grip in the track's band";
  EXPECT_LT(grip.Width(), 60);
  const int right = grip.x1 - 1, bottom = grip.y1 - 1;
  for (auto [x, y] : {std::pair{grip.x0, grip.y0}, {right, grip.y0}, {grip.x0, bottom}, {right, bottom}})
    EXPECT_FALSE(Pale(shot.At(x, y))) << "the grip's corner at " << x << "," << y << " is " << Show(shot.At(x, y))
                                      << ": a square grip";
}

struct LooksCase {
  std::string name;
  PlayerPreset preset;
  // From the start to the moment of the screenshot (which the case's script ends with); "{DIR}"
  // stands for the run's folder.
  std::string script;
  std::function<void(const Screenshot&, const engine::Json& state)> check;
};

const std::string kNewCar = "PopupNewcarOpen/Panel/";
const std::string kPause = "PausePanelCanv(Clone)/Panel/";
const std::string kLevelUp = "Workspace/UI/Content/CarUpgrade/Panels/LevelUpPanel/";

std::vector<LooksCase> Cases() {
  std::vector<LooksCase> cases;
  // Car 6's shards reach its opening price (three stars of five): its popup opens at start-up.
  cases.push_back(
      {"NewCarPopupStars",
       {.level = 10,
        .cars = std::vector<PresetCar>{{.id = 1, .power = 120}, {.id = 6, .level = 0, .stars = 0, .shards = 70}},
        .language = kEnglish},
       "waittappable " + kNewCar + "TakeButton 30\nwait 1\nexpect text " + kNewCar + "Stars/Count \"3/5\"\n",
       [](const Screenshot& shot, const engine::Json&) {
         const Pixel panel = {0x00, 0x69, 0x5C};
         // Five frames of 26 a row 4 apart, centred at x 790 on y 400: three lit, two dark.
         for (int i = 0; i < 5; ++i) {
           const int cx = 730 + 30 * i, cy = 400;
           SCOPED_TRACE("star " + std::to_string(i + 1));
           for (auto [dx, dy] : {std::pair{-11, -11}, {11, -11}, {-11, 11}, {11, 11}})
             EXPECT_TRUE(Near(shot.At(cx + dx, cy + dy), panel, 24))
                 << "the frame's corner " << Show(shot.At(cx + dx, cy + dy)) << " is not the panel: a square star";
           const Pixel centre = shot.At(cx, cy + 1);
           if (i < 3)
             EXPECT_TRUE(centre[0] > 200 && centre[1] > 130 && centre[2] < 110)
                 << "a lit star is gold: " << Show(centre);
           else EXPECT_TRUE(centre[0] < 140 && centre[2] > centre[0]) << "an empty star is dark: " << Show(centre);
         }
       }});
  // Level 1 won with the gold cup: its select-car screen offers the instant race.
  cases.push_back({"InstantRaceSliderGrip",
                   {.campaignLevel = 1, .stars = 2, .fuel = 30, .powder = 5, .language = kEnglish},
                   LobbyToInstantRace() + "waittappable PopupInstantlyRace/Panel/ConfirmButton 10\n"
                                          "expect active PopupInstantlyRace/Panel/Slider\n"
                                          "wait 1\n",
                   // The track: 420 wide under the prices, at y 390.
                   [](const Screenshot& shot, const engine::Json&) { ExpectRoundedGrip(shot, 425, 360, 855, 420); }});
  // Car 1 three levels below the player: the level-up panel's slider runs 0 to 3.
  cases.push_back({"LevelUpSliderGrip",
                   {.level = 13,
                    .silver = 20000,
                    .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .power = 120}},
                    .language = kEnglish},
                   "waittappable Lobby/WorkshopButton 30\n"
                   "tap Lobby/WorkshopButton\n"
                   "waittappable Workspace/UI/Content/CarUpgrade/LevelUpButton 10\n"
                   "wait 1\n"
                   "tap Workspace/UI/Content/CarUpgrade/LevelUpButton\n"
                   "waittappable " +
                       kLevelUp + "UpButton 5\nwait 1\n",
                   // The track: 420 wide at y 540, right of the car's block.
                   [](const Screenshot& shot, const engine::Json&) { ExpectRoundedGrip(shot, 725, 512, 1155, 568); }});
  // A race paused from the keyboard: the music and sound switches over the panel, both on.
  cases.push_back({"PauseWindowSwitches",
                   {.campaignLevel = 3, .language = kEnglish},
                   "waittappable Lobby/RaceButton 30\n"
                   "tap Lobby/RaceButton\n"
                   "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
                   "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
                   "hold gas 6\n"
                   "key escape\n"
                   "waitactive " +
                       kPause + "Music 5\nwait 1\n",
                   [](const Screenshot& shot, const engine::Json&) {
                     const Pixel panel = {28, 33, 43};
                     // Each switch: 96 x 46, its foot 118 above the panel's (y 640), at x 640 -+ 90.
                     for (int left : {502, 682}) {
                       SCOPED_TRACE("switch at " + std::to_string(left));
                       EXPECT_FALSE(Near(shot.At(left + 4, 499), panel, 24)) << "the switch is there";
                       // Two columns inside the left end (the knob of a switch that is on stands at
                       // the right one), a half-round end covers only its middle.
                       int covered = 0;
                       for (int y = 477; y < 521; ++y) covered += Near(shot.At(left + 2, y), panel, 16) ? 0 : 1;
                       EXPECT_LT(covered, 22) << "the left end covers " << covered << " of 44 rows: it is cut flat";
                     }
                   }});
  // The heroic track from the lobby's heroic button, in both languages; a tap on the title shows
  // the regular track and names it.
  for (auto [lang, suffix, heroic, regular] :
       {std::tuple{kEnglish, "English", "Heroic", "Campaign"}, {kGerman, "German", "Heldenmodus", "Kampagne"}})
    cases.push_back({std::string("HeroicTitle") + suffix,
                     {.campaignLevel = 8, .language = lang},
                     std::string("waittappable Lobby/HeroicButton 30\n"
                                 "tap Lobby/HeroicButton\n"
                                 "waittappable Compaingns/Title 10\n"
                                 "wait 0.5\n"
                                 "expect text Compaingns/Title/Label \"") +
                         heroic + "\"\nwaitstate campaignScreen.title \"" + heroic +
                         "\" 1\n"
                         "screenshot {DIR}/heroic.png\n"
                         "tap Compaingns/Title\n"
                         "wait 0.5\n"
                         "expect text Compaingns/Title/Label \"" +
                         regular + "\"\n",
                     [regular = std::string(regular)](const Screenshot&, const engine::Json& state) {
                       EXPECT_EQ(state["campaignScreen"].value("title", ""), regular) << state["campaignScreen"].dump();
                       EXPECT_EQ(state["campaignScreen"].value("track", ""), "Regular");
                     }});
  return cases;
}

// A case is named by its name in test output.
void PrintTo(const LooksCase& c, std::ostream* os) { *os << c.name; }

class LooksE2E : public testing::TestWithParam<LooksCase> {};

TEST_P(LooksE2E, AsAPlayerSeesIt) {
  const LooksCase& c = GetParam();
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, c.preset));
  const fs::path shot = dir / (c.name + ".png");
  std::string script = c.script + "screenshot " + shot.string() + "\n";
  for (size_t at; (at = script.find("{DIR}")) != std::string::npos;) script.replace(at, 5, dir.string());
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log").string();
  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot)) << shot;
  SCOPED_TRACE("the screenshot: " + shot.string());
  c.check(picture, run.state);
}

INSTANTIATE_TEST_SUITE_P(Controls, LooksE2E, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LooksCase>& info) { return info.param.name; });

}  // namespace
