// The market: player.json's "Market" lists the offers of each tab ({"PoolHours",
// "CollectPauseSeconds", "Tabs": {tab name: [{"MarketID", "Price": {"MoneyType": number or name,
// "Amount"}, "Product", "End" or "EndDays"}]}}); each
// player's state of every offer (times taken, first purchase, taken for good, next time) is
// kept. A purchase is checked against the player's money here, takes the price, grants the
// offer's contents (its own or its static row's, a chest among them opened into what it holds)
// and answers them with the offer's new state.
#include <algorithm>
#include <string>

#include "GameServer.h"

namespace devserver {

namespace {

// The free daily collect offer: five collects, one every four hours unless the market says
// otherwise.
constexpr int64_t kCollectMod = 12;
// The currency packs, whose first purchase pays twice.
constexpr int64_t kDoubledFirstMod = 1;
constexpr int64_t kCollectsADay = 5;
constexpr int64_t kCollectPauseSeconds = 4 * 3600;
constexpr int64_t kDay = 86400;
constexpr long long kMostUnits = 100;

struct Money {
  const char* name;
  int64_t number;
  const char* column;  ///< the players column, null for a currency the stand-in does not keep
};

constexpr Money kMoney[] = {{"Free", -1, nullptr},
                            {"Silver", 2, "silver"},
                            {"Gold", 3, "gold"},
                            {"UserXP", 9, nullptr},
                            {"Powder", 10, "powder"},
                            {"ClanPoint", 12, nullptr},
                            {"MaraphonePoint", 13, "marathon"},
                            {"Compaign3Point", 14, nullptr},
                            {"BigChestPoint", 15, nullptr},
                            {"RealMoney", 16, nullptr}};

const Money* MoneyOf(const Json& price) {
  const Json& t = price.is_object() && price.contains("MoneyType") ? price["MoneyType"] : Json();
  for (const Money& m : kMoney)
    if ((t.is_string() && t.get<std::string>() == m.name) || (t.is_number_integer() && t.get<int64_t>() == m.number))
      return &m;
  return nullptr;
}

}  // namespace

void GameServer::InstallMarket() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS market_state(aid INTEGER NOT NULL REFERENCES players(aid), market_id TEXT NOT NULL,
  count INTEGER NOT NULL, disabled INTEGER NOT NULL, next_available INTEGER NOT NULL, PRIMARY KEY(aid, market_id));
)sql");
  routes["/market/getlist_gzip"] = {true, [this](Call& c) { return MarketList(c); }};
}

Json GameServer::MarketTab(int64_t aid, const std::string& tab) {
  Json list = Json::array();
  const Json tabs = settings.value("Market", Json::object()).value("Tabs", Json::object());
  if (!tabs.is_object() || !tabs.contains(tab) || !tabs[tab].is_array()) return list;
  for (const Json& offer : tabs[tab]) {
    if (!offer.is_object() || !offer.contains("MarketID") || !offer["MarketID"].is_string()) continue;
    int64_t count = 0, disabled = 0, next = 0;
    auto q = db.Prepare("SELECT count, disabled, next_available FROM market_state WHERE aid=? AND market_id=?");
    q.Bind(1, aid).Bind(2, offer["MarketID"].get<std::string>());
    if (q.Step()) count = q.Int(0), disabled = q.Int(1), next = q.Int(2);
    const Money* money = MoneyOf(offer.value("Price", Json()));
    Json entry = Json{{"MarketID", offer["MarketID"]}};
    if (offer.contains("Price")) entry["Price"] = offer["Price"];
    entry["Options"] = Json{{"Count", count},
                            {"WasFirstBuy", count > 0 ? 1 : 0},
                            {"IsFree", money && money->number == -1 ? 1 : 0},
                            {"NextAvailable", next},
                            {"Disabled", disabled},
                            {"End", OfferEnd(offer)}};
    if (offer.contains("Product")) entry["Product"] = offer["Product"];
    list.push_back(std::move(entry));
  }
  return list;
}

Json GameServer::MarketRow(const std::string& marketId) const {
  Json row = Json::object();
  if (const Json* t = Table("stat_market"); t && (*t)["Data"].is_object())
    for (auto& [key, r] : (*t)["Data"].items())
      if (r.is_object() && r.value("MarketID", "") == marketId) row = r;
  return row;
}

// The offer's own contents, else its static row's.
Json GameServer::OfferProduct(const Json& offer) const {
  if (offer.contains("Product")) return offer["Product"];
  return MarketRow(offer.value("MarketID", "")).value("Product", Json::array());
}

// A chest the market sells is opened on the spot: its element gives way to what a chest of that
// kind holds (the market's "ChestContents" by kind), as many times as it counts, so that the
// answer pays the contents. A kind without contents stays as it is.
Json GameServer::OpenChests(const Json& product) const {
  if (!product.is_array()) return product;
  const Json contents = settings.value("Market", Json::object()).value("ChestContents", Json::object());
  Json out = Json::array();
  for (const Json& el : product) {
    const std::string kind = std::to_string(IntOf(el, "ID", -1));
    const Json& inside = contents.is_object() && contents.contains(kind) ? contents[kind] : Json();
    if (!el.is_object() || !inside.is_array()) {
      out.push_back(el);
      continue;
    }
    const int64_t chests = std::max<int64_t>(0, IntOf(el, "Count"));
    for (const Json& item : inside)
      if (item.is_object()) {
        Json e = item;
        e["Count"] = IntOf(item, "Count") * chests;
        out.push_back(std::move(e));
      }
  }
  return out;
}

