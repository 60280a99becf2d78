// The shop through the racing binary against the stand-in: the lobby's shop button opens the
// shop on its chest tab, the market arrives and every tab shows its tiles; the silver counter
// leads to the gold tab scrolled to its end.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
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
              "expect inactive Shop/Pages/ChestPanel\n" + "expect inactive Shop/Pages/" + tab + "Panel/Empty\n" +
              "wait 1\n" + shot(tab);
  // Every pack names what it sells and how much: the first purchase of a currency pack pays twice
  // its amount, shown beside the plain amount struck out.
  const std::array<std::array<const char*, 3>, 11> texts{{
      {"Gold", "silver_small/Title", "Garść srebra"},
      {"Gold", "silver_small/Plain/Count", "2,000"},
      {"Gold", "silver_small/Crossed/Count", "1,000"},
      {"Gold", "silver_big/Title", "Stos srebra"},
      {"Gold", "silver_big/Plain/Count", "12,000"},
      {"Gold", "gold_small/Title", "Garść złota"},
      {"Gold", "gold_pack/Title", "Stos złota"},
      {"Promo", "fuel_pack/Title", "Pakiet paliwa"},
      {"Promo", "car_hill/Title", "Koziorożec"},
      {"Daily", "daily_coins/Title", "Pakiet srebra"},
      {"Chest", "chest_daily_free/Title", "Darmowa skrzynia"},
  }};
  for (const auto& [tab, path, text] : texts)
    script += std::string("expect text Shop/Pages/") + tab + "Panel/Content/" + path + " \"" + text + "\"\n";
  script +=
      "expect active Shop/ResetButton\n"  // the marathon tab shows the countdown
      "expect active Shop/TopRightPanel/MarathonItem\n"
      "expect inactive Shop/TopRightPanel/GoldItem\n"
      // no answer fills the shards tab: it says so
      "tap Shop/TabsBar/ShardsTab\n"
      "waitactive Shop/Pages/ShardsPanel 5\n"
      "wait 0.5\n"
      "expect active Shop/Pages/ShardsPanel/Empty\n"
      "expect text Shop/Pages/ShardsPanel/Empty \"Na razie nic tu nie ma. Zajrzyj później!\"\n" +
      shot("Shards") +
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
  // A banner of each mod the stand-in offers, opened from its tile and closed again.
  const std::pair<const char*, const char*> banners[] = {
      {"Gold", "silver_small"},       {"Promo", "fuel_pack"},          {"Daily", "shards_sand"},
      {"Promo", "shards_snow_range"}, {"Promo", "shards_sport_range"}, {"Chest", "chest_swamp_timed"},
      {"Chest", "chest_timed"},       {"Promo", "car_hill"},           {"Promo", "gift_level9"}};
  for (const auto& [tab, id] : banners)
    script += std::string("tap Shop/TabsBar/") + tab + "Tab\n" + "wait 0.5\n" + "tap Shop/Pages/" + tab +
              "Panel/Content/" + id + "\n" + "waitactive PopupShopBigBunner/Panel/BannerRoot 5\n" + "wait 0.7\n" +
              shot(std::string("Banner_") + id) + "tap PopupShopBigBunner/Panel/CloseButton\n" + "wait 0.7\n";
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json& shop = run.state["shop"];
  ASSERT_TRUE(shop.is_object()) << run.state.dump();
  EXPECT_EQ(shop["tab"], "Promo");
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

  // The first chest's price carries the gold icon (yellow) on its green plate.
  Screenshot chest;
  ASSERT_TRUE(chest.Read(dir / "Chest.png"));
  auto gold = [](const std::array<int, 3>& p) { return p[0] > 200 && p[1] > 150 && p[2] < 100; };
  EXPECT_GT(chest.RowShare(575, 62, 90, gold), 0.2);
  // On the gold tab the real-money prices show the banknote (green) where a blank white plate
  // was, and the silver packs their grey coin.
  Screenshot goldTab;
  ASSERT_TRUE(goldTab.Read(dir / "Gold.png"));
  auto white = [](const std::array<int, 3>& p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
  auto note = [](const std::array<int, 3>& p) { return p[1] > 120 && p[1] > p[0] + 30 && p[1] > p[2] + 30; };
  auto grey = [](const std::array<int, 3>& p) {
    return p[0] > 120 && std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 25;
  };
  EXPECT_LT(goldTab.RowShare(576, 58, 92, white), 0.1);
  EXPECT_GT(goldTab.RowShare(576, 58, 92, note), 0.3);
  EXPECT_GT(goldTab.RowShare(370, 570, 660, grey), 0.5) << "the silver coin of the first silver pack";
  std::cout << "screenshots in " << dir << std::endl;
}

