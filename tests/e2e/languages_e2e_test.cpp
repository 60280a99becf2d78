// The shipped languages through the racing binary against the stand-in, as players meet them: a
// German player reads German in the lobby, in the workshop (the car's name, the ingredients' names)
// and in the empty-currency popup, and every caption there fits its box; a German player with a
// long nickname sees it whole on the result board beside the times; a Russian and a Greek player's
// lobby and shop fit their captions as well; in every shipped language the shop's tabs and chest
// offers, the friends, an event's level cards and the part panel do. Screenshots of each are
// written for a look.
#include <gtest/gtest.h>

#include <iostream>

#include "core/Localizer.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
const std::string kPart = kBlock + "Panels/PartCraftPanel/";
const std::string kSmall = "PopupShopSmallBunner/Panel/";
const std::string kBanner = "PopupShopBigBunner/Panel/BannerRoot/";

// From the lobby: the shop's marathon-coin tab, an offer the player has no points for, and the
// empty-currency popup it leads to.
std::string ToEmptyCurrency() {
  return "waittappable Lobby/ShopButton 30\n"
         "tap Lobby/ShopButton\n"
         "waitactive Shop/Pages/ChestPanel 15\n"
         "tap Shop/TabsBar/MarathonCoinTab\n"
         "waittappable Shop/Pages/MarathonCoinPanel/Content/marathon_shards 5\n"
         "wait 0.3\n"
         "tap Shop/Pages/MarathonCoinPanel/Content/marathon_shards\n"
         "waittappable " +
         kSmall + "BuyButton 5\n" + "tap " + kSmall +
         "BuyButton\n"
         "waitactive PopupEmptyCurrency 5\n"
         "wait 0.5\n";
}

// Plays the script (at 20 frames a second) and says where its screenshots are.
GameRun Play(const DevServerProcess& server, const fs::path& dir, const std::string& script, int frames) {
  GameRun run = RunGame(server, dir, script, frames, 0.05);
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  std::cout << "screenshots in " << dir << std::endl;
  return run;
}

}  // namespace

TEST(LanguagesE2E, AGermanPlayerReadsGermanInTheWorkshopAndTheEmptyCurrencyPopup) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Car 1's first part needs two of ingredient 65 (a hardened nut), of which the player has three.
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 16,
                          .silver = 20000,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .power = 120}},
                          .ingredients = std::vector<std::pair<int, int>>{{65, 3}},
                          .language = 5}));
  const std::string script =
      "waittappable Lobby/WorkshopButton 30\n"
      "wait 1\n"
      "expect text Lobby/TopLeftPanel/SettingsItem \"Einstellungen\"\n"
      "expect fits Lobby\n" +
      Shot(dir / "lobby.png") +
      "tap Lobby/WorkshopButton\n"
      "waittappable " +
      kBlock + "LevelUpButton 10\n" +
      // The car keeps the name the garage gives it.
      "expect text " + kBlock + "Name \"Nashorn\"\n" + "tap " + kBlock +
      "Parts/Part1\n"
      "waittappable " +
      kPart +
      "UpButton 5\n"
      "wait 0.5\n"
      "expect text " +
      kPart +
      "Ingredients/List \"Verstärkte Mutter 3 / 2\"\n"
      "expect text " +
      kPart +
      "UpButton/Label \"Bauen\"\n"
      "expect fits Workspace\n" +
      Shot(dir / "part.png") + "tap " + kPart +
      "Close\n"
      "wait 0.5\n"
      "tap Workspace/UI/HomeButton\n" +
      ToEmptyCurrency() +
      "expect text PopupEmptyCurrency/Panel/Title \"MARATHONPUNKTE\"\n"
      "expect text PopupEmptyCurrency/Panel/Desc \"Gibt es im Marathon.\"\n"
      "expect text PopupEmptyCurrency/Panel/Current \"Du hast: 0\"\n"
      "expect text PopupEmptyCurrency/Panel/Need/Label \"Benötigt:\"\n"
      "expect text PopupEmptyCurrency/Panel/ContinueButton/Label \"WEITER\"\n"
      "expect fits PopupEmptyCurrency\n" +
      Shot(dir / "empty_currency.png");
  Play(server, dir, script, 3000);
}