// A timed offer ends at its "End" time, or at the start of the day "EndDays" days after today.
int64_t GameServer::OfferEnd(const Json& offer) const {
  if (offer.contains("EndDays")) return (Now() / kDay + std::max<int64_t>(0, IntOf(offer, "EndDays"))) * kDay;
  return IntOf(offer, "End");
}

// The control call's market settings: the collect pause, in seconds (1 or more).
std::string GameServer::SetMarket(const Json& j) {
  if (!j.is_object()) return "market must be an object";
  if (j.contains("CollectPauseSeconds")) {
    if (!j["CollectPauseSeconds"].is_number_integer() || j["CollectPauseSeconds"].get<int64_t>() < 1)
      return "CollectPauseSeconds must be a whole number of 1 or more";
    std::lock_guard lock(dbMutex);
    settings["Market"]["CollectPauseSeconds"] = j["CollectPauseSeconds"];
  }
  return {};
}

Answer GameServer::MarketList(Call& c) {
  const Json market = settings.value("Market", Json::object());
  Json data = Json::object();
  const Json tabs = market.value("Tabs", Json::object());
  for (auto& [name, offers] : tabs.items()) data[name] = Json{{"List", MarketTab(c.aid, name)}};
  const int64_t pool = std::max<int64_t>(1, IntOf(market, "PoolHours", 6)) * 3600;
  return Answer{200, Json{{"Data", data}, {"MarketOptions", {{"PoolValidTill", (Now() / pool + 1) * pool}}}}};
}

Answer GameServer::MarketListBuy(Call& c) {
  const std::string id = c.form.Get("MarketID");
  long long units = 1;
  if (!c.form.GetInt("Count", units) || units < 1 || units > kMostUnits)
    return Error(417, "Count must be a whole number from 1 to " + std::to_string(kMostUnits));
  const Json tabs = settings.value("Market", Json::object()).value("Tabs", Json::object());
  Json stored;
  for (auto& [name, offers] : tabs.items())
    if (offers.is_array())
      for (const Json& o : offers)
        if (o.is_object() && o.value("MarketID", "") == id) stored = o;
  // A refusal the client reads from "error", as the market's other answers.
  if (stored.is_null()) return Error(200, "no such product");
  const Money* money = MoneyOf(stored.value("Price", Json()));
  if (!money || (!money->column && money->number != -1))
    return Error(200, std::string("the stand-in does not sell for ") + (money ? money->name : "that currency"));

  const int64_t now = Now();
  int64_t count = 0, disabled = 0, next = 0;
  auto q = db.Prepare("SELECT count, disabled, next_available FROM market_state WHERE aid=? AND market_id=?");
  q.Bind(1, c.aid).Bind(2, id);
  if (q.Step()) count = q.Int(0), disabled = q.Int(1), next = q.Int(2);
  if (disabled) return Error(200, "the offer can no longer be taken");
  if (next > now) return Error(200, "the offer is not available yet");

  const int64_t price = IntOf(stored["Price"], "Amount") * units;
  if (money->column) {
    const int64_t held = IntOf(ResourcesSection(c.aid), money->number == 13 ? "MarathonPoints" : money->name);
    if (held < price) return Error(200, std::string("not enough ") + money->name);
    db.Prepare(std::string("UPDATE players SET ") + money->column + " = " + money->column + " - ? WHERE aid=?")
        .Bind(1, price)
        .Bind(2, c.aid)
        .Run();
  }

  const Json row = MarketRow(id);
  const Json options = row.value("Options", Json::object());
  const Json product = OpenChests(OfferProduct(stored));
  // A currency pack's first purchase pays twice, as its tile and banner promise.
  const int64_t times = units + (IntOf(options, "ModID") == kDoubledFirstMod && count == 0 ? 1 : 0);
  Json loot = Json::array();
  if (product.is_array())
    for (const Json& el : product)
      if (el.is_object()) {
        Json e = el;
        e["Count"] = IntOf(el, "Count") * times;
        loot.push_back(std::move(e));
      }
  ApplyLoot(c.aid, product, static_cast<int>(times));
  CheckLevelUp(c.aid);

  count += units;
  disabled = IntOf(options, "IsOneTime") == 1 ? 1 : 0;
  next = 0;
  if (IntOf(options, "ModID") == kCollectMod) {
    const Json market = settings.value("Market", Json::object());
    next = now + std::max<int64_t>(1, IntOf(market, "CollectPauseSeconds", kCollectPauseSeconds));
    if (count >= kCollectsADay) disabled = 1;
  }
  db.Prepare("INSERT OR REPLACE INTO market_state(aid, market_id, count, disabled, next_available) VALUES(?,?,?,?,?)")
      .Bind(1, c.aid)
      .Bind(2, id)
      .Bind(3, count)
      .Bind(4, disabled)
      .Bind(5, next)
      .Run();
  return Answer{200, Json{{"Loot", loot}, {"Options", {{"Disabled", disabled}, {"NextAvailable", next}}}}};
}

}  // namespace devserver
