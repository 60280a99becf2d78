// Player presets of the control interface: one call puts a player at a chosen point of the game
// (campaign progress, money, fuel, garage, stock, settings record), so that a test or a local
// player can start where the lobby's later modes are open instead of racing there.
#include <algorithm>
#include <iterator>
#include <set>

#include "GameServer.h"

namespace devserver {

namespace {

// The keys a preset may hold; anything else is refused, so that a misspelt key is not ignored.
const std::set<std::string> kPresetKeys = {
    "aid",         "gaid",         "level",     "silver",   "gold",   "fuel",   "campaignLevel", "stars",  "cars",
    "ingredients", "tutorialDone", "storyDone", "language", "powder", "events", "marathon",      "quests", "weekQuest"};
const std::set<std::string> kCarKeys = {"ID", "Shards", "Level", "Stars", "Power", "Set", "SlotMask", "Bonus"};

bool IsWhole(const Json& j, const char* key, int64_t min, int64_t max) {
  if (!j.contains(key)) return true;
  const Json& v = j[key];
  return v.is_number_integer() && v.get<int64_t>() >= min && v.get<int64_t>() <= max;
}

// Why a car object of a preset cannot be stored; empty when it can.
std::string CarError(const Json& car) {
  if (!car.is_object() || !car.contains("ID") || !car["ID"].is_number_integer() || car["ID"].get<int64_t>() < 1)
    return "a preset car needs a whole \"ID\" above 0";
  for (auto& [key, v] : car.items()) {
    if (!kCarKeys.count(key)) return "a preset car has an unknown key \"" + key + "\"";
    if (key == "Bonus") {
      if (!v.is_array()) return "a preset car's \"Bonus\" must be an array of whole numbers";
      for (auto& b : v)
        if (!b.is_number_integer()) return "a preset car's \"Bonus\" must be an array of whole numbers";
    } else if (!v.is_number_integer() || v.get<int64_t>() < 0) {
      return "a preset car's \"" + key + "\" must be a whole number, 0 or more";
    }
  }
  return {};
}

std::string IngredientError(const Json& el) {
  if (!el.is_object() || !el.contains("ID") || !el["ID"].is_number_integer() || !el.contains("Count") ||
      !el["Count"].is_number_integer() || el["Count"].get<int64_t>() < 0)
    return "a preset ingredient needs whole \"ID\" and \"Count\" (0 or more)";
  return {};
}

// A settings record as a player who never chose anything has it.
Json DefaultSettingsRecord() {
  Json r = Json::object();
  r[kSettingsRecordKeys[0]] = -1;  // no language chosen: the client takes the system's
  r[kSettingsRecordKeys[1]] = false;
  r[kSettingsRecordKeys[2]] = false;
  r[kSettingsRecordKeys[3]] = false;
  r[kSettingsRecordKeys[4]] = true;
  r[kSettingsRecordKeys[5]] = true;
  return r;
}

}  // namespace

int64_t GameServer::MainCampaignLevels() const {
  const Json* t = Table("stat_races_v2");
  if (!t || !(*t)["Data"].is_object()) return 0;
  const Json& rows = (*t)["Data"];
  int64_t n = 0;
  while (rows.contains(std::to_string(kMainCampaign) + ":" + std::to_string(n + 1))) ++n;
  return n;
}

std::string GameServer::ApplyPreset(const Json& p, int64_t& aid) {
  aid = 0;
  if (!p.is_object()) return "preset must be an object";
  for (auto& [key, v] : p.items())
    if (!kPresetKeys.count(key)) return "preset has an unknown key \"" + key + "\"";
  const bool byAid = p.contains("aid"), byGaid = p.contains("gaid");
  if (byAid == byGaid) return "preset must name the player by \"aid\" or by client id \"gaid\", not both";
  if (byAid && !p["aid"].is_number_integer()) return "preset \"aid\" must be a whole number";
  if (byGaid &&
      (!p["gaid"].is_string() || p["gaid"].get<std::string>().empty() || p["gaid"].get<std::string>().size() > 128))
    return "preset \"gaid\" must be a client id of 1 to 128 characters";
  for (const char* key : {"silver", "gold", "fuel"})
    if (!IsWhole(p, key, 0, 1'000'000'000))
      return std::string("preset \"") + key + "\" must be a whole number, 0 or more";
  std::lock_guard lock(dbMutex);
  if (p.contains("level")) {
    bool known = false;
    if (const Json* t = Table("stat_user_level"); t && (*t)["Data"].is_array() && p["level"].is_number_integer())
      for (auto& row : (*t)["Data"]) known = known || IntOf(row, "Level") == p["level"].get<int64_t>();
    if (!known) return "preset \"level\" must be a player level of the user-level table";
  }
  const int64_t levels = MainCampaignLevels();
  if (!IsWhole(p, "campaignLevel", 0, levels))
    return "preset \"campaignLevel\" must be 0 to " + std::to_string(levels) + ", the main campaign's levels";
  if (!IsWhole(p, "stars", 1, 2)) return "preset \"stars\" must be 1 or 2";
  if (p.contains("stars") && !p.contains("campaignLevel")) return "preset \"stars\" goes with \"campaignLevel\"";
  if (p.contains("cars")) {
    if (!p["cars"].is_array()) return "preset \"cars\" must be an array of car objects";
    std::set<int64_t> ids;
    for (auto& car : p["cars"]) {
      if (std::string e = CarError(car); !e.empty()) return e;
      if (!ids.insert(car["ID"].get<int64_t>()).second)
        return "preset \"cars\" names car " + car["ID"].dump() + " twice";
    }
  }
  if (p.contains("ingredients")) {
    if (!p["ingredients"].is_array()) return "preset \"ingredients\" must be an array";
    for (auto& el : p["ingredients"])
      if (std::string e = IngredientError(el); !e.empty()) return e;
  }
  for (const char* key : {"tutorialDone", "storyDone"})
    if (p.contains(key) && !p[key].is_boolean()) return std::string("preset \"") + key + "\" must be true or false";
  if (!IsWhole(p, "powder", 0, INT32_MAX)) return "preset \"powder\" must be a whole number, 0 or more";
  if (p.contains("events"))
    if (std::string e = EventsError(p["events"]); !e.empty()) return "preset " + e;
  if (!IsWhole(p, "language", -1, 100)) return "preset \"language\" must be a language number (-1 for none)";
  if (p.contains("marathon")) {
    const Json& m = p["marathon"];
    if (!m.is_object() || !IsWhole(m, "Completed", 0, MarathonLevels()) ||
        !IsWhole(m, "ResetIn", -1'000'000'000, 1'000'000'000) || !m.contains("Completed"))
      return "preset \"marathon\" must be {\"Completed\": 0 to " + std::to_string(MarathonLevels()) +
             ", \"ResetIn\": seconds from now}";
  }
  if (p.contains("quests")) {
    bool ok = p["quests"].is_object();
    if (ok)
      for (auto& [id, progress] : p["quests"].items())
        ok = ok && !id.empty() && id.size() < 9 && id.find_first_not_of("0123456789") == std::string::npos &&
             progress.is_number_integer() && progress.get<int64_t>() >= 0;
    if (!ok) return "preset \"quests\" must be {\"<quest id>\": progress (0 or more)}";
  }
  if (p.contains("weekQuest")) {
    const Json& w = p["weekQuest"];
    if (!w.is_object() || !w.contains("Week") || !IsWhole(w, "Week", 1, 1000) || !IsWhole(w, "Taken", 0, 6))
      return "preset \"weekQuest\" must be {\"Week\": 1 or more, \"Taken\": 0 to 6}";
  }

  // Everything is checked: the state changes all at once.
  try {
    db.Begin();
    if (byAid) {
      aid = p["aid"].get<int64_t>();
      auto q = db.Prepare("SELECT aid FROM players WHERE aid=?");
      q.Bind(1, aid);
      if (!q.Step()) {
        db.Rollback();
        aid = 0;
        return "no player " + p["aid"].dump();
      }
    } else {
      const std::string& gaid = p["gaid"].get_ref<const std::string&>();
      aid = FindPlayer(gaid);
      if (!aid) aid = CreatePlayer(gaid);
    }
    if (p.contains("level"))
      db.Prepare("UPDATE players SET level=?, benz_max=? WHERE aid=?")
          .Bind(1, p["level"].get<int64_t>())
          .Bind(2, UserLevelBenzMax(p["level"].get<int>()))
          .Bind(3, aid)
          .Run();
    for (auto [key, column] : {std::pair{"silver", "silver"}, std::pair{"gold", "gold"}, std::pair{"fuel", "benz_cur"},
                               std::pair{"powder", "powder"}})
      if (p.contains(key))
        db.Prepare(std::string("UPDATE players SET ") + column + "=? WHERE aid=?")
            .Bind(1, p[key].get<int64_t>())
            .Bind(2, aid)
            .Run();
    // A new amount of fuel starts its recovery clock afresh (none while the tank is full).
    if (p.contains("fuel") || p.contains("level")) {
      db.Prepare("UPDATE players SET benz_tick=0 WHERE aid=?").Bind(1, aid).Run();
      RecoverFuel(aid);
    }
    if (p.contains("campaignLevel")) {
      // Levels 1..L passed, nothing after them: level L + 1 is the open one. Heroic records stay.
      const int64_t passed = p["campaignLevel"].get<int64_t>(), stars = p.value("stars", 2);
      const int64_t tries = IntOf(settings["Options"], "CampaignHeroicMaxTries", 5);
      db.Prepare("DELETE FROM campaign_levels WHERE aid=? AND comp=? AND level<=1000")
          .Bind(1, aid)
          .Bind(2, kMainCampaign)
          .Run();
      for (int64_t level = 1; level <= passed; ++level)
        db.Prepare(
              "INSERT INTO campaign_levels(aid, comp, level, stars, tries_left, buys_today, reset_time)"
              " VALUES(?,?,?,?,?,0,?)")
            .Bind(1, aid)
            .Bind(2, kMainCampaign)
            .Bind(3, level)
            .Bind(4, stars)
            .Bind(5, tries)
            .Bind(6, (Now() / 86400 + 1) * 86400)
            .Run();
    }
    if (p.contains("events")) StoreEvents(aid, p["events"]);
    if (p.contains("marathon")) {
      // A run with levels cleared is under way and resets ResetIn seconds from now.
      const int64_t completed = IntOf(p["marathon"], "Completed");
      SetMarathon(aid, completed, completed > 0 ? Now() + IntOf(p["marathon"], "ResetIn", 86400) : 0);
    }
    if (p.contains("quests")) {
      // Today's list, with the named quests' progress (at most their targets).
      QuestDay(aid);
      for (auto& [id, progress] : p["quests"].items())
        db.Prepare("UPDATE quests SET parts_completed = MIN(?, parts_all) WHERE aid=? AND id=?")
            .Bind(1, progress.get<int64_t>())
            .Bind(2, aid)
            .Bind(3, std::stoll(id))
            .Run();
    }
    if (p.contains("weekQuest")) {
      // That week with the first Taken gifts taken before today: today's gift can be taken.
      db.Prepare("INSERT OR REPLACE INTO week_quests(aid, week, taken, last_day) VALUES(?,?,?,-1)")
          .Bind(1, aid)
          .Bind(2, IntOf(p["weekQuest"], "Week"))
          .Bind(3, IntOf(p["weekQuest"], "Taken"))
          .Run();
    }
    if (p.contains("cars")) {
      // The listed cars are the whole garage; a listed car is owned (1 star, level 1) unless it says otherwise.
      db.Prepare("DELETE FROM cars WHERE aid=?").Bind(1, aid).Run();
      for (auto& car : p["cars"]) {
        Json full = Json{{"Stars", 1}, {"Level", 1}};
        full.update(car);
        StoreCar(aid, full);
      }
    }
    if (p.contains("ingredients")) {
      db.Prepare("DELETE FROM ingredients WHERE aid=?").Bind(1, aid).Run();
      for (auto& el : p["ingredients"])
        db.Prepare(
              "INSERT INTO ingredients(aid, id, count) VALUES(?,?,?) ON CONFLICT(aid, id) DO UPDATE SET "
              "count=excluded.count")
            .Bind(1, aid)
            .Bind(2, el["ID"].get<int64_t>())
            .Bind(3, el["Count"].get<int64_t>())
            .Run();
    }
    if (p.contains("tutorialDone") || p.contains("storyDone") || p.contains("language")) {
      // The stored record keeps what the preset does not name; a player without one gets the
      // record of a player who never chose anything.
      auto q = db.Prepare("SELECT extra FROM players WHERE aid=?");
      q.Bind(1, aid);
      q.Step();
      Json record = Json::parse(q.Text(0), nullptr, false);
      if (!record.is_object() || record.size() != std::size(kSettingsRecordKeys)) record = DefaultSettingsRecord();
      if (p.contains("language")) record[kSettingsRecordKeys[0]] = p["language"];
      if (p.contains("tutorialDone")) record[kSettingsRecordKeys[2]] = p["tutorialDone"];
      if (p.contains("storyDone")) record[kSettingsRecordKeys[3]] = p["storyDone"];
      db.Prepare("UPDATE players SET extra=? WHERE aid=?").Bind(1, record.dump()).Bind(2, aid).Run();
    }
    db.Commit();
  } catch (const std::exception& e) {
    db.Rollback();
    aid = 0;
    return std::string("preset failed: ") + e.what();
  }
  LogLine("control: player " + std::to_string(aid) + " preset");
  return {};
}

}  // namespace devserver
