// The back key through the racing binary against the stand-in, as a returning player meets it on
// the shipped tables: while a popup is open the key acts on that popup only (it closes one with a
// back item, as its back item would, and leaves one with only a take as it is), never on the
// screen under it, and the popup queue keeps its order; once the popup is gone, by its take, its
// X or the key, the key acts on the screen in front again. The automatic races' chooser is drawn
// over their screen, and however it closes the screen takes taps again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

#define SLOTS "AutoRace/Panel/Items/"
#define CHEST_OPEN_TAKE "PopupChestOpen/Panel/Study2/TakeButton"

// A script line that writes the state report to dir/name.json, and that report read back.
struct States {
  fs::path dir;
  std::string Write(const std::string& name) const { return "state " + (dir / (name + ".json")).string(); }
  std::string Shot(const std::string& name) const { return "screenshot " + (dir / (name + ".png")).string(); }
  engine::Json Read(const std::string& name) const { return ReadJsonFile(dir / (name + ".json")); }
};

bool Has(const engine::Json& list, const std::string& view) {
  for (const auto& v : list)
    if (v.is_string() && v.get<std::string>() == view) return true;
  return false;
}

// The open views of a state report, by name (the report lists them in the menu's view order).
engine::Json OpenViews(const engine::Json& state) {
  engine::Json views = state["menu"]["openViews"];
  if (views.is_array()) std::sort(views.begin(), views.end());
  return views;
}
int Silver(const engine::Json& state) { return state["player"].value("silver", -1); }

}  // namespace

// An event race's result: "Race result, 1st place!" with only its take. The back key leaves the
// popup, the events screen under it and the player's silver as they are; the take pays once,
// and the popup does not come back over a screen opened later.
TEST(BackKeyE2E, TheEventRacesResultKeepsTheKeyUntilItsRewardIsTaken) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  // Past the first event button (level 40); car 2 at level 3 qualifies for event 11's levels.
  PlayerPreset preset{
      .campaignLevel = 45, .silver = 1000, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2, .level = 3}}};
  preset.events = engine::Json::parse(R"([
    {"Location": 1, "ID": 11, "StartsIn": -3600, "Lasts": 86400, "TriesLeft": 3, "Stars": [2, 0]}])");
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  const States s{dir};
  const std::string levels = "Events/Levels/Cards/Viewport/Content/";
  const std::string script = ScriptLines({
                                 "waittappable Lobby/Tabs/GameTab 30",
                                 "tap Lobby/Tabs/GameTab",
                                 "waittappable Lobby/Pages/Game/Event1Button 10",
                                 "tap Lobby/Pages/Game/Event1Button",
                                 "waitactive Events/List 10",
                                 "wait 1",
                                 "tap Events/List/Viewport/Content/Row0",
                                 "waittappable " + levels + "Level2/Active/RaceButton 10",
                                 "wait 0.5",
                                 "tap " + levels + "Level2/Active/RaceButton",
                                 "waittappable SelectCar/StartButton 10",
                                 "wait 0.5",
                                 "tap SelectCar/StartButton",
                             }) +
                             RACING_LINEUP_RACE +
                             ScriptLines({
                                 "waittappable WinReward/Panel/TakeButton 30",
                                 "wait 1",
                                 s.Write("result"),
                                 "key escape",
                                 "wait 1",
                                 "key escape",
                                 "wait 1",
                                 s.Shot("result_after_escape"),
                                 s.Write("result_after_escape"),
                                 "tap WinReward/Panel/TakeButton",
                                 "wait 1.5",
                                 s.Write("taken"),
                                 // The levels, the list, the lobby: the popup stays gone.
                                 "key escape",
                                 "wait 1",
                                 "key escape",
                                 "waittappable Lobby/GarageButton 10",
                                 "tap Lobby/GarageButton",
                                 "waittappable Garage/Cars/Viewport/Content/Car2 10",
                                 "wait 1",
                                 "tap Garage/Cars/Viewport/Content/Car2",
                                 "waitactive Workspace 10",
                                 "wait 1",
                             });
  GameRun run = RunGame(server, dir, script, 5000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json result = s.Read("result"), escaped = s.Read("result_after_escape"), taken = s.Read("taken");
  ASSERT_TRUE(Has(OpenViews(result), "WinReward")) << result["menu"].dump();
  EXPECT_EQ(OpenViews(escaped), OpenViews(result)) << "the key changed the screens under the popup";
  EXPECT_EQ(escaped["menu"]["waterfalls"], result["menu"]["waterfalls"]);
  EXPECT_EQ(Silver(escaped), Silver(result)) << "nothing is paid or lost by the key";
  EXPECT_FALSE(Has(OpenViews(taken), "WinReward"));
  EXPECT_TRUE(Has(OpenViews(taken), "Events"));
  EXPECT_GT(Silver(taken), Silver(result)) << "the take pays";
  EXPECT_EQ(Silver(run.state), Silver(taken)) << "and pays once";
  EXPECT_EQ(OpenViews(run.state), engine::Json::array({"Workspace"})) << run.state["menu"].dump();
}

