// The publisher kit through the racing binary against the stand-in: at start the off-device ads
// client gets the four ad networks from the kit template's off-device tables (the phone-only
// fifth stays out); a star rating sent the way the rate popup sends it reaches the stand-in's
// report service; and, in developer builds, the kit's splash and its extras demo panel run as
// scenes of their own (the desktop's extras client answers the panel).
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "engine/core/Json.h"
#include "engine/io/Http.h"
#include "publisher/LogServer.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PublisherKitE2E, TheDesktopRunAddsTheFourAdNetworksAndARatingReachesTheReportService) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run = RunGame(server, dir, "waittappable Lobby/RaceButton 40\n", 3000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);

  const std::string log = ReadTextFile(dir / "game.log");
  size_t last = 0;
  for (const char* network : {"AddNetworkAdmob", "AddNetworkFacebook", "AddNetworkKadroAds", "AddNetworkAppLovin"}) {
    SCOPED_TRACE(network);
    const std::string line = std::string("Ads off-device client: ") + network + " (";
    EXPECT_EQ(Occurrences(log, line), 1u) << "see " << (dir / "game.log");
    const size_t at = log.find(line);
    EXPECT_GT(at, last) << "the networks are added in the kit's order";
    last = at == std::string::npos ? last : at;
  }
  EXPECT_EQ(log.find("AddNetworkHuAds"), std::string::npos) << "the fifth network is the phone's alone";
  EXPECT_EQ(log.find("no ad networks are added"), std::string::npos);
  EXPECT_EQ(log.find("placeholder-"), std::string::npos) << "ad-unit ids stay out of the log";

  // The rate popup's confirmation: RateServer::Message(stars, "") towards the usage-report
  // endpoint, here the stand-in's report service.
  GameConfig::Set(
      engine::Json{{"usageReportUrl", server.Url()}, {"reportAccessToken", "E2eReportTokenPlaceholder0000000"}});
  RateServer::Message(5, "");
  auto& http = engine::Http::Current();
  for (int i = 0; i < 1000 && http.InFlight() > 0; ++i) http.Wait(10);
  const engine::Json reports = ServerControl(server)["reports"];
  ASSERT_EQ(reports.size(), 1u) << reports.dump();
  EXPECT_EQ(reports[0]["Report"], "empty");
  EXPECT_EQ(reports[0]["Stars"], "5");
  EXPECT_EQ(reports[0]["GAID"], "") << "no transport runs in this process";
  EXPECT_FALSE(reports[0].contains("Details"));
  GameConfig::Set(engine::Json::object());
}

#if RACING_DEVELOPER

TEST(PublisherKitE2E, TheKitSplashFadesItsLogoThenGoesToSceneOne) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  const fs::path logo = dir / "logo.png", faded = dir / "faded.png";
  // 50 ms frames: the logo is fully in after 1.25 s, gone after 2.37 s, the background after 3.2 s.
  GameRun run = RunGame(server, dir,
                        "wait 1.3\n"
                        "screenshot " +
                            logo.string() +
                            "\n"
                            "wait 1.6\n"
                            "screenshot " +
                            faded.string() +
                            "\n"
                            "wait 2\n",
                        200, 0.05, "en_US.UTF-8", "--scene KitSplash");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1) << "the splash loads scene 1 directly";

  Screenshot a, b;
  ASSERT_TRUE(a.Read(logo));
  ASSERT_TRUE(b.Read(faded));
  const int cx = a.width / 2, cy = a.height / 2;
  // At full logo: the logo's dark body in the middle on a white background.
  auto dark = [](std::array<int, 3> p) { return p[0] < 80 && p[1] < 90 && p[2] < 110; };
  auto white = [](std::array<int, 3> p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
  EXPECT_GT(a.RowShare(cy - a.height / 5, cx - a.width / 10, cx + a.width / 10, dark), 0.5);
  EXPECT_TRUE(white(a.At(a.width / 20, a.height / 20))) << "the background in a corner";
  // Logo gone, background half way out: no logo left, the corner grey between white and black.
  EXPECT_EQ(b.RowShare(cy - b.height / 5, cx - b.width / 10, cx + b.width / 10, dark), 0.0);
  const auto corner = b.At(b.width / 20, b.height / 20);
  EXPECT_GT(corner[0], 40);
  EXPECT_LT(corner[0], 230);
}

TEST(PublisherKitE2E, TheExtrasDemoPanelsButtonsReachTheDesktopClient) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  const fs::path shot = dir / "extras.png";
  GameRun run = RunGame(server, dir,
                        "waittappable ExtrasDemo/Data 5\n"
                        "tap ExtrasDemo/GetRateValue\n"
                        "tap ExtrasDemo/Data\n"
                        "wait 0.5\n"
                        "screenshot " +
                            shot.string() + "\n",
                        100, 0.05, "en_US.UTF-8", "--scene ExtrasDemo");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const std::string log = ReadTextFile(dir / "game.log");
  EXPECT_NE(log.find("GetRateValue: 0"), std::string::npos) << "see " << (dir / "game.log");
  // The desktop's own device data, each value under its label.
  EXPECT_NE(log.find("PackageName: com.sidehill.racing"), std::string::npos);
  EXPECT_NE(log.find("Brand: Desktop"), std::string::npos);
  EXPECT_NE(log.find("InstallRefferere: "), std::string::npos);
  Screenshot s;
  ASSERT_TRUE(s.Read(shot));
  // The first column of light buttons down the left third.
  auto light = [](std::array<int, 3> p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; };
  EXPECT_GT(s.RowShare(s.height / 18, 0, s.width / 3, light), 0.6);
  EXPECT_LT(s.RowShare(s.height / 18, s.width * 2 / 3, s.width, light), 0.1);
}

#endif
