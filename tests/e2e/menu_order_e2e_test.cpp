// The menu's layer counter through the racing binary against the stand-in, on the shipped tables
// with the story on, as a new player in the first-run tutorial meets it: forty cars put on the
// workspace's stand and forty openings of the select-car screen each move the counter on by the
// same few orders, and after them the tutorial's arrow and skip button still show over the
// screens and over a popup, with the arrow on the popup's close.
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

constexpr int kSteps = 40;
const std::string kCanvas = "SkinTutorialCanv(Clone)";
const std::string kContinue = "Compaingns/ContinueButton";
const std::string kSelectBack = "SelectCar/TopLeftPanel/BackItem";
const std::string kRewardsItem = "SelectCar/TopLeftPanel/PossibleRewardItem";
const std::string kRewardsClose = "PopupPossibleReward/Panel/CloseButton";

/// The counter of each state report written as prefix0.json, prefix1.json, ...
std::vector<int> Counters(const fs::path& dir, const std::string& prefix, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) {
    const engine::Json s = ReadJsonFile(dir / (prefix + std::to_string(i) + ".json"));
    out.push_back(s.contains("menu") && s["menu"].contains("maxOrder") ? s["menu"]["maxOrder"].get<int>() : -1);
  }
  return out;
}

/// The steps between consecutive counters.
std::vector<int> Steps(const std::vector<int>& counters) {
  std::vector<int> out;
  for (size_t i = 1; i < counters.size(); ++i) out.push_back(counters[i] - counters[i - 1]);
  return out;
}

std::string Dump(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += std::to_string(x) + " ";
  return s;
}

TEST(MenuOrderE2E, TheCounterMovesByOneStepEachTimeAndTheTutorialStaysOnTop) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 1 done: stage 2 leads from the lobby through the campaign to the select-car start.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(1, 0)));
  auto state = [&](const std::string& name) { return "state " + (dir / (name + ".json")).string(); };
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / name).string(); };
  std::vector<std::string> lines = {"autotap Story(Clone)/Window/ClickZone",
                                    "waitstate tutorial.arrowTarget Lobby/CampaignButton 60", "autotap off"};
  // The workspace beside the road, reached through the garage, twice: its arrows put car after
  // car on the stand, first with the counter low, then with it far up.
  for (int visit = 0; visit < 2; ++visit) {
    const std::string prefix = "stand" + std::to_string(visit) + "_";
    const std::string toCar1 = RACING_LOBBY_TO_CAR1;
    lines.insert(lines.end(), {toCar1.substr(0, toCar1.size() - 1), "waittappable Workspace/UI/RightArrow 10", "wait 1",
                               state(prefix + "0")});
    for (int i = 1; i <= kSteps / 2; ++i) {
      lines.push_back(std::string("tap Workspace/UI/") + (i % 2 ? "RightArrow" : "LeftArrow"));
      lines.push_back("waitframes 2");
      lines.push_back(state(prefix + std::to_string(i)));
    }
    // Home: the lobby opens far above the tutorial's own order.
    lines.insert(lines.end(), {"tap Workspace/UI/HomeButton", "waittappable Lobby/CampaignButton 10", "wait 1.5"});
  }
  lines.insert(lines.end(),
               {shot("lobby.png"), state("lobby"), "tap Lobby/CampaignButton", "waittappable " + kContinue + " 10"});
  // The select-car screen opened and left by its back item, back to the campaign each time.
  for (int i = 0; i < kSteps; ++i) {
    lines.insert(lines.end(),
                 {"tap " + kContinue, "waittappable " + kSelectBack + " 10", state("select" + std::to_string(i)),
                  "tap " + kSelectBack, "waittappable " + kContinue + " 10"});
  }
  lines.insert(lines.end(), {"tap " + kContinue, "waittappable " + kRewardsItem + " 10", "tap " + kRewardsItem,
                             "waittappable " + kRewardsClose + " 10",
                             "waitstate tutorial.arrowTarget " + kRewardsClose + " 5", "wait 1.5", shot("popup.png")});
  GameRun run = RunGame(server, dir, ScriptLines(lines), 20000, 0.05);
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // Each car on the stand moves the counter on by its own orders and a few more: the same step
  // for the same car, however far the counter has gone when the workspace opens.
  std::vector<int> stand = Steps(Counters(dir, "stand0_", kSteps / 2 + 1));
  const std::vector<int> again = Steps(Counters(dir, "stand1_", kSteps / 2 + 1));
  stand.insert(stand.end(), again.begin(), again.end());
  for (size_t i = 0; i < stand.size(); ++i) {
    EXPECT_GT(stand[i], 0) << Dump(stand);
    EXPECT_LT(stand[i], 40) << "step " << i << ": " << Dump(stand);
    if (i >= 2) {
      EXPECT_EQ(stand[i], stand[i - 2]) << "step " << i << ": " << Dump(stand);
    }
  }
  // Each opening of the select-car screen (and of the campaign screen under it again) moves it
  // on by one step.
  const std::vector<int> select = Steps(Counters(dir, "select", kSteps));
  for (size_t i = 0; i < select.size(); ++i) {
    EXPECT_EQ(select[i], select.front()) << "opening " << i + 1 << ": " << Dump(select);
    EXPECT_LT(select[i], 40) << Dump(select);
  }

  // Far past the tutorial's own order the lobby still shows the arrow on its campaign button and
  // the skip button low on the right, and the popup the arrow on its close.
  const engine::Json lobby = ReadJsonFile(dir / "lobby.json");
  ASSERT_TRUE(lobby.contains("menu") && lobby.contains("tutorial")) << "no state report in the lobby";
  EXPECT_GT(lobby["menu"]["maxOrder"].get<int>(), 200) << "the lobby opened far above the tutorial's order";
  EXPECT_EQ(lobby["tutorial"]["arrowTarget"], "Lobby/CampaignButton") << lobby["tutorial"].dump();
  const Picture lobbyShot = Picture::Load((dir / "lobby.png").string());
  ASSERT_TRUE(lobbyShot.Ok());
  // The arrow right of the campaign button, pointing at it.
  EXPECT_GT(lobbyShot.CountIn(kTutorialArrow, 354, 268, 418, 332, 0.14f), 300) << "the arrow on the lobby";
  EXPECT_GT(lobbyShot.CountIn(kTutorialSkip, 975, 686, 1120, 710, 0.05f), 2500) << "the skip button on the lobby";
  ASSERT_TRUE(run.state.contains("tutorial")) << "the run ended before its last report";
  EXPECT_EQ(run.state["tutorial"]["arrowTarget"], kRewardsClose) << run.state["tutorial"].dump();
  const Picture popupShot = Picture::Load((dir / "popup.png").string());
  ASSERT_TRUE(popupShot.Ok());
  // The arrow above the popup's close, pointing down at it.
  EXPECT_GT(popupShot.CountIn(kTutorialArrow, 608, 412, 672, 484, 0.14f), 300) << "the arrow on the popup";
}

}  // namespace
