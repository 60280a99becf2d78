// Automatic races: each player has three slots, one per car class of player.json's "AutoRace"
// ("Slots": [{"CarType", "RaceSeconds", "Loot"}] in slot order; "CarClasses": car id -> class;
// "LineSeconds"; "VideoTries" and "GoldTries" per day). A car sent to the slot of its class waits
// in line until the player's other races are over (at least "LineSeconds"), then races for its
// slot's "RaceSeconds"; its reward is paid once when taken, which frees the slot. The speed-ups
// finish a race now: after a video, or for the options' "AutoRaceGoldPrice" gold, each a number
// of times a day (back in full after the server's midnight). A request that is not allowed is a
// 200 answer with only {"error"}, which the client reads.
#include "GameServer.h"

namespace devserver {

void GameServer::InstallAutoRace() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS autorace_slots(aid INTEGER NOT NULL REFERENCES players(aid), slot INTEGER NOT NULL,
  car_id INTEGER NOT NULL, start INTEGER NOT NULL, finish INTEGER NOT NULL, loot TEXT NOT NULL,
  PRIMARY KEY(aid, slot));
CREATE TABLE IF NOT EXISTS autorace_days(aid INTEGER PRIMARY KEY REFERENCES players(aid), reset_time INTEGER NOT NULL,
  video_left INTEGER NOT NULL, gold_left INTEGER NOT NULL);
)sql");
  routes["/autorace/setcar"] = {true, [this](Call& c) { return AutoRaceSetCar(c); }};
  routes["/autorace/getreward"] = {true, [this](Call& c) { return AutoRaceTake(c); }};
  routes["/autorace/ffvideo"] = {true, [this](Call& c) { return AutoRaceSpeedUp(c, false); }};
  routes["/autorace/ffgold"] = {true, [this](Call& c) { return AutoRaceSpeedUp(c, true); }};
}

const Json& GameServer::AutoRaceSettings() const {
  static const Json none = Json::object();
  auto it = settings.find("AutoRace");
  return it != settings.end() && it->is_object() ? *it : none;
}

std::pair<int64_t, int64_t> GameServer::AutoRaceTries(int64_t aid) {
  const Json& s = AutoRaceSettings();
  const int64_t now = Now();
  auto q = db.Prepare("SELECT reset_time, video_left, gold_left FROM autorace_days WHERE aid=?");
  q.Bind(1, aid);
  if (q.Step() && now < q.Int(0)) return {q.Int(1), q.Int(2)};
  const int64_t video = IntOf(s, "VideoTries", 5), gold = IntOf(s, "GoldTries", 3);
  db.Prepare("INSERT OR REPLACE INTO autorace_days(aid, reset_time, video_left, gold_left) VALUES(?,?,?,?)")
      .Bind(1, aid)
      .Bind(2, NextMidnight(now))
      .Bind(3, video)
      .Bind(4, gold)
      .Run();
  return {video, gold};
}

Json GameServer::AutoRaceSection(int64_t aid) {
  const auto [video, gold] = AutoRaceTries(aid);
  Json data = Json::array();
  auto q = db.Prepare("SELECT slot, car_id, start, finish, loot FROM autorace_slots WHERE aid=? ORDER BY slot");
  q.Bind(1, aid);
  while (q.Step())
    data.push_back(Json{{"SlotID", q.Int(0)},
                        {"CarID", q.Int(1)},
                        {"Start", q.Int(2)},
                        {"Finish", q.Int(3)},
                        {"Loot", Json::parse(q.Text(4), nullptr, false)},
                        {"IsReceived", 0}});
  return Json{{"AdvTriesLeft", video}, {"GoldTriesLeft", gold}, {"Data", data}};
}