TEST(LanguagesE2E, ALongNicknameShowsWholeOnTheResultBoard) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.language = 5}));
  // As long a nickname as the server keeps: it adds the account's suffix ("_001" for the first
  // player), which takes the stored name to the 24 characters the name field takes.
  const std::string typed = "MaximilianWolkenkrat";
  const std::string nickname = typed + "_001";
  const std::string script =
      "waittappable Lobby/UserInfo/AvatarButton 30\n"
      "wait 1\n"
      "tap Lobby/UserInfo/AvatarButton\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "wait 0.5\n"
      "type Settings/Content/Profile/NickName " +
      typed +
      "\n"
      "key enter\n"
      "wait 2\n"
      "expect fits Settings\n" +
      Shot(dir / "settings.png") +
      "tap Settings/Content/CloseButton\n"
      "waittappable Lobby/RaceButton 10\n"
      "wait 1\n"
      "expect text Lobby/UserInfo/Nickname \"" +
      nickname +
      "\"\n"
      "expect fits Lobby/UserInfo\n"
      "tap Lobby/RaceButton\n"
      "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
      "expect fits CompaignPrepareStartCanv(Clone)\n" +
      Shot(dir / "lineup.png") +
      "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
      "hold gas 75\n"
      "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
      "expect fits CompaignRaceFinishCanv(Clone)\n" +
      Shot(dir / "finish.png") +
      "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
      // the win screen's rank table: the name beside its time
      "waittappable WinReward/Panel/TakeButton 30\n"
      "wait 1\n"
      "expect fits WinReward\n" +
      Shot(dir / "win.png");
  const GameRun run = Play(server, dir, script, 6000);
  EXPECT_EQ(run.state["profile"]["nickname"], nickname);
}

TEST(LanguagesE2E, ARussianAndAGreekPlayersLobbyAndShopFitTheirCaptions) {
  struct Case {
    int language;
    const char *name, *settings;
  };
  for (const Case& c : {Case{2, "ru", "Настройки"}, Case{3, "gr", "Ρυθμίσεις"}}) {
    SCOPED_TRACE(c.name);
    fs::path dir = DevServerProcess::MakeTempDir();
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(MakePlayer(server, dir, {.level = 16, .silver = 5000, .gold = 100, .language = c.language}));
    const std::string script =
        "waittappable Lobby/ShopButton 30\n"
        "wait 1\n"
        "expect text Lobby/TopLeftPanel/SettingsItem \"" +
        std::string(c.settings) +
        "\"\n"
        "expect fits Lobby\n" +
        Shot(dir / "lobby.png") + ToEmptyCurrency() + "expect fits PopupEmptyCurrency\n" + Shot(dir / "empty_currency.png") +
        "tap PopupEmptyCurrency/Panel/ContinueButton\n"
        "wait 1\n"
        "expect fits Shop\n" +
        Shot(dir / "shop.png");
    Play(server, dir, script, 3000);
  }
}

// What the code writes, not the templates: the change-name popup's verdict on the name and the
// line-up's level title read in the player's language.
TEST(LanguagesE2E, APolishPlayerReadsPolishInTheNamePopupAndTheLineUp) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.language = 10}));
  std::string erase;
  for (int i = 0; i < 30; ++i) erase += "key backspace\nwaitframes 2\n";
  const std::string script =
      "waittappable Lobby/UserInfo/AvatarButton 30\n"
      "wait 1\n"
      "tap Lobby/UserInfo/AvatarButton\n"
      "waittappable Settings/Content/Profile/ChangeNameButton 10\n"
      "wait 0.5\n"
      "tap Settings/Content/Profile/ChangeNameButton\n"
      "waittappable PopupChangeName/Panel/ConfirmButton 10\n"
      "wait 0.5\n" +
      erase +
      "keyboard \"Z\"\n"
      "wait 0.3\n"
      "expect text PopupChangeName/Panel/Message \"Minimum 2 litery\"\n"
      "keyboard \"ed\"\n"
      "wait 0.3\n"
      "expect text PopupChangeName/Panel/Message \"Dobrze\"\n"
      "expect fits PopupChangeName\n" +
      Shot(dir / "name.png") +
      "tap PopupChangeName/Panel/CloseButton\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "wait 0.5\n"
      "tap Settings/Content/CloseButton\n"
      "waittappable Lobby/RaceButton 10\n"
      "wait 1\n"
      "tap Lobby/RaceButton\n"
      "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
      "expect text CompaignPrepareStartCanv(Clone)/Panel/Title \"Poziom 1\"\n"
      "expect fits CompaignPrepareStartCanv(Clone)\n" +
      Shot(dir / "lineup.png");
  Play(server, dir, script, 2400);
}

