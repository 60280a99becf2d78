// Daily quests: each player's list of the day, made from player.json's "DailyQuests" (each
// {"ID", "PartsAll", "Loot"}) and made again, from no progress, once the server's midnight has
// passed. The client reports a quest's absolute progress; the server keeps the larger of what it
// has and what it is told, at most the quest's target, and answers with the whole list. A quest
// that has reached its target pays its reward once.
#include "GameServer.h"

namespace devserver {

void GameServer::InstallQuests() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS quest_days(aid INTEGER PRIMARY KEY REFERENCES players(aid), reset_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS quests(aid INTEGER NOT NULL REFERENCES players(aid), pos INTEGER NOT NULL,
  id INTEGER NOT NULL, parts_all INTEGER NOT NULL, parts_completed INTEGER NOT NULL, finished INTEGER NOT NULL,
  loot TEXT NOT NULL, PRIMARY KEY(aid, pos));
)sql");
  routes["/userdata/quest"] = {true, [this](Call& c) { return Answer{200, Json{{"Quests", QuestsSection(c.aid)}}}; }};
  routes["/quest/complete"] = {true, [this](Call& c) { return QuestProgress(c); }};
  routes["/quest/getloot"] = {true, [this](Call& c) { return QuestTake(c); }};
}

int64_t GameServer::QuestDay(int64_t aid) {
  const int64_t now = Now();
  auto day = db.Prepare("SELECT reset_time FROM quest_days WHERE aid=?");
  day.Bind(1, aid);
  if (day.Step() && now < day.Int(0)) return day.Int(0);
  const int64_t reset = NextMidnight(now);
  db.Prepare("DELETE FROM quests WHERE aid=?").Bind(1, aid).Run();
  int64_t pos = 0;
  for (const Json& q : settings.value("DailyQuests", Json::array())) {
    if (!q.is_object() || !q.contains("ID")) continue;
    db.Prepare("INSERT INTO quests(aid, pos, id, parts_all, parts_completed, finished, loot) VALUES(?,?,?,?,0,0,?)")
        .Bind(1, aid)
        .Bind(2, pos++)
        .Bind(3, IntOf(q, "ID"))
        .Bind(4, IntOf(q, "PartsAll", 1))
        .Bind(5, q.value("Loot", Json::array()).dump())
        .Run();
  }
  db.Prepare("INSERT OR REPLACE INTO quest_days(aid, reset_time) VALUES(?,?)").Bind(1, aid).Bind(2, reset).Run();
  return reset;
}

Json GameServer::QuestsSection(int64_t aid) {
  const int64_t reset = QuestDay(aid);
  Json list = Json::array();
  auto q = db.Prepare("SELECT id, finished, parts_all, parts_completed, loot FROM quests WHERE aid=? ORDER BY pos");
  q.Bind(1, aid);
  while (q.Step())
    list.push_back(Json{{"ID", q.Int(0)},
                        {"IsFinished", q.Int(1) != 0},
                        {"PartsAll", q.Int(2)},
                        {"PartsCompleted", q.Int(3)},
                        {"Loot", Json::parse(q.Text(4), nullptr, false)}});
  return Json{{"ResetTime", reset}, {"QuestData", list}};
}

Answer GameServer::QuestProgress(Call& c) {
  long long id = 0, progress = 0;
  if (!c.form.GetInt("QuestID", id) || !c.form.GetInt("Progress", progress) || progress < 0)
    return Error(417, "QuestID and Progress (0 or more) must be whole numbers");
  QuestDay(c.aid);
  // The first of that id still short of its target, as the client counts it; a quest that is not
  // in today's list changes nothing, and the list tells the client so.
  db.Prepare(
        "UPDATE quests SET parts_completed = MAX(parts_completed, MIN(?, parts_all)) WHERE aid=? AND pos ="
        " (SELECT pos FROM quests WHERE aid=? AND id=? AND finished=0 AND parts_completed < parts_all"
        " ORDER BY pos LIMIT 1)")
      .Bind(1, progress)
      .Bind(2, c.aid)
      .Bind(3, c.aid)
      .Bind(4, id)
      .Run();
  return Answer{200, QuestsSection(c.aid)};
}

Answer GameServer::QuestTake(Call& c) {
  long long id = 0;
  if (!c.form.GetInt("QuestID", id)) return Error(417, "QuestID must be a whole number");
  QuestDay(c.aid);
  auto q = db.Prepare(
      "SELECT pos, loot FROM quests WHERE aid=? AND id=? AND finished=0 AND parts_completed >= parts_all"
      " ORDER BY pos LIMIT 1");
  q.Bind(1, c.aid).Bind(2, id);
  // The client reads a refusal from the answer's "error".
  if (!q.Step()) return Error(200, "the quest is not done or its reward was taken");
  const int64_t pos = q.Int(0);
  const Json loot = Json::parse(q.Text(1), nullptr, false);
  db.Prepare("UPDATE quests SET finished=1 WHERE aid=? AND pos=?").Bind(1, c.aid).Bind(2, pos).Run();
  ApplyLoot(c.aid, loot, 1);
  CheckLevelUp(c.aid);
  return Answer{200, Json{{"DailyQuest", {{"ID", id}, {"IsFinished", true}}}}};
}

}  // namespace devserver
