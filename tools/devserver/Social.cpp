// The stand-in's mail, achievements and ranking: messages posted through the control interface
// wait in the player's mail (and the ping's "Mail") until their reward is taken; every finished
// race counts towards the achievements of the table, each one reported reached once in that
// answer's "Ach" and collected once; the ranking orders every player by achievements reached.
#include <algorithm>

#include "GameServer.h"

namespace devserver {

namespace {

// Caps AchievementRating at the first 100 places. The player who asks is added even when he stands
// lower, so an answer can hold 101 rows.
constexpr size_t kRankedPlayers = 100;

// What a counter name of player.json's "AchievementCounters" counts; empty for none.
const Json& CounterOf(const Json& settings, int64_t achievementId) {
  // An empty string rather than null, because AchievementProgress reads the result with
  // get<std::string>(), which throws on another type. It is static because the function returns a
  // reference, which must outlive the call.
  static const Json none = "";
  const auto counters = settings.find("AchievementCounters");
  if (counters == settings.end() || !counters->is_object()) return none;
  const auto it = counters->find(std::to_string(achievementId));
  return it == counters->end() || !it->is_string() ? none : *it;
}

// Builds one mail entry from the columns of its row. LootID carries the row's id, the number
// MailConfirm looks up when it arrives as MailID.
Json Message(int64_t id, const std::string& type, const std::string& loot, const std::string& title,
             const std::string& text) {
  // Parsing without exceptions turns broken text into a discarded value, which is no array, so it
  // goes out as null just like a message stored without loot.
  Json rewards = Json::parse(loot, nullptr, false);
  return Json{{"LootID", id},
              {"Type", type},
              {"Loot", rewards.is_array() ? rewards : Json(nullptr)},
              {"Info", Json{{"Title", title}, {"Message", text}}}};
}

}  // namespace

void GameServer::InstallSocial() {
  // A mail row stays after its reward is taken and only its flag changes. The achievements table
  // keeps "reported" apart from "collected", since finishing a race sets the first and the
  // player's own claim the second.
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS mail(id INTEGER PRIMARY KEY AUTOINCREMENT, aid INTEGER NOT NULL, type TEXT NOT NULL,
  loot TEXT NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL, taken INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS race_counts(aid INTEGER PRIMARY KEY, races INTEGER NOT NULL, wins INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievements(aid INTEGER NOT NULL, id INTEGER NOT NULL, reported INTEGER NOT NULL,
  collected INTEGER NOT NULL, PRIMARY KEY(aid, id));
)sql");
  routes["/userdata/mail"] = {true, [this](Call& c) { return Answer{200, Json{{"Data", MailList(c.aid)}}}; }};
  routes["/userdata/mailconfirm"] = {true, [this](Call& c) { return MailConfirm(c); }};
  routes["/userdata/achievements"] = {true, [this](Call& c) {
                                        return Answer{200, Json{{"Data", AchievementsSection(c.aid)}}};
                                      }};
  routes["/achievement/get"] = {true, [this](Call& c) { return AchievementGet(c); }};
  routes["/achievement/rating"] = {true, [this](Call& c) { return AchievementRating(c); }};
}

// ---------------------------------------------------------------- mail

Json GameServer::MailList(int64_t aid) {
  Json list = Json::array();
  // Ids grow with each insert, so the oldest waiting message comes first.
  auto q = db.Prepare("SELECT id, type, loot, title, message FROM mail WHERE aid=? AND taken=0 ORDER BY id");
  q.Bind(1, aid);
  while (q.Step()) list.push_back(Message(q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)));
  return list;
}

// Pays out one waiting message. The query ties the id to the asking player and to taken=0, and the
// loot comes from the stored row, so the request decides nothing but which message is meant.
Answer GameServer::MailConfirm(Call& c) {
  long long id = 0;
  if (!c.form.GetInt("MailID", id)) return Answer{417, Json{{"error", "MailID required"}}};
  auto q = db.Prepare("SELECT loot FROM mail WHERE id=? AND aid=? AND taken=0");
  q.Bind(1, id).Bind(2, c.aid);
  // A message already taken, or another player's, is refused without granting anything.
  if (!q.Step()) return Answer{200, Json{{"Result", "error"}, {"error", "No such message"}}};
  const Json loot = Json::parse(q.Text(0), nullptr, false);
  // The flag set here is what makes a repeated confirm of the same id fail the query above, so it
  // must stay on the path of each payout.
  db.Prepare("UPDATE mail SET taken=1 WHERE id=?").Bind(1, id).Run();
  ApplyLoot(c.aid, loot, 1);
  CheckLevelUp(c.aid);
  return Answer{200, Json{{"Result", "ok"}}};
}

// Checks the whole message before it takes dbMutex and writes, so a refused message leaves no row.
// The result is the error text, and an empty string means success.
std::string GameServer::AddMail(const Json& m) {
  if (!m.is_object() || !m.contains("aid") || !m["aid"].is_number_integer() || !m.contains("Type") ||
      !m["Type"].is_string())
    return "mail must name an integer \"aid\" and a \"Type\"";
  const Json loot = m.value("Loot", Json(nullptr));
  if (!loot.is_array() && !loot.is_null()) return "mail \"Loot\" must be an array or null";
  // A missing Info becomes an empty object and a missing text becomes null. Both then fail the
  // string check below, so absent and wrongly typed texts get the same error.
  const Json info = m.value("Info", Json::object());
  if (!info.is_object() || !info.value("Title", Json()).is_string() || !info.value("Message", Json()).is_string())
    return "mail \"Info\" must hold the texts \"Title\" and \"Message\"";
  std::lock_guard lock(dbMutex);
  db.Prepare("INSERT INTO mail(aid, type, loot, title, message) VALUES(?,?,?,?,?)")
      .Bind(1, m["aid"].get<int64_t>())
      .Bind(2, m["Type"].get<std::string>())
      .Bind(3, loot.dump())
      .Bind(4, info["Title"].get<std::string>())
      .Bind(5, info["Message"].get<std::string>())
      .Run();
  LogLine("control: a " + m["Type"].get<std::string>() + " message waits for player " +
          std::to_string(m["aid"].get<int64_t>()));
  return {};
}

// ---------------------------------------------------------------- achievements

int64_t GameServer::AchievementProgress(int64_t aid, int64_t achievementId) {
  // The achievement's counter name in the settings selects where its progress is read. Nothing is
  // cached, so the sections, the claims and the ranking all see the current numbers.
  const std::string counter = CounterOf(settings, achievementId).get<std::string>();
  if (counter == "races" || counter == "wins") {
    auto q = db.Prepare(counter == "races" ? "SELECT races FROM race_counts WHERE aid=?"
                                           : "SELECT wins FROM race_counts WHERE aid=?");
    q.Bind(1, aid);
    // A player who has not finished a race yet has no row and stands at 0.
    return q.Step() ? q.Int(0) : 0;
  }
  if (counter == "campaignLevels") {
    // Counts only main campaign rows below level 1000 that earned at least one star.
    auto q = db.Prepare("SELECT COUNT(*) FROM campaign_levels WHERE aid=? AND comp=? AND level<1000 AND stars>0");
    q.Bind(1, aid).Bind(2, kMainCampaign);
    return q.Step() ? q.Int(0) : 0;
  }
  if (counter == "level") {
    auto q = db.Prepare("SELECT level FROM players WHERE aid=?");
    q.Bind(1, aid);
    return q.Step() ? q.Int(0) : 0;
  }
  // An achievement without a counter, or with a name not handled above, stays at 0 and so is not
  // reached while its Max is positive.
  return 0;
}

// Gives an object keyed by the achievement's id as text. Progress is the raw count and may exceed
// Max; an achievement with no row yet shows as not collected.
Json GameServer::AchievementsSection(int64_t aid) {
  Json progress = Json::object();
  const Json* t = Table("stat_achievements");
  if (!t || !(*t)["Data"].is_array()) return progress;
  for (auto& row : (*t)["Data"]) {
    const int64_t id = IntOf(row, "ID");
    auto q = db.Prepare("SELECT collected FROM achievements WHERE aid=? AND id=?");
    q.Bind(1, aid).Bind(2, id);
    const int64_t collected = q.Step() ? q.Int(0) : 0;
    progress[std::to_string(id)] = Json{{"Progress", AchievementProgress(aid, id)}, {"IsCollected", collected}};
  }
  return progress;
}

// Adds the race first and checks the achievements afterwards, so the race just finished can itself
// complete one. Goals on level or campaign stars are tested here as well, not only those on races.
Json GameServer::CountAchievements(int64_t aid, bool won) {
  // The first race inserts the row and later ones add to it. A player with 4 races and 2 wins goes
  // to 5 and 3 after a win, or to 5 and 2 after a loss.
  db.Prepare(
        "INSERT INTO race_counts(aid, races, wins) VALUES(?, 1, ?)"
        " ON CONFLICT(aid) DO UPDATE SET races = races + 1, wins = wins + excluded.wins")
      .Bind(1, aid)
      .Bind(2, won ? 1 : 0)
      .Run();
  Json reached = Json::array();
  const Json* t = Table("stat_achievements");
  if (!t || !(*t)["Data"].is_array()) return reached;
  for (auto& row : (*t)["Data"]) {
    const int64_t id = IntOf(row, "ID");
    if (AchievementProgress(aid, id) < IntOf(row, "Max")) continue;
    db.Prepare("INSERT OR IGNORE INTO achievements(aid, id, reported, collected) VALUES(?,?,0,0)")
        .Bind(1, aid)
        .Bind(2, id)
        .Run();
    // The update matches only while reported is 0, so its change count tells a new achievement
    // from an old one. With Max 10, race 10 changes one row and the id is returned; race 11
    // changes none. Changes() has to be read before another statement runs.
    db.Prepare("UPDATE achievements SET reported=1 WHERE aid=? AND id=? AND reported=0").Bind(1, aid).Bind(2, id).Run();
    if (db.Changes() > 0) reached.push_back(id);
  }
  return reached;
}

// Pays an achievement's reward on the player's claim. Progress is computed again here, so a claim
// does not depend on CountAchievements having reported it before.
Answer GameServer::AchievementGet(Call& c) {
  long long id = 0;
  if (!c.form.GetInt("AchievementID", id)) return Answer{417, Json{{"error", "AchievementID required"}}};
  const Json* t = Table("stat_achievements");
  const Json* row = nullptr;
  if (t && (*t)["Data"].is_array())
    for (auto& r : (*t)["Data"])
      if (IntOf(r, "ID", -1) == id) row = &r;
  if (!row) return Answer{200, Json{{"error", "No such achievement"}}};
  if (AchievementProgress(c.aid, id) < IntOf(*row, "Max"))
    return Answer{200, Json{{"error", "Achievement not reached"}}};
  // A claim can come before any race has reported the achievement, for example one on the player's
  // level. The row then starts as reported, so CountAchievements will not announce it after it was
  // collected. An existing row is left as it is.
  db.Prepare("INSERT OR IGNORE INTO achievements(aid, id, reported, collected) VALUES(?,?,1,0)")
      .Bind(1, c.aid)
      .Bind(2, id)
      .Run();
  db.Prepare("UPDATE achievements SET collected=1 WHERE aid=? AND id=? AND collected=0")
      .Bind(1, c.aid)
      .Bind(2, id)
      .Run();
  // The reward is granted once; a second claim gets an answer without it.
  if (db.Changes() == 0) return Answer{200, Json{{"error", "Achievement already collected"}}};
  const Json loot = row->value("Loot", Json::array());
  ApplyLoot(c.aid, loot, 1);
  CheckLevelUp(c.aid);
  return Answer{200, Json{{"Loot", loot}}};
}

// Computes the ranking anew for each request, with up to one progress query per player and
// achievement. What counts is progress against Max, so reached but uncollected achievements are
// included.
Answer GameServer::AchievementRating(Call& c) {
  struct Ranked {
    int64_t aid, avatar, power, level, xp, reached;
    std::string country, nickname;
  };
  std::vector<Ranked> players;
  auto q = db.Prepare("SELECT aid, avatar, level, xp, country, nickname FROM players ORDER BY aid");
  while (q.Step()) players.push_back({q.Int(0), q.Int(1), 0, q.Int(2), q.Int(3), 0, q.Text(4), q.Text(5)});
  const Json* t = Table("stat_achievements");
  for (auto& p : players) {
    p.power = PlayerPower(p.aid);
    if (t && (*t)["Data"].is_array())
      for (auto& row : (*t)["Data"])
        p.reached += AchievementProgress(p.aid, IntOf(row, "ID")) >= IntOf(row, "Max") ? 1 : 0;
  }
  // More achievements win and power only breaks a tie: 5 reached with power 200 stands above 4
  // with power 900. The stable sort leaves full ties in the order of the query, the lower account
  // id first.
  std::stable_sort(players.begin(), players.end(), [](const Ranked& a, const Ranked& b) {
    return a.reached != b.reached ? a.reached > b.reached : a.power > b.power;
  });
  Json data = Json::array();
  // The loop runs through the whole list instead of stopping at the cap, because the asking player
  // may come later. At place 250 he is the last of 101 rows, and his P is still 250.
  for (size_t i = 0; i < players.size(); ++i) {
    const Ranked& p = players[i];
    // The best players, and the player asking wherever he stands.
    if (i >= kRankedPlayers && p.aid != c.aid) continue;
    data.push_back(Json{{"P", static_cast<int64_t>(i + 1)},
                        {"A", p.aid},
                        {"V", p.avatar},
                        {"O", p.power},
                        {"C", p.country},
                        {"N", p.nickname},
                        {"L", p.level},
                        {"X", p.xp},
                        {"H", p.reached}});
  }
  return Answer{200, Json{{"Data", data}}};
}

}  // namespace devserver