// Rewards with only a take: the shop's free chest ("Your reward"), a letter's reward, the friends'
// gifts. While the chest-open popup is up the key leaves it and the screen under it; once it is
// taken, the key leaves the screen, as the screen's own Back does.
TEST(BackKeyE2E, AfterATakenRewardTheKeyLeavesTheScreenUnderIt) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  // Past the friends button's marker (level 15): a seeded friend's gift waits.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 20, .silver = 1000}, &aid));
  ASSERT_TRUE(Control(server, {{"mail",
                                {{"aid", aid},
                                 {"Type", "gift"},
                                 {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 500}}}},
                                 {"Info", {{"Title", "Gift"}, {"Message", "A gift"}}}}}}));
  const States s{dir};
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/";
  const std::string script = ScriptLines({
      // The shop's free chest.
      "waittappable Lobby/ShopButton 30",
      "tap Lobby/ShopButton",
      "waittappable Shop/Pages/ChestPanel/Content/chest_daily_free 15",
      "wait 0.5",
      "tap Shop/Pages/ChestPanel/Content/chest_daily_free",
      "waittappable " + banner + "TwelveModBanner(Clone)/BuyButton 5",
      "tap " + banner + "TwelveModBanner(Clone)/BuyButton",
      "waittappable " CHEST_OPEN_TAKE " 10",
      "wait 0.5",
      s.Write("chest"),
      "key escape",
      "wait 1",
      s.Write("chest_after_escape"),
      "tap " CHEST_OPEN_TAKE,
      "wait 1",
      "key escape",
      "waittappable Lobby/MailButton 10",
      s.Write("shop_left"),
      // A letter's reward.
      "wait 1",
      "tap Lobby/MailButton",
      "waittappable Mail/Panel/Content/Right/TakeButton 10",
      "wait 0.5",
      "tap Mail/Panel/Content/Right/TakeButton",
      "waittappable " CHEST_OPEN_TAKE " 10",
      "wait 0.5",
      s.Write("letter"),
      "key escape",
      "wait 1",
      s.Write("letter_after_escape"),
      "tap " CHEST_OPEN_TAKE,
      "wait 1",
      "key escape",
      "waittappable Lobby/Tabs/PVPTab 10",
      s.Write("mail_left"),
      // The friends' gifts.
      "tap Lobby/Tabs/PVPTab",
      "waittappable Lobby/Pages/PVP/FriendsButton 10",
      "wait 0.5",
      "tap Lobby/Pages/PVP/FriendsButton",
      "waitactive Friends 10",
      "wait 1",
      "tap Friends/Panel/Tabs/FriendsTabButton",
      "waittappable Friends/Panel/FriendsTab/Right/GiftButton 10",
      "wait 0.5",
      "tap Friends/Panel/FriendsTab/Right/GiftButton",
      "waittappable " CHEST_OPEN_TAKE " 10",
      "wait 0.5",
      s.Write("gifts"),
      "key escape",
      "wait 1",
      s.Write("gifts_after_escape"),
      "tap " CHEST_OPEN_TAKE,
      "wait 1",
      "key escape",
      "waitactive Lobby 10",
      "wait 1",
  });
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  struct Step {
    const char* popup;
    const char* screen;
  } steps[] = {{"chest", "Shop"}, {"letter", "Mail"}, {"gifts", "Friends"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.popup);
    const engine::Json open = s.Read(step.popup), escaped = s.Read(std::string(step.popup) + "_after_escape");
    ASSERT_TRUE(Has(OpenViews(open), "PopupChestOpen")) << open["menu"].dump();
    EXPECT_TRUE(Has(OpenViews(open), step.screen));
    EXPECT_EQ(OpenViews(escaped), OpenViews(open)) << "the key changed the screens under the popup";
    EXPECT_EQ(Silver(escaped), Silver(open));
  }
  EXPECT_EQ(OpenViews(s.Read("shop_left")), engine::Json::array({"Lobby"}));
  EXPECT_EQ(OpenViews(s.Read("mail_left")), engine::Json::array({"Lobby"}));
  EXPECT_EQ(OpenViews(run.state), engine::Json::array({"Lobby"})) << run.state["menu"].dump();
  EXPECT_EQ(Silver(s.Read("letter")), Silver(s.Read("shop_left")) + 500) << "the letter paid its 500";
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/userdata/mailconfirm", 0), 1);
  EXPECT_EQ(requests.value("/friends/sendopenall", 0), 1);
}

