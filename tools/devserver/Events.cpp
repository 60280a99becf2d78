// Timed events: each player's events, made from player.json's "Events" on first use (each
// {"Location", "ID", "StartsIn", "Lasts"}: seconds from that moment, and for how long), or put in
// place by a preset's "events". An event's static row (the event table) gives its levels, loot,
// daily tries, period and run days. Once a run is over, a periodical event moves on by whole
// periods and an event with run days moves to its next listed day (1 Monday .. 7 Sunday, server
// time); other events stay over. Tries come back at the server's midnight. A won event race
// keeps the level's best stars; an instant race ("/mission/auto") of a level won with two stars
// takes one powder per race (and a try of an event) and pays the level's reward.
#include <algorithm>
#include <set>
#include <sstream>

#include "GameServer.h"

namespace devserver {

namespace {

constexpr int64_t kDay = 86400;
const std::set<std::string> kEventKeys = {"Location", "ID", "StartsIn", "Lasts", "TriesLeft", "Stars"};

// 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday.
int64_t WeekDay(int64_t dayNumber) { return (dayNumber + 3) % 7 + 1; }

// Parts that are not numbers or lie outside 1 to 7 are dropped one by one, since the try block is
// the loop's body and a throw ends only that round. "1,9,x,5" gives 1 and 5: 9 is out of range and
// stoll throws on "x". An empty result means the event has no run days.
std::vector<int64_t> RunDays(const Json& row) {
  std::vector<int64_t> days;
  if (!row.contains("ListDayOfWeek") || !row["ListDayOfWeek"].is_string()) return days;
  std::stringstream in(row["ListDayOfWeek"].get<std::string>());
  for (std::string part; std::getline(in, part, ',');) try {
      const int64_t d = std::stoll(part);
      if (d >= 1 && d <= 7) days.push_back(d);
    } catch (const std::exception&) {
    }
  return days;
}

}  // namespace

// The pointer leads into the loaded table. A row without an ID reads as -1.
const Json* GameServer::EventRow(int64_t id) const {
  if (const Json* t = Table("stat_loot_events"); t && (*t)["Data"].is_array())
    for (auto& ev : (*t)["Data"])
      if (IntOf(ev, "ID", -1) == id) return &ev;
  return nullptr;
}

// event_players records that a player's events were already made, even if the list was empty.
// Without it RollEvents could not tell an empty list from a first use and would store the default
// events again.
void GameServer::InstallEvents() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS event_players(aid INTEGER PRIMARY KEY REFERENCES players(aid));
CREATE TABLE IF NOT EXISTS player_events(aid INTEGER NOT NULL REFERENCES players(aid), pos INTEGER NOT NULL,
  location INTEGER NOT NULL, id INTEGER NOT NULL, start INTEGER NOT NULL, finish INTEGER NOT NULL,
  tries_left INTEGER NOT NULL, buys_today INTEGER NOT NULL, reset_time INTEGER NOT NULL, PRIMARY KEY(aid, id));
CREATE TABLE IF NOT EXISTS event_levels(aid INTEGER NOT NULL REFERENCES players(aid), id INTEGER NOT NULL,
  level INTEGER NOT NULL, stars INTEGER NOT NULL, PRIMARY KEY(aid, id, level));
)sql");
  routes["/userdata/events"] = {true, [this](Call& c) { return Answer{200, Json{{"Events", EventsSection(c.aid)}}}; }};
  routes["/mission/auto"] = {true, [this](Call& c) { return InstantRace(c); }};
}

