// The shop through the racing binary against the stand-in: the lobby's shop button opens the
// shop on its chest tab, the market arrives and every tab shows its tiles; the silver counter
// leads to the gold tab scrolled to its end.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The market ids of the tiles shown on a tab of the --state report.
std::vector<std::string> TilesOf(const engine::Json& shop, const std::string& tab) {
  std::vector<std::string> ids;
  for (const auto& t : shop["tabs"])
    if (t["tab"] == tab)
      for (const auto& tile : t["tiles"]) ids.push_back(tile["id"]);
  return ids;
}

}  // namespace

TEST(ShopE2E, TheLobbysShopButtonOpensTheChestTabAndTheTabsSwitch) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 500}));

  auto shot = [&](const std::string& name) { return "screenshot " + (dir / (name + ".png")).string() + "\n"; };
  std::string script =
      "waittappable Lobby/ShopButton 30\n"
      "tap Lobby/ShopButton\n"
      "waitactive Shop/Pages/ChestPanel 15\n"
      "expect inactive Shop/Pages/DailyPanel\n"
      "expect inactive Shop/ResetButton\n"
      "wait 1\n" +
      shot("Chest");
  for (const char* tab : {"Daily", "Promo", "Gold", "ClanPoint", "Campaign3Point", "MarathonCoin"})
    script += std::string("tap Shop/TabsBar/") + tab + "Tab\n" + "waitactive Shop/Pages/" + tab + "Panel 5\n" +
              "expect inactive Shop/Pages/ChestPanel\n" + "wait 1\n" + shot(tab);
  script +=
      "expect active Shop/ResetButton\n"  // the marathon tab shows the countdown
      "expect active Shop/TopRightPanel/MarathonItem\n"
      "expect inactive Shop/TopRightPanel/GoldItem\n"
      "tap Shop/TabsBar/DailyTab\n"
      "waitactive Shop/Pages/DailyPanel 5\n"
      "expect active Shop/ResetButton\n"
      "expect active Shop/TopRightPanel/SilverItem\n"
      // the silver counter: the gold tab, scrolled to its end
      "tap Shop/TopRightPanel/SilverItem\n"
      "waitactive Shop/Pages/GoldPanel 5\n"
      "wait 1\n" +
      shot("GoldScrolled") +
      "tap Shop/TabsBar/ChestTab\n"
      "waitactive Shop/Pages/ChestPanel 5\n"
      "wait 1\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json& shop = run.state["shop"];
  ASSERT_TRUE(shop.is_object()) << run.state.dump();
  EXPECT_EQ(shop["tab"], "Chest");
  EXPECT_TRUE(shop["loaded"].get<bool>());
  // The chest tab by priority (its mod-4 offer has no end time, so it has ended and shows no
  // tile); a mod-13 row has no tile; both level gifts show to a level-10 player.
  EXPECT_EQ(TilesOf(shop, "Chest"), (std::vector<std::string>{"chest_shards_small", "chest_daily_free",
                                                              "chest_shards_big", "chest_swamp_timed", "chest_timed"}));
  const auto promo = TilesOf(shop, "Promo");
  const std::set<std::string> promoSet(promo.begin(), promo.end());
  EXPECT_FALSE(promoSet.count("service_row"));
  EXPECT_TRUE(promoSet.count("gift_level9"));
  EXPECT_TRUE(promoSet.count("gift_level25"));
  EXPECT_EQ(TilesOf(shop, "Daily").size(), 5u);
  EXPECT_EQ(TilesOf(shop, "Gold").size(), 4u);

  Screenshot chest;
  ASSERT_TRUE(chest.Read(dir / "Chest.png"));
  std::cout << "screenshots in " << dir << std::endl;
}
