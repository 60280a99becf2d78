// The events through the racing binary against the stand-in, as a player meets them: the lobby's
// Game tab shows the first event button with its badge; the button opens location 1's events,
// the running one first with its countdown and badge (checked on the screenshot's pixels), the
// waiting one after it; a click opens that event's levels. A level's required cars open the
// workshop and coming back reopens the popup; a race with the qualifying car through the
// select-car screen comes back to the events screen with the win screen and daily quest 20; the
// instant race of the two-star level pays through the win screen; the event's reward popup shows
// its rewards merged into ranges.
#include <gtest/gtest.h>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr const char* kLevels = "Events/Levels/Cards/Viewport/Content/";

}  // namespace

TEST(EventsE2E, TheFirstLocationsEventsFromTheLobbyToARaceAnInstantRaceAndThePopups) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // The first event button opens once level 40 of the campaign is passed. Car 2 at level 3 is
  // the one qualifying car of event 11's levels; its first level is already won with two stars.
  PlayerPreset preset{
      .campaignLevel = 45, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2, .level = 3}}, .powder = 3};
  preset.events = engine::Json::parse(R"([
    {"Location": 1, "ID": 12, "StartsIn": 7200, "Lasts": 86400},
    {"Location": 1, "ID": 11, "StartsIn": -3600, "Lasts": 86400, "TriesLeft": 3, "Stars": [2, 0]},
    {"Location": 2, "ID": 13, "StartsIn": -3600, "Lasts": 86400}])");
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  const fs::path lobby = dir / "lobby.png", list = dir / "list.png", levels = dir / "levels.png",
                 cars = dir / "cars.png", rewards = dir / "rewards.png";
  const std::string L = kLevels;
  const std::string script =
      "waittappable Lobby/Tabs/GameTab 30\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "expect active Lobby/Pages/Game/Event1Button/RedAlert\n"
      "expect inactive Lobby/Pages/Game/Event2Button/RedAlert\n"
      "screenshot " +
      lobby.string() +
      "\n"
      "tap Lobby/Pages/Game/Event1Button\n"
      "waitactive Events/List 10\n"
      "wait 1\n"
      // Row 1 holds the running event 11 (the answer's second): it comes first.
      "expect text Events/List/Viewport/Content/Row1/Title \"Pustynny zryw\"\n"
      "expect active Events/List/Viewport/Content/Row1/RedAlert\n"
      "expect active Events/List/Viewport/Content/Row1/Play\n"
      "expect active Events/List/Viewport/Content/Row0/Closed\n"
      "screenshot " +
      list.string() +
      "\n"
      "tap Events/List/Viewport/Content/Row1\n"
      "waitactive Events/Levels 5\n"
      "wait 0.5\n"
      "expect inactive Events/List/Viewport/Content/Row1/RedAlert\n"
      "expect active " +
      L +
      "Level1/Active/InstantButton\n"
      "expect inactive " +
      L +
      "Level2/Active/InstantButton\n"
      "expect active " +
      L +
      "Level2/Active/RaceButton\n"
      "screenshot " +
      levels.string() +
      "\n"
      // The required cars, the workshop on the car, and back.
      "tap " +
      L +
      "Level2/CarsButton\n"
      "waitactive PopupEventCarsRequire 5\n"
      "wait 0.5\n"
      "screenshot " +
      cars.string() +
      "\n"
      "tap PopupEventCarsRequire/Panel/Cars/Viewport/Content/Car0\n"
      "waitactive Workspace 10\n"
      "wait 1\n"
      "expect inactive Events\n"
      "key back\n"
      "waitactive PopupEventCarsRequire 10\n"
      "wait 0.5\n"
      "expect active Events/Levels\n"
      "tap PopupEventCarsRequire/Panel/CloseButton\n"
      "wait 0.5\n"
      // A race of level 2 with the qualifying car.
      "tap " +
      L +
      "Level2/Active/RaceButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 0.5\n"
      "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
      "waittappable WinReward/Panel/TakeButton 30\n"
      "expect active Events\n"
      "tap WinReward/Panel/TakeButton\n"
      "wait 1\n"
      // The instant race of level 1.
      "waittappable " +
      L +
      "Level1/Active/InstantButton 10\n"
      "tap " +
      L +
      "Level1/Active/InstantButton\n"
      "waittappable WinReward/Panel/TakeButton 10\n"
      "expect active Events\n"
      "tap WinReward/Panel/TakeButton\n"
      "wait 1\n"
      // The top panel's back goes from the levels to the list.
      "tap Events/TopLeftPanel/BackItem\n"
      "wait 0.5\n"
      "expect active Events/List\n"
      "tap Events/List/Viewport/Content/Row1/InfoButton\n"
      "waitactive PopupEventReward 5\n"
      "wait 0.5\n"
      "expect text PopupEventReward/Panel/Title \"Pustynny zryw\"\n"
      "screenshot " +
      rewards.string() + "\n";
  GameRun run = RunGame(server, dir, script, 6000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The only badge on the list is the running event's red disc in its row's upper right corner
  // (rows 1040 wide and 120 high, the first one's top 10 below the list's top at y 220).
  const Picture shot = Picture::Load(list.string());
  ASSERT_TRUE(shot.Ok());
  const float s = shot.width / 1280.f;
  const Picture::Blob badge = shot.Find({1.f, 0x17 / 255.f, 0x44 / 255.f});
  EXPECT_GT(badge.count, 250 * s * s) << "one badge 30 across";
  EXPECT_LT(badge.count, 710 * s * s) << "one badge 30 across";
  EXPECT_NEAR(badge.cx, (640 + 495) * s, 8 * s);
  EXPECT_NEAR(badge.cy, (360 - 185) * s, 8 * s);

  const engine::Json& events = run.state["events"];
  ASSERT_TRUE(events.is_object()) << run.state.dump();
  EXPECT_EQ(events.value("locationId", 0), 1);
  ASSERT_EQ(events["rows"].size(), 2u) << events.dump();
  EXPECT_EQ(events["rows"][0].value("id", 0), 11);
  EXPECT_EQ(events["rows"][0].value("state", ""), "Ready");
  EXPECT_EQ(events["rows"][1].value("id", 0), 12);
  EXPECT_EQ(events["rows"][1].value("state", ""), "Waiting");
  // The race and the instant race each took a try.
  EXPECT_EQ(events["rows"][0].value("tries", 0), 1) << events.dump();

  EXPECT_EQ(QuestProgress(run.state, 20), 2) << "the race and the instant race";
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/mission/auto", 0), 1);
  EXPECT_GE(requests.value("/userdata/events", 0), 4);
  EXPECT_EQ(run.state["player"].value("powder", -1), 2) << run.state["player"].dump();
}
