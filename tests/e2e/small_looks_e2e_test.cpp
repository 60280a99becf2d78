// Three small looks through the racing binary against the stand-in, on the shipped tables, checked
// in the state report and the screenshots: the marathon's ladder is back where it was once a
// level's rules panel closes (by its "< Back" or by the back key); a waiting event's level page
// heads its "Opens in" with no "Ends in" left from the running event seen before; and the card a
// car's shard tile opens from a chest's contents names the car, in English and in German.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

std::string State(const fs::path& file) { return "state " + file.string() + "\n"; }

// The ladder's row of level cards, across the whole screen (canvas units).
constexpr float kLadderTop = 250, kLadderBottom = 470;

}  // namespace

// Zooms onto a far and a near level, each closed as a player closes it; after each the ladder is
// where it was before the first zoom, at scale 1, and looks so: level 1's card whole at the left
// edge, nothing empty at the right.
TEST(SmallLooksE2E, TheMarathonLadderIsBackWhereItWasOnceALevelsPanelCloses) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, MarathonPlayer()));
  struct Case {
    const char* name;
    int level;
    const char* close;
  } cases[] = {
      {"level6-back-button", 6, "tap Marathon/InfoPanel/CloseButton\n"},
      {"level6-back-key", 6, "key back\n"},
      {"level3-back-button", 3, "tap Marathon/InfoPanel/CloseButton\n"},
  };
  std::string script =
      "waittappable Lobby/Tabs/GameTab 30\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "tap Lobby/Pages/Game/MarathonButton\n"
      "waitactive Marathon/Ladder 10\n"
      "wait 1\n" +
      State(dir / "before.json") + Shot(dir / "before.png");
  for (const auto& c : cases)
    script += "tap Marathon/Ladder/Level" + std::to_string(c.level) +
              "\n"
              "wait 2\n"
              "expect active Marathon/InfoPanel\n" +
              State(dir / (std::string(c.name) + "-zoomed.json")) + c.close +
              "wait 2\n"
              "expect inactive Marathon/InfoPanel\n" +
              State(dir / (std::string(c.name) + ".json")) + Shot(dir / (std::string(c.name) + ".png"));
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json before = ReadJsonFile(dir / "before.json")["marathon"]["zoom"];
  ASSERT_TRUE(before.is_object()) << before.dump();
  EXPECT_TRUE(before.contains("position")) << "the report gives the ladder's position: " << before.dump();
  const Picture ladder = Picture::Load((dir / "before.png").string());
  ASSERT_TRUE(ladder.Ok());
  const float s2 = (ladder.width / 1280.f) * (ladder.width / 1280.f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Json zoomed = ReadJsonFile(dir / (std::string(c.name) + "-zoomed.json"))["marathon"]["zoom"];
    EXPECT_FLOAT_EQ(zoomed.value("scale", 0.f), 1.2f) << zoomed.dump();
    const engine::Json after = ReadJsonFile(dir / (std::string(c.name) + ".json"))["marathon"]["zoom"];
    ASSERT_TRUE(after.is_object()) << after.dump();
    EXPECT_FALSE(after.value("isZoom", true));
    EXPECT_FLOAT_EQ(after.value("scale", 0.f), 1.f) << after.dump();
    EXPECT_EQ(after.value("position", engine::Json()), before.value("position", engine::Json()))
        << "the ladder is left off where it was";
    const Picture shot = Picture::Load((dir / (std::string(c.name) + ".png")).string());
    ASSERT_TRUE(shot.Ok());
    // The same ladder, pixel for pixel but for a few edge pixels of the scaled drawing.
    EXPECT_LE(shot.DifferingIn(ladder, 0, kLadderTop, 1280, kLadderBottom), 40 * s2)
        << "the ladder stands shifted from where it was";
  }
}

// The running event's levels first, then back to the list and the waiting "Hill climb cup"
// through its reward popup's "To the event": the page's timer has no countdown, its line says
// when the event opens, and no title heads it.
TEST(SmallLooksE2E, AWaitingEventsLevelPageHasNoEndsInOverItsOpensIn) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  PlayerPreset preset{.campaignLevel = 45, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2, .level = 3}}};
  preset.events = engine::Json::parse(R"([
    {"Location": 1, "ID": 12, "StartsIn": 7200, "Lasts": 86400},
    {"Location": 1, "ID": 11, "StartsIn": -3600, "Lasts": 86400, "TriesLeft": 3, "Stars": [2, 0]}])");
  preset.language = 1;  // English
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  const std::string timer = "Events/Levels/Info/Timer/";
  const fs::path running = dir / "running.png", waiting = dir / "waiting.png";
  const std::string script =
      "waittappable Lobby/Tabs/GameTab 30\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "tap Lobby/Pages/Game/Event1Button\n"
      "waitactive Events/List 10\n"
      "wait 1\n"
      // Row 1 is the running event 11, row 0 the waiting "Hill climb cup".
      "expect text Events/List/Viewport/Content/Row0/Title \"Hill climb cup\"\n"
      "tap Events/List/Viewport/Content/Row1\n"
      "waitactive Events/Levels 5\n"
      "wait 0.5\n"
      "expect text " +
      timer + "Title \"Ends in\"\n" + Shot(running) +
      "tap Events/TopLeftPanel/BackItem\n"
      "waitactive Events/List 5\n"
      "wait 0.5\n"
      "tap Events/List/Viewport/Content/Row0/InfoButton\n"
      "waittappable PopupEventReward/Panel/GoButton 5\n"
      "wait 0.5\n"
      "tap PopupEventReward/Panel/GoButton\n"
      "waitactive Events/Levels 5\n"
      "wait 1\n"
      "expect inactive PopupEventReward\n"
      "expect inactive " +
      timer +
      "Clock\n"
      "expect active " +
      timer +
      "Desc\n"
      "expect text " +
      timer +
      "Title \"\"\n"
      "expect fits Events/Levels/Info\n" +
      Shot(waiting);
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& events = run.state["events"];
  EXPECT_EQ(events.value("state", ""), "Levels") << events.dump();

  // The title's line over the timer (its box 280 x 26, 16 above the timer's middle at 680, 120):
  // the running event's green "Ends in" is there, the waiting event's page has nothing green.
  const Rgb kActive{0x69 / 255.f, 0xF0 / 255.f, 0xAE / 255.f};
  const Picture before = Picture::Load(running.string()), after = Picture::Load(waiting.string());
  ASSERT_TRUE(before.Ok() && after.Ok());
  const float s2 = (after.width / 1280.f) * (after.width / 1280.f);
  EXPECT_GT(before.CountIn(kActive, 540, 88, 820, 120), 60 * s2) << "the running event's title";
  EXPECT_EQ(after.CountIn(kActive, 540, 88, 820, 120), 0) << "a title heads the waiting event's page";
}