// Buying a car's last shards from "Where to find it" queues the new-car popup over the search:
// the key leaves the popup and the search under it as they are (it used to close the search and
// reopen the car's workspace under the popup); the popup's own take opens the car.
TEST(BackKeyE2E, TheNewCarPopupKeepsTheKeyFromTheSearchUnderIt) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  // Car 3 (hill) opens at one star, 10 shards; the player has 2 and gold for the hill-car offer.
  ASSERT_TRUE(MakePlayer(
      server, dir,
      {.campaignLevel = 2,
       .gold = 500,
       .cars = std::vector<PresetCar>{{.id = 1, .level = 5}, {.id = 3, .level = 0, .stars = 0, .shards = 2}}}));
  const States s{dir};
  const std::string find = "Workspace/UI/Content/CarUpgrade/FindShards/FindButton";
  const std::string rows = "SearchLoot/Rows/Viewport/Content/";
  const std::string script = ScriptLines({
      "waittappable Lobby/GarageButton 30",
      "tap Lobby/GarageButton",
      "waittappable Garage/Cars/Viewport/Content/Car3 10",
      "wait 1",
      "tap Garage/Cars/Viewport/Content/Car3",
      "waittappable " + find + " 10",
      "wait 1",
      "tap " + find,
      "waitactive " + rows + "Row0 10",
      "wait 1",
      // Row 0: the hill-car offer, 60 shards.
      "tap " + rows + "Row0",
      "waittappable PopupShopSmallBunner/Panel/BuyButton 5",
      "wait 0.5",
      "tap PopupShopSmallBunner/Panel/BuyButton",
      "waittappable PopupNewcarOpen/Panel/TakeButton 10",
      "wait 1",
      s.Write("new_car"),
      "key escape",
      "wait 1",
      s.Shot("new_car_after_escape"),
      s.Write("new_car_after_escape"),
      "tap PopupNewcarOpen/Panel/TakeButton",
      "wait 2",
  });
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json popup = s.Read("new_car"), escaped = s.Read("new_car_after_escape");
  ASSERT_TRUE(Has(OpenViews(popup), "PopupNewcarOpen")) << popup["menu"].dump();
  ASSERT_TRUE(Has(OpenViews(popup), "SearchLoot")) << popup["menu"].dump();
  EXPECT_EQ(OpenViews(escaped), OpenViews(popup)) << "the key changed the screens under the popup";
  EXPECT_EQ(escaped["menu"]["openedView"], popup["menu"]["openedView"]);
  EXPECT_EQ(escaped["player"]["gold"], popup["player"]["gold"]);
  EXPECT_EQ(popup["player"].value("gold", 0), 500 - 200) << "the offer was paid once";
  EXPECT_FALSE(Has(OpenViews(run.state), "PopupNewcarOpen")) << run.state["menu"].dump();
  EXPECT_EQ(Requests(server).value("/user/car/starsup", 0), 1) << "the popup's take opened the car";
}