// Returns the first problem found, or an empty string when the list can be stored. The number of
// stars is not compared with the event's levels; StoreEvents copes with a shorter or longer list.
std::string GameServer::EventsError(const Json& events) const {
  if (!events.is_array()) return "\"events\" must be an array of event objects";
  std::set<int64_t> ids;
  for (auto& e : events) {
    if (!e.is_object()) return "an event must be an object";
    for (auto& [key, v] : e.items())
      if (!kEventKeys.count(key)) return "an event has an unknown key \"" + key + "\"";
    for (const char* key : {"Location", "ID", "StartsIn", "Lasts"})
      if (!e.contains(key) || !e[key].is_number_integer()) return std::string("an event needs a whole \"") + key + "\"";
    if (!EventRow(e["ID"].get<int64_t>())) return "event " + e["ID"].dump() + " is not in the event table";
    // player_events is keyed by aid and id, so a repeated ID would make the plain INSERT in
    // StoreEvents throw.
    if (!ids.insert(e["ID"].get<int64_t>()).second) return "event " + e["ID"].dump() + " is named twice";
    if (e.contains("TriesLeft") && !e["TriesLeft"].is_number_integer()) return "an event's \"TriesLeft\" must be whole";
    if (e.contains("Stars")) {
      if (!e["Stars"].is_array()) return "an event's \"Stars\" must be an array, one per level";
      for (auto& s : e["Stars"])
        if (!s.is_number_integer() || s.get<int64_t>() < 0 || s.get<int64_t>() > 2)
          return "event stars must be 0, 1 or 2";
    }
  }
  return {};
}

// Replaces everything the player had, stars included. The event_players row is written before the
// loop so that an empty list counts as made too. Entries whose ID has no static row are skipped.
void GameServer::StoreEvents(int64_t aid, const Json& events) {
  const int64_t now = Now();
  db.Prepare("DELETE FROM player_events WHERE aid=?").Bind(1, aid).Run();
  db.Prepare("DELETE FROM event_levels WHERE aid=?").Bind(1, aid).Run();
  db.Prepare("INSERT OR IGNORE INTO event_players(aid) VALUES(?)").Bind(1, aid).Run();
  int64_t pos = 0;
  for (auto& e : events) {
    const int64_t id = IntOf(e, "ID");
    const Json* row = EventRow(id);
    if (!row) continue;
    // A tries_left of -1 means no limit, and it is stored when DailyTries is absent or not
    // positive. An explicit TriesLeft wins over the daily number, but only until the first reset
    // in RollEvents.
    const int64_t daily = IntOf(*row, "DailyTries", -1);
    // Offsets become absolute times here: with now 1000, StartsIn 60 and Lasts 300, the event runs
    // from 1060 to 1360.
    const int64_t start = now + IntOf(e, "StartsIn");
    db.Prepare(
          "INSERT INTO player_events(aid, pos, location, id, start, finish, tries_left, buys_today, reset_time)"
          " VALUES(?,?,?,?,?,?,?,0,?)")
        .Bind(1, aid)
        .Bind(2, pos++)
        .Bind(3, IntOf(e, "Location"))
        .Bind(4, id)
        .Bind(5, start)
        .Bind(6, start + IntOf(e, "Lasts"))
        .Bind(7, IntOf(e, "TriesLeft", daily > 0 ? daily : -1))
        .Bind(8, NextMidnight(now))
        .Run();
    // Stars are matched to the row's levels by position, not by level ID. Stars [2,1] on an event
    // with three levels store 2, 1 and 0; surplus entries are ignored.
    const Json stars = e.value("Stars", Json::array());
    size_t i = 0;
    if ((*row)["Levels"].is_array())
      for (auto& lv : (*row)["Levels"]) {
        const int64_t s = i < stars.size() ? stars[i].get<int64_t>() : 0;
        ++i;
        db.Prepare("INSERT OR REPLACE INTO event_levels(aid, id, level, stars) VALUES(?,?,?,?)")
            .Bind(1, aid)
            .Bind(2, id)
            .Bind(3, IntOf(lv, "ID"))
            .Bind(4, s)
            .Run();
      }
  }
}

