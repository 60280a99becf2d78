// Tournaments: the timetable of player.json's "Tournaments", each player's best time per
// tournament, the rivals of player.json's "TournamentRivals" (on every board, beside the players)
// and each player's tries of the day ("TournamentMaxTries" of the options, back in full after the
// server's midnight). The game starts a tournament race with mission id 31 and the tournament's id
// as the level; each start takes one try.
#include <algorithm>

#include "GameServer.h"

namespace devserver {

namespace {

constexpr int64_t kTournamentMission = 31;
// Rivals get account ids no player reaches.
constexpr int64_t kRivalAid = 1000000;

// Reads an optional text of a rival's settings, with the fallback for a missing key or a value
// that is no string.
std::string Text(const Json& j, const char* key, const char* fallback) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

}  // namespace

void GameServer::InstallTournament() {
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS tournament_tries(aid INTEGER NOT NULL REFERENCES players(aid), tournament INTEGER NOT NULL,
  tries_left INTEGER NOT NULL, buys_today INTEGER NOT NULL, reset_time INTEGER NOT NULL, PRIMARY KEY(aid, tournament));
)sql");
  routes["/userdata/tournament"] = {true, [this](Call& c) {
                                      // The player's section always describes the current
                                      // tournament, whereas the results route below takes the
                                      // tournament's id from the request.
                                      const int64_t current = CurrentTournament();
                                      return Answer{200, Json{{"Tournament", TournamentState(c.aid, current)}}};
                                    }};
  routes["/tournament/results"] = {true, [this](Call& c) {
                                     long long id = 0;
                                     if (!c.form.GetInt("Id", id)) return Error(417, "Id required");
                                     return Answer{200, Json{{"Data", TournamentBoard(id)}}};
                                   }};
}

// For mission 31 the level is the tournament's id, so (31, 5) gives 5. Any other source is
// returned unchanged, so (5, 2) gives 5 too.
int64_t GameServer::TournamentOf(int64_t source, int64_t level) const {
  return source == kTournamentMission ? level : source;
}

// Takes the first entry in timetable order that has not ended, so the order of the entries
// matters, and an entry that has yet to start can be chosen. The end second itself already counts
// as over; 0 means that all have ended.
int64_t GameServer::CurrentTournament() const {
  for (const Json& t : TournamentGlobal())
    if (Now() < IntOf(t, "Endunixtime")) return IntOf(t, "Id");
  return 0;
}

// Merges the stored results with the rivals from the settings, sorts them by time and numbers the
// first 100. Rivals take up places like players do, so a slow player can be missing from the
// board.
Json GameServer::TournamentBoard(int64_t tournament) {
  struct Row {
    int64_t aid, time, car, power;
    std::string nickname, country;
  };
  std::vector<Row> rows;
  auto q = db.Prepare(
      "SELECT r.aid, r.time_ms, r.car_id, r.car_power, p.nickname, p.country FROM tournament_results r"
      " JOIN players p ON p.aid = r.aid WHERE r.tournament=?");
  q.Bind(1, tournament);
  while (q.Step()) rows.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Text(4), q.Text(5)});
  int64_t n = 0;
  for (const Json& r : settings.value("TournamentRivals", Json::array())) {
    // Counted before the check, so a rival's id follows his position in the list: the second is
    // 1000002 even when the first entry is unusable and skipped.
    ++n;
    if (!r.is_object()) continue;
    rows.push_back({kRivalAid + n, IntOf(r, "TimeMs", 60000), IntOf(r, "CarId", 1), IntOf(r, "CarPower", 100),
                    Text(r, "Nickname", "Rival"), Text(r, "Country", "")});
  }
  // The fastest time comes first. Equal times go to the lower account id, which puts players ahead
  // of rivals and keeps the order the same on each call.
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.time != b.time ? a.time < b.time : a.aid < b.aid; });
  Json board = Json::array();
  int64_t place = 0;
  for (const Row& r : rows) {
    if (++place > 100) break;
    board.push_back(Json{{"A", r.aid},
                         {"P", place},
                         {"T", r.time},
                         {"CI", r.car},
                         {"S", 0},
                         {"CP", r.power},
                         {"N", r.nickname},
                         {"C", r.country}});
  }
  return board;
}

// Creates the player's row if needed, refills it if its day is over and then reads it, in that
// order. Reading the tries can therefore write to the database, and no timer is needed at
// midnight.
Json GameServer::TournamentTries(int64_t aid, int64_t tournament) {
  const int64_t maxTries = IntOf(settings["Options"], "TournamentMaxTries", 3);
  const int64_t midnight = NextMidnight(Now());
  db.Prepare(
        "INSERT OR IGNORE INTO tournament_tries(aid, tournament, tries_left, buys_today, reset_time) VALUES(?,?,?,0,?)")
      .Bind(1, aid)
      .Bind(2, tournament)
      .Bind(3, maxTries)
      .Bind(4, midnight)
      .Run();
  // With a maximum of 3, a row at 0 tries stays there until the clock reaches its reset_time, then
  // returns to 3 and gets the following midnight. A changed maximum reaches an existing row only
  // at this refill.
  db.Prepare(
        "UPDATE tournament_tries SET tries_left=?, buys_today=0, reset_time=? WHERE aid=? AND tournament=? AND "
        "reset_time<=?")
      .Bind(1, maxTries)
      .Bind(2, midnight)
      .Bind(3, aid)
      .Bind(4, tournament)
      .Bind(5, Now())
      .Run();
  auto h = db.Prepare("SELECT tries_left, buys_today, reset_time FROM tournament_tries WHERE aid=? AND tournament=?");
  h.Bind(1, aid).Bind(2, tournament);
  // A row is certain to exist after the insert above, so the result needs no check.
  h.Step();
  return Json{{"TriesLeft", h.Int(0)}, {"BuysToday", h.Int(1)}, {"ResetTime", h.Int(2)}};
}

// Goes through TournamentTries first, so that the row exists and yesterday's count is refilled
// before one is taken. With 3 tries, three calls succeed; the fourth returns false and leaves the
// count at 0.
bool GameServer::TakeTournamentTry(int64_t aid, int64_t tournament) {
  if (IntOf(TournamentTries(aid, tournament), "TriesLeft") <= 0) return false;
  db.Prepare("UPDATE tournament_tries SET tries_left = tries_left - 1 WHERE aid=? AND tournament=?")
      .Bind(1, aid)
      .Bind(2, tournament)
      .Run();
  return true;
}

Json GameServer::TournamentState(int64_t aid, int64_t tournament) {
  Json board = TournamentBoard(tournament);
  // These zeros stay when the player has no result or stands below the board's 100 places, because
  // his entry is copied from the board and not queried separately.
  Json user{{"P", 0}, {"L", 1}, {"T", 0}, {"CI", 0}, {"CP", 0}};
  for (const Json& row : board)
    if (IntOf(row, "A") == aid)
      user = Json{{"P", row["P"]}, {"L", 1}, {"T", row["T"]}, {"CI", row["CI"]}, {"CP", row["CP"]}};
  return Json{{"Global", TournamentGlobal()},
              {"Leaderboard", board},
              {"UserData", user},
              {"HeroicData", TournamentTries(aid, tournament)}};
}

}  // namespace devserver