// Each case opens a car's shard tile in a chest's contents: the swamp chest's list of what it
// holds (car 6's shards), and the tiles of the big shard chest once bought and opened (car 4's
// shards first). The card names the car over its shard bar, in the player's language.
TEST(SmallLooksE2E, ACarsShardCardFromAChestsContentsNamesTheCar) {
  struct Case {
    const char* name;
    int language;
    const char* locale;
    const char* swampCar;  // car 6
    const char* sportCar;  // car 4
  } cases[] = {{"English", 1, "en_US.UTF-8", "Gator", "Comet"}, {"German", 5, "de_DE.UTF-8", "Alligator", "Komet"}};
  const std::string small = "PopupShopSmallBunner/Panel/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100, .language = c.language}));
    const fs::path listCard = dir / "list-card.png", openedCard = dir / "opened-card.png";
    const std::string script =
        "waittappable Lobby/ShopButton 30\n"
        "tap Lobby/ShopButton\n"
        "waitactive Shop/Pages/ChestPanel 15\n"
        "tap Shop/TabsBar/ChestTab\n"
        // The swamp chest's popup lists what it holds; its shard tile opens the card.
        "waittappable Shop/Pages/ChestPanel/Content/chest_swamp_timed 5\n"
        "wait 0.3\n"
        "tap Shop/Pages/ChestPanel/Content/chest_swamp_timed\n"
        "waittappable PopupShopBigBunner/Panel/Loot/Content/ThingItemSmall(Clone) 5\n"
        "wait 0.5\n"
        "tap PopupShopBigBunner/Panel/Loot/Content/ThingItemSmall(Clone)\n"
        "waitactive " +
        small +
        "Shards 5\n"
        "wait 0.5\n"
        "expect inactive " +
        small +
        "BuyButton\n"
        "expect text " +
        small + "Shards/Name \"" + c.swampCar + "\"\n" + "expect fits " + small + "Shards\n" + Shot(listCard) + "tap " +
        small +
        "CloseButton\n"
        "wait 0.5\n"
        "tap PopupShopBigBunner/Panel/CloseButton\n"
        "wait 0.5\n"
        // The big shard chest bought and opened: its first tile is car 4's shards.
        "waittappable Shop/Pages/ChestPanel/Content/chest_shards_big 5\n"
        "wait 0.3\n"
        "tap Shop/Pages/ChestPanel/Content/chest_shards_big\n"
        "waittappable PopupShopBigBunner/Panel/BannerRoot/SevenModBanner(Clone)/BuyButton 5\n"
        "wait 0.5\n"
        "tap PopupShopBigBunner/Panel/BannerRoot/SevenModBanner(Clone)/BuyButton\n"
        "waittappable PopupChestOpen/Panel/Study2/TakeButton 10\n"
        "wait 1\n"
        "tap PopupChestOpen/Panel/Study2/Rewards/Content/ThingItem(Clone)\n"
        "waitactive " +
        small +
        "Shards 5\n"
        "wait 0.5\n"
        "expect text " +
        small + "Shards/Name \"" + c.sportCar + "\"\n" + "expect fits " + small + "Shards\n" + Shot(openedCard);
    GameRun run = RunGame(server, dir, script, 2000, 0.05, c.locale);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

    // The name's white letters in its box over the shard bar (the card's panel is in the middle
    // of the screen; the name's box 420 x 40 about 790, 240), beside the shard icon.
    for (const fs::path& file : {listCard, openedCard}) {
      SCOPED_TRACE(file.filename().string());
      const Picture card = Picture::Load(file.string());
      ASSERT_TRUE(card.Ok());
      const float s2 = (card.width / 1280.f) * (card.width / 1280.f);
      EXPECT_GT(card.CountIn({1.f, 1.f, 1.f}, 580, 220, 1000, 260, 0.1f), 80 * s2) << "no name on the card";
    }
  }
}
