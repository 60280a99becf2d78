// Whole-game start-up runs of the racing binary against the stand-in server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using testsupport::DevServerProcess;
using testsupport::GameRun;
using testsupport::MakeReturningPlayer;
using testsupport::RunGame;
using testsupport::Screenshot;
using testsupport::ServerControl;
using testsupport::StoredSettings;

namespace {

class StartupE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir = DevServerProcess::MakeTempDir(); }
  fs::path dir;
  DevServerProcess server;
};

}  // namespace

// A first start on a device whose system language the game does not offer: the player accepts
// the terms and picks German. The record reaches the stand-in, and the next start of the same
// install does not ask again.
TEST_F(StartupE2E, NewPlayerPicksALanguageThatIsSavedAndIsNotAskedAgain) {
  ASSERT_TRUE(server.Start());
  const std::string popup = "LanguagePopup(Clone)/Panel";
  GameRun run = RunGame(server, dir,
                        "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
                        "screenshot " +
                            (dir / "terms.png").string() +
                            "\n"
                            "tap TermsOfUse(Clone)/Panel/OkButton\n"
                            "waittappable " +
                            popup +
                            "/Items/ItemDE 20\n"
                            "wait 0.5\n"
                            "screenshot " +
                            (dir / "language.png").string() +
                            "\n"
                            "tap " +
                            popup +
                            "/Items/ItemDE\n"  // the whole item takes the tap
                            "tap " +
                            popup +
                            "/AcceptButton\n"
                            "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
                            "screenshot " +
                            (dir / "handoff.png").string() + "\n",
                        2000, 0.02, "ja_JP.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  // The terms dialog and the language popup cover the loading bar behind them: no grey bar end
  // beside either panel.
  for (const char* name : {"terms.png", "language.png"}) {
    Screenshot shot;
    ASSERT_TRUE(shot.Read(dir / name)) << name;
    const auto sx = shot.width / 1280.0, sy = shot.height / 720.0;
    auto grey = [](std::array<int, 3> p) {
      return p[0] > 60 && p[0] < 180 && std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12;
    };
    for (int x0 : {200, 1030})
      EXPECT_LT(
          shot.RowShare(static_cast<int>(510 * sy), static_cast<int>(x0 * sx), static_cast<int>((x0 + 50) * sx), grey),
          0.05)
          << name << ": the loading bar beside the panel at x " << x0;
  }

  // What the player sees: the first-run tutorial takes over the end of loading and puts the
  // new player straight into its race, at the line-up window; the menu never comes.
  EXPECT_EQ(run.state["scene"], 2);
  EXPECT_EQ(run.state["race"]["mode"], "Tutorial");
  EXPECT_EQ(run.state["tutorial"]["stage"], 0);
  EXPECT_FALSE(run.state.contains("menu"));
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "handoff.png"));
  auto start = shot.At(650, 549);  // the line-up window's green start button
  EXPECT_TRUE(start[1] > 130 && start[1] > start[0] + 50 && start[1] > start[2] + 40)
      << start[0] << "," << start[1] << "," << start[2];

  // The stand-in got the record once and the start-up events in the order they happened.
  engine::Json control = ServerControl(server);
  EXPECT_EQ(control["requests"].value("/auth/setextra", 0), 1) << control.dump();
  EXPECT_GE(control["requests"].value("/api/ev", 0), 1) << control.dump();
  const std::vector<std::string> startup = {"loader0_terms_show",        "loader0_terms_ok",      "loader1_darvinit",
                                            "loader2_darvlaunchok",      "loader3_androidlogin",  "loader4_darvinitok",
                                            "loader6_hardtutor_loading", "loader7_langpopup_Non", "loader8_userdata"};
  std::vector<std::string> events = control["analytics"].get<std::vector<std::string>>();
  ASSERT_GE(events.size(), startup.size()) << control["analytics"].dump();
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + startup.size()), startup);
  EXPECT_NE(std::find(events.begin(), events.end(), "loader7_changelang_DE"), events.end());

  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  const std::string clientId = engine::Prefs::GetString("DesktopClientId");
  engine::Prefs::Close();
  ASSERT_FALSE(clientId.empty());

  // The same install starts again: the saved language comes back with the login, nothing asks.
  httplib::Client("127.0.0.1", server.Port()).Post("/__control", R"({"resetCounts": true})", "application/json");
  GameRun again = RunGame(server, dir, "waitframes 300\nexpect inactive " + popup + "\n", 400, 0.02, "ja_JP.UTF-8");
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  engine::Json second = ServerControl(server);
  events = second["analytics"].get<std::vector<std::string>>();
  EXPECT_EQ(std::find(events.begin(), events.end(), "loader7_langpopup_Non"), events.end())
      << second["analytics"].dump();
  EXPECT_EQ(second["requests"].value("/auth/setextra", 0), 0) << second.dump();
  // The whole six-key record, with the chosen language.
  EXPECT_EQ(
      StoredSettings(server, clientId),
      R"({"language":5,"isGameRateReady":false,"isHardTutorialComplete":false,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":true})");
}