// Buying as a player does: three units of an offer that sells every ingredient on the small
// popup's slider; a shard chest in the big popup, which opens the chest-open popup, whose
// ingredient tile opens the small popup as an information card; a chest the player cannot pay
// for, whose banner sends him to a gold offer; marathon points he does not have, which lead to
// the empty-currency popup; the free collect, which pays what its chest holds and then counts
// down to the next one.
TEST(ShopE2E, OffersAreBoughtInThePopupsAndShortagesLeadOn) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100}));
  ASSERT_TRUE(Control(server, {{"market", {{"CollectPauseSeconds", 4}}}}));

  auto shot = [&](const std::string& name) { return "screenshot " + (dir / (name + ".png")).string() + "\n"; };
  const std::string small = "PopupShopSmallBunner/Panel/";
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/";
  const std::string script =
      "waittappable Lobby/ShopButton 30\n"
      "tap Lobby/ShopButton\n"
      "waitactive Shop/Pages/ChestPanel 15\n"
      "tap Shop/TabsBar/DailyTab\n"
      "waittappable Shop/Pages/DailyPanel/Content/ALLINGR_9 5\n"
      "wait 0.3\n"
      "tap Shop/Pages/DailyPanel/Content/ALLINGR_9\n"
      "waitactive " +
      small +
      "Slider 5\n"
      "expect text " +
      small +
      "Slider/Max \"3\"\n"  // 100 gold at 30 a unit
      "tap " +
      small +
      "Slider/Track/End\n"
      "wait 0.5\n"
      "expect text " +
      small + "PriceBlock/Amount \"90\"\n" + shot("SmallPopup") + "tap " + small +
      "BuyButton\n"
      "wait 2\n"  // the answer, then the take animation
      "expect inactive PopupShopSmallBunner\n"
      "expect text Shop/TopRightPanel/GoldItem/Count \"10\"\n"
      // a shard chest for 5 gold: the chest opens
      "tap Shop/TabsBar/ChestTab\n"
      "waittappable Shop/Pages/ChestPanel/Content/chest_shards_small 5\n"
      "wait 0.3\n"
      "tap Shop/Pages/ChestPanel/Content/chest_shards_small\n"
      "waittappable " +
      banner +
      "SevenModBanner(Clone)/BuyButton 5\n"
      "wait 0.5\n" +
      shot("Banner7") + "tap " + banner +
      "SevenModBanner(Clone)/BuyButton\n"
      "waitactive PopupChestOpen/Panel/Study2/TakeButton 10\n"
      "wait 1\n" +
      shot("ChestOpen") +
      // its ingredient tile: the small popup as a card, without a price
      "tap PopupChestOpen/Panel/Study2/Rewards/Content/ThingItem(Clone)\n"
      "waitactive " +
      small +
      "Have 5\n"
      "expect inactive " +
      small +
      "BuyButton\n"
      "expect inactive " +
      small +
      "PriceBlock\n"
      "wait 0.5\n" +
      shot("Card") + "tap " + small +
      "CloseButton\n"
      "wait 0.5\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 1\n"
      "expect text Shop/TopRightPanel/GoldItem/Count \"5\"\n"
      // the big chest for 90 with 5 held: the banner sends the player to a gold offer
      "waittappable Shop/Pages/ChestPanel/Content/chest_shards_big 5\n"
      "wait 0.3\n"
      "tap Shop/Pages/ChestPanel/Content/chest_shards_big\n"
      "waittappable " +
      banner +
      "SevenModBanner(Clone)/BuyButton 5\n"
      "tap " +
      banner +
      "SevenModBanner(Clone)/BuyButton\n"
      "waitactive " +
      banner +
      "OneModBanner(Clone) 10\n"
      "wait 0.5\n" +
      shot("Banner1") +
      "tap PopupShopBigBunner/Panel/CloseButton\n"
      "wait 0.5\n"
      // the free collect: taken, then counting down to the next one without its badge
      "waittappable Shop/Pages/ChestPanel/Content/chest_daily_free 5\n"
      "wait 0.3\n"
      "expect text Shop/Pages/ChestPanel/Content/chest_daily_free/Count \"(5)\"\n"
      "tap Shop/Pages/ChestPanel/Content/chest_daily_free\n"
      "waittappable " +
      banner + "TwelveModBanner(Clone)/BuyButton 5\n" + shot("Banner12") + "tap " + banner +
      "TwelveModBanner(Clone)/BuyButton\n"
      "waitactive PopupChestOpen/Panel/Study2/TakeButton 10\n"
      "wait 1\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 0.5\n"
      // the chest held 3 gold (and silver and gears), and the counter shows them
      "expect text Shop/TopRightPanel/GoldItem/Count \"8\"\n"
      "expect text Shop/Pages/ChestPanel/Content/chest_daily_free/Count \"(4)\"\n"
      "expect active Shop/Pages/ChestPanel/Content/chest_daily_free/TimerBlock\n"
      "expect inactive Shop/Pages/ChestPanel/Content/chest_daily_free/RedAlert\n" +
      shot("Collecting") +
      "expect text Shop/Pages/ChestPanel/Content/chest_daily_free/Collect/Label \"WKRÓTCE\"\n"
      // marathon points the player lacks: the empty-currency popup
      "tap Shop/TabsBar/MarathonCoinTab\n"
      "waittappable Shop/Pages/MarathonCoinPanel/Content/marathon_shards 5\n"
      "wait 0.3\n"
      "tap Shop/Pages/MarathonCoinPanel/Content/marathon_shards\n"
      "waittappable " +
      small +
      "BuyButton 5\n"
      "tap " +
      small +
      "BuyButton\n"
      "waitactive PopupEmptyCurrency 5\n"
      "expect text PopupEmptyCurrency/Panel/Need/Count \"40\"\n"
      "wait 0.5\n" +
      shot("EmptyCurrency") +
      "tap PopupEmptyCurrency/Panel/ContinueButton\n"
      "wait 0.5\n"
      "expect inactive PopupEmptyCurrency\n";
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"]["gold"], 8);
  std::cout << "screenshots in " << dir << std::endl;

  // The card's tile shows the ingredient's icon (a blue gear) on the tile's dark inner plate.
  Screenshot card;
  ASSERT_TRUE(card.Read(dir / "Card.png"));
  auto blue = [](const std::array<int, 3>& p) { return p[2] > 180 && p[0] < 120; };
  EXPECT_GT(card.RowShare(287, 305, 375, blue), 0.3);
}