// Brings the player's events up to date: makes them on first use, moves finished runs on and
// renews the daily tries. EventsSection, EventRaceStart and InstantRace call it before they read
// player_events, as the stored times and tries may be days old. Stars are left alone, so they
// carry over into the next run.
void GameServer::RollEvents(int64_t aid) {
  auto known = db.Prepare("SELECT aid FROM event_players WHERE aid=?");
  known.Bind(1, aid);
  if (!known.Step()) StoreEvents(aid, settings.value("Events", Json::array()));
  const int64_t now = Now();
  struct Run {
    int64_t id, start, finish, tries, reset;
  };
  // The rows are copied out before the updates start, so the SELECT is not walking the table while
  // its rows change.
  std::vector<Run> runs;
  auto q = db.Prepare("SELECT id, start, finish, tries_left, reset_time FROM player_events WHERE aid=?");
  q.Bind(1, aid);
  while (q.Step()) runs.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4)});
  for (auto& r : runs) {
    const Json* row = EventRow(r.id);
    if (!row) continue;
    const int64_t period = IntOf(*row, "Periodical", -1);
    const std::vector<int64_t> days = RunDays(*row);
    // Only a finished run moves, and a period takes precedence over run days. With start 0, finish
    // 100 and period 1000, now 2050 gives two steps and the running window 2000 to 2100. At now
    // 2500 that window is over as well, so one more period makes it 3000 to 3100.
    if (now >= r.finish && period > 0) {
      const int64_t steps = (now - r.start) / period;
      r.start += steps * period;
      r.finish += steps * period;
      if (now >= r.finish) {
        r.start += period;
        r.finish += period;
      }
    } else if (now >= r.finish && !days.empty()) {
      // The search begins with today, so an event listed for today opens at once. It ends within
      // seven days because RunDays lets through only 1 to 7 and the list is not empty. Day 6 is a
      // Wednesday; with run days 1 and 5 the search stops at day 8, a Friday, giving start 691200
      // and finish 777600. The new run lasts one whole day, whatever the event's first length was.
      for (int64_t day = now / kDay;; ++day)
        if (std::find(days.begin(), days.end(), WeekDay(day)) != days.end()) {
          r.start = day * kDay;
          r.finish = r.start + kDay;
          break;
        }
    }
    int64_t tries = r.tries;
    // The daily reset is separate from the run's window: tries come back at midnight even in the
    // middle of a run, and a moved window alone does not renew them.
    if (now >= r.reset) {
      const int64_t daily = IntOf(*row, "DailyTries", -1);
      tries = daily > 0 ? daily : -1;
      r.reset = NextMidnight(now);
      // buys_today is cleared by its own statement because the general update below also runs on
      // days without a reset and must not touch it.
      db.Prepare("UPDATE player_events SET buys_today=0 WHERE aid=? AND id=?").Bind(1, aid).Bind(2, r.id).Run();
    }
    db.Prepare("UPDATE player_events SET start=?, finish=?, tries_left=?, reset_time=? WHERE aid=? AND id=?")
        .Bind(1, r.start)
        .Bind(2, r.finish)
        .Bind(3, tries)
        .Bind(4, r.reset)
        .Bind(5, aid)
        .Bind(6, r.id)
        .Run();
  }
}

// Gives the stored values as they are, so RollEvents has to come first; null when the player does
// not have the event.
Json GameServer::EventTries(int64_t aid, int64_t id) {
  auto q = db.Prepare("SELECT tries_left, buys_today, reset_time FROM player_events WHERE aid=? AND id=?");
  q.Bind(1, aid).Bind(2, id);
  if (!q.Step()) return nullptr;
  return Json{{"BuysToday", q.Int(1)}, {"TriesLeft", q.Int(0)}, {"ResetTime", q.Int(2)}};
}

Json GameServer::EventsSection(int64_t aid) {
  RollEvents(aid);
  Json locations = Json::array();
  auto q = db.Prepare("SELECT location, id, start, finish FROM player_events WHERE aid=? ORDER BY location, pos");
  q.Bind(1, aid);
  while (q.Step()) {
    const int64_t location = q.Int(0), id = q.Int(1);
    // Comparing with the last entry alone is enough because the query sorts by location. Rows at
    // locations 1, 1 and 2 give two entries, the first holding two events in their stored order.
    if (locations.empty() || IntOf(locations.back(), "Location") != location)
      locations.push_back(Json{{"Location", location}, {"Data", Json::array()}});
    Json levels = Json::array();
    auto l = db.Prepare("SELECT level, stars FROM event_levels WHERE aid=? AND id=? ORDER BY level");
    l.Bind(1, aid).Bind(2, id);
    while (l.Step()) levels.push_back(Json{{"ID", l.Int(0)}, {"UserStars", l.Int(1)}});
    locations.back()["Data"].push_back(Json{{"ID", id},
                                            {"TimeStart", q.Int(2)},
                                            {"TimeEnd", q.Int(3)},
                                            {"HeroicData", EventTries(aid, id)},
                                            {"Levels", levels}});
  }
  return locations;
}

