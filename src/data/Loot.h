#pragma once
// The reward bundle: a list of reward elements (kind, sub-id, count), read from the JSON form
// {"ID", "SubID", "Count"} that every reward of the game uses.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ResType.h"
#include "engine/core/JsonFwd.h"

namespace Menu {

/// One reward element. A new element has all three fields 0.
struct LootElement {
  ResType resType = static_cast<ResType>(0);
  /// The sub-id: car id for Shard, ingredient id for Ingredient, skin id for CarSkin, feature id
  /// for GameProgress; 0 for every other kind.
  int32_t elId = 0;
  /// The amount.
  int32_t elCount = 0;
};

using LootElementPtr = std::shared_ptr<LootElement>;
class Loot;
/// Bundles are shared, never copied: an offer without contents shows its table row's bundle, and
/// a popup keeps the very bundle it was opened with.
using LootPtr = std::shared_ptr<Loot>;

class ILoot {
 public:
  virtual ~ILoot() = default;
  /// Appends the elements of a loot array (null or not an array appends nothing).
  virtual void Parse(const engine::Json* array) = 0;
  /// The element list itself.
  virtual std::vector<LootElementPtr>& GetAvailableRes() = 0;
};

class Loot : public ILoot {
 public:
  /// Marks a doubled reward.
  bool isX2Reward = false;
  /// The elements in JSON or addition order; repeats are kept (only Add merges).
  std::vector<LootElementPtr> resOnTypes;

  /// Elements one reward list may hold: more than any bundle of the game (every ingredient kind
  /// at once is 176), few enough that granting them one by one, each with its sound, is quick. A
  /// list from outside with more keeps its first ones; the rest are logged and dropped.
  static constexpr size_t kMaxElements = 256;

  Loot() = default;
  /// A bundle holding this element object.
  explicit Loot(LootElementPtr element);
  /// A new bundle of the one element read from a loot object (null, or an element that cannot
  /// be read, gives an empty bundle).
  static LootPtr FromObject(const engine::Json* object);
  /// A new bundle of the elements of a loot array (null gives an empty bundle), at most
  /// kMaxElements of them.
  static LootPtr FromArray(const engine::Json* array);

  /// Appends the elements of a loot array until the bundle holds kMaxElements.
  void Parse(const engine::Json* array) override;
  std::vector<LootElementPtr>& GetAvailableRes() override { return resOnTypes; }
  /// One element from a loot object; null for a null object. An element without a whole "ID"
  /// or "Count" (or "SubID" where it is read) is null too, with a log line, so the caller skips
  /// it and keeps the rest of the answer. An "ID" that names no kind is kept as its number; a
  /// "Count" below 0 is read as 0 (logged).
  static LootElementPtr Parse(const engine::Json& object);
  /// Appends the given element object (no copy, no merge).
  void AddRes(LootElementPtr element);
  /// Merges another bundle: counts of equal kind and sub-id are summed, others appended as copies.
  void Add(const Loot& other);
};

/// The currency in which an offer is priced (numbers as in ResType).
enum class CurrencyType : int32_t {
  Free = -1,
  Silver = 2,
  Gold = 3,
  UserXP = 9,
  Powder = 10,
  ClanPoint = 12,
  MaraphonePoint = 13,
  Compaign3Point = 14,
  BigChestPoint = 15,
  /// A price in the store's real money (shown with its decimals, without an icon).
  RealMoney = 16,
};

/// A count plus a reward's amount, kept within the 32-bit range whatever the amount says.
inline int32_t AddCount(int32_t count, int32_t amount) {
  const int64_t sum = static_cast<int64_t>(count) + amount;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

/// Applies every element of a bundle locally, in order, through the model that claims its kind
/// (DataManager::GetRewardApply); an element whose kind no model claims is skipped.
void GrantLoot(ILoot& loot);

}  // namespace Menu
