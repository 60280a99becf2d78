// The day's purchases through the racing binary against the stand-in. From the lobby's fuel item
// the buy-fuel popup offers the ladder's first rung and buys it (gold down, fuel and powder up); then, on the
// select-car screen of a level won with the gold cup, the instant-race popup offers what powder and
// fuel allow, sends the race and opens the win screen. A heroic level whose tries are used up
// sells them back from its select-car screen. The screenshots show the three popups.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// A green button face (the popups' buy and confirm buttons).
bool Green(const std::array<int, 3>& p) { return p[1] > 130 && p[0] < 110 && p[2] < 110; }

// The middle of a 1280x720 canvas point in the screenshot, x right and y up from the centre.
std::array<int, 3> At(const Screenshot& s, double x, double y) {
  return s.At(static_cast<int>((640 + x) * s.width / 1280.0), static_cast<int>((360 - y) * s.height / 720.0));
}

}  // namespace

TEST(PurchasesE2E, FuelBoughtFromTheLobbyThenAnInstantRaceOfAGoldCupLevel) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Level 1 won with the gold cup (4 fuel a race); too little fuel to race, two powder.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 1, .stars = 2, .gold = 35, .fuel = 3, .powder = 2}));
  const fs::path fuelShot = dir / "fuel.png", instantShot = dir / "instant.png", afterBuy = dir / "bought.json";
  const std::string script =
      "waittappable Lobby/TopRightPanel/FuelItem 30\n"
      "tap Lobby/TopRightPanel/FuelItem\n"
      "waittappable PopupFuelEmpty/Panel/PriceBlock/TakeButton 10\n"
      "expect text PopupFuelEmpty/Panel/PriceBlock/TakeButton/Price \"10\"\n"
      "expect text PopupFuelEmpty/Panel/Fuel/Count \"10\"\n"
      "expect text PopupFuelEmpty/Panel/Powder/Count \"1\"\n"
      "wait 1\n"
      "screenshot " +
      fuelShot.string() +
      "\n"
      "tap PopupFuelEmpty/Panel/PriceBlock/TakeButton\n"
      "waittappable Lobby/CampaignButton 10\n"
      "wait 1\n"  // its fade-out
      "expect inactive PopupFuelEmpty\n"
      "expect text Lobby/TopRightPanel/GoldItem/Count \"25\"\n"
      "state " +
      afterBuy.string() + "\n" + LobbyToInstantRace() +
      "waittappable PopupInstantlyRace/Panel/ConfirmButton 10\n"
      "expect active PopupInstantlyRace/Panel/Slider\n"
      "expect text PopupInstantlyRace/Panel/Slider/Max \"3\"\n"
      "expect text PopupInstantlyRace/Panel/Powder/Count \"1\"\n"
      "expect text PopupInstantlyRace/Panel/Fuel/Count \"4\"\n"
      "wait 1\n"
      "screenshot " +
      instantShot.string() +
      "\n"
      "tap PopupInstantlyRace/Panel/ConfirmButton\n"
      "waittappable WinReward/Panel/TakeButton 10\n"
      "wait 1\n"
      "expect inactive PopupInstantlyRace\n"
      "tap WinReward/Panel/TakeButton\n"
      "waittappable SelectCar/StartButton 10\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  std::ifstream in(afterBuy);
  const engine::Json bought = engine::Json::parse(in, nullptr, false);
  ASSERT_TRUE(bought.is_object());
  EXPECT_EQ(bought["player"]["gold"], 25);
  EXPECT_GE(bought["player"]["fuel"].get<int>(), 13) << "the rung's ten fuel on top of three";
  EXPECT_EQ(bought["player"]["powder"], 3) << "and its powder on top of two";
  const engine::Json& player = run.state["player"];
  EXPECT_EQ(player["powder"], 2);
  EXPECT_GE(player["fuel"].get<int>(), 9) << "one race of four fuel";
  EXPECT_LE(player["fuel"].get<int>(), 10);
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/chest/open", 0), 1);
  EXPECT_EQ(requests.value("/mission/auto", 0), 1);
  EXPECT_EQ(requests.value("/mission/init", 0), 0) << "no driven race";
  EXPECT_EQ(QuestProgress(run.state, 2), 1) << "a campaign win";
  EXPECT_EQ(QuestProgress(run.state, 15), 4) << "the fuel of one race";

  // The buy-fuel popup: its green buy button below the rung; the instant-race popup: its green
  // confirm button under the slider.
  Screenshot fuel, instant;
  ASSERT_TRUE(fuel.Read(fuelShot));
  EXPECT_TRUE(Green(At(fuel, 60, -140))) << "no buy button";
  EXPECT_FALSE(Green(At(fuel, 0, 120))) << "the panel, not a button, above the price";
  ASSERT_TRUE(instant.Read(instantShot));
  EXPECT_TRUE(Green(At(instant, 100, -160))) << "no confirm button";
}