// An empty result lets the race start, anything else is the reason for refusal. The try is taken
// here, at the start, so a lost race uses it up as well.
std::string GameServer::EventRaceStart(int64_t aid, int64_t id) {
  RollEvents(aid);
  auto q = db.Prepare("SELECT start, finish, tries_left FROM player_events WHERE aid=? AND id=?");
  q.Bind(1, aid).Bind(2, id);
  // An event that is not the player's is, for the player, one that does not run.
  if (!q.Step()) return refusal::kEventNotRunning;
  // The finish second is already outside: a run from 1060 to 1360 accepts 1359 and refuses 1360.
  if (Now() < q.Int(0) || Now() >= q.Int(1)) return refusal::kEventNotRunning;
  // Zero refuses, a positive number is counted down, and -1 passes both checks without a write.
  if (q.Int(2) == 0) return refusal::kNoTriesLeft;
  if (q.Int(2) > 0)
    db.Prepare("UPDATE player_events SET tries_left=tries_left-1 WHERE aid=? AND id=?").Bind(1, aid).Bind(2, id).Run();
  return {};
}

// The condition stars<? lets the value only rise: 1 stored and 2 won gives 2, while 2 stored and 1
// won changes nothing. A level without a row is silently ignored.
void GameServer::EventRaceWon(int64_t aid, int64_t id, int64_t level, int64_t stars) {
  if (stars <= 0) return;
  db.Prepare("UPDATE event_levels SET stars=? WHERE aid=? AND id=? AND level=? AND stars<?")
      .Bind(1, stars)
      .Bind(2, aid)
      .Bind(3, id)
      .Bind(4, level)
      .Bind(5, stars)
      .Run();
}

