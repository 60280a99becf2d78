/*
 * Reads the tournament answers into TData and picks the timetable entry that applies now.
 * DataTournament::ParseJson first checks that the required parts are there and then passes each to
 * its own parser, which keeps its old part if the type is wrong. DataTournamentResults works out
 * which tournament to ask for from the registered DataTournament, so that model should be filled
 * first. Both boards read their rows with ParseStat.
 */
#include "modes/DataTournament.h"

#include <charconv>
#include <string_view>

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;
using Menu::Tournament::TStat;
using Menu::Tournament::TTimetable;

namespace {

constexpr const char* kCtx = "tournament";

// A rank band's key: a whole number written as text ("1", "12").
std::optional<int32_t> RankKey(std::string_view key) {
  int32_t value = 0;
  const auto* end = key.data() + key.size();
  const auto [at, ec] = std::from_chars(key.data(), end, value);
  // Requiring the whole text to be used up refuses "12a", where parsing stops after the 2. Empty
  // text and numbers beyond 32 bits fail through ec; "-3" is accepted.
  if (ec != std::errc{} || at != end) return std::nullopt;
  return value;
}

TTimetable ParseTimetable(const engine::Json& entry) {
  TTimetable t;
  if (!entry.is_object()) {
    Logger::LogWarning("A tournament timetable entry is not an object; it stays empty");
    return t;
  }
  t.id = J::GetInt(entry, "Id", 0, kCtx);
  t.starttime = J::GetInt64(entry, "Startunixtime", 0, kCtx);
  t.endtime = J::GetInt64(entry, "Endunixtime", 0, kCtx);
  t.mapID = J::GetInt(entry, "MapId", 0, kCtx);
  const engine::Json* bonus = J::GetObject(entry, "BonusLoot", kCtx);
  // Without a bonus object the entry is still usable, with an empty rankLoot.
  if (!bonus) return t;
  for (const auto& [key, value] : bonus->items()) {
    const auto rank = RankKey(key);
    if (!rank) {
      Logger::LogWarning("Tournament ", t.id, " has a bonus band \"", key, "\" that is no rank number; skipped");
      continue;
    }
    // A band whose value is not an array still gets its key, with whatever FromArray makes of
    // null. Keys such as "1" and "01" share one rank, and the one visited later wins.
    t.rankLoot[*rank] = Menu::Loot::FromArray(value.is_array() ? &value : nullptr);
  }
  return t;
}

}  // namespace

// ---------------------------------------------------------------- TData

const TTimetable& Menu::Tournament::TData::GetGlobal(bool* isCurrent) const {
  // Only the end time decides, so an entry that has not started yet can be chosen. With ends at
  // 100 and 200, a time of 150 gives the second entry; at exactly 100 the first already counts as
  // over.
  const int64_t now = Timer::ServerTimeNow();
  for (const auto& g : globals)
    if (g.endtime > now) {
      if (isCurrent) *isCurrent = true;
      return g;
    }
  Logger::Log("Global not found!!!");
  if (isCurrent) *isCurrent = false;
  // Like the return above, this is a reference into globals, so its contents change when
  // ParseGlobal fills the array again.
  return globals.back();
}

// ---------------------------------------------------------------- DataTournament

void DataTournament::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

TStat DataTournament::ParseStat(const engine::Json& row) {
  TStat s;
  if (!row.is_object()) {
    Logger::LogWarning("A tournament board row is not an object; it reads as empty");
    // The empty row still takes its place in the board, so the number of rows matches the answer.
    return s;
  }
  s.aid = J::GetInt(row, "A", 0, kCtx);
  s.place = J::GetInt(row, "P", 0, kCtx);
  s.timeMS = J::GetInt(row, "T", 0, kCtx);
  s.carID = J::GetInt(row, "CI", 0, kCtx);
  s.skinID = J::GetInt(row, "S", 0, kCtx);
  s.carPower = J::GetInt(row, "CP", 0, kCtx);
  s.nickname = J::GetString(row, "N", "", kCtx);
  s.country = J::GetString(row, "C", "", kCtx);
  return s;
}