// An offer's popup lights its own counter of the price's currency above its dim: that counter
// stands on the shop's counter of the same currency, so that the player sees one lit counter and
// not a second one of that currency where the shop's strip shows another. On the marathon tab the
// shop's strip holds the marathon points alone, at its right end.
TEST(ShopE2E, AnOffersPopupLightsTheShopsOwnCounterOfItsCurrency) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100}));

  struct Case {
    const char* name;
    const char* tab;
    const char* offer;
    Box lit, dim;  // the shop's counter of the price's currency, and its other counter
  };
  constexpr Box kLeft{910, 20, 1080, 76}, kRight{1090, 20, 1260, 76};
  const Case cases[] = {
      {"silver", "Daily", "daily_ingr", kLeft, kRight},
      {"gold", "Daily", "ALLINGR_9", kRight, kLeft},
      {"marathon", "MarathonCoin", "marathon_shards", kRight, kLeft},
  };
  const std::string small = "PopupShopSmallBunner/Panel/";
  std::string script =
      "waittappable Lobby/ShopButton 30\n"
      "tap Lobby/ShopButton\n"
      "waitactive Shop/Pages/ChestPanel 15\n";
  for (const Case& c : cases)
    script += std::string("tap Shop/TabsBar/") + c.tab + "Tab\n" + "waittappable Shop/Pages/" + c.tab +
              "Panel/Content/" + c.offer + " 5\n" + "wait 0.3\n" + "tap Shop/Pages/" + c.tab + "Panel/Content/" +
              c.offer + "\n" + "waittappable " + small + "CloseButton 5\n" + "wait 0.6\n" +
              Shot(dir / (std::string(c.name) + ".png")) + "tap " + small + "CloseButton\n" + "wait 0.5\n";
  GameRun run = RunGame(server, dir, script, 1500);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The counters' white figures: bright where a counter is lit, greyed under the popup's dim.
  auto bright = [](const Pixel& p) { return Luminance(p) > 0.8; };
  for (const Case& c : cases) {
    Screenshot shot;
    ASSERT_TRUE(shot.Read(dir / (std::string(c.name) + ".png"))) << c.name;
    EXPECT_GT(shot.CountIn(c.lit, bright), 150) << c.name << ": the shop's own counter of the currency is lit";
    EXPECT_LT(shot.CountIn(c.dim, bright), 20) << c.name << ": the shop's other counter stays under the dim";
  }
}
