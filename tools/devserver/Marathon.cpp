// The marathon: each player's place on the ladder of the marathon table ("stat_loot_maraton")
// and the time the run can be reset. A run starts with its first won level and may be reset
// "MarathonRunSeconds" of the options later (a day unless set); a complete ladder starts again
// by itself once that time has passed, an incomplete one waits for the player's reset. The
// marathon rewards are paid with the race result: "/maraton/get" names a cleared level's reward
// and pays nothing more.
#include "GameServer.h"

namespace devserver {

namespace {

const Json* LadderRows(const Json* table) {
  return table && table->is_object() && table->contains("Data") && (*table)["Data"].is_object() ? &(*table)["Data"]
                                                                                                : nullptr;
}

}  // namespace

void GameServer::InstallMarathon() {
  routes["/userdata/maraton"] = {true, [this](Call& c) {
                                   return Answer{200, Json{{"MaratonData", MarathonState(c.aid)}}};
                                 }};
  routes["/maraton/reset"] = {true, [this](Call& c) { return MarathonReset(c); }};
  routes["/maraton/get"] = {true, [this](Call& c) { return MarathonLevelReward(c); }};
}

int64_t GameServer::MarathonLevels() const {
  const Json* rows = LadderRows(Table("stat_loot_maraton"));
  return rows ? static_cast<int64_t>(rows->size()) : 0;
}

int64_t GameServer::MarathonRequiredTime(int64_t level) const {
  const Json* rows = LadderRows(Table("stat_loot_maraton"));
  const std::string k = std::to_string(level);
  return rows && rows->contains(k) ? IntOf((*rows)[k], "BaseTimeMs", 0) : 0;
}

void GameServer::SetMarathon(int64_t aid, int64_t completed, int64_t nextReset) {
  db.Prepare(
        "INSERT INTO marathon(aid, completed, next_reset) VALUES(?,?,?)"
        " ON CONFLICT(aid) DO UPDATE SET completed=excluded.completed, next_reset=excluded.next_reset")
      .Bind(1, aid)
      .Bind(2, completed)
      .Bind(3, nextReset)
      .Run();
}

Json GameServer::MarathonState(int64_t aid) {
  db.Prepare("INSERT OR IGNORE INTO marathon(aid, completed, next_reset) VALUES(?,0,0)").Bind(1, aid).Run();
  auto q = db.Prepare("SELECT completed, next_reset FROM marathon WHERE aid=?");
  q.Bind(1, aid);
  q.Step();
  int64_t completed = q.Int(0), nextReset = q.Int(1);
  // A complete ladder starts again by itself once its time has come.
  if (completed > 0 && completed >= MarathonLevels() && nextReset <= Now()) {
    completed = nextReset = 0;
    SetMarathon(aid, 0, 0);
  }
  return Json{{"Completed", completed},
              {"NextReset", nextReset},
              {"IsStarted", completed > 0 ? 1 : 0},
              {"NextTime", MarathonRequiredTime(completed + 1)}};
}

void GameServer::MarathonLevelWon(int64_t aid, int64_t level) {
  const Json state = MarathonState(aid);
  const int64_t completed = IntOf(state, "Completed");
  if (level != completed + 1) return;
  // The first won level starts the run and its reset clock.
  const int64_t run = IntOf(settings.value("Options", Json::object()), "MarathonRunSeconds", 86400);
  SetMarathon(aid, level, completed == 0 ? Now() + run : IntOf(state, "NextReset"));
}

Answer GameServer::MarathonReset(Call& c) {
  const Json state = MarathonState(c.aid);
  // Before the run's time, or without a run, there is nothing to reset: an empty answer.
  if (IntOf(state, "IsStarted") == 0 || IntOf(state, "NextReset") > Now()) return Answer{200, Json::object()};
  SetMarathon(c.aid, 0, 0);
  return Answer{200, MarathonState(c.aid)};
}

Answer GameServer::MarathonLevelReward(Call& c) {
  long long level = 0;
  if (!c.form.GetInt("Level", level)) return Error(417, "Level required");
  const Json state = MarathonState(c.aid);
  const Json* rows = LadderRows(Table("stat_loot_maraton"));
  const std::string k = std::to_string(level);
  if (level < 1 || level > IntOf(state, "Completed") || !rows || !rows->contains(k))
    return Error(417, refusal::kMarathonNotCleared);
  return Answer{200,
                Json{{"Loot", (*rows)[k].value("Loot", Json::array())},
                     {"Data", {{"NextReset", IntOf(state, "NextReset")}, {"Completed", IntOf(state, "Completed")}}}}};
}

}  // namespace devserver
