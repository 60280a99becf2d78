// The lobby's free chests. The ad chest opens whenever its next time has passed and, once paid,
// closes for a pause; the fuel chest opens for two hours from noon (server time) each day. Each
// player's times are kept, so that a request sent again (the ad chest's carries no request id)
// cannot pay twice: a paid chest has already moved on to its next time. The server owns the fuel
// chest's window: a reset request is answered and changes nothing.
#include "GameServer.h"

namespace devserver {

namespace {

constexpr int64_t kAdsChestPauseSeconds = 4 * 3600;
constexpr int64_t kFuelChestOpensAt = 12 * 3600;
constexpr int64_t kFuelChestOpenSeconds = 2 * 3600;

Json AdsChestLoot() {
  return Json::array({Json{{"ID", 2}, {"SubID", 0}, {"Count", 500}}, Json{{"ID", 3}, {"SubID", 0}, {"Count", 5}}});
}
Json FuelChestLoot() { return Json::array({Json{{"ID", 5}, {"SubID", 0}, {"Count", 10}}}); }

// The first window that has not closed at `now`: today's, or tomorrow's once today's has.
std::pair<int64_t, int64_t> WindowAfter(int64_t now) {
  int64_t opens = now / 86400 * 86400 + kFuelChestOpensAt;
  if (now >= opens + kFuelChestOpenSeconds) opens += 86400;
  return {opens, opens + kFuelChestOpenSeconds};
}

Json WindowObject(std::pair<int64_t, int64_t> w) { return Json{{"Opens", w.first}, {"Close", w.second}}; }

}  // namespace

void GameServer::InstallFreeChests() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS free_chests(aid INTEGER PRIMARY KEY REFERENCES players(aid),
  video_next INTEGER NOT NULL, fuel_opens INTEGER NOT NULL, fuel_close INTEGER NOT NULL);
)sql");
  routes["/userdata/getvideo"] = {true, [this](Call& c) { return AdsChestTake(c); }};
  routes["/userdata/energychest"] = {true, [this](Call& c) {
                                       return Answer{200, Json{{"EnergyChest", FuelChestSection(c.aid)}}};
                                     }};
  routes["/userdata/getenergychest"] = {true, [this](Call& c) { return FuelChestTake(c); }};
  routes["/userdata/delenergychest"] = {true, [](Call&) { return Answer{200, Json::object()}; }};
}

std::pair<int64_t, int64_t> GameServer::FreeChestTimes(int64_t aid, int64_t& videoNext) {
  const int64_t now = Now();
  auto q = db.Prepare("SELECT video_next, fuel_opens, fuel_close FROM free_chests WHERE aid=?");
  q.Bind(1, aid);
  std::pair<int64_t, int64_t> window = WindowAfter(now);
  videoNext = now;
  if (q.Step()) {
    videoNext = q.Int(0);
    // A window that has not closed stays, even one already paid (it then lies in the future).
    if (now < q.Int(2)) window = {q.Int(1), q.Int(2)};
  }
  return window;
}

void GameServer::StoreFreeChestTimes(int64_t aid, int64_t videoNext, std::pair<int64_t, int64_t> window) {
  db.Prepare("INSERT OR REPLACE INTO free_chests(aid, video_next, fuel_opens, fuel_close) VALUES(?,?,?,?)")
      .Bind(1, aid)
      .Bind(2, videoNext)
      .Bind(3, window.first)
      .Bind(4, window.second)
      .Run();
}

std::string GameServer::SetFreeChests(const Json& times) {
  if (!times.is_object() || !times.contains("aid") || !times["aid"].is_number_integer())
    return "freeChests must name an integer \"aid\"";
  for (const char* k : {"videoNext", "fuelOpens", "fuelClose"})
    if (times.contains(k) && !times[k].is_number_integer())
      return std::string("freeChests \"") + k + "\" must be an integer";
  std::lock_guard lock(dbMutex);
  const int64_t aid = times["aid"].get<int64_t>();
  int64_t videoNext = 0;
  auto window = FreeChestTimes(aid, videoNext);
  videoNext = times.value("videoNext", videoNext);
  window = {times.value("fuelOpens", window.first), times.value("fuelClose", window.second)};
  StoreFreeChestTimes(aid, videoNext, window);
  return {};
}

Json GameServer::AdsChestSection(int64_t aid) {
  int64_t videoNext = 0;
  FreeChestTimes(aid, videoNext);
  return Json{{"NextAvailable", videoNext}};
}

Json GameServer::FuelChestSection(int64_t aid) {
  int64_t videoNext = 0;
  return WindowObject(FreeChestTimes(aid, videoNext));
}

Answer GameServer::AdsChestTake(Call& c) {
  const int64_t now = Now();
  int64_t videoNext = 0;
  const auto window = FreeChestTimes(c.aid, videoNext);
  if (now < videoNext) return Answer{200, Json{{"error", "the ad chest is not open yet"}}};
  const Json loot = AdsChestLoot();
  ApplyLoot(c.aid, loot, 1);
  StoreFreeChestTimes(c.aid, now + kAdsChestPauseSeconds, window);
  return Answer{200, Json{{"NextAvailable", now + kAdsChestPauseSeconds}, {"Loot", loot}}};
}

Answer GameServer::FuelChestTake(Call& c) {
  const int64_t now = Now();
  int64_t videoNext = 0;
  const auto window = FreeChestTimes(c.aid, videoNext);
  if (now < window.first || now >= window.second) return Answer{200, Json{{"error", "the fuel chest is not open"}}};
  const Json loot = FuelChestLoot();
  ApplyLoot(c.aid, loot, 1);
  // The next window opens after the one just used has closed, whatever the time of day.
  auto next = WindowAfter(window.second);
  if (next.first < window.second) next = {next.first + 86400, next.second + 86400};
  StoreFreeChestTimes(c.aid, videoNext, next);
  return Answer{200, Json{{"EnergyChest", WindowObject(next)}, {"Loot", loot}}};
}

}  // namespace devserver
