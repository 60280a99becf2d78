/*
 * Reads JSON rows into in-memory tables and finds rows again by number or market id. Each
 * ParseData skips rows that are not objects, builds the others with their bundles through
 * Loot::FromArray and adds them to its table. The vector lookups scan from the front, so the first
 * of two equal ids wins, and they return a pointer into the vector that a later append or clear
 * can invalidate. A failed lookup logs an error and gives null, except for proposals, where a
 * placeholder comes back. The event catalogue is filled separately, through Load and FromJson.
 */
#include "data/ShopEventTables.h"

#include <sstream>

#include "core/Logger.h"
#include "data/AuthoredAsset.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

// Takes the default last, unlike GetInt, so that the many callers content with 0 can leave it out.
int32_t Int(const engine::Json& o, const char* key, const char* ctx, int32_t def = 0) {
  return J::GetInt(o, key, def, ctx);
}

// True only for a flag present and equal to 1.
bool OneFlag(const engine::Json& o, const char* key, const char* ctx) {
  return o.contains(key) && Int(o, key, ctx) == 1;
}

// FromArray turns a null array into an empty bundle, so rows filled through this helper hold a
// loot pointer that is never null.
std::shared_ptr<Menu::ILoot> LootOf(const engine::Json& r, const char* ctx) {
  return Menu::Loot::FromArray(J::GetArray(r, "Loot", ctx));
}

}  // namespace

namespace Menu::Static {

// ---------------------------------------------------------------- shop proposals

void ShopStaticDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "shop proposals";
  for (const auto& [name, r] : rows.items()) {
    (void)name;  // the member names are not used
    if (!r.is_object()) continue;
    Proposal p;
    p.marketID = J::GetString(r, "MarketID", "", ctx);
    p.loot = Loot::FromArray(J::GetArray(r, "Product", ctx));
    // One shared empty object stands in when a row has no options, so the reads below need no
    // second path: modID then becomes -1 and the other numbers 0. The -1 keeps such a proposal out
    // of the list for module 0.
    static const engine::Json kNoOptions = engine::Json::object();
    const engine::Json* o = J::GetObject(r, "Options", ctx);
    const engine::Json& opt = o ? *o : kNoOptions;
    StaticOptions& s = p.staticOptions;
    s.modID = Int(opt, "ModID", ctx, -1);
    s.subModID = Int(opt, "SubModID", ctx);
    s.priority = Int(opt, "Priority", ctx);
    s.banner = Int(opt, "Banner", ctx);
    s.secondBuy = Int(opt, "SecondBuy", ctx);
    s.maxShardsCount = Int(opt, "MaxShardsCount", ctx);
    s.minShardsCount = Int(opt, "MinShardsCount", ctx);
    s.startTime = Int(opt, "Starttime", ctx);
    s.finishTime = Int(opt, "Endtime", ctx);
    s.isOneTime = OneFlag(opt, "IsOneTime", ctx);
    SetProposal(std::move(p));
  }
}

// Returns a copy of the row, but the copy shares its loot bundle with the table, so a change to
// that bundle reaches the stored proposal. The placeholder sets modID to 0, not the usual -1 of a
// row without options.
Proposal ShopStaticDatabase::GetProposalAtId(const std::string& marketID) const {
  if (const Proposal* p = keyed.Find(marketID)) return *p;
  Logger::LogError("Database don't find Proposal by marketID ", marketID);
  Proposal empty;
  empty.marketID = "Empty";
  empty.loot = std::make_shared<Loot>();
  empty.staticOptions.modID = 0;
  return empty;
}

// Gives pointers to the stored rows, not copies, in table order; they must not be kept across a
// change of the table. No match gives an empty list without a log line.
std::vector<const Proposal*> ShopStaticDatabase::GetProposalsAtModID(int32_t modID) const {
  std::vector<const Proposal*> out;
  for (const auto& p : keyed.rows)
    if (p.staticOptions.modID == modID) out.push_back(&p);
  return out;
}

// ---------------------------------------------------------------- events

int32_t EvStatic::GetCarID() const {
  // Finds the first shard element of one bundle. Levels are tried in order, and within a level
  // percentedLoot comes before randomLoot: if level 1 has shards of car 7 only in randomLoot and
  // level 2 has car 9 in percentedLoot, the result is 7. As -1 means nothing found, it cannot
  // serve as a car id here.
  auto shardIn = [](const LootPtr& loot) -> int32_t {
    if (!loot) return -1;
    for (const auto& e : loot->resOnTypes)
      if (e && e->resType == ResType::Shard) return e->elId;
    return -1;
  };
  for (const auto& level : evLevelsStatics) {
    if (int32_t id = shardIn(level.percentedLoot); id != -1) return id;
    if (int32_t id = shardIn(level.randomLoot); id != -1) return id;
  }
  return -1;
}

void EventsRewardsDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "event rewards";
  // Keeps "none" apart from "empty": a missing or null key gives a null pointer, while an empty
  // array gives a bundle without elements. Users of these two fields must therefore test for null,
  // as GetCarID does.
  auto bundle = [&](const engine::Json* loot, const char* key) -> LootPtr {
    if (!loot || !loot->contains(key) || (*loot)[key].is_null()) return nullptr;
    return Loot::FromArray(J::GetArray(*loot, key, ctx));
  };
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    EvStatic ev;
    ev.eventID = Int(r, "ID", ctx);
    ev.isOneTime = OneFlag(r, "IsOneTime", ctx);
    // The default -1 tells a missing entry from a given 0; Periodical below does the same.
    ev.dailyTries = Int(r, "DailyTries", ctx, -1);
    if (const engine::Json* levels = J::GetArray(r, "Levels", ctx))
      for (const auto& l : *levels) {
        if (!l.is_object()) continue;
        EvLevelsStatic level;
        level.levelId = Int(l, "ID", ctx);
        level.mapId = Int(l, "MapID", ctx);
        const engine::Json* loot = J::GetObject(l, "Loot", ctx);
        level.percentedLoot = bundle(loot, "Percented");
        level.randomLoot = bundle(loot, "Random");
        // Without this object the level keeps its initial requirements: no car ids, and 0 for
        // level, set and stars.
        if (const engine::Json* req = J::GetObject(l, "RequireCars", ctx)) {
          level.missionRquireCars.level = Int(*req, "CarLevel", ctx);
          level.missionRquireCars.set = Int(*req, "CarSetLevel", ctx);
          level.missionRquireCars.stars = Int(*req, "CarStar", ctx);
          // Entries that are not whole numbers within 32 bits are left out without a log line; the
          // remaining ids keep their order.
          if (const engine::Json* ids = J::GetArray(*req, "CarIDList", ctx))
            for (const auto& id : *ids)
              if (auto v = J::AsInt64(id); v && *v >= INT32_MIN && *v <= INT32_MAX)
                level.missionRquireCars.listCarIds.push_back(static_cast<int32_t>(*v));
        }
        ev.evLevelsStatics.push_back(std::move(level));
      }
    ev.periodical = Int(r, "Periodical", ctx, -1);
    // The emplace comes before the parsing, so an empty string gives a present but empty day list,
    // whereas a missing or non-string value leaves days unset. For "1,3" the loop stores 1 and 3.
    if (auto it = r.find("ListDayOfWeek"); it != r.end() && it->is_string()) {
      ev.days.emplace();
      std::stringstream parts(it->get<std::string>());
      std::string part;
      while (std::getline(parts, part, ',')) {
        if (auto day = DB::DecimalName(part)) ev.days->push_back(*day);
        else Logger::LogWarning("Event ", ev.eventID, ": day \"", part, "\" is not a number; skipped");
      }
    }
    AddEventStatic(std::move(ev));
  }
}

const EvStatic* EventsRewardsDatabase::GetMissionAtEvent(int32_t eventId) const {
  for (const auto& e : eventsRewardsSettings)
    if (e.eventID == eventId) return &e;
  Logger::LogError("Database don't find mission by Event ", eventId);
  return nullptr;
}

// ---------------------------------------------------------------- achievements and tournament ranks

void AchievementsDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "achievements";
  // The braces fill the struct by position, so the order of the values here must follow the field
  // order in the header. The same holds for the tournament, marathon and invitation rows.
  for (const auto& r : rows)
    if (r.is_object())
      achievementStatData.push_back({Int(r, "ID", ctx), J::GetString(r, "KeyLocal", "", ctx), Int(r, "Min", ctx),
                                     Int(r, "Max", ctx), LootOf(r, ctx)});
}

const AchievementsStatData* AchievementsDatabase::GetDataAtID(int32_t id) const {
  for (const auto& a : achievementStatData)
    if (a.ID == id) return &a;
  Logger::LogError("Database don't find achievement data by rank ", id);
  return nullptr;
}

void TournamentDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "tournament ranks";
  for (const auto& r : rows)
    if (r.is_object())
      tournamentStatData.push_back(
          {Int(r, "Rank", ctx), Int(r, "PlaceMin", ctx), Int(r, "PlaceMax", ctx), LootOf(r, ctx)});
}