// The achievements' preview of a reward not yet reached has its X and its back item: the key
// closes it (nothing is taken) and then leaves the achievements screen.
TEST(BackKeyE2E, TheAchievementsRewardPreviewIsLeftWithTheKeyItsXAndItsBack) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000}));
  const States s{dir};
  const std::string row = "Achievement/Panel/Pages/Achievements/List/Viewport/Content/Achievement3";
  const std::string script = ScriptLines({
      "waittappable Lobby/AchievementButton 30",
      "tap Lobby/AchievementButton",
      "waittappable " + row + " 10",
      "wait 1",
      "tap " + row,
      "waitactive PopupReward 5",
      "wait 0.5",
      "expect inactive PopupReward/Panel/TakeButton",
      "expect active PopupReward/Panel/CloseButton",
      "expect active PopupReward/TopLeftPanel/BackItem",
      s.Shot("preview"),
      s.Write("preview"),
      "key escape",
      "wait 1",
      s.Write("preview_after_escape"),
      "tap " + row,
      "waittappable PopupReward/Panel/CloseButton 5",
      "wait 0.5",
      "tap PopupReward/Panel/CloseButton",
      "wait 1",
      "expect inactive PopupReward",
      "tap " + row,
      "waittappable PopupReward/TopLeftPanel/BackItem 5",
      "wait 0.5",
      "tap PopupReward/TopLeftPanel/BackItem",
      "wait 1",
      "expect inactive PopupReward",
      "expect active Achievement",
      "key escape",
      "waittappable Lobby/AchievementButton 10",
  });
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(OpenViews(s.Read("preview")), engine::Json::array({"Achievement", "PopupReward"}));
  EXPECT_EQ(OpenViews(s.Read("preview_after_escape")), engine::Json::array({"Achievement"}));
  EXPECT_EQ(OpenViews(run.state), engine::Json::array({"Lobby"})) << run.state["menu"].dump();
  EXPECT_EQ(Silver(run.state), 1000);
  EXPECT_EQ(Requests(server).value("/achievement/get", 0), 0) << "nothing was taken";

  // The preview's X in the panel's upper right corner, its back item in the screen's upper left.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "preview.png"));
  const double sx = shot.width / 1280.0, sy = shot.height / 720.0;
  EXPECT_LT(Difference(shot.At(static_cast<int>((640 + 410 - 18) * sx), static_cast<int>((360 - 200 - 18) * sy)),
                       {0xB7, 0x1C, 0x1C}),
            30)
      << "the X";
  EXPECT_LT(Difference(shot.At(static_cast<int>(30 * sx), static_cast<int>(75 * sy)), {0x45, 0x5A, 0x64}), 60)
      << "the back item, not dimmed";
}

// A popup closed by its X leaves the key to the screen in front: the shop after the small chest's
// offer, the select-car screen after its fuel popup.
TEST(BackKeyE2E, APopupClosedByItsXLeavesTheKeyToTheScreen) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 5, .gold = 100, .fuel = 0}));
  const States s{dir};
  const std::string script = ScriptLines({
      "waittappable Lobby/ShopButton 30",
      "tap Lobby/ShopButton",
      "waittappable Shop/Pages/ChestPanel/Content/chest_shards_small 15",
      "wait 0.5",
      "tap Shop/Pages/ChestPanel/Content/chest_shards_small",
      "waittappable PopupShopBigBunner/Panel/CloseButton 5",
      "wait 0.5",
      "tap PopupShopBigBunner/Panel/CloseButton",
      "wait 1",
      s.Write("offer_closed"),
      "key escape",
      "waittappable Lobby/CampaignButton 10",
      s.Write("shop_left"),
      // The campaign's next level with no fuel: the fuel popup, its X, the key.
      "tap Lobby/CampaignButton",
      "waittappable Compaingns/ContinueButton 10",
      "tap Compaingns/ContinueButton",
      "waittappable SelectCar/StartButton 10",
      "wait 0.5",
      "tap SelectCar/StartButton",
      "waittappable PopupFuelEmpty/Panel/CloseButton 5",
      "wait 0.5",
      "tap PopupFuelEmpty/Panel/CloseButton",
      "wait 1",
      s.Write("fuel_closed"),
      "key escape",
      "wait 1",
      s.Write("select_left"),
  });
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(OpenViews(s.Read("offer_closed")), engine::Json::array({"Shop"}));
  EXPECT_EQ(s.Read("offer_closed")["menu"]["openedView"], "PopupShopBigBunner")
      << "closing a popup leaves it the view opened last; the key goes to the screen in front";
  EXPECT_EQ(OpenViews(s.Read("shop_left")), engine::Json::array({"Lobby"}));
  EXPECT_EQ(OpenViews(s.Read("fuel_closed")), engine::Json::array({"SelectCar"}));
  EXPECT_EQ(s.Read("fuel_closed")["menu"]["openedView"], "PopupFuelEmpty");
  EXPECT_EQ(OpenViews(s.Read("select_left")), engine::Json::array({"Compaingns"}));
}

