/*
 * Turns the answers about achievements into progress, collected loot and a player ranking.
 * DataAchievements keeps progress by achievement id as an optional map: none until an answer or a
 * local change fills it. Parsing replaces that map whole, while SetReached and SetCollected adjust
 * single entries, and HasReadyToCollect compares it with the achievements table. In progress and
 * ranking, a malformed entry is left out and the rest is kept; an answer without its data leaves
 * the earlier state standing.
 */
#include "social/DataAchievements.h"

#include <algorithm>
#include <charconv>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/ShopEventTables.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace Menu::Achievement {

namespace {

// A property name read as a decimal id; none for anything else ("", "1a", " 1", "0x1", a
// number outside 32 bits).
std::optional<int32_t> DecimalId(const std::string& name) {
  int32_t v = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, v, 10);
  // from_chars stops at the first character that is no digit: for "12a" it reads 12 and leaves ptr
  // on the a, so the name is rejected for not being used up. A leading minus is accepted.
  if (name.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

// A whole number within 32 bits under key; none when missing or of another type.
std::optional<int32_t> Whole(const engine::Json& o, const char* key) {
  const engine::Json* v = J::Find(o, key);
  auto n = v ? J::AsInt64(*v) : std::nullopt;
  if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*n);
}

}  // namespace

const Menu::Static::AchievementsStatData* AchievementRow(int32_t achievementId) {
  auto* dm = DataManager::Instance();
  return dm && dm->achievementsDatabase ? dm->achievementsDatabase->GetDataAtID(achievementId) : nullptr;
}

// ---------------------------------------------------------------- progress

void DataAchievements::ParseJson(const engine::Json& json) {
  const engine::Json* data = json.is_object() ? J::Find(json, "Data") : nullptr;
  isSuccess = data && data->is_object();
  if (isSuccess) ParseAchievements(*data);
  else Logger::LogWarning("The achievements answer has no progress object; the progress stays as it was");
  DataBase::ParseJson(json);
}

void DataAchievements::ParseAchievements(const engine::Json& object) {
  if (!object.is_object()) {
    Logger::LogWarning("Achievement progress that is not an object is ignored: ", object.dump().substr(0, 200));
    return;
  }
  // Built aside and moved in at the end, so ids absent from the new answer disappear. An empty
  // object still leaves a map, empty but present.
  std::map<int32_t, AchivementInfo> progress;
  for (const auto& [name, value] : object.items()) {
    const auto id = DecimalId(name);
    if (!id) {
      Logger::LogWarning("Achievement progress under \"", name, "\", which is not a decimal id, is left out");
      continue;
    }
    const auto count = value.is_object() ? Whole(value, "Progress") : std::nullopt;
    const auto collected = value.is_object() ? Whole(value, "IsCollected") : std::nullopt;
    if (!count || !collected) {
      Logger::LogWarning("Achievement ", *id, " without whole \"Progress\" and \"IsCollected\" is left out");
      continue;
    }
    // Only 1 means collected. "7" and "07" are the same id, and the one visited later overwrites
    // the other.
    progress[*id] = AchivementInfo{*count, *collected == 1};
  }
  achievementsProgress = std::move(progress);
}

// Needs the table row for its Max; without one nothing changes and the result is false. An
// existing collected mark is kept.
bool DataAchievements::SetReached(int32_t achievementId) {
  const auto* row = AchievementRow(achievementId);
  if (!row) return false;
  if (!achievementsProgress) achievementsProgress.emplace();
  (*achievementsProgress)[achievementId].progress = row->Max;
  return true;
}

void DataAchievements::SetCollected(int32_t achievementId) {
  if (!achievementsProgress) achievementsProgress.emplace();
  (*achievementsProgress)[achievementId].isCollected = true;
}

AchivementInfo DataAchievements::InfoOf(int32_t achievementId) const {
  if (!achievementsProgress) return {};
  auto it = achievementsProgress->find(achievementId);
  return it == achievementsProgress->end() ? AchivementInfo{} : it->second;
}

bool DataAchievements::HasReadyToCollect() const {
  if (!achievementsProgress) return false;
  auto* dm = DataManager::Instance();
  if (!dm || !dm->achievementsDatabase) return false;
  // Walks the table, so progress for an id without a row is ignored. With Max 10, an uncollected
  // progress of 10 or 12 is ready and 9 is not.
  for (const auto& row : dm->achievementsDatabase->GetAll()) {
    auto it = achievementsProgress->find(row.ID);
    if (it != achievementsProgress->end() && !it->second.isCollected && it->second.progress >= row.Max) return true;
  }
  return false;
}

// ---------------------------------------------------------------- collecting

void DataAchievementGet::LoadData(DataCallback callback, const DataArgs& args) {
  // The first argument is the achievement id, 0 when it is absent.
  parametrsLoadData = {{"AchievementID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataAchievementGet::ParseJson(const engine::Json& json) {
  // Cleared first, so a failed answer does not leave the loot of the previous one. A "Loot" key
  // that holds no array still counts as success and passes null on.
  loot = nullptr;
  const engine::Json* rewards = json.is_object() ? J::Find(json, "Loot") : nullptr;
  isSuccess = json.is_object() && json.contains("Loot");
  if (isSuccess) loot = Menu::Loot::FromArray(rewards && rewards->is_array() ? rewards : nullptr);
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- ranking

namespace {

// One missing or mistyped key rejects the whole player, so a ResultInfo is either filled from nine
// keys or not returned.
std::optional<ResultInfo> ReadRanked(const engine::Json& r) {
  if (!r.is_object()) return std::nullopt;
  ResultInfo info;
  struct IntKey {
    const char* key;
    int32_t ResultInfo::*field;
  };
  for (const IntKey& k :
       {IntKey{"P", &ResultInfo::Place}, IntKey{"A", &ResultInfo::Aid}, IntKey{"V", &ResultInfo::AvatarID},
        IntKey{"O", &ResultInfo::Power}, IntKey{"L", &ResultInfo::lvl}, IntKey{"X", &ResultInfo::exp},
        IntKey{"H", &ResultInfo::AchievementsCnt}}) {
    const auto v = Whole(r, k.key);
    if (!v) return std::nullopt;
    info.*k.field = *v;
  }
  for (auto [key, field] : {std::pair{"C", &ResultInfo::Country}, std::pair{"N", &ResultInfo::Nickname}}) {
    const engine::Json* v = J::Find(r, key);
    if (!v || !v->is_string()) return std::nullopt;
    info.*field = v->get<std::string>();
  }
  return info;
}

}  // namespace

void DataAchievementResults::ParseJson(const engine::Json& json) {
  const engine::Json* data = json.is_object() ? J::Find(json, "Data") : nullptr;
  isSuccess = data && data->is_array();
  if (isSuccess) {
    // Emptied only once a list has arrived; an empty list therefore clears the ranking, while a
    // failed answer keeps the old one.
    results.clear();
    for (const auto& r : *data) {
      if (auto row = ReadRanked(r)) results.push_back(std::move(*row));
      else Logger::LogWarning("A ranked player without every key is left out: ", r.dump().substr(0, 200));
    }
  } else {
    Logger::LogWarning("The ranking answer has no player list; the ranking stays as it was");
  }
  DataBase::ParseJson(json);
}

}  // namespace Menu::Achievement
