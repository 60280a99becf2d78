// Every shipped language through the racing binary against the stand-in: the shop's tabs and its
// chest offers, the friends' invitations and list, an event's level cards and the workshop's part
// panel, as a player of that language opens them; every caption there fits its box, and the
// offers tab's shard counts show whole beside their icon. Screenshots of each are written for a
// look.
#include <gtest/gtest.h>

#include <iostream>

#include "core/Localizer.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Each prefix ends in a slash so a child's name can be appended directly. kPart is built from
// kBlock when the program starts, and globals in one file are initialised from top to bottom, so
// kBlock has to stay above it.
const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
const std::string kPart = kBlock + "Panels/PartCraftPanel/";
const std::string kBanner = "PopupShopBigBunner/Panel/BannerRoot/";

// Holds no state of its own: the parameter is the language, and each test builds its own player,
// server and folder from it.
class CaptionsE2E : public testing::TestWithParam<Localizer::Lang> {};

// Nothing is driven step by step here. The body collects script lines, then runs the game once
// over them all. Each leg starts on the screen the one before left open, so a leg that is moved or
// dropped needs its way back to the lobby kept intact.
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
  // A negative StartsIn puts the start before now, so the event is already running when the lobby
  // opens: it began 3600 ago and has 86400 - 3600 = 82800 left. It has to be set before MakePlayer
  // takes the preset.
  preset.events = engine::Json::parse(R"([{"Location": 1, "ID": 11, "StartsIn": -3600, "Lasts": 86400}])");
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  // Only builds the script command; the picture is taken when the game reaches that line. "part"
  // becomes a screenshot command for part.png in the test's folder.
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / (name + ".png")).string(); };
  std::vector<std::string> lines = {"waittappable Lobby/ShopButton 30", "wait 1", "tap Lobby/ShopButton",
                                    "waitactive Shop/Pages/ChestPanel 15", "wait 1"};
  // One word names both the button and its page: "Gold" taps GoldTab, waits for GoldPanel and
  // writes shop_Gold.png. A new entry therefore needs both objects under that name.
  for (const char* tab : {"Chest", "Daily", "Promo", "Gold", "ClanPoint", "MarathonCoin", "Campaign3Point", "Shards"})
    lines.insert(lines.end(), {std::string("tap Shop/TabsBar/") + tab + "Tab",
                               std::string("waitactive Shop/Pages/") + tab + "Panel 5", "wait 1", "expect fits Shop",
                               shot(std::string("shop_") + tab)});
  // The tab loop ends on Shards, so the chest tab is tapped again first. Each round closes its
  // popup and pauses, which leaves the shop free for the next chest's tap.
  for (const char* chest : {"chest_shards_small", "chest_shards_big"})
    lines.insert(lines.end(), {"tap Shop/TabsBar/ChestTab", "wait 0.5",
                               std::string("tap Shop/Pages/ChestPanel/Content/") + chest,
                               "waitactive " + kBanner + "SevenModBanner(Clone) 5", "wait 1",
                               "expect fits PopupShopBigBunner", shot(chest), "tap PopupShopBigBunner/Panel/CloseButton",
                               "wait 0.7"});
  const std::string invite = "Friends/Panel/InviteTab/Items/List/Viewport/Content/";
  const std::string levels = "Events/Levels/Cards/Viewport/Content/";
  // Waiting for a particular player's row, not just the panel, means the fit check sees a filled
  // list. The events need two taps on back, one from the levels to the list and one from the list
  // to the lobby, before the workshop button can be tapped.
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
  // The exit code is the only verdict, since no screenshot is read back. EXPECT rather than ASSERT
  // lets a failed run still print its folder below.
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  std::cout << "screenshots in " << dir << std::endl;
}

// The cases come from kGameLanguages, so a language added there is covered without a change here.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, CaptionsE2E, testing::ValuesIn(kGameLanguages),
                         [](const testing::TestParamInfo<Localizer::Lang>& i) {
                           // The returned text becomes the end of the test's name, so googletest
                           // needs it to be unique, non-empty and made of letters, digits or
                           // underscores.
                           return std::string(Localizer::LangName(i.param));
                         });

}  // namespace
