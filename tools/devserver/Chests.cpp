// What the player buys for gold a few times a day: fuel along the fuel price ladder ("/chest/open",
// the n-th purchase of the server day taking the n-th rung) and the tries of a heroic level or of
// the tournament along the tries price table ("/mission/buytries"). The counters start again at
// the server's midnight; a purchase past the last rung is refused.
#include "GameServer.h"

namespace devserver {

namespace {

// A CampaignID equal to this makes BuyTries work on tournament_tries, with Level naming the
// tournament; other values are looked up in campaign_levels.
constexpr int64_t kTournamentTries = 31;

// The rungs of one fuel kind in the fuel price table; null when the table has none.
const Json* Ladder(const Json* table, const std::string& type) {
  // The key is tested before it is used, because operator[] on a const Json has no defined result
  // for a missing key. The returned pointer points into the table itself and must not outlive it.
  if (!table || !(*table)["Data"].is_object() || !(*table)["Data"].contains(type)) return nullptr;
  const Json& rungs = (*table)["Data"][type];
  return rungs.is_array() ? &rungs : nullptr;
}

}  // namespace

// The primary key leaves one row per player and chest type, which the INSERT OR REPLACE in
// ChestOpen relies on to overwrite the old count.
void GameServer::InstallChests() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS chest_buys(aid INTEGER NOT NULL REFERENCES players(aid), type TEXT NOT NULL,
  taken INTEGER NOT NULL, reset_time INTEGER NOT NULL, PRIMARY KEY(aid, type));
)sql");
  routes["/chest/open"] = {true, [this](Call& c) { return ChestOpen(c); }};
  routes["/mission/buytries"] = {true, [this](Call& c) { return BuyTries(c); }};
}

// An outdated row counts as 0 without being rewritten: with taken 3 and reset_time already passed,
// this returns 0, the next purchase takes rung 0, and ChestOpen then stores taken 1 with a new
// reset_time. Having no row also gives 0.
int64_t GameServer::ChestTaken(int64_t aid, const std::string& type) {
  auto q = db.Prepare("SELECT taken, reset_time FROM chest_buys WHERE aid=? AND type=?");
  q.Bind(1, aid).Bind(2, type);
  return q.Step() && Now() < q.Int(1) ? q.Int(0) : 0;
}

int64_t GameServer::Gold(int64_t aid) {
  auto q = db.Prepare("SELECT gold FROM players WHERE aid=?");
  q.Bind(1, aid);
  return q.Step() ? q.Int(0) : 0;
}

// Both types are listed even when the player has bought neither; their status is then 0.
Json GameServer::ChestsSection(int64_t aid) {
  Json list = Json::array();
  for (const char* type : {"ChestVar_Benzin", "ChestVar_Diesel"})
    list.push_back(Json{{"Type", type}, {"CurrentStatus", ChestTaken(aid, type)}});
  return list;
}

// The refusals all come before the first write, so a refused purchase costs no gold and uses up no
// rung. Keep new checks above the gold update.
Answer GameServer::ChestOpen(Call& c) {
  const std::string type = c.form.Get("ChestType");
  if (type != "ChestVar_Benzin" && type != "ChestVar_Diesel")
    return Error(417, "ChestType must be ChestVar_Benzin or ChestVar_Diesel");
  const Json* rungs = Ladder(Table("stat_loot_chest_var"), type);
  const int64_t taken = ChestTaken(c.aid, type);
  // The count taken is also the index of the next rung: with four rungs, 0 to 3 can be bought and
  // 4 is refused. A missing ladder is refused the same way.
  if (!rungs || taken >= static_cast<int64_t>(rungs->size())) return Error(417, refusal::kNoPurchaseToday);
  const Json& rung = (*rungs)[static_cast<size_t>(taken)];
  const int64_t price = rung.contains("Price") ? IntOf(rung["Price"], "Amount") : 0;
  if (Gold(c.aid) < price) return Error(417, refusal::kNotEnoughGold);
  // The rung's first count is fuel of that kind, its second powder.
  Json loot = Json::array();
  const Json products = rung.value("Product", Json::array());
  const int64_t fuelKind = type == "ChestVar_Benzin" ? 5 : 6;
  // Position decides what a product is, so entries after the second are ignored, and a count of 0
  // adds no loot entry.
  for (size_t i = 0; i < products.size() && i < 2; ++i) {
    const int64_t count = IntOf(products[i], "Count");
    if (count > 0) loot.push_back(Json{{"ID", i == 0 ? fuelKind : 10}, {"SubID", 0}, {"Count", count}});
  }
  db.Prepare("UPDATE players SET gold = gold - ? WHERE aid=?").Bind(1, price).Bind(2, c.aid).Run();
  ApplyLoot(c.aid, loot, 1);
  // The new count builds on ChestTaken's result, not on the stored column, so an outdated count is
  // not carried into the new day.
  db.Prepare("INSERT OR REPLACE INTO chest_buys(aid, type, taken, reset_time) VALUES(?,?,?,?)")
      .Bind(1, c.aid)
      .Bind(2, type)
      .Bind(3, taken + 1)
      .Bind(4, NextMidnight(Now()))
      .Run();
  return Answer{200, Json{{"Gold", Gold(c.aid)}, {"Status", ChestsSection(c.aid)}, {"Loot", loot}}};
}

// A purchase refills the tries to the maximum instead of adding to them: with 2 left and a maximum
// of 3, the player ends up with 3. The price depends only on how many purchases were made today.
Answer GameServer::BuyTries(Call& c) {
  long long comp = 0, level = 0;
  if (!c.form.GetInt("CampaignID", comp) || !c.form.GetInt("Level", level))
    return Error(417, "CampaignID and Level required");
  const bool tournament = comp == kTournamentTries;
  // Level numbers above 1000 are the heroic ones: 1000 is refused here, 1001 goes on.
  if (!tournament && level <= 1000) return Error(417, "Only heroic levels have tries");
  int64_t buys = 0;
  if (tournament) {
    buys = IntOf(TournamentTries(c.aid, level), "BuysToday");
  } else {
    auto h = db.Prepare("SELECT buys_today, reset_time FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
    h.Bind(1, c.aid).Bind(2, comp).Bind(3, level);
    // The later UPDATE cannot create a row, so the level must already have one before gold is
    // taken.
    if (!h.Step()) return Error(417, refusal::kLevelNeverRaced);
    buys = Now() < h.Int(1) ? h.Int(0) : 0;
  }
  // One price per table row, in table order. Without the table the list stays empty and the check
  // below refuses the purchase. With three prices, purchases made at 0, 1 and 2 earlier buys pass
  // and the one at 3 is refused.
  std::vector<int64_t> prices;
  if (const Json* t = Table("stat_campaign_gold"); t && (*t)["Data"].is_array())
    for (const Json& row : (*t)["Data"]) prices.push_back(IntOf(row, "Count"));
  if (buys >= static_cast<int64_t>(prices.size())) return Error(417, refusal::kNoPurchaseToday);
  const int64_t price = prices[static_cast<size_t>(buys)];
  if (Gold(c.aid) < price) return Error(417, refusal::kNotEnoughGold);
  db.Prepare("UPDATE players SET gold = gold - ? WHERE aid=?").Bind(1, price).Bind(2, c.aid).Run();
  const int64_t midnight = NextMidnight(Now());
  Json heroic;
  if (tournament) {
    const int64_t maxTries = IntOf(settings["Options"], "TournamentMaxTries", 3);
    db.Prepare("UPDATE tournament_tries SET tries_left=?, buys_today=?, reset_time=? WHERE aid=? AND tournament=?")
        .Bind(1, maxTries)
        .Bind(2, buys + 1)
        .Bind(3, midnight)
        .Bind(4, c.aid)
        .Bind(5, level)
        .Run();
    heroic = TournamentTries(c.aid, level);
  } else {
    const int64_t maxTries = IntOf(settings["Options"], "CampaignHeroicMaxTries", 5);
    db.Prepare("UPDATE campaign_levels SET tries_left=?, buys_today=?, reset_time=? WHERE aid=? AND comp=? AND level=?")
        .Bind(1, maxTries)
        .Bind(2, buys + 1)
        .Bind(3, midnight)
        .Bind(4, c.aid)
        .Bind(5, comp)
        .Bind(6, level)
        .Run();
    heroic = Json{{"TriesLeft", maxTries}, {"BuysToday", buys + 1}, {"ResetTime", midnight}};
  }
  return Answer{200, Json{{"Gold", Gold(c.aid)}, {"HeroicData", heroic}}};
}

}  // namespace devserver
