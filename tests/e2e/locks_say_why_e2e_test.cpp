// A returning player with the modes open, through the racing binary against the stand-in: a third
// place's title and its lose screen, a heroic level's try-again with no try left, a marathon
// level without a car of its class, and the screens that refuse or wait saying why and when.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr const char* kLineUp = "CompaignPrepareStartCanv(Clone)/Panel/";
constexpr const char* kFinishNext = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
constexpr const char* kLose = "LooseReward/Panel/";
constexpr const char* kTries = "PopupMissionHeroTryReset/";

constexpr int kEnglish = 1, kGerman = 5;

/// From the lobby to the line-up of the main campaign's open level.
constexpr const char* kToOpenLevel =
    "waittappable Lobby/CampaignButton 30\n"
    "tap Lobby/CampaignButton\n"
    "waittappable Compaingns/ContinueButton 10\n"
    "wait 0.5\n"
    "tap Compaingns/ContinueButton\n"
    "waittappable SelectCar/StartButton 10\n"
    "wait 0.5\n"
    "tap SelectCar/StartButton\n"
    "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
    "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n";

/// The English text of a key of the shipped table (empty when it has none).
[[maybe_unused]] std::string English(const std::string& key) {
  std::ifstream in(fs::path(RACING_SOURCE_DIR) / "assets/localization/main.csv");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + "^", 0) == 0) {
      const size_t from = key.size() + 1;
      return line.substr(from, line.find('^', from) - from);
    }
  return {};
}

// The menus' slate of panels and cards, and the green of their buttons.
constexpr Rgb kSlate{0x26 / 255.f, 0x32 / 255.f, 0x38 / 255.f}, kGreen{0x43 / 255.f, 0xA0 / 255.f, 0x47 / 255.f};

bool Has(const engine::Json& list, const std::string& id) {
  for (const auto& e : list)
    if (e.is_string() && e.get<std::string>() == id) return true;
  return false;
}

/// The share of a rectangle (canvas units) within tolerance of a colour.
double Share(const Picture& p, Rgb c, float x0, float y0, float x1, float y1, float tolerance = 0.08f) {
  return p.CountIn(c, x0, y0, x1, y1, tolerance) / ((x1 - x0) * (y1 - y0) * (p.width / 1280.f) * (p.width / 1280.f));
}

}  // namespace

// Two other players finished the open level's map at full throttle; the player, slowed by a
// pause on the gas, comes in behind them: the finish answer's -1 shows the third place's title,
// the reward is taken, and the lose screen follows with the level still to be passed.
TEST(LocksSayWhyE2E, AThirdPlaceShowsItsTitleThenTheLoseScreen) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  for (const char* id : {"0b8a1f3e-0000-4000-8000-00000000000b", "0c8a1f3e-0000-4000-8000-00000000000c"}) {
    fs::path other = DevServerProcess::MakeTempDir();
    PlayerPreset rival{.campaignLevel = 120};
    rival.clientId = id;
    ASSERT_TRUE(MakePlayer(server, other, rival));
    const std::string race = std::string(kToOpenLevel) + "hold gas 75\nwaittappable " + kFinishNext + " 30\n" + "tap " +
                             kFinishNext + "\nwaittappable WinReward/Panel/TakeButton 30\n";
    GameRun run = RunGame(server, other, race, 3000, 0.1);
    ASSERT_EQ(run.exitCode, 0) << "see " << (other / "game.log");
    ASSERT_EQ(run.state["lastRace"].value("place", 0), 1) << run.state["lastRace"].dump();
  }
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 120, .language = kEnglish}));
  const std::string script = std::string(kToOpenLevel) +
                             // A stop on the way costs the player the two rivals' pace.
                             "hold gas 4\n"
                             "wait 4\n"
                             "hold gas 75\n"
                             "waittappable " +
                             kFinishNext + " 30\n" + "tap " + kFinishNext +
                             "\n"
                             "waittappable WinReward/Panel/TakeButton 30\n"
                             "expect active WinReward/Panel/Ranked/Title3rd\n"
                             "expect inactive WinReward/Panel/Ranked/Title1st\n"
                             "expect inactive WinReward/Panel/Ranked/Title2nd\n"
                             "expect fits WinReward/Panel\n"
                             "wait 1\n" +
                             Shot(dir / "third.png") + "state " + (dir / "third.json").string() +
                             "\n"
                             "tap WinReward/Panel/TakeButton\n"
                             // The reward's experience may raise the player's level first.
                             "tapif PopupLevelUp/Panel/ContinueButton 8\n"
                             "waittappable " +
                             kLose + "TryAgainButton 30\n" + "wait 1\n" + Shot(dir / "lose.png");
  GameRun run = RunGame(server, dir, script, 4000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json third = ReadJsonFile(dir / "third.json");
  EXPECT_EQ(third["lastRace"].value("place", 0), 3) << third["lastRace"].dump();
  EXPECT_EQ(third["lastRace"].value("stars", 0), -1) << "the stand-in's third place, as the win screen reads it";
  EXPECT_EQ(run.state["menu"]["openedView"], "LooseReward") << run.state["menu"].dump();

  // The win panel with its title over the reward row.
  const Picture win = Picture::Load((dir / "third.png").string());
  ASSERT_TRUE(win.Ok());
  EXPECT_GT(Share(win, kSlate, 240, 470, 260, 490), 0.9) << "the win panel";
}

