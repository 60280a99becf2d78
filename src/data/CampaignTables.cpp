/*
 * Turns JSON tables into typed rows and finds them again by campaign, level, cups or day. Each
 * ParseData override appends to its table: either a plain vector that is searched in order, or the
 * keyed store, where a row is filed under a text key. Keyed lookups rebuild that text from
 * numbers, so its format must match the keys stored during parsing. Lookups that return rows give
 * pointers into the table's own storage, and adding or clearing rows can invalidate them.
 */
#include "data/CampaignTables.h"

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

int32_t Int(const engine::Json& o, const char* key, const char* ctx, int32_t def = 0) {
  return J::GetInt(o, key, def, ctx);
}

// Campaign 2 with level 1005 gives "2:1005". The level races and level requirements are both
// searched by this text, while their rows are stored under the member names of the document, so
// the two must agree.
std::string LevelKey(int32_t compId, int32_t level) { return std::to_string(compId) + ":" + std::to_string(level); }

// One reward element read from a member value; an unreadable one counts as an empty element.
Menu::LootElement Element(const engine::Json& value) {
  // Null is tested before parsing, and a null result from Parse is caught as well. The element is
  // copied out, so the stored row does not depend on the parsed object.
  auto e = value.is_null() ? nullptr : Menu::Loot::Parse(value);
  return e ? *e : Menu::LootElement{};
}

}  // namespace

std::string_view Menu::Compain::ToString(SeasonMode mode) { return mode == SeasonMode::Heroic ? "Heroic" : "Regular"; }

// ---------------------------------------------------------------- level races

std::string CompaignLevelsStatDatabase::Key(int32_t compId, int32_t level) { return LevelKey(compId, level); }

void CompaignLevelsStatDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "level races";
  for (const auto& [key, r] : rows.items()) {
    if (!r.is_object()) continue;
    SetCompaignLevelStat(key, Int(r, "Botcount", ctx), Menu::CarTypeFromInt(Int(r, "Cartype", ctx)),
                         Int(r, "Mapid", ctx));
  }
}

void CompaignLevelsStatDatabase::SetCompaignLevelStat(std::string key, int32_t botCount, Menu::CarType mapCarTypes,
                                                      int32_t mapId) {
  // The braces fill CompaignLevelStat in declaration order, which is not the parameter order.
  // botCount and mapId have the same type, so swapping them would compile and silently mix up the
  // two values.
  keyed.Add({std::move(key), botCount, mapId, mapCarTypes});
}

const CompaignLevelStat* CompaignLevelsStatDatabase::GetCompLevelStatAtLevel(int32_t compId, int32_t level) const {
  if (auto* r = keyed.Find(Key(compId, level))) return r;
  Logger::LogError("Database don't find CompaignlevelStat by Comp ", compId, " level ", level);
  return nullptr;
}

std::vector<const CompaignLevelStat*> CompaignLevelsStatDatabase::GetAllCompLevelStatAtLevel(int32_t compId,
                                                                                             int32_t level) const {
  std::vector<const CompaignLevelStat*> out;
  if (auto* r = keyed.Find(Key(compId, level))) out.push_back(r);
  return out;
}

// ---------------------------------------------------------------- level requirements

void CompaignReqDatabase::ParseData(const engine::Json& rows) {
  // There is no object check here, unlike in the level races: a null or unreadable value still
  // gets a row under its key, holding an empty element, so a lookup of that level succeeds.
  for (const auto& [key, r] : rows.items()) SetCompaignReq(key, Element(r));
}

void CompaignReqDatabase::SetCompaignReq(std::string key, Menu::LootElement element) {
  keyed.Add({std::move(key), element});
}

const CompaignReq* CompaignReqDatabase::GetCompRequareAtLevel(int32_t compId, int32_t level) const {
  if (auto* r = keyed.Find(LevelKey(compId, level))) return r;
  Logger::LogError("Database don't find CompaignReq by Comp ", compId, " level ", level);
  return nullptr;
}

// ---------------------------------------------------------------- level rewards

void CompaignRewardsDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "level rewards";
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    // Rows keep document order and duplicates are stored too. GetCompRewardAtLevel stops at the
    // first match, so the earlier of two rows for one campaign and level is the one in effect.
    listCompaignRewards.push_back(
        {Int(r, "CampaignID", ctx), Int(r, "Level", ctx), Menu::Loot::FromArray(J::GetArray(r, "Loot", ctx))});
  }
}

