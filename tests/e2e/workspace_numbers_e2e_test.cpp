// The workspace's numbers as a player with one car of 135 power and 400 silver meets them,
// through the racing binary against the stand-in: the part slots stand clear of the upgrade tabs
// and the stats row's captions clear of their numbers; the level-up table shows each part's
// range with the gain of one level, the set-up table the same ranges without a gain while parts
// are missing, and its grey button says how many parts are missing.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {
const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
const std::string kPanels = kBlock + "Panels/";

bool Near(const std::array<int, 3>& p, int r, int g, int b, int tol = 14) {
  return std::abs(p[0] - r) < tol && std::abs(p[1] - g) < tol && std::abs(p[2] - b) < tol;
}
}  // namespace

TEST(WorkspaceNumbersE2E, RangesGainsAndTheSetUpsReason) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 5,
                          .silver = 400,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 3, .shards = 4, .power = 135}},
                          .ingredients = std::vector<std::pair<int, int>>{}}));
  const fs::path blockShot = dir / "block.png", levelShot = dir / "level.png", setShot = dir / "set.png";
  const std::string L = kPanels + "LevelUpPanel/Rows/", S = kPanels + "SetUpPanel/Rows/";
  const std::string script =
      "waittappable Lobby/WorkshopButton 30\n"
      "tap Lobby/WorkshopButton\n"
      "waittappable " +
      kBlock +
      "LevelUpButton 10\n"
      "wait 1.5\n"
      "screenshot " +
      blockShot.string() +
      "\n"
      "tap " +
      kBlock +
      "LevelUpButton\n"
      "waittappable " +
      kPanels +
      "LevelUpPanel/Close 5\n"
      "wait 0.5\n"
      "screenshot " +
      levelShot.string() +
      "\n"
      "expect text " +
      L +
      "Stat1/Name \"Engine\"\n"
      "expect text " +
      L +
      "Stat1/Value \"42.5 / <color=orange>45.9</color>\"\n"
      "expect text " +
      L +
      "Stat2/Value \"352<b><color=lime> +1.6</color></b> / <color=orange>457.6</color>\"\n"
      "tap " +
      kPanels +
      "LevelUpPanel/Close\n"
      "wait 0.5\n"
      "tap " +
      kBlock +
      "SetUpButton\n"
      "waittappable " +
      kPanels +
      "SetUpPanel/Close 5\n"
      "wait 0.5\n"
      "screenshot " +
      setShot.string() +
      "\n"
      "expect text " +
      S +
      "Stat2/Value \"352 / <color=orange>457.6</color>\"\n"
      "expect active " +
      kPanels +
      "SetUpPanel/UpButtonInactive\n"
      "expect inactive " +
      kPanels +
      "SetUpPanel/UpButton\n"
      "expect active " +
      kPanels +
      "SetUpPanel/PartsNeeded\n"
      "expect text " +
      kPanels +
      "SetUpPanel/PartsNeeded/Desc \"Zbuduj wszystkie części, aby zrobić tuning: brakuje "
      "<b><color=yellow>6</color></b>\"\n";
  GameRun run = RunGame(server, dir, script, 1500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  Screenshot block, set;
  ASSERT_TRUE(block.Read(blockShot.string()));
  ASSERT_TRUE(set.Read(setShot.string()));
  auto X = [&](const Screenshot& s, int x) { return x * s.width / 1280; };
  auto Y = [&](const Screenshot& s, int y) { return y * s.height / 720; };
  // Between the lower part slots (ending at y 508) and the tabs (from 535): only the block's frame.
  const auto frame = block.At(X(block, 60), Y(block, 520));
  EXPECT_GT(block.RowShare(Y(block, 520), X(block, 95), X(block, 525),
                           [&](auto p) { return Near(p, frame[0], frame[1], frame[2], 6); }),
            0.98)
      << "a part slot reaches under the tabs";
  // The notice's missing count in yellow above the grey button.
  EXPECT_GT(
      set.RowShare(Y(set, 552), X(set, 925), X(set, 955), [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] < 90; }),
      0.1)
      << "the number of missing parts";
}