Answer GameServer::AutoRaceSetCar(Call& c) {
  long long carId = 0;
  if (!c.form.GetInt("CarID", carId)) return Error(417, "CarID must be a whole number");
  auto owned = db.Prepare("SELECT 1 FROM cars WHERE aid=? AND car_id=? AND stars>0");
  owned.Bind(1, c.aid).Bind(2, static_cast<int64_t>(carId));
  if (!owned.Step()) return Error(200, "the car is not in the garage");
  const Json& s = AutoRaceSettings();
  const Json classes = s.value("CarClasses", Json::object());
  const int64_t carType = IntOf(classes, std::to_string(carId).c_str(), -1);
  const Json slots = s.value("Slots", Json::array());
  int64_t slot = -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (IntOf(slots[i], "CarType", -2) == carType) slot = static_cast<int64_t>(i);
  if (slot < 0) return Error(200, "no automatic race takes a car of this class");
  auto busy = db.Prepare("SELECT 1 FROM autorace_slots WHERE aid=? AND slot=?");
  busy.Bind(1, c.aid).Bind(2, slot);
  if (busy.Step()) return Error(200, "the slot of this class holds a car");
  // In line behind the player's races still running.
  const int64_t now = Now();
  auto last = db.Prepare("SELECT COALESCE(MAX(finish), 0) FROM autorace_slots WHERE aid=?");
  last.Bind(1, c.aid);
  last.Step();
  const int64_t start = std::max(now + IntOf(s, "LineSeconds", 30), last.Int(0));
  const Json& row = slots[static_cast<size_t>(slot)];
  db.Prepare("INSERT INTO autorace_slots(aid, slot, car_id, start, finish, loot) VALUES(?,?,?,?,?,?)")
      .Bind(1, c.aid)
      .Bind(2, slot)
      .Bind(3, static_cast<int64_t>(carId))
      .Bind(4, start)
      .Bind(5, start + IntOf(row, "RaceSeconds", 3600))
      .Bind(6, row.value("Loot", Json::array()).dump())
      .Run();
  return Answer{200, AutoRaceSection(c.aid)};
}

Answer GameServer::AutoRaceTake(Call& c) {
  long long slot = 0;
  if (!c.form.GetInt("SlotID", slot)) return Error(417, "SlotID must be a whole number");
  auto q = db.Prepare("SELECT finish, loot FROM autorace_slots WHERE aid=? AND slot=?");
  q.Bind(1, c.aid).Bind(2, static_cast<int64_t>(slot));
  if (!q.Step()) return Error(200, "the slot holds no car");
  // The client shows a race finished 5 s before its finish, and may ask from then on.
  if (q.Int(0) - 5 > Now()) return Error(200, "the race is not over");
  const Json loot = Json::parse(q.Text(1), nullptr, false);
  db.Prepare("DELETE FROM autorace_slots WHERE aid=? AND slot=?")
      .Bind(1, c.aid)
      .Bind(2, static_cast<int64_t>(slot))
      .Run();
  ApplyLoot(c.aid, loot, 1);
  CheckLevelUp(c.aid);
  return Answer{200, Json{{"Loot", loot}}};
}

Answer GameServer::AutoRaceSpeedUp(Call& c, bool forGold) {
  long long slot = 0;
  if (!c.form.GetInt("SlotID", slot)) return Error(417, "SlotID must be a whole number");
  const auto [video, gold] = AutoRaceTries(c.aid);
  if ((forGold ? gold : video) <= 0) return Error(200, "no speed-up of this kind left today");
  const int64_t now = Now();
  auto q = db.Prepare("SELECT start, finish FROM autorace_slots WHERE aid=? AND slot=?");
  q.Bind(1, c.aid).Bind(2, static_cast<int64_t>(slot));
  if (!q.Step()) return Error(200, "the slot holds no car");
  if (q.Int(1) <= now) return Error(200, "the race is over");
  if (forGold) {
    const int64_t price = IntOf(settings["Options"], "AutoRaceGoldPrice", 10);
    auto g = db.Prepare("SELECT gold FROM players WHERE aid=?");
    g.Bind(1, c.aid);
    if (!g.Step() || g.Int(0) < price) return Error(200, "not enough gold");
    db.Prepare("UPDATE players SET gold = gold - ? WHERE aid=?").Bind(1, price).Bind(2, c.aid).Run();
  }
  db.Prepare(forGold ? "UPDATE autorace_days SET gold_left = gold_left - 1 WHERE aid=?"
                     : "UPDATE autorace_days SET video_left = video_left - 1 WHERE aid=?")
      .Bind(1, c.aid)
      .Run();
  db.Prepare("UPDATE autorace_slots SET start = MIN(start, ?), finish = ? WHERE aid=? AND slot=?")
      .Bind(1, now)
      .Bind(2, now)
      .Bind(3, c.aid)
      .Bind(4, static_cast<int64_t>(slot))
      .Run();
  return Answer{200, AutoRaceSection(c.aid)};
}

std::string GameServer::SetAutoRace(const Json& times) {
  if (!times.is_object()) return "autoRace must be an object";
  for (const char* key : {"LineSeconds", "RaceSeconds"})
    if (times.contains(key) && (!times[key].is_number_integer() || times[key].get<int64_t>() < 0))
      return std::string(key) + " must be a whole number of 0 or more";
  std::lock_guard lock(dbMutex);
  Json& s = settings["AutoRace"];
  if (times.contains("LineSeconds")) s["LineSeconds"] = times["LineSeconds"];
  if (times.contains("RaceSeconds"))
    for (auto& slot : s["Slots"]) slot["RaceSeconds"] = times["RaceSeconds"];
  return {};
}

}  // namespace devserver