// A player who chose Russian sees the lobby's buttons and panel items in Russian.
TEST_F(StartupE2E, TheLobbySpeaksThePlayersLanguage) {
  ASSERT_TRUE(server.Start());
  testsupport::PlayerPreset preset;
  preset.language = 2;  // Russian
  ASSERT_TRUE(testsupport::MakePlayer(server, dir, preset));
  GameRun run = RunGame(server, dir,
                        "waittappable Lobby/CampaignButton 20\n"
                        "expect text Lobby/TopLeftPanel/SettingsItem \"Настройки\"\n"
                        "expect text Lobby/TopLeftPanel/QuestItem \"Задания\"\n"
                        "expect text Lobby/WorkshopButton \"Мастерская\"\n"
                        "expect text Lobby/GarageButton \"Гараж\"\n",
                        2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
}

TEST_F(StartupE2E, ReturningPlayerReachesTheLobby) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run =
      RunGame(server, dir, "waittappable Lobby/RaceButton 20\nscreenshot " + (dir / "lobby.png").string() + "\n", 2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
  EXPECT_EQ(run.state["menu"]["openedView"], "Lobby");
  EXPECT_EQ(run.state["menu"]["openViews"], engine::Json::array({"Lobby"}));
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "lobby.png"));
  // The developer's race launcher under the shop's tile, left of its label: orange on the lobby.
  auto c = shot.At(955 * shot.width / 1280, 490 * shot.height / 720);
  EXPECT_TRUE(c[0] > 200 && c[1] > 80 && c[1] < 150 && c[2] < 60) << c[0] << "," << c[1] << "," << c[2];
  // This start's analytics went out as well.
  engine::Json control = ServerControl(server);
  EXPECT_GE(control["requests"].value("/api/ev", 0), 1) << control.dump();
  EXPECT_EQ(control["analytics"][0], "loader1_darvinit") << control["analytics"].dump();
}

TEST_F(StartupE2E, FailingServerEndsInReconnectAndTheSameRequestGoesThrough) {
  // Five answers of 500 exhaust the retries (1, 2, 4 and 8 s apart); the sixth succeeds.
  DevServerProcess::Options options;
  options.extraArgs = {"--fault", "/userdata/all_gzip=status:500,count=5"};
  ASSERT_TRUE(server.Start(options));
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run = RunGame(server, dir,
                        "waitactive NotificationCanv(Clone)/Message/Panel/Action 40\n"
                        "expect active NotificationCanv(Clone)/Message/Panel/NoInternet\n"
                        "tap NotificationCanv(Clone)/Message/Panel/Action\n"
                        "waitframes 400\n",
                        6000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
  EXPECT_GE(run.state["time"].get<double>(), 15.0) << "the retries wait 1 + 2 + 4 + 8 s";

  httplib::Client http("127.0.0.1", server.Port());
  auto counts = http.Get("/__control");
  ASSERT_TRUE(counts);
  engine::Json c = engine::Json::parse(counts->body, nullptr, false);
  EXPECT_EQ(c["requests"]["/userdata/all_gzip"], 6) << counts->body;
  // Every unexpected answer was reported to the publisher's crash-report endpoint, beside the
  // queue that kept retrying.
  ASSERT_EQ(c["reports"].size(), 5u) << c["reports"].dump();
  for (auto& report : c["reports"]) {
    EXPECT_EQ(report["Report"], "www.responseCode: 500");
    EXPECT_EQ(report["GAID"], std::to_string(run.state["network"]["aid"].get<int>()));
    EXPECT_EQ(report["Bundle"], "com.sidehill.racing");
  }
}