// The heroic level's fifth start of the day used its last try; the lose screen's try-again then
// offers the tries instead of a start the stand-in refuses. Closing the offer leaves the screen
// usable; buying tries lets the next try start the race.
TEST(LocksSayWhyE2E, TryAgainOnAHeroicLevelWithoutTriesOffersTheTries) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(
      MakePlayer(server, dir, {.campaignLevel = 120, .level = 30, .gold = 500, .fuel = 200, .language = kEnglish}));
  // Each start takes a try; leaving from the line-up is a lost race, followed by the lose screen.
  const std::string leave = std::string("waittappable ") + kLineUp + "ExitButton 30\n" + "tap " + kLineUp +
                            "ExitButton\n" + "tapif PopupLevelUp/Panel/ContinueButton 3\n" + "waittappable " + kLose +
                            "TryAgainButton 30\n" + "wait 1\n";
  std::string script =
      "waittappable Lobby/HeroicButton 30\n"
      "tap Lobby/HeroicButton\n"
      "waittappable Compaingns/ContinueButton 10\n"
      "wait 0.5\n"
      "tap Compaingns/ContinueButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 0.5\n"
      "tap SelectCar/StartButton\n" +
      leave;
  for (int i = 0; i < 4; ++i) script += std::string("tap ") + kLose + "TryAgainButton\n" + leave;
  script += std::string("state ") + (dir / "spent.json").string() + "\n" + "tap " + kLose +
            "TryAgainButton\n"
            "waittappable " +
            kTries + "Panel/BuyButton 10\n" + "wait 1\n" + "expect fits " + kTries + "Panel\n" + Shot(dir / "offer.png") +
            "tap " + kTries + "Panel/CloseButton\n" + "waittappable " + kLose + "TryAgainButton 10\n" + "wait 1\n" +
            "state " + (dir / "closed.json").string() + "\n" + "tap " + kLose + "TryAgainButton\n" + "waittappable " +
            kTries + "Panel/BuyButton 10\n" + "wait 1\n" + "tap " + kTries +
            "Panel/BuyButton\n"
            "waittappable " +
            kLose + "TryAgainButton 10\n" + "wait 1\n" + "tap " + kLose + "TryAgainButton\n" + "waittappable " +
            kLineUp + "StartButton 30\n";
  GameRun run = RunGame(server, dir, script, 12000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/mission/init", 0), 6) << "five tries, then the one bought: " << requests.dump();
  EXPECT_EQ(requests.value("/mission/buytries", 0), 1) << requests.dump();
  const engine::Json closed = ReadJsonFile(dir / "closed.json");
  EXPECT_TRUE(Has(closed["menu"]["openViews"], "LooseReward")) << closed["menu"].dump();
  EXPECT_FALSE(Has(closed["menu"]["openViews"], "PopupMissionHeroTryReset")) << closed["menu"].dump();

  // The offer's purple panel is drawn over the lose screen, not under it.
  const Picture offer = Picture::Load((dir / "offer.png").string());
  ASSERT_TRUE(offer.Ok());
  EXPECT_GT(Share(offer, {0x4A / 255.f, 0x14 / 255.f, 0x8C / 255.f}, 320, 200, 560, 240), 0.9);
}