// With fuel enough and no powder the select-car screen's instant race sells fuel first: the day's
// first rung brings powder too, so the instant race starts right after one purchase.
TEST(PurchasesE2E, AnInstantRaceWithoutPowderStartsAfterOneFuelPurchaseFromTheSelectCarScreen) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 1, .stars = 2, .gold = 35, .fuel = 30, .powder = 0}));
  const fs::path popupShot = dir / "fuel.png";
  const std::string script = LobbyToInstantRace() +
                             "waittappable PopupFuelEmpty/Panel/PriceBlock/TakeButton 10\n"
                             "expect inactive PopupInstantlyRace\n"
                             "expect text PopupFuelEmpty/Panel/Powder/Count \"1\"\n"
                             "wait 1\n"
                             "screenshot " +
                             popupShot.string() +
                             "\n"
                             "tap PopupFuelEmpty/Panel/PriceBlock/TakeButton\n"
                             "waittappable SelectCar/InstantlyButton 10\n"
                             "wait 1\n"
                             "expect inactive PopupFuelEmpty\n"
                             "tap SelectCar/InstantlyButton\n"
                             "waittappable PopupInstantlyRace/Panel/ConfirmButton 10\n"
                             "expect inactive PopupFuelEmpty\n"
                             "tap PopupInstantlyRace/Panel/ConfirmButton\n"
                             "waittappable WinReward/Panel/TakeButton 10\n"
                             "tap WinReward/Panel/TakeButton\n"
                             "waittappable SelectCar/StartButton 10\n"
                             "wait 2\n";  // the quests' progress reaches the server before the game ends
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"]["gold"], 25);
  EXPECT_EQ(run.state["player"]["powder"], 0) << "the purchase's powder went into the race";
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/chest/open", 0), 1);
  EXPECT_EQ(requests.value("/mission/auto", 0), 1);
  Screenshot fuel;
  ASSERT_TRUE(fuel.Read(popupShot));
  EXPECT_TRUE(Green(At(fuel, 60, -140))) << "the buy-fuel popup over the select-car screen";
}

TEST(PurchasesE2E, AHeroicLevelWithoutTriesSellsThemBackFromItsSelectCarScreen) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const std::string clientId = "5f0c7a52-8a43-4c1e-9d4e-0d6d2b7c1a11";
  int aid = 0;
  // The heroic track opens after level 8; level 1001's five tries of the day are raced away.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 8, .gold = 15, .fuel = 100}, &aid));
  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post(
      "/user/init?apk=123",
      httplib::MultipartFormDataItems{{"Gaid", clientId, "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  ASSERT_TRUE(init && init->status == 200);
  const std::string token = engine::Json::parse(init->body)["t"];
  for (int i = 0; i < 5; ++i) {
    auto r = http.Post("/mission/init", httplib::MultipartFormDataItems{{"CampaignID", "8", "", ""},
                                                                        {"Level", "1001", "", ""},
                                                                        {"Token", token, "", ""},
                                                                        {"Aid", std::to_string(aid), "", ""}});
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
  }
  const fs::path triesShot = dir / "tries.png";
  const std::string script =
      "waittappable Lobby/HeroicButton 30\n"
      "tap Lobby/HeroicButton\n"
      "waittappable Compaingns/Path/Scroll/Level0/Bg 10\n"
      "tap Compaingns/Path/Scroll/Level0/Bg\n"
      "waittappable SelectCar/BuyTriesButton 10\n"
      "expect inactive SelectCar/StartButton\n"
      "tap SelectCar/BuyTriesButton\n"
      "waittappable PopupMissionHeroTryReset/Panel/BuyButton 10\n"
      "expect text PopupMissionHeroTryReset/Panel/PriceBlock/Price \"10\"\n"
      "wait 1\n"
      "screenshot " +
      triesShot.string() +
      "\n"
      "tap PopupMissionHeroTryReset/Panel/BuyButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 1\n"
      "expect inactive PopupMissionHeroTryReset\n"
      "expect inactive SelectCar/BuyTriesButton\n";
  GameRun run = RunGame(server, dir, script, 2000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"]["gold"], 5);
  EXPECT_EQ(Requests(server).value("/mission/buytries", 0), 1);
  Screenshot tries;
  ASSERT_TRUE(tries.Read(triesShot));
  EXPECT_TRUE(Green(At(tries, 0, -150))) << "no buy button";
}
