// The desktop keys in a race through the racing binary: Escape in the line-up changes nothing,
// Space fires the skill, Escape opens the pause window over the race; leaving from there takes
// the player back to the lobby, and the stand-in never hears of a result.
#include <gtest/gtest.h>

#include <cmath>

#include "Picture.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

std::string Script(const fs::path& dir) {
  return "waitactive Lobby/RaceButton 30\n"
         "wait 1\n"
         "screenshot " +
         (dir / "lobby.png").string() +
         "\n"
         "waittappable Lobby/RaceButton 30\n"
         "tap Lobby/RaceButton\n"
         "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
         // The line-up has no back: leaving it would be a forfeit.
         "key escape\n"
         "wait 1\n"
         "expect active CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
         "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
         // The skill button is ready once its first refill (11 s from the countdown) is over.
         "hold gas 16\n"
         "key space\n"
         "hold gas 2\n"
         "key escape\n"
         "waitactive PausePanelCanv(Clone)/Panel 5\n"
         "wait 1\n"
         "screenshot " +
         (dir / "pause.png").string() +
         "\n"
         "tap PausePanelCanv(Clone)/Panel/ExitButton\n"
         "waittappable PausePanelCanv(Clone)/Confirm/Panel/YesButton 5\n"
         "tap PausePanelCanv(Clone)/Confirm/Panel/YesButton\n"
         "waittappable Lobby/RaceButton 30\n"
         "wait 2\n";
}

bool Contains(const engine::Json& list, const std::string& id) {
  for (const auto& e : list)
    if (e.is_string() && e.get<std::string>() == id) return true;
  return false;
}

}  // namespace

TEST(DesktopKeysE2E, EscapePausesTheRaceAndLeavingFromThePauseSendsNoResult) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run = RunGame(server, dir, Script(dir), 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/mission/init", 0), 1) << requests.dump();
  EXPECT_EQ(requests.value("/mission/finish", 0), 0) << "the race was left: " << requests.dump();
  EXPECT_EQ(run.state["scene"], 1) << "back in the menu";
  EXPECT_TRUE(Contains(ServerControl(server)["analytics"], "gameplay_skillpressed"))
      << ServerControl(server)["analytics"].dump();

  // The pause window's dark panel in the middle of the race, its rows and its two buttons.
  Picture pause = Picture::Load((dir / "pause.png").string());
  ASSERT_TRUE(pause.Ok());
  const Rgb panel{0.11f, 0.13f, 0.17f};
  int panelPixels = 0;
  for (int y = pause.height / 4; y < pause.height * 3 / 4; y += 4)
    for (int x = pause.width / 3; x < pause.width * 2 / 3; x += 4)
      panelPixels += Near(pause.At(x, y), panel, 0.08f) ? 1 : 0;
  EXPECT_GT(panelPixels, 200) << "the pause panel covers the middle of the race";
}