const CompaignReward* CompaignRewardsDatabase::GetCompRewardAtLevel(int32_t compId, int32_t level) const {
  for (const auto& r : listCompaignRewards)
    if (r.compID == compId && r.level == level) return &r;
  Logger::LogError("Database don't find CompaignReward by Comp ", compId, " level ", level);
  return nullptr;
}

// ---------------------------------------------------------------- one-time rewards

Menu::Static::CompaignLootOnce::CompaignLootOnce(int32_t compaignId, int32_t lvl, const Loot* loot)
    : compId(compaignId), level(lvl) {
  // The tests must run in this order: the bundle exists, its list has an entry, and that entry is
  // not null. Elements after the first are ignored.
  if (loot && !loot->resOnTypes.empty() && loot->resOnTypes.front()) {
    resType = loot->resOnTypes.front()->resType;
    subId = loot->resOnTypes.front()->elId;
  }
}

void CompaignLootOnceDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "one-time rewards";
  for (const auto& r : rows) {
    if (!r.is_object()) continue;
    // The bundle has to live only until the row is constructed, because the constructor copies two
    // numbers out of it and keeps no pointer.
    const Menu::LootPtr loot = Menu::Loot::FromArray(J::GetArray(r, "Loot", ctx));
    listCompaignLoots.emplace_back(Int(r, "CampaignID", ctx), Int(r, "Level", ctx), loot.get());
  }
}

const Menu::Static::CompaignLootOnce* CompaignLootOnceDatabase::GetCompLootOnceAtLevel(int32_t compId,
                                                                                       int32_t level) const {
  for (const auto& r : listCompaignLoots)
    if (r.compId == compId && r.level == level) return &r;
  // A level without a one-time reward gives null without a log line, unlike a failed search by
  // type and sub-id.
  return nullptr;
}

const Menu::Static::CompaignLootOnce* CompaignLootOnceDatabase::GetCompLootOnceAtTypeAndSubId(Menu::ResType resType,
                                                                                              int32_t subId) const {
  // A feature without an unlock row is open from the start.
  if (resType == Menu::ResType::GameProgress && subId == 0) return nullptr;
  // Each row records just the first element of its bundle, so a reward placed second or later
  // cannot be found by this search.
  for (const auto& r : listCompaignLoots)
    if (r.resType == resType && r.subId == subId) return &r;
  Logger::LogError("Database don't find CompaignLootOnce by ResType ", Menu::ToString(resType), " subId ", subId);
  return nullptr;
}

const Menu::Static::CompaignLootOnce* CompaignLootOnceDatabase::GetNextItem(bool isHero) {
  size_t start = 0;
  // The heroic walk begins after the last row whose level is below 1000. With levels 1, 2, 1000
  // and 1001, start ends up as 2, and a nextItemIndex of 1 then selects index 3, level 1001. This
  // relies on heroic rows following the regular ones.
  if (isHero)
    for (size_t i = 0; i < listCompaignLoots.size(); ++i)
      if (listCompaignLoots[i].level < 1000) start = i + 1;
  // Both walks share nextItemIndex, so call ResetIndexItem before switching from one to the other.
  // The max keeps a negative value in this public field from turning into a huge unsigned index.
  const size_t at = start + static_cast<size_t>(std::max(0, nextItemIndex));
  if (at >= listCompaignLoots.size()) return nullptr;
  // The position moves only when a row is returned, so repeated calls at the end keep giving null
  // without pushing it further.
  ++nextItemIndex;
  return &listCompaignLoots[at];
}

const Menu::Static::CompaignLootOnce* CompaignLootOnceDatabase::GetItemAfterThis(
    const Menu::Static::CompaignLootOnce* row) const {
  // The row is matched by address, not by content, so it must point into listCompaignLoots. With
  // null or a pointer from elsewhere, from stays 0 and the search begins at the first row.
  size_t from = 0;
  for (size_t i = 0; i < listCompaignLoots.size(); ++i)
    if (&listCompaignLoots[i] == row) from = i + 1;
  // Passing each result back in walks the rest of the table without touching nextItemIndex.
  for (size_t i = from; i < listCompaignLoots.size(); ++i) {
    const auto& r = listCompaignLoots[i];
    if (!(r.resType == Menu::ResType::GameProgress && r.subId == 10)) return &r;
  }
  return nullptr;
}

// ---------------------------------------------------------------- gift pass