namespace {

// Every shipped language: the shop's tabs and its chest offers, the friends' invitations and list,
// an event's level cards and the workshop's part panel, as a player of that language opens them.
class CaptionsE2E : public testing::TestWithParam<Localizer::Lang> {};

TEST_P(CaptionsE2E, TheShopTheFriendsTheEventsAndThePartPanelFitTheirCaptions) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Past the events' and the friends' markers; car 1 can build its first part (two of
  // ingredient 65), car 2 drives event 11.
  PlayerPreset preset{.campaignLevel = 45,
                      .level = 16,
                      .silver = 20000,
                      .gold = 500,
                      .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .power = 120}, {.id = 2, .level = 3}},
                      .ingredients = std::vector<std::pair<int, int>>{{65, 3}},
                      .powder = 3,
                      .language = static_cast<int>(GetParam())};
  preset.events = engine::Json::parse(R"([{"Location": 1, "ID": 11, "StartsIn": -3600, "Lasts": 86400}])");
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / (name + ".png")).string(); };
  std::vector<std::string> lines = {"waittappable Lobby/ShopButton 30", "wait 1", "tap Lobby/ShopButton",
                                    "waitactive Shop/Pages/ChestPanel 15", "wait 1"};
  for (const char* tab : {"Chest", "Daily", "Promo", "Gold", "ClanPoint", "MarathonCoin", "Campaign3Point", "Shards"})
    lines.insert(lines.end(), {std::string("tap Shop/TabsBar/") + tab + "Tab",
                               std::string("waitactive Shop/Pages/") + tab + "Panel 5", "wait 1", "expect fits Shop",
                               shot(std::string("shop_") + tab)});
  for (const char* chest : {"chest_shards_small", "chest_shards_big"})
    lines.insert(lines.end(),
                 {"tap Shop/TabsBar/ChestTab", "wait 0.5", std::string("tap Shop/Pages/ChestPanel/Content/") + chest,
                  "waitactive " + kBanner + "SevenModBanner(Clone) 5", "wait 1", "expect fits PopupShopBigBunner",
                  shot(chest), "tap PopupShopBigBunner/Panel/CloseButton", "wait 0.7"});
  const std::string invite = "Friends/Panel/InviteTab/Items/List/Viewport/Content/";
  const std::string levels = "Events/Levels/Cards/Viewport/Content/";
  lines.insert(lines.end(), {
                                "tap Shop/TopLeftPanel/BackItem",
                                "waittappable Lobby/Tabs/PVPTab 10",
                                "tap Lobby/Tabs/PVPTab",
                                "waittappable Lobby/Pages/PVP/FriendsButton 10",
                                "wait 0.5",
                                "tap Lobby/Pages/PVP/FriendsButton",
                                "waitactive " + invite + "Player900001/DeclineButton 10",
                                "wait 1",
                                "expect fits Friends",
                                shot("friends_invite"),
                                "tap Friends/Panel/Tabs/FriendsTabButton",
                                "waitactive Friends/Panel/FriendsTab/Items/List/Viewport/Content/Player900006 10",
                                "wait 1",
                                "expect fits Friends",
                                shot("friends_list"),
                                "tap Friends/TopLeftPanel/BackItem",
                                "waittappable Lobby/Tabs/GameTab 10",
                                "tap Lobby/Tabs/GameTab",
                                "waittappable Lobby/Pages/Game/Event1Button 10",
                                "wait 0.5",
                                "tap Lobby/Pages/Game/Event1Button",
                                "waitactive Events/List 10",
                                "wait 1",
                                "tap Events/List/Viewport/Content/Row0",
                                "waitactive Events/Levels 5",
                                "wait 1",
                                "expect fits Events",
                                shot("event_levels"),
                                "tap Events/TopLeftPanel/BackItem",
                                "wait 0.7",
                                "tap Events/TopLeftPanel/BackItem",
                                "waittappable Lobby/WorkshopButton 10",
                                "wait 0.5",
                                "tap Lobby/WorkshopButton",
                                "waittappable " + kBlock + "LevelUpButton 10",
                                "tap " + kBlock + "Parts/Part1",
                                "waittappable " + kPart + "UpButton 5",
                                "wait 0.5",
                                "expect fits Workspace",
                                shot("part"),
                            });
  GameRun run = RunGame(server, dir, ScriptLines(lines), 6000, 0.05);
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  std::cout << "screenshots in " << dir << std::endl;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, CaptionsE2E, testing::ValuesIn(kGameLanguages),
                         [](const testing::TestParamInfo<Localizer::Lang>& i) {
                           return std::string(Localizer::LangName(i.param));
                         });

}  // namespace
