// What a desktop player reads where a phone would show a video, a store or a server's words,
// through the racing binary with the shipped deployment settings (no scripted ads client): the ad
// chest's popup and the automatic race's video speed-up say that no video can be shown here (the
// gold speed-up stays), a real-money price opens an offer popup that says it cannot be bought
// here, and a refusal of the server reads in the player's language. English and German.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

#define ADS "PopupAdsReward/Panel/"
#define SLOT "AutoRace/Panel/Items/Slot0/"

namespace {

struct Language {
  int number;  // the settings record's language
  const char* locale;
  const char* chestWait;
  const char* raceWait;
};
constexpr Language kLanguages[] = {
    {1, "en_US.UTF-8", "No video can be shown on this computer", "No videos on this computer"},
    {5, "de_DE.UTF-8", "Auf diesem Computer gibt es keine Videos", "Keine Videos auf diesem Computer"},
};

// The slate of the message that stands in the offer popup.
constexpr Pixel kSlate{0x37, 0x47, 0x4F};

}  // namespace

TEST(DesktopNoticesE2E, TheVideoWaitsSayThatNoVideoCanBeShownHere) {
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.locale);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    // Past the automatic race's unlock, with a Ram car; the ad chest is open (a new player's is).
    ASSERT_TRUE(MakePlayer(server, dir,
                           {.campaignLevel = 30,
                            .level = 8,
                            .gold = 100,
                            .cars = std::vector<PresetCar>{{.id = 1}},
                            .language = lang.number}));
    ASSERT_TRUE(Control(server, {{"autoRace", {{"LineSeconds", 0}, {"RaceSeconds", 600}}}}));
    auto shot = [&](const char* name) { return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n"; };
    const std::string script = std::string(
                                   "waittappable Lobby/ChestsBlock/AdsChestRewardBtn 30\n"
                                   "wait 1\n"
                                   "tap Lobby/ChestsBlock/AdsChestRewardBtn\n"
                                   "waitactive " ADS
                                   "Wait 10\n"
                                   // long past the moment a video would have loaded
                                   "wait 4\n"
                                   "expect active " ADS
                                   "Wait\n"
                                   "expect inactive " ADS
                                   "WatchButton\n"
                                   "expect text " ADS "Wait \"") +
                               lang.chestWait + "\"\n" + shot("ad_chest") +
                               "tap " ADS
                               "CloseButton\n"
                               "waittappable Lobby/Tabs/PVPTab 10\n"
                               "tap Lobby/Tabs/PVPTab\n"
                               "wait 1\n"
                               "tap Lobby/Pages/PVP/AutoraceButton\n"
                               "waittappable " SLOT
                               "EmptyCar/ChooseButton 10\n"
                               "tap " SLOT
                               "EmptyCar/ChooseButton\n"
                               "waittappable SelectCar/StartButton 10\n"
                               "tap SelectCar/StartButton\n"
                               "waitactive " SLOT
                               "InRace 10\n"
                               "waitactive " SLOT
                               "AdsSpeedUp/WaitAds 10\n"
                               "wait 4\n"
                               "expect active " SLOT
                               "AdsSpeedUp/WaitAds\n"
                               "expect inactive " SLOT
                               "AdsSpeedUp/Button\n"
                               "expect text " SLOT "AdsSpeedUp/WaitAds/Label \"" +
                               lang.raceWait +
                               "\"\n"
                               // the gold speed-up stays
                               "expect active " SLOT "GoldSpeedUp/Button\n" +
                               shot("autorace");
    GameRun run = RunGame(server, dir, script, 3000, 0.05, lang.locale);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_EQ(Requests(server).value("/userdata/getvideo", 0), 0) << "no video, no reward asked for";
  }
}

TEST(DesktopNoticesE2E, ARealMoneyPriceOpensAnOfferPopupThatSaysItCannotBeBoughtHere) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.language = 1}));
  const std::string shot = (dir / "not_sold.png").string();
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/BuyButton";
  const std::string script =
      "waittappable Lobby/ShopButton 30\n"
      "wait 1\n"
      "tap Lobby/ShopButton\n"
      "waittappable Shop/TabsBar/GoldTab 10\n"
      "tap Shop/TabsBar/GoldTab\n"
      "waittappable Shop/Pages/GoldPanel/Content/gold_small 10\n"
      "wait 0.5\n"
      "tap Shop/Pages/GoldPanel/Content/gold_small\n"
      "waittappable " +
      banner +
      " 10\n"
      "wait 0.7\n"
      "tap " +
      banner +
      "\n"
      "waitactive PopupShopBigBunner/Panel/NotSold 10\n"
      "wait 0.7\n"
      "expect text PopupShopBigBunner/Panel/NotSold/Label \"This offer cannot be bought here\"\n"
      "screenshot " +
      shot +
      "\n"
      "tap PopupShopBigBunner/Panel/CloseButton\n"
      "waittappable Shop/TabsBar/GoldTab 10\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 0) << "nothing here sells real money";

  // The message stands where the banner would be: a slate across the popup's middle.
  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  const int y = picture.height / 2 - picture.height * 110 / 720;
  EXPECT_GT(
      picture.RowShare(y, picture.width / 2 - picture.width * 440 / 1280,
                       picture.width / 2 - picture.width * 400 / 1280, [](auto p) { return Near(p, kSlate, 12); }),
      0.9);
}

TEST(DesktopNoticesE2E, ARefusalOfTheServerReadsInThePlayersLanguage) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.language = 5}));
  // The race start is refused as the stand-in refuses a heroic level's last try.
  ASSERT_TRUE(Control(server, {{"faults",
                                {{{"path", "/mission/init"},
                                  {"kind", "body"},
                                  {"status", 417},
                                  {"body", R"({"error":"srv_no_tries_left"})"},
                                  {"count", 1}}}}}));
  const fs::path state = dir / "refused.json";
  const std::string script =
      "waittappable Lobby/RaceButton 30\n"
      "wait 1\n"
      "tap Lobby/RaceButton\n"
      "waitactive NotificationCanv(Clone)/Message/Panel/Error 10\n"
      "wait 1\n"
      "expect text NotificationCanv(Clone)/Message/Panel/Error/Description \"Keine Versuche mehr\"\n"
      "screenshot " +
      (dir / "refused.png").string() +
      "\n"
      "state " +
      state.string() + "\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05, "de_DE.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json refused = ReadJsonFile(state);
  EXPECT_EQ(refused["overlay"].value("messageDescription", ""), "Keine Versuche mehr") << refused["overlay"].dump();
}
