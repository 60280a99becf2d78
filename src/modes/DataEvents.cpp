/*
 * Turns the server's nested list of locations and events into one flat list, and keeps it current
 * between answers. ParseJson walks the locations and ParseEvent builds each event, so a malformed
 * entry costs only itself and its neighbours still load. The lookups scan that list by event id,
 * and the race answers reach it through Registered. The tries record defined here also serves the
 * campaign code.
 */
#include "modes/DataEvents.h"

#include <cstdint>
#include <optional>

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

constexpr std::string_view kCtx = "events";

// One event entry of a location; null (with a log line) for an entry that names no event.
EventDataPtr ParseEvent(const engine::Json& entry, int32_t location) {
  if (!entry.is_object()) {
    Logger::LogWarning("Event entry of location ", location, " is not an object; skipped");
    return nullptr;
  }
  // The id is read as an optional 64-bit number so that a missing or unreadable id differs from a
  // real 0. The range check must precede the cast below: 3000000000 is skipped instead of turning
  // into another event's id.
  const auto id = J::Find(entry, "ID") ? J::AsInt64(entry["ID"]) : std::nullopt;
  if (!id || *id < INT32_MIN || *id > INT32_MAX) {
    Logger::LogWarning("Event entry of location ", location, " has no whole \"ID\"; skipped");
    return nullptr;
  }
  auto ev = std::make_shared<EventData>();
  ev->locationID = location;
  ev->eventID = static_cast<int32_t>(*id);
  ev->timeStart = J::GetInt64(entry, "TimeStart", 0, kCtx);
  ev->timeEnd = J::GetInt64(entry, "TimeEnd", 0, kCtx);
  // A record that is present but not an object still yields the defaults, so the event is kept.
  if (const engine::Json* tries = J::Find(entry, "HeroicData")) ev->heroicData = EventData::HeroicData(*tries);
  if (const engine::Json* levels = J::Find(entry, "Levels") ? J::GetArray(entry, "Levels", kCtx) : nullptr)
    for (const auto& l : *levels) {
      if (!l.is_object()) {
        Logger::LogWarning("Level entry of event ", ev->eventID, " is not an object; skipped");
        continue;
      }
      ev->eventDataLevels.push_back({J::GetInt(l, "ID", 0, kCtx), J::GetInt(l, "UserStars", 0, kCtx)});
    }
  return ev;
}

}  // namespace

// ---------------------------------------------------------------- HeroicData

int64_t EventData::HeroicData::NextServerMidnight() {
  const int64_t now = Timer::ServerTimeNow();
  // Integer division drops the time of day: 100000 / 86400 is 1, giving 86400 + 86400 = 172800.
  // Exactly at midnight the result is a full day ahead, never the present moment.
  return now / 86400 * 86400 + 86400;
}

EventData::HeroicData::HeroicData() : resetTime(NextServerMidnight()) {}

// Delegating first fills every field, so each read below can pass the field itself as its
// fallback.
EventData::HeroicData::HeroicData(const engine::Json& json) : HeroicData() {
  if (!json.is_object()) {
    Logger::LogWarning("Tries record is not an object; the defaults stand");
    return;
  }
  buyedToday = J::GetInt(json, "BuysToday", buyedToday, "tries record");
  userTriesLeft = J::GetInt(json, "TriesLeft", userTriesLeft, "tries record");
  resetTime = J::GetInt64(json, "ResetTime", resetTime, "tries record");
}

// ---------------------------------------------------------------- EventData

EventLevelData* EventData::FindLevel(int32_t levelId) {
  for (auto& l : eventDataLevels)
    if (l.levelId == levelId) return &l;
  return nullptr;
}

const EventLevelData* EventData::FindLevel(int32_t levelId) const {
  // The cast only shares the search above, which modifies nothing, and the result is const again
  // for the caller.
  return const_cast<EventData*>(this)->FindLevel(levelId);
}

// ---------------------------------------------------------------- DataEvents

void DataEvents::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

void DataEvents::ParseJson(const engine::Json& json) {
  // Success does not depend on the list: an object with neither "error" nor "Events" succeeds and
  // keeps the old events.
  isSuccess = json.is_object() && !json.contains("error");
  const engine::Json* locations =
      json.is_object() && J::Find(json, "Events") ? J::GetArray(json, "Events", kCtx) : nullptr;
  if (!locations) {
    if (json.is_object() && !json.empty())
      Logger::Log("Events answer without an \"Events\" array; the events stay as they were");
  } else {
    // Cleared only once a new array is in hand; an empty array therefore empties the list. Holders
    // of an EventDataPtr keep their event, but a bare EventLevelData pointer lives only as long as
    // its event.
    events.clear();
    for (const auto& location : *locations) {
      if (!location.is_object()) {
        Logger::LogWarning("Events location entry is not an object; skipped");
        continue;
      }
      const int32_t id = J::GetInt(location, "Location", 0, kCtx);
      const engine::Json* data = J::Find(location, "Data") ? J::GetArray(location, "Data", kCtx) : nullptr;
      if (!data) {
        Logger::Log("Events location ", id, " has no \"Data\"; it adds no events");
        continue;
      }
      for (const auto& entry : *data)
        if (auto ev = ParseEvent(entry, id)) events.push_back(std::move(ev));
    }
  }
  DataBase::ParseJson(json);
}

EventLevelData* DataEvents::GetMissionAtEventAndLevel(int32_t evID, int32_t level) {
  for (auto& ev : events)
    if (ev->eventID == evID) {
      if (auto* l = ev->FindLevel(level)) return l;
      Logger::LogError("Database don't find mission by Event ", evID, " level ", level);
      return nullptr;
    }
  Logger::LogError("Database don't find Event ", evID, " (asked for its level ", level, ")");
  return nullptr;
}

void DataEvents::RaiseLevelStars(int32_t evID, int32_t level, int32_t stars) {
  auto* l = GetMissionAtEventAndLevel(evID, level);
  // Stars only go up: with 2 stored, a later result of 1 changes nothing.
  if (l && stars > l->starsComplete) l->starsComplete = stars;
}

void DataEvents::UpdateTries(int32_t evID, const EventData::HeroicData& tries) {
  // The loop does not stop at the first match, so an event id listed under two locations gets the
  // same record in both.
  for (auto& ev : events)
    if (ev->eventID == evID) ev->heroicData = tries;
}

DataEvents* DataEvents::Registered() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataEvents>() : nullptr;
}