void DataTournament::ParseJson(const engine::Json& json) {
  // A null answer goes straight to the common tail, with the state and isSuccess left untouched
  // here.
  if (json.is_null()) {
    DataBase::ParseJson(json);
    return;
  }
  const engine::Json* t = json.is_object() ? J::Find(json, "Tournament") : nullptr;
  // A partial answer is not applied halfway: without its timetable or the player's record the
  // whole state stays, and the caller still hears back (the screen unlocks).
  if (!t || !t->is_object() || !J::Has(*t, "Global") || !J::Has(*t, "UserData")) {
    Logger::LogWarning(
        "Tournament answer without \"Tournament\", \"Global\" or \"UserData\"; the tournament state is kept");
    isSuccess = false;
    DataBase::ParseJson(json);
    return;
  }
  isSuccess = true;
  // The check above has made sure that "Global" and "UserData" exist, which these lookups by key
  // rely on.
  ParseGlobal((*t)["Global"]);
  if (const engine::Json* board = J::Find(*t, "Leaderboard"); board && board->is_array()) {
    std::vector<TStat> rows;
    rows.reserve(board->size());
    for (const auto& row : *board) rows.push_back(ParseStat(row));
    data.leaderboard = std::move(rows);
  } else {
    // No board is kept apart from an empty one: an empty array gives a list with no rows, a
    // missing board gives no list.
    data.leaderboard.reset();
  }
  ParseUserData((*t)["UserData"]);
  // Replaces the whole record, including values set by UpdateTries, and leaves heroicData filled
  // in either case.
  data.heroicData = J::Has(*t, "HeroicData") ? EventData::HeroicData((*t)["HeroicData"]) : EventData::HeroicData();
  DataBase::ParseJson(json);
}

void DataTournament::ParseGlobal(const engine::Json& global) {
  if (!global.is_array()) {
    Logger::LogWarning("Tournament timetable is not an array; the timetable is kept");
    return;
  }
  // Both entries are emptied first, so a shorter answer leaves no old one behind. If one entry is
  // sent, the second has an end time of 0 and GetGlobal does not take it as current.
  data.globals = {};
  for (size_t k = 0; k < data.globals.size() && k < global.size(); ++k) data.globals[k] = ParseTimetable(global[k]);
}

void DataTournament::ParseUserData(const engine::Json& user) {
  if (!user.is_object()) {
    Logger::LogWarning("Tournament record is not an object; the record is kept");
    return;
  }
  // A missing field reads as 0 here instead of keeping its old value, since the record describes
  // the player's present standing.
  auto& u = data.userRecord;
  u.place = J::GetInt(user, "P", 0, kCtx);
  u.league = J::GetInt(user, "L", 0, kCtx);
  u.timeMS = J::GetInt(user, "T", 0, kCtx);
  u.carID = J::GetInt(user, "CI", 0, kCtx);
  u.carPower = J::GetInt(user, "CP", 0, kCtx);
}

void DataTournament::UpdateTries(int32_t tryLeft, int32_t buyToday, int64_t resetTime) {
  // Tries can be set before any tournament answer has created the record, and writing through an
  // empty optional is undefined. In an existing record, only these three fields change.
  if (!data.heroicData) data.heroicData.emplace();
  data.heroicData->userTriesLeft = tryLeft;
  data.heroicData->buyedToday = buyToday;
  data.heroicData->resetTime = resetTime;
}

// ---------------------------------------------------------------- DataTournamentResults

void DataTournamentResults::LoadData(DataCallback callback, const DataArgs& args) {
  auto* dm = DataManager::Instance();
  auto* tournament = dm ? dm->GetDataModel<DataTournament>() : nullptr;
  // With entries 8 and 9, this asks for 7 while 8 is running; once 8 has ended, 9 is chosen and
  // the request is for 8.
  const int32_t current = tournament ? tournament->data.GetGlobal().id : 0;
  parametrsLoadData = {{"Id", std::to_string(current - 1)}};
  DataBase::LoadData(callback, args);
}

void DataTournamentResults::ParseJson(const engine::Json& json) {
  if (json.is_object() && !J::Has(json, "error")) {
    // Set only by a usable answer. A later failure clears neither this flag nor the rows already
    // held.
    loaded = true;
    isSuccess = true;
    const engine::Json* rows = J::Find(json, "Data");
    if (rows && rows->is_array()) {
      std::vector<TStat> list;
      list.reserve(rows->size());
      for (const auto& row : *rows) list.push_back(DataTournament::ParseStat(row));
      results = std::move(list);
    } else {
      // An absent "Data" is a quiet case of no rows; one that is present but not an array, null
      // included, is logged.
      if (rows) Logger::LogWarning("Tournament results \"Data\" is not an array; there are no rows");
      results.reset();
    }
  } else {
    isSuccess = false;
  }
  DataBase::ParseJson(json);
}