// CampaignID is first looked up among the player's events and taken as a campaign only if none
// matches, so an event wins over a campaign with the same number. In both branches the refusals
// come before tries, fuel or powder are taken.
Answer GameServer::InstantRace(Call& c) {
  long long source = 0, level = 0, count = 1;
  if (!c.form.GetInt("CampaignID", source) || !c.form.GetInt("Level", level))
    return Error(417, "CampaignID and Level required");
  // A Count that is missing or cannot be read means one race; a readable one outside 1 to 100 is
  // refused.
  if (!c.form.GetInt("Count", count)) count = 1;
  if (count < 1 || count > 100) return Error(417, "Count must be 1 to 100");
  RollEvents(c.aid);
  auto powder = db.Prepare("SELECT powder FROM players WHERE aid=?");
  powder.Bind(1, c.aid);
  powder.Step();
  const int64_t have = powder.Int(0);
  Json loot, heroic;
  auto ev = db.Prepare("SELECT start, finish, tries_left FROM player_events WHERE aid=? AND id=?");
  ev.Bind(1, c.aid).Bind(2, source);
  if (ev.Step()) {
    if (count != 1) return Error(417, "An event level is finished once at a time");
    if (Now() < ev.Int(0) || Now() >= ev.Int(1)) return Error(417, refusal::kEventNotRunning);
    if (ev.Int(2) == 0) return Error(417, refusal::kNoTriesLeft);
    auto s = db.Prepare("SELECT stars FROM event_levels WHERE aid=? AND id=? AND level=?");
    s.Bind(1, c.aid).Bind(2, source).Bind(3, level);
    // A level without a row is refused just like one won with fewer than two stars.
    if (!s.Step() || s.Int(0) < 2) return Error(417, refusal::kLevelNotWon);
    if (have < count) return Error(417, refusal::kNotEnoughPowder);
    if (ev.Int(2) > 0)
      db.Prepare("UPDATE player_events SET tries_left=tries_left-1 WHERE aid=? AND id=?")
          .Bind(1, c.aid)
          .Bind(2, source)
          .Run();
    // Without a matching level or its "Percented" list, loot stays null; the is_array check
    // further down then grants nothing.
    if (const Json* row = EventRow(source); row && (*row)["Levels"].is_array())
      for (auto& lv : (*row)["Levels"])
        if (IntOf(lv, "ID", -1) == level && lv.contains("Loot") && lv["Loot"].is_object())
          loot = lv["Loot"].value("Percented", Json(nullptr));
    // Read after the try was taken, so the answer shows what is left.
    heroic = EventTries(c.aid, source);
  } else {
    auto s = db.Prepare(
        "SELECT stars, tries_left, buys_today, reset_time FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
    s.Bind(1, c.aid).Bind(2, source).Bind(3, level);
    if (!s.Step() || s.Int(0) < 2) return Error(417, refusal::kLevelNotWon);
    if (have < count) return Error(417, refusal::kNotEnoughPowder);
    // Each race costs the level's fuel, as a driven one does.
    int64_t fuel = 0;
    // Rows are keyed "campaign:level", for example "2:1005". A Count of 4 there makes three races
    // cost 12; without a row the races cost no fuel.
    if (const Json* t = Table("stat_mission_constrain"); t && (*t)["Data"].is_object()) {
      const std::string key = std::to_string(source) + ":" + std::to_string(level);
      if ((*t)["Data"].contains(key)) fuel = IntOf((*t)["Data"][key], "Count") * count;
    }
    // benz_cur is read only after this call, so the check below sees whatever it wrote.
    RecoverFuel(c.aid);
    auto f = db.Prepare("SELECT benz_cur FROM players WHERE aid=?");
    f.Bind(1, c.aid);
    f.Step();
    if (f.Int(0) < fuel) return Error(417, refusal::kNotEnoughFuel);
    if (level > 1000) {
      // Tries must cover the whole batch: with 2 left, a Count of 3 is refused outright instead of
      // running two races.
      if (s.Int(1) < count) return Error(417, refusal::kNoTriesLeft);
      db.Prepare("UPDATE campaign_levels SET tries_left=tries_left-? WHERE aid=? AND comp=? AND level=?")
          .Bind(1, count)
          .Bind(2, c.aid)
          .Bind(3, source)
          .Bind(4, level)
          .Run();
    }
    if (const Json* t = Table("stat_loot_campaign"); t && (*t)["Data"].is_array())
      for (auto& row : (*t)["Data"])
        if (IntOf(row, "CampaignID") == source && IntOf(row, "Level") == level) loot = row["Loot"];
    // A fresh query, because the row held by s was read before the tries were taken.
    auto h =
        db.Prepare("SELECT tries_left, buys_today, reset_time FROM campaign_levels WHERE aid=? AND comp=? AND level=?");
    h.Bind(1, c.aid).Bind(2, source).Bind(3, level);
    h.Step();
    heroic = Json{{"BuysToday", h.Int(1)}, {"TriesLeft", h.Int(0)}, {"ResetTime", h.Int(2)}};
    if (fuel > 0) {
      db.Prepare("UPDATE players SET benz_cur = benz_cur - ? WHERE aid=?").Bind(1, fuel).Bind(2, c.aid).Run();
      RecoverFuel(c.aid);
    }
  }
  db.Prepare("UPDATE players SET powder=powder-? WHERE aid=?").Bind(1, count).Bind(2, c.aid).Run();
  Json granted = Json::array();
  // The batch is paid as one grant with multiplied counts: a reward of 3 over 5 races becomes a
  // single entry of 15. Working on a copy keeps the entry's other fields.
  if (loot.is_array())
    for (auto& el : loot) {
      Json e = el;
      e["Count"] = IntOf(el, "Count") * count;
      granted.push_back(e);
    }
  ApplyLoot(c.aid, granted, 1);
  CheckLevelUp(c.aid);
  return Answer{
      200, Json{{"Energy", EnergySection(c.aid)}, {"Powder", have - count}, {"HeroicData", heroic}, {"Loot", granted}}};
}

}  // namespace devserver