// Marathon level 1 wants a car class the player has no car of: the select-car screen says which
// class and that cars are opened with their shards, offers no start, sends nothing, and its back
// item returns to the marathon.
TEST(LocksSayWhyE2E, AMarathonLevelWithoutACarOfItsClassSaysWhatItNeeds) {
  const engine::Json ladder = BuiltInTable("MarathoneDatabase");
  ASSERT_TRUE(ladder.is_object());
  const int needed = ladder["Data"]["1"].value("Cartype", 0);
  const char* const kClassKeys[] = {
      "", "sc_no_car_ram", "sc_no_car_snow", "sc_no_car_hill", "sc_no_car_sport", "sc_no_car_sand", "sc_no_car_swamp"};
  ASSERT_TRUE(needed >= 1 && needed <= 6) << needed;
  // Two cars of other classes (the catalogue's car n is of class n).
  std::vector<PresetCar> cars;
  for (int id = 1; id <= 6 && cars.size() < 2; ++id)
    if (id != needed) cars.push_back({.id = id});
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 120, .cars = cars, .language = kEnglish}));
  const std::string script = std::string(
                                 "waittappable Lobby/Tabs/GameTab 30\n"
                                 "tap Lobby/Tabs/GameTab\n"
                                 "wait 0.5\n"
                                 "tap Lobby/Pages/Game/MarathonButton\n"
                                 "waittappable Marathon/StartButton 10\n"
                                 "wait 1\n"
                                 "tap Marathon/StartButton\n"
                                 "waitactive SelectCar/EmptyNote 10\n"
                                 "wait 1\n"
                                 "expect text SelectCar/EmptyNote/Text \"") +
                             English(kClassKeys[needed]) +
                             "\"\n"
                             "expect fits SelectCar/EmptyNote\n"
                             "expect inactive SelectCar/StartButton\n"
                             "expect inactive SelectCar/Cars/CarInfo\n" +
                             Shot(dir / "empty.png") + "state " + (dir / "empty.json").string() +
                             "\n"
                             "waittappable SelectCar/TopLeftPanel/BackItem 5\n"
                             "tap SelectCar/TopLeftPanel/BackItem\n"
                             "waittappable Marathon/StartButton 10\n"
                             "wait 1\n" +
                             Shot(dir / "marathon.png");
  GameRun run = RunGame(server, dir, script, 3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json empty = ReadJsonFile(dir / "empty.json");
  EXPECT_TRUE(empty["selectCar"]["cars"].empty()) << empty["selectCar"].dump();
  EXPECT_EQ(empty["menu"]["openedView"], "SelectCar") << empty["menu"].dump();
  EXPECT_EQ(run.state["menu"]["openedView"], "Marathon") << run.state["menu"].dump();
  EXPECT_FALSE(Has(run.state["menu"]["openViews"], "SelectCar")) << run.state["menu"].dump();
  EXPECT_EQ(Requests(server).value("/mission/init", 0), 0) << "nothing was sent";
  // The note's card stands where the strip would, in the picture.
  const Picture shot = Picture::Load((dir / "empty.png").string());
  ASSERT_TRUE(shot.Ok());
  EXPECT_GT(Share(shot, kSlate, 230, 250, 260, 420), 0.8) << "the note's card";
}

