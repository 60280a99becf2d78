// The quests screen through the racing binary against the stand-in, as a player meets it: the
// lobby's top-panel quests item opens the day's quests with the ready one on top, its reward and
// take button and the reset countdown; taking it pays it once and the row goes. The seven-day tab
// shows the week with the selector on the seventh day; taking that gift opens the chest-open popup
// with the week's bonus, and the tab then shows the greyed button, the clock and the countdown.
// The lobby's quests button opens the screen too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The selected ready row's green border, the week cards' blue, a taken day's green badge.
const Rgb kReady{0x43 / 255.f, 0xA0 / 255.f, 0x47 / 255.f};
const Rgb kCard{0x26 / 255.f, 0x3A / 255.f, 0x5A / 255.f};
const Rgb kTaken{0x2E / 255.f, 0x7D / 255.f, 0x32 / 255.f};

std::string State(const fs::path& file) { return "state " + file.string() + "\n"; }

}  // namespace

TEST(QuestsE2E, TheLobbyOpensTheQuestsTakesADailyQuestAndTheSeventhDaysGift) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Quest 4 (two two-star wins) is done today, quest 2 half way; six gifts of week 1 are taken.
  PlayerPreset preset{.campaignLevel = 10, .silver = 1000, .gold = 100};
  preset.quests = engine::Json{{"4", 2}, {"17", 1}};
  preset.weekQuest = engine::Json{{"Week", 1}, {"Taken", 6}};
  ASSERT_TRUE(MakePlayer(server, dir, preset));

  const fs::path dailyShot = dir / "daily.png", weekShot = dir / "week.png", takenShot = dir / "taken.png";
  const fs::path dailyState = dir / "daily.json", afterState = dir / "after.json", weekState = dir / "week.json";
  const std::string script =
      "waittappable Lobby/TopLeftPanel/QuestItem 30\n"
      "expect active Lobby/TopLeftPanel/QuestItem/RedAlert\n"
      "expect active Lobby/Pages/Home/QuestsButton\n"
      "tap Lobby/TopLeftPanel/QuestItem\n"
      "waitactive TextQuest/Panel/Daily 10\n"
      "wait 3\n"
      "expect active TextQuest/Panel/Daily/Info/TakeButton\n"
      "expect inactive TextQuest/Panel/Daily/Info/JumpButton\n"
      "expect active TextQuest/Panel/Tabs/WeekTabButton/RedAlert\n" +
      State(dailyState) + Shot(dailyShot) +
      "tap TextQuest/Panel/Daily/Info/TakeButton\n"
      "wait 3\n" +
      State(afterState) +
      "tap TextQuest/Panel/Tabs/WeekTabButton\n"
      "waitactive TextQuest/Panel/Week 5\n"
      "wait 1\n"
      "expect active TextQuest/Panel/Week/TakeButton\n"
      "expect active TextQuest/Panel/Week/Days/Selector/Claim\n" +
      Shot(weekShot) +
      "tap TextQuest/Panel/Week/TakeButton\n"
      "waittappable PopupChestOpen/Panel/Study2/TakeButton 30\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 2\n"
      "expect active TextQuest/Panel/Week/WaitButton\n"
      "expect active TextQuest/Panel/Week/Days/Selector/Clock\n"
      "expect active TextQuest/Panel/Week/Days/Selector/Time\n"
      "expect active TextQuest/Panel/Week/Days/Day7/Taken\n"
      "expect inactive TextQuest/Panel/Tabs/WeekTabButton/RedAlert\n" +
      State(weekState) + Shot(takenShot) +
      "tap TextQuest/TopLeftPanel/BackItem\n"
      "waittappable Lobby/Pages/Home/QuestsButton 10\n"
      "tap Lobby/Pages/Home/QuestsButton\n"
      "waitactive TextQuest/Panel/Daily 10\n"
      "wait 2\n"
      "tap TextQuest/TopLeftPanel/BackItem\n"
      "waitactive Lobby 10\n"
      "wait 1\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The day's list: the ready quest first, then the one in progress, then those not started.
  const engine::Json daily = ReadJsonFile(dailyState)["questsScreen"];
  ASSERT_TRUE(daily.is_object()) << daily.dump();
  ASSERT_GE(daily["rows"].size(), 3u) << daily.dump();
  EXPECT_EQ(daily["rows"][0].value("id", 0), 4) << daily.dump();
  EXPECT_EQ(daily["rows"][0].value("state", ""), "ready");
  EXPECT_EQ(daily["rows"][0].value("title", ""), "Idealny finisz") << "the player plays in Polish";
  EXPECT_EQ(daily["rows"][1].value("id", 0), 17);
  EXPECT_EQ(daily["rows"][1].value("state", ""), "inProgress");
  EXPECT_EQ(daily["rows"].back().value("id", 0), 1) << "quest 1 last in its group: " << daily.dump();
  EXPECT_FALSE(daily.value("timer", "").empty());
  // Taken: the reward is paid once and the row is gone.
  const engine::Json after = ReadJsonFile(afterState)["questsScreen"];
  for (const auto& row : after["rows"]) EXPECT_NE(row.value("id", 0), 4) << after.dump();
  EXPECT_FALSE(after.value("locked", true));
  EXPECT_EQ(Requests(server).value("/quest/getloot", 0), 1);
  bool finished = false;
  for (const auto& q : run.state["quests"]["list"]) finished = finished || (q["id"] == 4 && q["finished"] == true);
  EXPECT_TRUE(finished) << run.state["quests"].dump();

  // The seventh day's gift (200 silver) and the week's bonus (10 gold) through the chest popup.
  const engine::Json week = ReadJsonFile(weekState)["questsScreen"]["week"];
  ASSERT_TRUE(week.is_object()) << week.dump();
  EXPECT_EQ(week.value("day", 0), 8);
  EXPECT_FALSE(week.value("canTake", true));
  EXPECT_TRUE(week.value("passive", false));
  EXPECT_FALSE(week.value("time", "").empty());
  EXPECT_EQ(week["selector"], engine::Json::array({564, 118}));
  EXPECT_EQ(Requests(server).value("/userdata/weekquestreward", 0), 1);
  EXPECT_EQ(run.state["player"].value("silver", 0), 1200) << run.state["player"].dump();
  EXPECT_EQ(run.state["player"].value("gold", 0), 110) << run.state["player"].dump();

  // The pictures: the ready row's green border at the top of the list; the week's seven cards;
  // after the take, the seventh card (the large one on the right) carries the taken badge.
  const Picture dailyPic = Picture::Load(dailyShot.string());
  ASSERT_TRUE(dailyPic.Ok());
  const float s2 = (dailyPic.width / 1280.f) * (dailyPic.width / 1280.f);
  EXPECT_GT(dailyPic.CountIn(kReady, 60, 165, 780, 275), 1500 * s2) << "the ready row on top";
  const Picture weekPic = Picture::Load(weekShot.string());
  ASSERT_TRUE(weekPic.Ok());
  EXPECT_GT(weekPic.CountIn(kCard, 40, 200, 1260, 560), 30000 * s2) << "the day cards";
  EXPECT_EQ(weekPic.CountIn(kTaken, 1011, 280, 1251, 520), 0) << "day 7 not taken yet";
  const Picture takenPic = Picture::Load(takenShot.string());
  ASSERT_TRUE(takenPic.Ok());
  EXPECT_GT(takenPic.CountIn(kTaken, 1011, 280, 1251, 520), 2000 * s2) << "the seventh card's taken badge";
}
