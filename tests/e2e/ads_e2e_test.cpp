// Ads through the racing binary against the stand-in, with the developer build's scripted ads
// client in the plugin's place (it reports from a thread of its own, as the plugin does): the
// line-up of campaign level 2 offers the doubled reward once a video is ready, the video is
// watched, the win screen pays double; past the server's level count the interstitial shows
// after the race and its close reaches the analytics; the server's period reaches the client.
// The publisher account given in the deployment settings stays out of the log and the state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

#define LINEUP "CompaignPrepareStartCanv(Clone)/Panel/"

namespace {

constexpr const char* kAccount = "acct-e2e-4711";
constexpr const char* kToken = "tok-e2e-do-not-log-0c9f";

/// The shipped deployment settings with the scripted ads client and a publisher account.
fs::path WriteConfig(const fs::path& dir) {
  return testsupport::WriteConfig(
      dir, {{"adsAccountId", kAccount},
            {"adsAccessToken", kToken},
            {"developerAds",
             {{"rewardLoadSeconds", 1.5}, {"rewardComplete", true}, {"interstitial", true}, {"showSeconds", 2}}}});
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Contains(const engine::Json& list, const std::string& id) {
  if (!list.is_array()) return false;
  for (auto& e : list)
    if (e.is_string() && e.get<std::string>() == id) return true;
  return false;
}

}  // namespace

TEST(AdsE2E, AWatchedVideoDoublesTheRewardAndTheInterstitialFollowsTheRace) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Level 1 passed: level 2 is open (level 1 never offers the doubled reward).
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 1, .silver = 1000}));
  // Interstitials after more than one passed level; the period the client is to use.
  ASSERT_TRUE(Control(server, {{"options", {{"ShowI", 1}, {"InterP", 45}}}}));
  const fs::path config = WriteConfig(dir);
  const fs::path offer = dir / "offer.png", watched = dir / "watched.png", win = dir / "win.png";
  // The offer appears once the scripted video is ready; the video plays on the tap.
  const std::string script = std::string(
                                 "waittappable Lobby/CampaignButton 30\n"
                                 "tap Lobby/CampaignButton\n"
                                 "waitactive Compaingns 10\n"
                                 "wait 0.5\n"
                                 "tap Compaingns/Path/Scroll/Level1/Bg\n"
                                 "waittappable SelectCar/StartButton 10\n"
                                 "wait 0.5\n"
                                 "tap SelectCar/StartButton\n"
                                 "waittappable " LINEUP
                                 "X2Button 30\n"
                                 "expect inactive " LINEUP "X2Sticker\n") +
                             Shot(offer) +
                             "tap " LINEUP
                             "X2Button\n"
                             "waitactive " LINEUP
                             "X2Sticker 20\n"
                             "expect inactive " LINEUP "X2Button\n" +
                             Shot(watched) +
                             RACING_LINEUP_RACE
                             "waittappable WinReward/Panel/TakeButton 30\n"
                             "expect active WinReward/Panel/Ranked/Rewards/ThingItemX2(Clone)/X2\n"
                             "expect text WinReward/Panel/Ranked/Rewards/ThingItemX2(Clone)/Count 160\n" +
                             Shot(win) +
                             "tap WinReward/Panel/TakeButton\n"
                             // Level 2's reward opens the swamp car.
                             "waittappable PopupNewcarOpen/Panel/TakeButton 30\n"
                             "tap PopupNewcarOpen/Panel/TakeButton\n"
                             "waittappable Compaingns/CloseButton 30\n"
                             // The interstitial closes on the client's thread; the analytics go
                             // out once a second.
                             "wait 8\n";
  GameRun run = RunGame(server, dir, script, 6000, 0.1, "en_US.UTF-8", "--config " + config.string());
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // What the scripted client was asked.
  const engine::Json& ads = run.state["ads"];
  ASSERT_TRUE(ads.is_object()) << run.state.dump();
  EXPECT_TRUE(ads.value("started", false));
  EXPECT_EQ(ads["rewardShows"], engine::Json::array({"ignore X2/1"}));
  EXPECT_EQ(ads.value("interstitialShows", 0), 1);
  ASSERT_TRUE(ads["interstitialPeriods"].is_array() && !ads["interstitialPeriods"].empty()) << ads.dump();
  EXPECT_EQ(ads["interstitialPeriods"].front(), 60) << "the template's period at the start";
  EXPECT_EQ(ads["interstitialPeriods"].back(), 45) << "the server's period at the end of start-up";
  EXPECT_TRUE(ads.value("accountGiven", false)) << "the account went to the client";

  // The doubled race: 2 x 80 silver for level 2; the video and the interstitial in the analytics.
  EXPECT_EQ(run.state["player"].value("silver", 0), 1000 + 160) << run.state["player"].dump();
  const engine::Json analytics = ServerControl(server)["analytics"];
  for (const char* id : {"gameplay_x2Ads_click", "gameplay_x2Ads_finished", "inter_open", "inter_close"})
    EXPECT_TRUE(Contains(analytics, id)) << id << " in " << analytics.dump();
  EXPECT_FALSE(Contains(analytics, "gameplay_x2Ads_notfinished"));

  // The account is the client's alone.
  const std::string log = ReadFile(dir / "game.log"), state = run.state.dump();
  for (const char* secret : {kAccount, kToken}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log";
    EXPECT_EQ(state.find(secret), std::string::npos) << secret << " in the state";
  }

  // The line-up's corner: the orange offer button, then the green sticker in its place; the win
  // screen marks the silver tile doubled (orange badge).
  auto orange = [](std::array<int, 3> p) { return p[0] > 200 && p[1] > 90 && p[1] < 200 && p[2] < 80; };
  auto green = [](std::array<int, 3> p) { return p[1] > p[0] + 50 && p[1] > p[2] + 50; };
  Screenshot before, after, paid;
  ASSERT_TRUE(before.Read(offer));
  ASSERT_TRUE(after.Read(watched));
  ASSERT_TRUE(paid.Read(win));
  const double sx = before.width / 1280.0, sy = before.height / 720.0;
  auto row = [&](const Screenshot& shot, int x0, int x1, int y, auto test) {
    return shot.RowShare(static_cast<int>(y * sy), static_cast<int>(x0 * sx), static_cast<int>(x1 * sx), test);
  };
  EXPECT_GT(row(before, 882, 905, 150, orange), 0.9) << "the offer button";
  EXPECT_GT(row(after, 882, 905, 150, green), 0.9) << "the sticker";
  EXPECT_LT(row(after, 882, 905, 150, orange), 0.1) << "no offer once watched";
  EXPECT_GT(row(paid, 280, 295, 300, orange), 0.9) << "the doubled silver's badge";
}