// A player at level 20 meets the screens that wait or refuse, each with its line: the ad chest's
// tile without a ready badge where no video can be shown, the seasonal day's offer, an event that
// has not opened yet, the level-25 gift, a refused gift code's message with its button, and a
// locked skin.
TEST(LocksSayWhyE2E, WaitsAndRefusalsSayWhyAndWhen) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  PlayerPreset preset{.campaignLevel = 120, .level = 20, .language = kEnglish};
  preset.events = engine::Json::parse(R"([{"Location": 1, "ID": 12, "StartsIn": 7200, "Lasts": 86400}])");
  ASSERT_TRUE(MakePlayer(server, dir, preset, &aid));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  ASSERT_TRUE(Control(server, {{"freeChests", {{"aid", aid}, {"videoNext", now - 60}}}}));
  ASSERT_TRUE(Control(server, {{"seasonalWeek", {{"startIn", -172800}}}}));
  std::string skin = English("sk_locked_level");
  skin.replace(skin.find("{0}"), 3, "300");  // car 1's second skin is level 300's first-pass reward
  std::string gift = English("mk_gift_locked");
  gift.replace(gift.find("{0}"), 3, "25");
  gift.replace(gift.find("{1}"), 3, "20");
  const std::string ads = "Lobby/ChestsBlock/AdsChestRewardBtn/";
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/ElevenModBanner(Clone)/";
  const std::string script =
      "waittappable Lobby/ChestsBlock/SeasonalButton 30\n"
      "wait 2\n"
      "expect inactive " +
      ads + "Ready\n" + "expect inactive " + ads + "Shine\n" + "expect text " + ads + "Timer/Text \"" +
      English("lobby_ads_chest_novideo") + "\"\n" + "expect fits " + ads + "Timer\n" + Shot(dir / "lobby.png") +
      // The seasonal week's day 3.
      "tap Lobby/ChestsBlock/SeasonalButton\n"
      "waittappable PopupHalloween/Panel/CloseButton 10\n"
      "wait 1\n"
      "expect text PopupHalloween/Panel/Offer/Note/Text \"" +
      English("seasonal_day_note") + "\"\n" + "expect fits PopupHalloween/Panel/Offer\n" + Shot(dir / "seasonal.png") +
      "tap PopupHalloween/Panel/CloseButton\n"
      "wait 1\n"
      // An event that opens in two hours.
      "waittappable Lobby/Tabs/GameTab 10\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "tap Lobby/Pages/Game/Event1Button\n"
      "waitactive Events/List 10\n"
      "wait 1\n"
      "expect active Events/List/Viewport/Content/Row0/Closed\n"
      "expect active Events/List/Viewport/Content/Row0/Timer/Desc\n"
      "expect fits Events/List/Viewport/Content/Row0\n" +
      Shot(dir / "events.png") + "state " + (dir / "events.json").string() +
      "\n"
      "tap Events/TopLeftPanel/BackItem\n"
      // The level-25 gift in the shop.
      "waittappable Lobby/ShopButton 10\n"
      "tap Lobby/ShopButton\n"
      "waittappable Shop/TabsBar/PromoTab 10\n"
      "tap Shop/TabsBar/PromoTab\n"
      "wait 0.5\n"
      // The level-25 gift's tile stands past the screen's right edge: the list is dragged to it.
      "drag Shop/Pages/PromoPanel -700 0 0.6\n"
      "wait 1.5\n"
      "tap Shop/Pages/PromoPanel/Content/gift_level25\n"
      "waitactive PopupShopBigBunner/Panel/BannerRoot 5\n"
      "wait 1\n"
      "expect inactive " +
      banner + "BuyButton\n" + "expect text " + banner + "Locked \"" + gift + "\"\n" + "expect fits " + banner +
      "Locked\n" + Shot(dir / "gift25.png") +
      "tap PopupShopBigBunner/Panel/CloseButton\n"
      "wait 1\n"
      "tap Shop/TopLeftPanel/BackItem\n"
      // A used-up gift code.
      "waittappable Lobby/UserInfo/AvatarButton 10\n"
      "wait 1\n"
      "tap Lobby/UserInfo/AvatarButton\n"
      "waittappable Settings/Content/Buttons/GiftCodeButton 10\n"
      "wait 0.5\n"
      "tap Settings/Content/Buttons/GiftCodeButton\n"
      "waitactive PopupGiftCode/Panel/CodeStage/Code 10\n"
      "type PopupGiftCode/Panel/CodeStage/Code NO-SUCH-CODE\n"
      "tap PopupGiftCode/Panel/CodeStage/OkButton\n"
      "waittappable PopupInfo/Panel/OkButton 10\n"
      "wait 1\n"
      "expect fits PopupInfo/Panel\n" +
      Shot(dir / "refused.png") +
      "tap PopupInfo/Panel/OkButton\n"
      "waittappable PopupGiftCode/Panel/CloseButton 10\n"
      "wait 0.5\n"
      "tap PopupGiftCode/Panel/CloseButton\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "wait 0.5\n"
      "tap Settings/Content/CloseButton\n"
      // A locked skin of the starter car.
      RACING_LOBBY_TO_SKINS
      "wait 1\n"
      "tap Workspace/UI/Skins/List/Viewport/Content/Skin2\n"
      "wait 0.5\n"
      "expect text Workspace/UI/Skins/LockedNote/Text \"" +
      skin + "\"\n" + "expect fits Workspace/UI/Skins/LockedNote\n" + Shot(dir / "skin.png");
  GameRun run = RunGame(server, dir, script, 6000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["workshop"]["skins"]["selected"], 0) << "the locked skin is still not selected";
  EXPECT_EQ(Requests(server).value("/userdata/getvideo", 0), 0);

  // No green ready mark at the ad chest tile's corner; the info popup's green button over its panel.
  const Picture lobby = Picture::Load((dir / "lobby.png").string());
  ASSERT_TRUE(lobby.Ok());
  EXPECT_LT(Share(lobby, kGreen, 200, 590, 240, 625, 0.1), 0.05) << "no ready mark on the ad chest";
  const Picture refused = Picture::Load((dir / "refused.png").string());
  ASSERT_TRUE(refused.Ok());
  EXPECT_GT(Share(refused, kGreen, 560, 500, 720, 540, 0.1), 0.8) << "its button";
}