// The automatic races: a returning player at campaign level 60 with a Ram and a Snow car. The
// chooser covers the screen; the back key, the chooser's Back and a car sent each leave the
// screen taking taps, so that the other slot's chooser opens after each. The Swamp slot, whose
// class the player owns no car of, says so instead of offering a button.
TEST(BackKeyE2E, TheAutomaticRacesChooserIsDrawnOnTopAndTheScreenTakesTapsHoweverItCloses) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 60, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2}}}));
  ASSERT_TRUE(Control(server, {{"autoRace", {{"LineSeconds", 0}, {"RaceSeconds", 600}}}}));
  const States s{dir};
  const std::string script = ScriptLines({
      "waittappable Lobby/CampaignButton 30",
      "tap Lobby/Tabs/PVPTab",
      "waittappable Lobby/Pages/PVP/AutoraceButton 10",
      "tap Lobby/Pages/PVP/AutoraceButton",
      "waittappable " SLOTS "Slot0/EmptyCar/ChooseButton 10",
      "expect inactive " SLOTS "Slot2/EmptyCar/ChooseButton",
      "expect inactive " SLOTS "Slot2/EmptyCar/Label",
      "expect active " SLOTS "Slot2/EmptyCar/NeedCar",
      "expect text " SLOTS
      "Slot2/EmptyCar/NeedCar \"Ten wyścig wymaga auta klasy „Bagno”, a nie masz jeszcze żadnego\"",
      "expect fits AutoRace",
      "wait 1",
      s.Shot("autorace"),
      // The chooser over the screen; the back key closes it.
      "tap " SLOTS "Slot0/EmptyCar/ChooseButton",
      "waittappable SelectCar/StartButton 10",
      "wait 1",
      s.Shot("chooser"),
      s.Write("chooser"),
      "key escape",
      "wait 1",
      s.Write("after_escape"),
      // The other slot's chooser opens; its Back closes it.
      "tap " SLOTS "Slot1/EmptyCar/ChooseButton",
      "waittappable SelectCar/StartButton 10",
      "wait 0.5",
      "tap SelectCar/TopLeftPanel/BackItem",
      "wait 1",
      "expect inactive SelectCar",
      // A car sent from the first slot's chooser: it races, and the other slot's chooser opens.
      "tap " SLOTS "Slot0/EmptyCar/ChooseButton",
      "waittappable SelectCar/StartButton 10",
      "wait 0.5",
      "tap SelectCar/StartButton",
      "waitactive " SLOTS "Slot0/InRace 10",
      "tap " SLOTS "Slot1/EmptyCar/ChooseButton",
      "waittappable SelectCar/StartButton 10",
      "wait 1",
      s.Write("again"),
      // The back key, then once more on the screen itself: back to the lobby.
      "key escape",
      "wait 1",
      "key escape",
      "waittappable Lobby/Tabs/PVPTab 10",
  });
  GameRun run = RunGame(server, dir, script, 3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The chooser in the screen's place; the back key gives the screen back.
  EXPECT_EQ(OpenViews(s.Read("chooser")), engine::Json::array({"SelectCar"}));
  EXPECT_EQ(OpenViews(s.Read("after_escape")), engine::Json::array({"AutoRace"}));
  EXPECT_TRUE(Has(OpenViews(s.Read("again")), "SelectCar")) << s.Read("again")["menu"].dump();
  EXPECT_EQ(Requests(server).value("/autorace/setcar", 0), 1);
  EXPECT_FALSE(Has(OpenViews(run.state), "AutoRace")) << run.state["menu"].dump();

  // The picture: the slots' class outlines show on the screen, and the chooser hides them all.
  Screenshot screen, chooser;
  ASSERT_TRUE(screen.Read(dir / "autorace.png"));
  ASSERT_TRUE(chooser.Read(dir / "chooser.png"));
  const double sx = screen.width / 1280.0, sy = screen.height / 720.0;
  auto outline = [&](const Screenshot& p, int place) {
    return p.At(static_cast<int>((250 + 390 * place - 180 + 2) * sx), static_cast<int>(400 * sy));
  };
  const std::array<int, 3> classes[] = {{0xE5, 0x39, 0x35}, {0x42, 0xA5, 0xF5}, {0x66, 0xBB, 0x6A}};
  for (int place = 0; place < 3; ++place) {
    EXPECT_LT(Difference(outline(screen, place), classes[place]), 30) << "slot " << place << " on the screen";
    EXPECT_GE(Difference(outline(chooser, place), classes[place]), 30)
        << "slot " << place << " shows through the chooser";
  }
  // The chooser's own background in the upper middle, where the screen has its dark one.
  const std::array<int, 3> chooserBg{0x1F, 0x33, 0x50};
  EXPECT_LT(Difference(chooser.At(static_cast<int>(640 * sx), static_cast<int>(130 * sy)), chooserBg), 24);
}