void CompaignGiftPassDatabase::ParseData(const engine::Json& rows) {
  // Member names become keys unchanged, so they need the three-part form that GetGiftPassItem
  // builds.
  for (const auto& [key, r] : rows.items()) SetGiftItem(key, Element(r));
}

void CompaignGiftPassDatabase::SetGiftItem(std::string key, Menu::LootElement element) {
  keyed.Add({std::move(key), element});
}

const GiftPassItem* CompaignGiftPassDatabase::GetGiftPassItem(int32_t compId, Menu::Compain::SeasonMode seasonMode,
                                                              int32_t cupsCnt) const {
  // Campaign 3, heroic, 50 cups gives "3:1:50". The number behind SeasonMode is part of the key,
  // so renumbering the enum would change which rows are found.
  const std::string key =
      std::to_string(compId) + ":" + std::to_string(static_cast<int32_t>(seasonMode)) + ":" + std::to_string(cupsCnt);
  if (auto* r = keyed.Find(key)) return r;
  Logger::LogError("Database don't find GiftPassItem by _compId ", compId, " ", Menu::Compain::ToString(seasonMode),
                   " _cupsCnt ", cupsCnt);
  return nullptr;
}

// ---------------------------------------------------------------- tries-reset prices

void CompaignPriceTriesResetDatabase::ParseData(const engine::Json& rows) {
  // A malformed row is stored as 0 instead of being skipped, because the position is the lookup
  // index: dropping row 1 would move the price of row 2 to index 1.
  for (const auto& r : rows) listPrices.push_back(r.is_object() ? Int(r, "Count", "tries-reset prices") : 0);
}

int32_t CompaignPriceTriesResetDatabase::GetPriceAtId(int32_t n) const {
  if (n >= 0 && n < GetMaxCount()) return listPrices[static_cast<size_t>(n)];
  Logger::LogError("Database don't find triesResetPrice by id ", n);
  return 0;
}

// ---------------------------------------------------------------- seven-day rewards

void Quests7WeekDatabase::ParseData(const engine::Json& rows) {
  constexpr const char* ctx = "seven-day rewards";
  for (const auto& [weekName, w] : rows.items()) {
    if (!w.is_object()) continue;
    // The member name is kept as text for the key, and its number goes into the week field. A name
    // such as "extra" is stored as week 0 but keeps keys like "extra^1", so GetQuest7WeekAtWeek(0)
    // lists its rows while GetQuest7WeekAtID cannot reach them.
    const auto weekNumber = DB::DecimalName(weekName);
    if (!weekNumber) Logger::LogWarning("Seven-day week \"", weekName, "\" is not a number; read as week 0");
    // Tracks whether this week stored a row. Without it, a week with no usable days would put its
    // bonus on the previous week's last row, or call back() on an empty list.
    bool added = false;
    if (const engine::Json* days = J::GetArray(w, "DayLoot", ctx))
      for (const auto& d : *days) {
        if (!d.is_object()) continue;
        Menu::TextQuest::Quest7WeekInfo info;
        info.day = Int(d, "Day", ctx);
        info.week = weekNumber.value_or(0);
        info.loot = Menu::Loot::FromObject(J::GetObject(d, "Loot", ctx));
        // Week "3" with day 5 gives "3^5", the same text GetQuest7WeekAtID builds. The key must be
        // set before the row is moved into the store.
        info.key = weekName + "^" + std::to_string(info.day);
        keyed.Add(std::move(info));
        added = true;
      }
    // The bonus rides on the week's last day row; a week without days has none to carry it.
    if (added) keyed.rows.back().bonusLoot = Menu::Loot::FromArray(J::GetArray(w, "BonusLoot", ctx));
  }
}

std::vector<const Menu::TextQuest::Quest7WeekInfo*> Quests7WeekDatabase::GetQuest7WeekAtWeek(int32_t week) const {
  std::vector<const Menu::TextQuest::Quest7WeekInfo*> out;
  for (const auto& r : keyed.rows)
    if (r.week == week) out.push_back(&r);
  return out;
}

const Menu::TextQuest::Quest7WeekInfo* Quests7WeekDatabase::GetQuest7WeekAtID(int32_t week, int32_t day) const {
  if (auto* r = keyed.Find(std::to_string(week) + "^" + std::to_string(day))) return r;
  Logger::LogError("Database don't find Quest7WeekInfo by name ", week);
  return nullptr;
}
