#include "garage/CarRules.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"

namespace {

DataManager* Tables() {
  auto* dm = DataManager::Instance();
  if (!dm) Logger::LogError("Car rules asked before the data models exist; nothing is possible");
  return dm;
}

const CarStarsPriceDatabase* StarPrices() {
  auto* dm = Tables();
  return dm ? dm->carStarsUpPriceDatabase.get() : nullptr;
}

// The shard price of going from that star level to the next: a star the table has no row for is
// logged and costs nothing (the one rule of every shard price: the star-ups, the opening price
// of the garage and the workspace, the menu's new-car check).
int32_t StarShards(const CarStarsPriceDatabase& table, int32_t stars) {
  if (stars < 0 || stars >= table.GetMaxStarsInBase()) {
    Logger::LogError("Database don't find star price of level ", stars, "; it costs 0 shards");
    return 0;
  }
  return table.GetStarsUpPriceAtLevel(stars).shards;
}

// The player's holding of an ingredient; 0 for one the ingredient table does not know.
int64_t Held(int32_t ingrId) {
  auto* dm = DataManager::Instance();
  const auto* row = dm && dm->resIngrDatabase ? std::as_const(*dm->resIngrDatabase).GetIngredient(ingrId) : nullptr;
  return row ? row->count : 0;
}

bool SlotBuilt(const CarInfo& car, int32_t slot) { return car.arrLoots[static_cast<size_t>(slot - 1)] == 1; }

}  // namespace

namespace Menu {

// ---------------------------------------------------------------- stars

bool StarsUp::IsAvailable(const CarInfo& car) {
  const auto row = car.CarStatic();
  const auto* prices = StarPrices();
  if (!row || !prices) return false;
  return car.stars < row->tier + 2 && car.Shards() >= StarShards(*prices, car.stars);
}

int32_t StarsUp::GetShardsToUpNextStar(const CarInfo& car) {
  const auto* prices = StarPrices();
  // A car at its last star has no next one to price.
  if (!prices || car.stars >= car.MaxStars()) return 0;
  return StarShards(*prices, car.stars);
}

int32_t StarsUp::GetShardsToOpenCar(const CarInfo& car) {
  const auto row = car.CarStatic();
  const auto* prices = StarPrices();
  if (!row || !prices) return 0;
  int64_t sum = 0;
  for (int32_t star = 0; star < row->minStarsToOpen; ++star) sum += StarShards(*prices, star);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

int32_t StarsUp::CountAvailableUpStars(const CarInfo& car, int32_t addShards) {
  const auto row = car.CarStatic();
  const auto* prices = StarPrices();
  if (!row || !prices) return 0;
  const int64_t held = static_cast<int64_t>(car.Shards()) + addShards;
  int64_t sum = 0;
  int32_t count = 0;
  // The running sum only grows with the table's prices, so the stars paid for are the next ones
  // in a row; the walk stops at the first star they do not pay for.
  for (int32_t star = std::max(car.stars, 0); star < prices->GetMaxStarsInBase(); ++star) {
    sum += StarShards(*prices, star);
    if (held < sum) break;
    ++count;
  }
  return count;
}

bool StarsUp::IsReadyToOpen(const CarInfo& car) {
  if (car.stars != 0 || car.Shards() <= 0 || !car.CarStatic()) return false;
  return car.Shards() >= GetShardsToOpenCar(car);
}

// ---------------------------------------------------------------- level

bool LevelUp::IsAvailable(const CarInfo& car) {
  if (car.Level() >= kMaxLevel || !car.CarStatic()) return false;
  auto* dm = Tables();
  auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (!user || !user->Myself() || !money || !dm->carLevelUpPriceDatabase) return false;
  if (car.Level() >= user->Myself()->Level()) return false;
  // A level without a price row is logged by the table and costs nothing.
  return money->Silver() >= dm->carLevelUpPriceDatabase->GetPriceAtId(car.Level());
}

}  // namespace Menu

// ---------------------------------------------------------------- set-up

bool SetUp::IsAvailable(const CarInfo& car) {
  if (!car.CarStatic()) return false;
  const bool allBuilt = std::all_of(car.arrLoots.begin(), car.arrLoots.end(), [](int32_t f) { return f == 1; });
  // Below the last level only: a set beyond it (a bad answer) offers nothing either.
  return allBuilt && car.Set() < kLastSet;
}

// ---------------------------------------------------------------- part builds

bool CheckPartBuild::IsAvailable(const CarInfo& car, int32_t idPart) {
  if (idPart < 1 || idPart > kSlots) {
    Logger::LogError("Part slot ", idPart, " of car ", car.Id(), " does not exist");
    return false;
  }
  const auto row = car.CarStatic();
  if (!row) return false;
  auto* dm = Tables();
  // The table logs a missing requirement; such a slot cannot be built.
  const PartCraftReq* req = dm && dm->carCraftPartsDatabase
                                ? dm->carCraftPartsDatabase->GetPartReqAtID(row->craftId, car.Set(), idPart)
                                : nullptr;
  if (!req) return false;
  return std::all_of(req->ingrs.begin(), req->ingrs.end(),
                     [](const Menu::Ingredient& need) { return Held(need.ingrId) >= need.count; });
}

bool CheckPartBuild::IsAvailable(const CarInfo& car) {
  for (int32_t slot = 1; slot <= kSlots; ++slot)
    if (!SlotBuilt(car, slot) && IsAvailable(car, slot)) return true;
  return false;
}

int32_t CheckPartBuild::CountAvailable(const CarInfo& car) {
  int32_t count = 0;
  for (int32_t slot = 1; slot <= kSlots; ++slot)
    if (!SlotBuilt(car, slot) && IsAvailable(car, slot)) ++count;
  return count;
}

// ---------------------------------------------------------------- the garage's attention

namespace Menu::Garage {

bool CarNeedsAttention(const CarInfo& car) {
  if (car.stars <= 0) return false;
  return SetUp::IsAvailable(car) || StarsUp::IsAvailable(car) || CheckPartBuild::CountAvailable(car) > 0;
}

int32_t GarageRedAlert(const CarDatabase& catalogue) {
  return std::any_of(catalogue.carInfos.begin(), catalogue.carInfos.end(), CarNeedsAttention) ? 1 : 0;
}

}  // namespace Menu::Garage
