// The seven-day quest: each player's week of login gifts. A new player starts on day 1 of week 1
// today; each day one gift can be taken, the next day's gift the day after, so the week's day
// moves on with the server's clock (and its "clockOffset"). After the seventh gift the next day
// starts the following week of the gift table ("stat_loot_week"), the last week followed by the
// first.
#include <algorithm>

#include "GameServer.h"

namespace devserver {

namespace {

constexpr int64_t kDays = 7;

}  // namespace

void GameServer::InstallWeekQuest() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS week_quests(aid INTEGER PRIMARY KEY REFERENCES players(aid), week INTEGER NOT NULL,
  taken INTEGER NOT NULL, last_day INTEGER NOT NULL);
)sql");
  routes["/userdata/weekquestreward"] = {true, [this](Call& c) { return WeekQuestTake(c); }};
}

GameServer::WeekState GameServer::WeekOf(int64_t aid) {
  WeekState w;
  auto q = db.Prepare("SELECT week, taken, last_day FROM week_quests WHERE aid=?");
  q.Bind(1, aid);
  if (q.Step()) {
    w.week = q.Int(0);
    w.taken = q.Int(1);
    w.lastDay = q.Int(2);
  }
  const int64_t today = Now() / 86400;
  if (w.taken >= kDays && today > w.lastDay) {
    const Json* table = Table("stat_loot_week");
    const int64_t weeks = table && (*table)["Data"].is_object() ? static_cast<int64_t>((*table)["Data"].size()) : 1;
    w.week = w.week % std::max<int64_t>(weeks, 1) + 1;
    w.taken = 0;
  }
  db.Prepare("INSERT OR REPLACE INTO week_quests(aid, week, taken, last_day) VALUES(?,?,?,?)")
      .Bind(1, aid)
      .Bind(2, w.week)
      .Bind(3, w.taken)
      .Bind(4, w.lastDay)
      .Run();
  return w;
}

Json GameServer::WeekQuestSection(int64_t aid) {
  const WeekState w = WeekOf(aid);
  const int64_t today = Now() / 86400;
  const bool canTake = today > w.lastDay && w.taken < kDays;
  return Json{{"Day", w.taken + 1},
              {"Week", w.week},
              {"NextTime", NextMidnight(Now())},
              {"CompleteTime", w.lastDay >= 0 ? w.lastDay * 86400 : 0},
              {"IsComplete", canTake ? 1 : 0}};
}

Answer GameServer::WeekQuestTake(Call& c) {
  WeekState w = WeekOf(c.aid);
  const int64_t today = Now() / 86400;
  if (today <= w.lastDay || w.taken >= kDays) return Error(200, "today's gift has been taken");
  const int64_t day = w.taken + 1;
  const Json* table = Table("stat_loot_week");
  const Json* week = nullptr;
  if (table && (*table)["Data"].is_object() && (*table)["Data"].contains(std::to_string(w.week)))
    week = &(*table)["Data"][std::to_string(w.week)];
  Json loot = nullptr, bonus = nullptr;
  if (week && (*week)["DayLoot"].is_array())
    for (const Json& row : (*week)["DayLoot"])
      if (row.is_object() && IntOf(row, "Day") == day) loot = row.value("Loot", Json(nullptr));
  if (day == kDays && week && (*week)["BonusLoot"].is_array() && !(*week)["BonusLoot"].empty())
    bonus = (*week)["BonusLoot"][0];
  if (!loot.is_object()) return Error(200, "the gift table has no row for this day");
  ApplyLoot(c.aid, Json::array({loot}), 1);
  if (bonus.is_object()) ApplyLoot(c.aid, Json::array({bonus}), 1);
  CheckLevelUp(c.aid);
  db.Prepare("UPDATE week_quests SET taken=?, last_day=? WHERE aid=?").Bind(1, day).Bind(2, today).Bind(3, c.aid).Run();
  return Answer{200, Json{{"WeekQuest", WeekQuestSection(c.aid)}, {"Loot", loot}, {"BonusLoot", bonus}}};
}

}  // namespace devserver
