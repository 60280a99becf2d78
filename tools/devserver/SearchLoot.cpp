// The loot search ("/data/searchres", "ID" a resource type, "SubID" an ingredient or car id):
// the campaign levels whose reward holds that resource (with the reward), the player's events
// whose levels give it, surely or by chance (the first such level), and the market offers that
// sell it, each sent as the market list sends it ("MP").
#include <string>

#include "GameServer.h"

namespace devserver {

namespace {

bool Holds(const Json& loot, int64_t type, int64_t id) {
  if (!loot.is_array()) return false;
  for (const Json& el : loot)
    if (el.is_object() && IntOf(el, "ID", -1) == type && IntOf(el, "SubID", -1) == id) return true;
  return false;
}

}  // namespace

void GameServer::InstallSearchLoot() {
  routes["/data/searchres"] = {true, [this](Call& c) { return SearchLoot(c); }};
}

Answer GameServer::SearchLoot(Call& c) {
  long long type = 0, id = 0;
  if (!c.form.GetInt("ID", type) || !c.form.GetInt("SubID", id))
    return Error(417, "ID and SubID must be whole numbers");
  Json data = Json::array();

  if (const Json* t = Table("stat_loot_campaign"); t && (*t)["Data"].is_array())
    for (const Json& row : (*t)["Data"])
      if (row.is_object() && Holds(row.value("Loot", Json()), type, id))
        data.push_back(Json{{"Source", "Campaign"},
                            {"TypeID", IntOf(row, "CampaignID")},
                            {"Level", IntOf(row, "Level")},
                            {"Loot", row["Loot"]}});

  RollEvents(c.aid);
  auto q = db.Prepare("SELECT id FROM player_events WHERE aid=? ORDER BY location, pos");
  q.Bind(1, c.aid);
  while (q.Step()) {
    const Json* row = EventRow(q.Int(0));
    if (!row || !(*row).contains("Levels") || !(*row)["Levels"].is_array()) continue;
    for (const Json& lv : (*row)["Levels"]) {
      const Json loot = lv.is_object() ? lv.value("Loot", Json()) : Json();
      // An event level gives its sure reward and a chance at its random one.
      if (loot.is_object() &&
          (Holds(loot.value("Percented", Json()), type, id) || Holds(loot.value("Random", Json()), type, id))) {
        data.push_back(Json{{"Source", "Events"}, {"TypeID", q.Int(0)}, {"Level", IntOf(lv, "ID")}});
        break;
      }
    }
  }

  Json offers = Json::array();
  const Json tabs = settings.value("Market", Json::object()).value("Tabs", Json::object());
  if (tabs.is_object())
    for (auto& [name, list] : tabs.items()) {
      if (!list.is_array()) continue;
      // The market list's own entries, so that the offer's state reads as it does in the shop.
      const Json entries = MarketTab(c.aid, name);
      for (const Json& entry : entries) {
        const std::string marketId = entry.value("MarketID", "");
        for (const Json& offer : list)
          if (offer.is_object() && offer.value("MarketID", "") == marketId && Holds(OfferProduct(offer), type, id)) {
            offers.push_back(Json{{"MP", entry}});
            break;
          }
      }
    }
  if (!offers.empty()) data.push_back(Json{{"Source", "Market"}, {"Loot", offers}});
  return Answer{200, Json{{"Data", data}}};
}

}  // namespace devserver
