// The seasonal week and the new-content popup through the racing binary against the stand-in.
// The seasonal button counts down before the week and on its days and hides after it and in a
// gap; its popup shows the wait screen, day 3's tiles with the car offer (checked from the
// screenshot's pixels) and day 7's chest. Winning a marked campaign level for the first time
// opens the new-content popup after the win screen, and its open button leads to the content.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr int kDay = 86400;

bool Contains(const engine::Json& list, const std::string& name) {
  if (!list.is_array()) return false;
  for (const auto& v : list)
    if (v == name) return true;
  return false;
}

TEST(SeasonalE2E, TheButtonAndPopupFollowTheWeek) {
  struct Case {
    const char* name;
    int startIn;
    std::vector<int> skipDays;
    int day;  // -1: the button is hidden
    const char* screen;
  } cases[] = {
      {"soon", 3600, {}, 0, "PopupHalloween/Panel/Wait"},
      {"day3", -2 * kDay - 600, {}, 3, "PopupHalloween/Panel/Offer/Car"},
      {"day7", -6 * kDay - 600, {}, 7, "PopupHalloween/Panel/Offer/Chest"},
      {"after", -7 * kDay - 600, {}, -1, nullptr},
      {"gap", -3 * kDay - 600, {4}, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakeReturningPlayer(server, dir));
    ASSERT_TRUE(Control(server, {{"seasonalWeek", {{"startIn", c.startIn}, {"skipDays", c.skipDays}}}}));
    const fs::path shot = dir / (std::string(c.name) + ".png");
    std::string script = "waittappable Lobby/CampaignButton 30\nwait 0.5\n";
    if (c.day < 0) {
      script += "expect inactive Lobby/ChestsBlock/SeasonalButton\n";
    } else {
      script += std::string(
                    "waittappable Lobby/ChestsBlock/SeasonalButton 10\n"
                    "tap Lobby/ChestsBlock/SeasonalButton\n"
                    "waitactive PopupHalloween 10\n"
                    "wait 0.6\n"
                    "expect active ") +
                c.screen + "\nscreenshot " + shot.string() + "\n";
    }
    GameRun run = RunGame(server, dir, script, 1500, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    const auto& seasonal = run.state["seasonal"];
    EXPECT_EQ(seasonal.value("currentDay", -99), c.day < 0 ? 8 : c.day) << seasonal.dump();
    if (c.day < 0) {
      EXPECT_FALSE(seasonal.value("isShowPopup", true)) << "the week is over: no popup after a chest";
      continue;
    }
    EXPECT_TRUE(Contains(run.state["menu"]["openViews"], "HalloweenPopup")) << run.state["menu"].dump();
    EXPECT_FALSE(seasonal.value("isShowPopup", true)) << "the button's click used up the run's offer";
    if (c.day != 3) continue;
    EXPECT_EQ(seasonal.value("offer", ""), "seasonal_day3");
    EXPECT_EQ(seasonal.value("popupCarId", 0), 3);
    // Tiles 120 wide, 130 apart, the first at x = -390, y = 130 above the centre: the cross is red,
    // today's tile orange, the days to come violet.
    Screenshot picture;
    ASSERT_TRUE(picture.Read(shot));
    const double sx = picture.width / 1280.0, sy = picture.height / 720.0;
    auto at = [&](double x, double y) {
      return picture.At(static_cast<int>((640 + x) * sx), static_cast<int>((360 - y) * sy));
    };
    for (int d = 1; d <= 7; ++d) {
      SCOPED_TRACE("tile " + std::to_string(d));
      const double x = -390 + 130 * (d - 1);
      auto centre = at(x, 130);
      auto edge = at(x - 52, 130 + 30);
      if (d < 3) {
        EXPECT_GT(centre[0], 150);
        EXPECT_LT(centre[1], 80) << "the red cross over a past day";
        EXPECT_NEAR(edge[0], edge[1], 20) << "a grey past tile";
      } else if (d == 3) {
        EXPECT_GT(edge[0], 200);
        EXPECT_GT(edge[1], 100);
        EXPECT_LT(edge[2], 80) << "today's orange tile";
      } else {
        EXPECT_GT(edge[2], edge[1] + 20) << "a violet tile to come";
      }
    }
  }
}

// Levels raced here are marked in the one-time table: 5 a skin, 15 friends, 20 the marathon.
struct ContentCase {
  const char* name;
  int level;
  int kind;
  const char* target;  // the view the open button leads to
};

class NewContentE2E : public ::testing::TestWithParam<ContentCase> {};

TEST_P(NewContentE2E, WinningAMarkedLevelAnnouncesItsContentAndLeadsThere) {
  const ContentCase c = GetParam();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = c.level - 1}));
  const fs::path shot = dir / (std::string(c.name) + ".png");
  const std::string script =
      "waittappable Lobby/CampaignButton 30\n"
      "tap Lobby/CampaignButton\n"
      // The campaign's continue button starts its open level: the marked one.
      "waittappable Compaingns/ContinueButton 10\n"
      "wait 1\n"
      "tap Compaingns/ContinueButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 0.5\n"
      "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
      "waittappable WinReward/Panel/TakeButton 30\n"
      "tap WinReward/Panel/TakeButton\n"
      "waitactive PopupOpenNewContent 10\n"
      "waittappable PopupOpenNewContent/Panel/Buttons/OpenButton 10\n"
      "expect active PopupOpenNewContent/Panel/Title\n"
      "wait 0.5\n"
      "screenshot " +
      shot.string() +
      "\n"
      "state " +
      (dir / "popup.json").string() +
      "\n"
      "tap PopupOpenNewContent/Panel/Buttons/OpenButton\n"
      "waitactive " +
      c.target +
      " 10\n"
      "wait 1\n"
      "expect inactive PopupOpenNewContent\n";
  GameRun run = RunGame(server, dir, script, 5000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json popup = ReadJsonFile(dir / "popup.json");
  EXPECT_EQ(popup["newContent"].value("kind", -1), c.kind) << popup["newContent"].dump();
  EXPECT_FALSE(popup["newContent"].value("title", std::string()).empty());
  EXPECT_TRUE(Contains(run.state["menu"]["openViews"], c.target)) << run.state["menu"].dump();

  // The popup's panel is blue behind its picture.
  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  auto p = picture.At(picture.width / 2 - static_cast<int>(350 * picture.width / 1280.0), picture.height / 2);
  EXPECT_GT(p[2], p[0] + 60) << "the blue panel: " << p[0] << "," << p[1] << "," << p[2];
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewContentE2E,
                         ::testing::Values(ContentCase{"skin", 5, 2, "Workspace"},
                                           ContentCase{"marathon", 20, 1, "Marathon"},
                                           ContentCase{"friends", 15, 3, "Friends"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
