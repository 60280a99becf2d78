// The automatic races through the racing binary against the stand-in, with the developer build's
// scripted ads client (it reports from a thread of its own): from the lobby button (its badge
// counting the empty slots of classes the player owns) the screen shows three empty slots; a Ram
// car chosen on the select-car screen races at once, a Snow car waits in line behind it; the
// video button shows once a video is ready, the watched video finishes the Ram race, its reward
// opens the chest and frees the slot, which moves behind the waiting one. The stand-in paid the
// reward once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

#define SLOTS "AutoRace/Panel/Items/"
#define CHEST_OPEN_TAKE "PopupChestOpen/Panel/Study2/TakeButton"

namespace {

const engine::Json kScriptedAds = {
    {"developerAds",
     {{"rewardLoadSeconds", 3}, {"rewardComplete", true}, {"interstitial", false}, {"showSeconds", 1}}}};

}  // namespace

TEST(AutoRaceE2E, ACarSentRacesIsFinishedByAVideoAndItsRewardIsTakenOnce) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Past the automatic race's unlock, with a Ram car (1) and a Snow car (2) and no Swamp car.
  ASSERT_TRUE(MakePlayer(
      server, dir,
      {.campaignLevel = 30, .level = 8, .silver = 1000, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2}}}));
  // No wait in line, ten minutes a race.
  ASSERT_TRUE(Control(server, {{"autoRace", {{"LineSeconds", 0}, {"RaceSeconds", 600}}}}));
  const fs::path config = WriteConfig(dir, kScriptedAds);
  auto shot = [&](const char* name) { return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n"; };
  const std::string script = std::string(
                                 "waittappable Lobby/CampaignButton 30\n"
                                 "tap Lobby/Tabs/PVPTab\n"
                                 "wait 1\n"
                                 // three empty slots, the Swamp one not counted: a badge
                                 "expect active Lobby/Pages/PVP/AutoraceButton/RedAlert\n"
                                 "tap Lobby/Pages/PVP/AutoraceButton\n"
                                 "waittappable " SLOTS
                                 "Slot0/EmptyCar/ChooseButton 10\n"
                                 "expect active " SLOTS
                                 "Slot1/EmptyCar/ChooseButton\n"
                                 "expect inactive " SLOTS
                                 "Slot2/EmptyCar/ChooseButton\n"
                                 "wait 1\n") +
                             shot("autorace_empty") +
                             // The Ram car: chosen on the select-car screen, racing at once.
                             "tap " SLOTS
                             "Slot0/EmptyCar/ChooseButton\n"
                             "waittappable SelectCar/StartButton 10\n"
                             "tap SelectCar/StartButton\n"
                             "waitactive " SLOTS
                             "Slot0/InRace 10\n"
                             // The Snow car: in line behind it.
                             "waittappable " SLOTS
                             "Slot1/EmptyCar/ChooseButton 10\n"
                             "tap " SLOTS
                             "Slot1/EmptyCar/ChooseButton\n"
                             "waittappable SelectCar/StartButton 10\n"
                             "tap SelectCar/StartButton\n"
                             "waitactive " SLOTS
                             "Slot1/InLine 10\n"
                             // The video button once the scripted video is ready.
                             "waittappable " SLOTS
                             "Slot0/AdsSpeedUp/Button 30\n"
                             "expect active " SLOTS
                             "Slot0/GoldSpeedUp/Button\n"
                             "expect inactive " SLOTS
                             "Slot1/AdsSpeedUp\n"
                             "wait 1\n" +
                             shot("autorace_racing") +
                             "tap " SLOTS
                             "Slot0/AdsSpeedUp/Button\n"
                             "waitactive " SLOTS
                             "Slot0/Reward 20\n"
                             "expect inactive " SLOTS
                             "Slot0/AdsSpeedUp\n"
                             "wait 1\n" +
                             shot("autorace_finished") +
                             "tap " SLOTS
                             "Slot0/Reward/TakeButton\n"
                             "waitactive PopupChestOpen/Panel/Study1/BlueChest 10\n"
                             "waittappable " CHEST_OPEN_TAKE " 30\n" +
                             shot("autorace_chest") +
                             "tap " CHEST_OPEN_TAKE
                             "\n"
                             "waittappable " SLOTS
                             "Slot0/EmptyCar/ChooseButton 10\n"
                             "expect active " SLOTS
                             "Slot1/InLine\n"
                             "wait 1\n" +
                             shot("autorace_taken");
  GameRun run = RunGame(server, dir, script, 4000, 0.05, "en_US.UTF-8", "--config " + config.string());
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json requests = ServerControl(server)["requests"];
  EXPECT_EQ(requests.value("/autorace/setcar", 0), 2) << requests.dump();
  EXPECT_EQ(requests.value("/autorace/ffvideo", 0), 1) << requests.dump();
  EXPECT_EQ(requests.value("/autorace/getreward", 0), 1) << requests.dump();
  EXPECT_EQ(requests.value("/autorace/ffgold", 0), 0) << requests.dump();
  // The Ram slot's reward: 400 silver.
  EXPECT_EQ(run.state["player"].value("silver", 0), 1000 + 400) << run.state["player"].dump();
  const engine::Json& auto_ = run.state["autoRace"];
  ASSERT_TRUE(auto_.is_object()) << run.state.dump();
  EXPECT_EQ(auto_.value("advTriesLeft", 0), 4) << auto_.dump();
  ASSERT_EQ(auto_["slots"].size(), 3u) << auto_.dump();
  // In line first, then the empty Ram slot, then the empty Swamp one.
  EXPECT_EQ(auto_["slots"][0].value("slot", -1), 1) << auto_.dump();
  EXPECT_EQ(auto_["slots"][0].value("state", ""), "InLine");
  EXPECT_EQ(auto_["slots"][0].value("carId", 0), 2);
  EXPECT_EQ(auto_["slots"][1].value("slot", -1), 0);
  EXPECT_EQ(auto_["slots"][1].value("state", ""), "WaitCarChoose");
  EXPECT_EQ(auto_["slots"][2].value("slot", -1), 2);

  // The pictures: each slot's outline in its class colour where the sort put it.
  auto read = [&](const char* name) {
    Screenshot s;
    EXPECT_TRUE(s.Read(dir / (std::string(name) + ".png"))) << name;
    return s;
  };
  const Screenshot racing = read("autorace_racing"), finished = read("autorace_finished"),
                   taken = read("autorace_taken");
  ASSERT_GT(racing.width, 0);
  const double sx = racing.width / 1280.0, sy = racing.height / 720.0;
  // The outline's left edge of the slot places, 1280 x 720 reference, at the slot's middle height.
  auto outline = [&](const Screenshot& s, int place) {
    const int x = 250 + 390 * place - 180 + 2;
    return s.At(static_cast<int>(x * sx), static_cast<int>(400 * sy));
  };
  const std::array<int, 3> ram{0xE5, 0x39, 0x35}, snow{0x42, 0xA5, 0xF5}, swamp{0x66, 0xBB, 0x6A};
  EXPECT_LT(Difference(outline(racing, 0), ram), 30) << "racing first";
  EXPECT_LT(Difference(outline(racing, 1), snow), 30) << "in line second";
  EXPECT_LT(Difference(outline(racing, 2), swamp), 30) << "empty last";
  EXPECT_LT(Difference(outline(finished, 0), ram), 30) << "finished first";
  EXPECT_LT(Difference(outline(taken, 0), snow), 30) << "after the take the waiting slot leads";
  EXPECT_LT(Difference(outline(taken, 1), ram), 30);
  // The racing slot's video button (purple) is there while it races, gone once it is finished.
  auto video = [&](const Screenshot& s) {
    return s.At(static_cast<int>((250 - 88 - 60) * sx), static_cast<int>((400 + 175) * sy));
  };
  const std::array<int, 3> purple{0x8E, 0x24, 0xAA};
  EXPECT_LT(Difference(video(racing), purple), 30);
  EXPECT_GE(Difference(video(finished), purple), 30);
}
