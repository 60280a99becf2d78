// The garage's skins and new cars: which skins each player owns (a race's skin loot or the
// control grants them), equipping only a skin the player owns, and opening a car whose shards
// reach its opening price. The answers name a skin by its number on its car; the player's
// ownership is kept by the skin's unique id.
#include "GameServer.h"

namespace devserver {

void GameServer::InstallSkins() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS owned_skins(aid INTEGER NOT NULL REFERENCES players(aid), skin_uid INTEGER NOT NULL,
  PRIMARY KEY(aid, skin_uid));
)sql");
}

int64_t GameServer::SkinCar(int64_t skinUid, int64_t* number) const {
  if (const Json* t = Table("stat_skins"); t && (*t)["Data"].is_array())
    for (auto& row : (*t)["Data"])
      if (IntOf(row, "SkinUqID", -1) == skinUid) {
        if (number) *number = IntOf(row, "CarSkin", -1);
        return IntOf(row, "CarID", -1);
      }
  return -1;
}

Json GameServer::OwnedSkins(int64_t aid) {
  Json out = Json::object();
  auto q = db.Prepare("SELECT skin_uid FROM owned_skins WHERE aid=? ORDER BY skin_uid");
  q.Bind(1, aid);
  while (q.Step()) {
    const int64_t carId = SkinCar(q.Int(0), nullptr);
    if (carId < 0) continue;  // a skin the table no longer has
    Json& list = out[std::to_string(carId)];
    if (!list.is_array()) list = Json::array();
    list.push_back(q.Int(0));
  }
  return out;
}

bool GameServer::OwnsSkin(int64_t aid, int64_t carId, int64_t number) {
  if (number == 0) return true;  // the default look
  auto q = db.Prepare("SELECT skin_uid FROM owned_skins WHERE aid=?");
  q.Bind(1, aid);
  while (q.Step()) {
    int64_t n = -1;
    if (SkinCar(q.Int(0), &n) == carId && n == number) return true;
  }
  return false;
}

void GameServer::GrantSkin(int64_t aid, int64_t skinUid) {
  db.Prepare("INSERT OR IGNORE INTO owned_skins(aid, skin_uid) VALUES(?,?)").Bind(1, aid).Bind(2, skinUid).Run();
}

std::string GameServer::GrantSkins(const Json& g) {
  if (!g.is_object() || !g.contains("aid") || !g["aid"].is_number_integer() || !g.contains("skins") ||
      !g["skins"].is_array())
    return "skins must name an integer \"aid\" and a list \"skins\" of unique skin ids";
  for (auto& s : g["skins"])
    if (!s.is_number_integer()) return "skins: every unique skin id must be an integer";
  std::lock_guard lock(dbMutex);
  const int64_t aid = g["aid"].get<int64_t>();
  auto p = db.Prepare("SELECT aid FROM players WHERE aid=?");
  p.Bind(1, aid);
  if (!p.Step()) return "no player " + std::to_string(aid);
  for (auto& s : g["skins"]) {
    if (SkinCar(s.get<int64_t>(), nullptr) < 0) return "skins: no skin " + std::to_string(s.get<int64_t>());
    GrantSkin(aid, s.get<int64_t>());
  }
  LogLine("control: " + std::to_string(g["skins"].size()) + " skins granted to player " + std::to_string(aid));
  return {};
}

// A car not owned opens at its opening stars once its shards reach the prices of the stars
// below them; the shards are spent. A refusal is a 200 answer with "error".
Answer GameServer::OpenCar(int64_t aid, int64_t carId) {
  Answer a;
  int64_t minStars = -1;
  if (const Json* t = Table("stat_cars"); t && (*t)["Cars"].is_array())
    for (auto& row : (*t)["Cars"])
      if (IntOf(row, "ID", -1) == carId) minStars = IntOf(row, "MinStars", 1);
  auto car = db.Prepare("SELECT shards FROM cars WHERE aid=? AND car_id=? AND stars=0");
  car.Bind(1, aid).Bind(2, carId);
  if (minStars < 0 || !car.Step()) {
    a.body["error"] = "car is not opened";
    return a;
  }
  const int64_t have = car.Int(0);
  int64_t price = 0;
  for (int64_t star = 0; star < minStars; ++star) {
    int64_t shards = 0, silver = 0;
    if (StarPrice(Table("stat_car_stars"), star, shards, silver)) price += shards;
  }
  if (have <= 0 || have < price) {
    a.body["error"] = "not enough shards to open the car";
    return a;
  }
  db.Prepare("UPDATE cars SET stars=?, shards = shards - ?, level = MAX(level, 1) WHERE aid=? AND car_id=?")
      .Bind(1, std::max<int64_t>(minStars, 1))
      .Bind(2, price)
      .Bind(3, aid)
      .Bind(4, carId)
      .Run();
  RaiseCar(aid, carId, 0, 100);
  LogLine("car " + std::to_string(carId) + " opened for player " + std::to_string(aid));
  a.body["Car"] = CarObject(aid, carId);
  a.body["Silver"] = IntOf(ResourcesSection(aid), "Silver");
  a.body["Power"] = PlayerPower(aid);
  return a;
}

}  // namespace devserver