// A panel that a screen shows in front of itself takes the key as its own close does: the
// marathon's zoom onto a level with its rules panel (the marathon stays; the next press leaves it
// for the lobby, as before), the settings' avatar chooser (by the key and by its X) and language
// chooser (its question first, then the chooser). Settings itself has only its X, so a further
// press leaves it open, as before. The gift code's refusal comes in the information popup, whose
// back item would stand over the dimmed settings: it is not drawn, and the key still closes the
// popup as its OK does.
namespace {

constexpr const char* kToSettings =
    "waittappable Lobby/UserInfo/AvatarButton 30\n"
    "wait 1\n"
    "tap Lobby/UserInfo/AvatarButton\n"
    "waittappable Settings/Content/CloseButton 10\n"
    "wait 0.5\n";

// The mean difference per channel (0..255) over a box between picture b and picture a with a
// shade of opacity `shade` laid over it.
double MeanDiff(const Screenshot& a, const Screenshot& b, Box box, double shade = 0) {
  double sum = 0;
  int n = 0;
  a.ForEachIn(box, [&](int x, int y) {
    const Pixel p = a.At(x, y), q = b.At(x, y);
    for (int c = 0; c < 3; ++c) sum += std::abs(p[c] * (1 - shade) - q[c]);
    n += 3;
  });
  return n ? sum / n : 1e9;
}

// The share of a box's pixels whose colours lie less than 24 from a colour, their channels'
// differences summed.
double ShareNear(const Screenshot& p, Box box, const Pixel& colour) {
  return p.ShareIn(box, [&](const Pixel& q) { return Difference(q, colour) < 24; });
}

Screenshot ReadShot(const States& s, const std::string& name) {
  Screenshot shot;
  EXPECT_TRUE(shot.Read(s.dir / (name + ".png"))) << name;
  return shot;
}

// The settings' content (its profile, options and buttons), which a chooser covers.
constexpr Box kSettingsContent{110, 130, 1170, 600};

// The settings screen as first drawn, a chooser over it, and the screen after the chooser
// closed, and the key pressed once more.
void CheckSettingsAfterChooser(const States& s, const char* openKey) {
  const engine::Json chooser = s.Read("chooser"), closed = s.Read("closed"), again = s.Read("again");
  ASSERT_TRUE(chooser["settings"].value(openKey, false)) << chooser["settings"].dump();
  EXPECT_FALSE(closed["settings"].value(openKey, true)) << closed["settings"].dump();
  EXPECT_EQ(OpenViews(closed), OpenViews(chooser)) << "the chooser closed, not the screen";
  ASSERT_TRUE(Has(OpenViews(closed), "Settings")) << closed["menu"].dump();
  EXPECT_EQ(OpenViews(again), OpenViews(closed)) << "settings has only its X: the key leaves it open";
  const Screenshot settings = ReadShot(s, "settings"), open = ReadShot(s, "chooser"), after = ReadShot(s, "closed");
  EXPECT_GT(MeanDiff(settings, open, kSettingsContent), 12) << "the chooser is drawn over the content";
  EXPECT_LT(MeanDiff(settings, after, kSettingsContent), 3) << "the content is drawn again as it was";
}

// The end of a chooser's script, which CheckSettingsAfterChooser reads: the screen once the
// chooser has closed, and the key pressed once more.
std::string ChooserClosed(const States& s) {
  return ScriptLines({
      "wait 1",
      "expect active Settings/Content",
      s.Write("closed"),
      s.Shot("closed"),
      "key escape",
      "wait 1",
      s.Write("again"),
  });
}

std::string AvatarScript(const States& s, const std::string& close) {
  return kToSettings +
         ScriptLines({
             s.Shot("settings"),
             "tap Settings/Content/Profile/AvatarButton",
             "waittappable Settings/Avatars/ChoseButton 10",
             "wait 0.5",
             s.Write("chooser"),
             s.Shot("chooser"),
             close,
         }) +
         ChooserClosed(s);
}

void CheckAvatarChooser(const States& s, const DevServerProcess& server) {
  CheckSettingsAfterChooser(s, "avatarsOpen");
  EXPECT_EQ(Requests(server).value("/auth/change", 0), 0) << "closing chooses nothing";
}

// The zoom's rules panel, beside the zoomed ladder on the right.
constexpr Box kRulesPanel{830, 160, 1250, 560};
const std::array<int, 3> kRulesPanelColour{0x10, 0x2A, 0x43};

std::string MarathonScript(const States& s) {
  return ScriptLines({
      "waittappable Lobby/Tabs/GameTab 30",
      "tap Lobby/Tabs/GameTab",
      "waittappable Lobby/Pages/Game/MarathonButton 10",
      "wait 0.5",
      "tap Lobby/Pages/Game/MarathonButton",
      "waitactive Marathon/Ladder 10",
      "wait 1",
      s.Shot("ladder"),
      "tap Marathon/Ladder/Level3",
      "wait 2",
      "expect active Marathon/InfoPanel/CloseButton",
      s.Write("zoom"),
      s.Shot("zoom"),
      "key escape",
      "wait 2",
      s.Write("unzoomed"),
      s.Shot("unzoomed"),
      "key escape",
      "wait 1.5",
      s.Write("left"),
  });
}

void CheckMarathon(const States& s, const DevServerProcess&) {
  const engine::Json zoom = s.Read("zoom"), unzoomed = s.Read("unzoomed"), left = s.Read("left");
  ASSERT_TRUE(Has(OpenViews(zoom), "Marathon")) << zoom["menu"].dump();
  ASSERT_TRUE(zoom["marathon"]["zoom"].value("isZoom", false)) << zoom["marathon"]["zoom"].dump();
  EXPECT_EQ(OpenViews(unzoomed), OpenViews(zoom)) << "the key closed the zoom, not the marathon";
  const engine::Json& z = unzoomed["marathon"]["zoom"];
  EXPECT_FALSE(z.value("infoShown", true)) << z.dump();
  EXPECT_FALSE(z.value("isZoom", true)) << z.dump();
  EXPECT_LT(z.value("scale", 9.0), 1.01) << z.dump();
  EXPECT_EQ(OpenViews(left), engine::Json::array({"Lobby"})) << "the next press leaves the marathon, as before";
  // The picture: the rules panel is drawn over the ladder while zoomed, and gone after the key.
  const Screenshot ladder = ReadShot(s, "ladder"), zoomed = ReadShot(s, "zoom"), after = ReadShot(s, "unzoomed");
  EXPECT_LT(ShareNear(ladder, kRulesPanel, kRulesPanelColour), 0.3);
  EXPECT_GT(ShareNear(zoomed, kRulesPanel, kRulesPanelColour), 0.6) << "the rules panel is drawn";
  EXPECT_LT(ShareNear(after, kRulesPanel, kRulesPanelColour), 0.3) << "the rules panel is gone";
}

std::string LanguageScript(const States& s) {
  return kToSettings +
         ScriptLines({
             s.Shot("settings"),
             "tap Settings/Content/Options/Language/LanguageButton",
             "waittappable Settings/LanguagePopup/ConfirmButton 10",
             "wait 0.5",
             "tap Settings/LanguagePopup/Items/ItemDE",
             "tap Settings/LanguagePopup/ConfirmButton",
             "waitactive Settings/LanguagePopup/YN 5",
             "wait 0.5",
             "key escape",
             "wait 1",
             // The question closed as its No does: the chooser stays.
             "expect inactive Settings/LanguagePopup/YN",
             "expect active Settings/LanguagePopup",
             s.Write("chooser"),
             s.Shot("chooser"),
             "key escape",
         }) +
         ChooserClosed(s);
}

void CheckLanguageChooser(const States& s, const DevServerProcess& server) {
  CheckSettingsAfterChooser(s, "languageOpen");
  EXPECT_EQ(s.Read("again")["profile"].value("language", ""), "PL") << "no language was applied";
  // The record the server keeps has the player's Polish (10), not the German chosen and let go.
  const engine::Json record = engine::Json::parse(StoredSettings(server, PlayerPreset{}.clientId), nullptr, false);
  EXPECT_EQ(record.is_object() ? record.value("language", -1) : 10, 10) << record.dump();
}

// The information popup's back item's place, in the screen's upper left corner.
constexpr Box kInfoBackItem{20, 20, 140, 100};
// The information popup's shade over the screen under it.
constexpr double kInfoShade = 0.55;

std::string GiftCodeScript(const States& s) {
  return kToSettings + ScriptLines({
                           s.Shot("settings"),
                           "tap Settings/Content/Buttons/GiftCodeButton",
                           "waitactive PopupGiftCode/Panel/CodeStage/Code 10",
                           "type PopupGiftCode/Panel/CodeStage/Code NOSUCHCODE",
                           "tap PopupGiftCode/Panel/CodeStage/OkButton",
                           "waittappable PopupInfo/Panel/OkButton 10",
                           "wait 1",
                           s.Write("refused"),
                           s.Shot("refused"),
                           "key escape",
                           "wait 1",
                           s.Write("after"),
                       });
}

void CheckGiftCodeRefusal(const States& s, const DevServerProcess& server) {
  const engine::Json refused = s.Read("refused"), after = s.Read("after");
  ASSERT_TRUE(Has(OpenViews(refused), "PopupInfo")) << refused["menu"].dump();
  ASSERT_TRUE(Has(OpenViews(refused), "Settings")) << refused["menu"].dump();
  EXPECT_EQ(Requests(server).value("/giftcode", 0), 1);
  EXPECT_FALSE(Has(OpenViews(after), "PopupInfo")) << "the key closes the message: " << after["menu"].dump();
  EXPECT_EQ(after["menu"]["openedView"], "PopupGiftCode") << "back to the code field, as its OK leads";
  // The corner shows the settings under the popup's shade, and no back item over them.
  const Screenshot settings = ReadShot(s, "settings"), popup = ReadShot(s, "refused");
  EXPECT_LT(MeanDiff(settings, popup, kInfoBackItem, kInfoShade), 4) << "a back item stands over the settings";
}

struct PanelCase {
  const char* name;
  PlayerPreset (*preset)();
  std::string (*script)(const States&);
  void (*check)(const States&, const DevServerProcess&);
};

const PanelCase kPanelCases[] = {
    {"MarathonZoom", MarathonPlayer, MarathonScript, CheckMarathon},
    {"AvatarChooserByTheKey", [] { return PlayerPreset{}; },
     [](const States& s) { return AvatarScript(s, "key escape"); }, CheckAvatarChooser},
    {"AvatarChooserByItsX", [] { return PlayerPreset{}; },
     [](const States& s) { return AvatarScript(s, "tap Settings/Avatars/CloseButton"); }, CheckAvatarChooser},
    {"LanguageChooser", [] { return PlayerPreset{}; }, LanguageScript, CheckLanguageChooser},
    {"GiftCodeRefusal", [] { return PlayerPreset{}; }, GiftCodeScript, CheckGiftCodeRefusal},
};

class PanelInFrontE2E : public ::testing::TestWithParam<PanelCase> {};

}  // namespace

TEST_P(PanelInFrontE2E, TheKeyClosesWhatIsInFrontOfTheScreen) {
  const PanelCase& c = GetParam();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, c.preset()));
  const States s{dir};
  GameRun run = RunGame(server, dir, c.script(s), 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  c.check(s, server);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelInFrontE2E, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });
