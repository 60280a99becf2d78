#pragma once
// The tournament: a timed competition on one map in which players race once per try and are
// ranked by their best time. DataTournament keeps the current and the next timetable entry, the
// leaderboard, the player's own record and tries ("/userdata/tournament", the start-up sections
// "TournamentGlobal" and "UserData", every tournament race's finish answer); DataTournamentResults
// keeps the final board of the previous tournament ("/tournament/results").
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "modes/DataCompain.h"

namespace Menu::Tournament {

/// One tournament of the timetable.
struct TTimetable {
  int32_t id = 0;
  /// Server seconds since 1970.
  int64_t starttime = 0, endtime = 0;
  int32_t mapID = 0;
  /// The bonus reward of each rank band, by rank number.
  std::map<int32_t, Menu::LootPtr> rankLoot;
};

/// One leaderboard row.
struct TStat {
  int32_t place = 0;
  /// The player's account id.
  int32_t aid = 0;
  /// Best time in milliseconds.
  int32_t timeMS = 0;
  int32_t carID = 0, skinID = 0, carPower = 0;
  std::string nickname;
  /// The flag's identity.
  std::string country;
};

/// The player's own entry.
struct TUser {
  /// 1 is the top league; the rewards scale by 6 − league.
  int32_t league = 0;
  int32_t place = 0;
  /// Best time in milliseconds; 0 before the player's first tournament race.
  int32_t timeMS = 0;
  int32_t carID = 0;
  /// No answer fills it: stays 0.
  int32_t skinID = 0;
  int32_t carPower = 0;
};

class TData {
 public:
  /// The current and the next tournament as the server lists them; entries not sent stay zero.
  std::array<TTimetable, 2> globals{};
  /// None when the last answer had no leaderboard.
  std::optional<std::vector<TStat>> leaderboard;
  TUser userRecord;
  /// The player's tries; none before the first tournament answer.
  std::optional<EventData::HeroicData> heroicData;

  /// The first entry (index 0, then 1) that ends after the server's now. When none does, logs
  /// "Global not found!!!" and gives the last entry; isCurrent (when given) tells which it was.
  /// It never closes a screen itself: the tournament screen closes on a false isCurrent.
  const TTimetable& GetGlobal(bool* isCurrent = nullptr) const;
};

}  // namespace Menu::Tournament

class DataTournament : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Tournament; }
  /// "/userdata/tournament", without fields of its own; the arguments are ignored.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Tournament": {"Global", "Leaderboard", "UserData", "HeroicData"}} replaces the timetable,
  /// the board, the player's record and the tries (a missing "HeroicData" gives the default
  /// record, -1 tries). An answer without the "Tournament" object, or without its "Global" or
  /// "UserData", keeps the whole state (logged, unsuccessful). Then the common tail.
  void ParseJson(const engine::Json& json) override;
  bool IsPresentData() const override { return true; }
  /// A timetable array: both entries made anew from its first two elements.
  void ParseGlobal(const engine::Json& global);
  /// The player's record {"P", "L", "T", "CI", "CP"}.
  void ParseUserData(const engine::Json& user);
  /// The tries record that heroic-tries updates of the tournament's id bring.
  void UpdateTries(int32_t tryLeft, int32_t buyToday, int64_t resetTime);

  Menu::Tournament::TData data;

  /// One leaderboard row {"A", "P", "T", "CI", "S", "CP", "N", "C"}.
  static Menu::Tournament::TStat ParseStat(const engine::Json& row);
};

class DataTournamentResults : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::TournamentResult; }
  /// "/tournament/results" with "Id" = the current timetable entry's id − 1.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// "Data" as an array gives the rows; without "Data" there are none. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  /// None until loaded, or when the answer had no rows.
  std::optional<std::vector<Menu::Tournament::TStat>> results;
  /// An answer has been taken this run (the results tab asks once).
  bool IsLoaded() const { return loaded; }

 private:
  bool loaded = false;
};
