/*
 * Turns loot JSON into bundles of shared elements, merges bundles and passes elements on to the
 * models that apply them. Both factories end in the single-object Parse, which checks one element
 * and gives null for one it cannot use; callers skip that null and carry on. The array Parse adds
 * the size limit. GrantLoot walks a finished list and asks the DataManager for a model per
 * element.
 */
#include "data/Loot.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace Menu {

Loot::Loot(LootElementPtr element) {
  if (element) resOnTypes.push_back(std::move(element));
}

LootPtr Loot::FromObject(const engine::Json* object) {
  auto l = std::make_shared<Loot>();
  if (object && !object->is_null())
    if (auto e = Parse(*object)) l->resOnTypes.push_back(std::move(e));
  return l;
}

LootPtr Loot::FromArray(const engine::Json* array) {
  auto l = std::make_shared<Loot>();
  l->Parse(array);
  return l;
}

LootElementPtr Loot::Parse(const engine::Json& object) {
  if (object.is_null()) return nullptr;
  if (!object.is_object()) {
    Logger::LogWarning("Loot element is not an object: ", object.dump());
    return nullptr;
  }
  // A whole number that fits in 32 bits, or nothing.
  auto whole = [&object](const char* key, int32_t& out) {
    // On failure out keeps its old value, and a missing key looks the same to the caller as a bad
    // value. The range is tested before the cast, so 2147483648 is refused rather than wrapped.
    auto it = object.find(key);
    if (it == object.end()) return false;
    auto v = engine::json::AsInt64(*it);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
    out = static_cast<int32_t>(*v);
    return true;
  };
  int32_t idValue = 0, countValue = 0;
  if (!whole("ID", idValue) || !whole("Count", countValue)) {
    Logger::LogWarning("Loot element without a whole \"ID\" or \"Count\" is skipped: ", object.dump());
    return nullptr;
  }
  if (countValue < 0) {
    // A reward takes nothing away: every granter and display sees none of it.
    Logger::LogWarning("Loot element with a count below 0 is read as 0: ", object.dump());
    countValue = 0;
  }
  auto e = std::make_shared<LootElement>();
  e->resType = static_cast<ResType>(idValue);
  e->elCount = countValue;
  const auto t = e->resType;
  // Only these four kinds read SubID. Elsewhere elId stays 0 even if the JSON has one, so Add can
  // match two Silver elements by kind and sub-id.
  if (t == ResType::Ingredient || t == ResType::Shard || t == ResType::CarSkin || t == ResType::GameProgress) {
    int32_t subValue = 0;
    if (!whole("SubID", subValue)) {
      Logger::LogWarning("Loot element without a whole \"SubID\" is skipped: ", object.dump());
      return nullptr;
    }
    e->elId = subValue;
  }
  return e;
}

void Loot::Parse(const engine::Json* array) {
  if (!array || array->is_null()) return;
  if (!array->is_array()) {
    Logger::LogWarning("Loot is not an array: ", array->dump());
    return;
  }
  size_t index = 0;
  for (const auto& item : *array) {
    // The limit counts what the bundle already holds, and unreadable elements take no room. With
    // 250 held and 10 readable ones given, 6 are added and the last 4 dropped.
    if (resOnTypes.size() >= kMaxElements) {
      // A reward of thousands of elements is no reward of this game: granting each one with its
      // sound would hold the game for minutes.
      Logger::LogError("Reward list of ", array->size(), " elements holds more than ", kMaxElements, "; the ",
                       array->size() - index, " from element ", index, " on are dropped");
      break;
    }
    // Counted before parsing, so skipped elements keep the logged positions in step with the
    // array.
    ++index;
    if (auto e = Parse(item)) AddRes(std::move(e));
  }
}

void Loot::AddRes(LootElementPtr element) {
  if (element) resOnTypes.push_back(std::move(element));
}

void Loot::Add(const Loot& other) {
  // Snapshot: merging a bundle into itself must not walk the elements it appends.
  const std::vector<LootElementPtr> items = other.resOnTypes;
  for (const auto& o : items) {
    if (!o) continue;
    LootElement* match = nullptr;
    for (auto& mine : resOnTypes)
      if (mine && mine->resType == o->resType && mine->elId == o->elId) {
        match = mine.get();
        break;
      }
    // Changes the element in place, so another bundle sharing this pointer sees the sum too.
    // Merging Silver 50 and Silver 25 into Silver 100 gives 175.
    if (match) match->elCount = AddCount(match->elCount, o->elCount);
    else resOnTypes.push_back(std::make_shared<LootElement>(*o));
  }
}

void GrantLoot(ILoot& loot) {
  auto* dm = DataManager::Instance();
  if (!dm) {
    Logger::LogError("Reward granted before the data models exist; skipped");
    return;
  }
  for (const auto& e : loot.GetAvailableRes()) {
    if (!e) continue;
    if (auto* apply = dm->GetRewardApply(e->resType)) apply->AddThing(*e);
  }
}

}  // namespace Menu
