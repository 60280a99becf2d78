// The seasonal week: seven shop offers of the seasonal module (13), one a day, each live for one
// server day. Days 1 to 6 sell the shards of one car with gold and fuel, day 7 a chest. By default
// the week ended the day before the stand-in started, so that runs which do not ask for it meet
// no seasonal button and no seasonal popup (the table keeps its version: the game's own copy,
// which has no week, shows the same). A test places the week with the control call
// {"seasonalWeek": {"startIn": seconds from now, "skipDays": [days left out]}}, which raises the
// table's version so that the game fetches it; "clockOffset" then moves the player through it.
#include <algorithm>
#include <ctime>

#include "GameServer.h"

namespace devserver {

namespace {
constexpr const char* kShopTable = "stat_market";
constexpr int64_t kSeasonalMod = 13;
constexpr int64_t kDaySeconds = 86400;

Json Element(int64_t id, int64_t subId, int64_t count) { return Json{{"ID", id}, {"SubID", subId}, {"Count", count}}; }

Json DayProducts(int64_t day) {
  if (day == 7) return Json::array({Element(7, 0, 1)});
  return Json::array({Element(1, day, 10 * day), Element(3, 0, 50 * day), Element(5, 0, 20)});
}
}  // namespace

void GameServer::InstallSeasonal() {
  const int64_t startDay = NextMidnight(static_cast<int64_t>(std::time(nullptr))) - kDaySeconds;
  PlaceSeasonalWeek(startDay - 7 * kDaySeconds, {});
}

void GameServer::PlaceSeasonalWeek(int64_t start, const std::vector<int64_t>& skipDays) {
  auto it = tables.find(kShopTable);
  if (it == tables.end() || !it->second.contains("Data") || !it->second["Data"].is_object()) return;
  Json& rows = it->second["Data"];
  for (int64_t day = 1; day <= 7; ++day) {
    const std::string key = "seasonal_day" + std::to_string(day);
    rows.erase(key);
    if (std::find(skipDays.begin(), skipDays.end(), day) != skipDays.end()) continue;
    const int64_t from = start + (day - 1) * kDaySeconds;
    rows[key] = Json{{"MarketID", key},
                     {"Product", DayProducts(day)},
                     {"Options",
                      {{"ModID", kSeasonalMod},
                       {"SubModID", day},
                       {"Priority", 1},
                       {"Starttime", from},
                       {"Endtime", from + kDaySeconds}}}};
  }
}

std::string GameServer::SetSeasonalWeek(const Json& week) {
  if (!week.is_object() || !week.contains("startIn") || !week["startIn"].is_number_integer())
    return "seasonalWeek must be {\"startIn\": seconds, \"skipDays\": [days]}";
  std::vector<int64_t> skip;
  if (week.contains("skipDays")) {
    if (!week["skipDays"].is_array()) return "seasonalWeek's skipDays must be a list of days";
    for (const auto& d : week["skipDays"])
      if (d.is_number_integer()) skip.push_back(d.get<int64_t>());
  }
  std::lock_guard lock(dbMutex);
  auto it = tables.find(kShopTable);
  if (it == tables.end()) return "no shop table";
  PlaceSeasonalWeek(Now() + week["startIn"].get<int64_t>(), skip);
  // A new version, so that a client that keeps the table fetches the new timetable.
  it->second["Version"] = IntOf(it->second, "Version") + 1;
  LogLine("control: the seasonal week starts in " + std::to_string(week["startIn"].get<int64_t>()) + " s");
  return {};
}

}  // namespace devserver