// Compares the rank alone; placeMin and placeMax are not consulted, so a caller holding only a
// place has to find its rank first.
const TournamentStatData* TournamentDatabase::GetDataAtRank(int32_t rank) const {
  for (const auto& t : tournamentStatData)
    if (t.rank == rank) return &t;
  Logger::LogError("Database don't find tournament data by rank ", rank);
  return nullptr;
}

// ---------------------------------------------------------------- event catalogue

const EventDBInfo* EventsDatabase::GetEventInfoAtID(int32_t eventId) const {
  for (const auto& e : eventInfos)
    if (e.eventID == eventId) return &e;
  Logger::LogError("Database don't find Event by ID ", eventId);
  return nullptr;
}

void EventsDatabase::GenEventsIds() {
  // Overwrites the ids by position, so row 3 becomes 14 whatever the document gave it, and
  // reordering the rows changes which event GetEventInfoAtID finds. Rows from index 26 on keep
  // their ids.
  for (size_t i = 0; i < eventInfos.size() && i < 26; ++i) eventInfos[i].eventID = static_cast<int32_t>(11 + i);
}

bool EventsDatabase::Load() { return AuthoredAsset::LoadInto(*this, "EventsDatabase"); }

void EventsDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "event catalogue";
  eventTypeID = Int(doc, "eventTypeID", ctx);
  AuthoredAsset::ReadRows(doc, "eventInfos", eventInfos, [&](const engine::Json& r) {
    return EventDBInfo{J::GetString(r, "titleEvent", "", ctx), Int(r, "eventID", ctx),
                       J::GetString(r, "logoIcon", "", ctx), J::GetString(r, "searchSprite", "", ctx)};
  });
}

}  // namespace Menu::Static

namespace Database {

// ---------------------------------------------------------------- marathon stages

void MarathoneDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "marathon stages";
  // The stage number is the member name, not a field of the row, so a name that does not parse
  // leaves no level to store the row under.
  for (const auto& [name, r] : rows.items()) {
    if (!r.is_object()) continue;
    auto level = DB::DecimalName(name);
    if (!level) {
      Logger::LogWarning("Marathon stage \"", name, "\" is not a number; skipped");
      continue;
    }
    LootChest chest;
    // A LootChest member that is present but null still counts as a chest.
    chest.isEmpty = !r.contains("LootChest");  // only the chest's presence is kept
    SetmarathonItem(*level, Int(r, "MapID", ctx), Int(r, "BaseTimeMs", ctx),
                    Menu::Loot::FromArray(J::GetArray(r, "Loot", ctx)), Menu::CarTypeFromInt(Int(r, "Cartype", ctx)),
                    chest);
  }
}

void MarathoneDatabase::SetmarathonItem(int32_t level, int32_t mapId, int32_t reqTime, Menu::LootPtr loot,
                                        Menu::CarType carType, LootChest lootChest) {
  // Appends without looking for an equal level; of two such rows, lookups and SetNextTime reach
  // only the first.
  marathoneLevelsSettings.push_back({level, mapId, reqTime, std::move(loot), carType, lootChest});
}

const MarathoneLevel* MarathoneDatabase::GetMarathoneLevelInfoAtLevel(int32_t level) const {
  for (const auto& m : marathoneLevelsSettings)
    if (m.level == level) return &m;
  Logger::LogError("Database don't find MarathoneDatabase by _lvl ", level);
  return nullptr;
}

void MarathoneDatabase::SetNextTime(int32_t level, int32_t time) {
  // A level above the row count is ignored silently. The test relies on stages numbered from 1
  // without gaps: with 30 rows, level 30 is searched for and 31 is not.
  if (GetMissionsCount() < level) return;
  for (auto& m : marathoneLevelsSettings)
    if (m.level == level) {
      m.requirementTime = time;
      return;
    }
}

// ---------------------------------------------------------------- invitation rewards

void ShareInviteLootDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "invitation rewards";
  // Parent fills mineLoot and Child fills friendLoot; either becomes an empty bundle when its
  // array is null.
  for (const auto& r : rows)
    if (r.is_object())
      shareLootInfos.push_back({Int(r, "Activate", ctx), Menu::Loot::FromArray(J::GetArray(r, "Parent", ctx)),
                                Menu::Loot::FromArray(J::GetArray(r, "Child", ctx))});
}

// Needs the exact level, not the nearest one reached: with rows for 5 and 10, asking for 7 logs an
// error and gives null.
const ShareLootInfo* ShareInviteLootDatabase::GetLootByLevelActivate(int32_t level) const {
  for (const auto& s : shareLootInfos)
    if (s.levelActivate == level) return &s;
  Logger::LogError("Database don't find ShareInviteLootDatabase by level ", level);
  return nullptr;
}

}  // namespace Database
