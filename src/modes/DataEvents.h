#pragma once
// The player's timed events as the server sends them ("/userdata/events" and the "Events" section
// of the user data): which events each location runs and when, the tries left today and the stars
// won on each level. What an event is (its levels, maps, rewards, required cars, daily tries,
// period and run days) comes from the static event tables; this model holds only the player's
// part of it. The race answers patch it locally: a won event race raises its level's stars, an
// instant race of an event level sets that event's tries.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DataBase.h"

/// One level of one event as the player has played it.
class EventLevelData {
 public:
  /// The level's number within the event.
  int32_t levelId = 0;
  /// 0 not passed, 1 or 2 stars (2 is the best result).
  int32_t starsComplete = 0;
};

/// One event of one location.
class EventData {
 public:
  /// A limited-tries record, shared with the campaign's heroic levels and the tournament: races
  /// left today, buy-backs today, and when the server restores it.
  class HeroicData {
   public:
    /// -1 tries, 0 bought, reset at the next server midnight.
    HeroicData();
    /// The defaults, then "BuysToday", "TriesLeft" and "ResetTime" of that object.
    explicit HeroicData(const engine::Json& json);

    /// -1 for unlimited.
    int32_t userTriesLeft = -1;
    /// The price of the next buy-back is looked up by this count.
    int32_t buyedToday = 0;
    /// Server time in whole seconds since 1970.
    int64_t resetTime = 0;

    /// ⌊now / 86400⌋ × 86400 + 86400 of the server clock.
    static int64_t NextServerMidnight();
  };

  /// The lobby location the event belongs to (1 or 2 in the screens).
  int32_t locationID = 0;
  /// The key of the static event tables.
  int32_t eventID = 0;
  /// Server time, whole seconds since 1970: the event runs from timeStart up to timeEnd.
  int64_t timeStart = 0, timeEnd = 0;
  HeroicData heroicData;
  std::vector<EventLevelData> eventDataLevels;

  /// The first level with that number, or null.
  EventLevelData* FindLevel(int32_t levelId);
  const EventLevelData* FindLevel(int32_t levelId) const;
};

/// Rows and screens hold the events they show: a new answer replaces the list, never the events
/// a row still shows.
using EventDataPtr = std::shared_ptr<EventData>;

class DataEvents : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Events; }
  /// Sends "/userdata/events" without fields of its own; the arguments are ignored.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Events": [{"Location", "Data": [{"ID", "TimeStart", "TimeEnd", "HeroicData", "Levels":
  /// [{"ID", "UserStars"}]}]}]}: the list is rebuilt from it, locations and events in answer
  /// order. An answer without an "Events" array leaves the list as it is; a location without
  /// "Data" adds nothing; an event without "HeroicData" has unlimited tries. Then the common tail.
  void ParseJson(const engine::Json& json) override;
  bool IsPresentData() const override { return true; }

  /// The level of the first event with that id; null, with a log line, when the event or its
  /// level is not in the list.
  EventLevelData* GetMissionAtEventAndLevel(int32_t evID, int32_t level);
  /// A won event race: the level's stars become stars when that is more (a level not in the list
  /// changes nothing, logged).
  void RaiseLevelStars(int32_t evID, int32_t level, int32_t stars);
  /// Sets the tries record of every event with that id.
  void UpdateTries(int32_t evID, const EventData::HeroicData& tries);

  /// The registry's events model; null (with the registry's log line) when there is none.
  static DataEvents* Registered();

  /// In answer order.
  std::vector<EventDataPtr> events;
};
