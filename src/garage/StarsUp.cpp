/*
 * Compares a car's stars with its maximum and its shards with the price row for its current stars;
 * silver plays no part in the result.
 */
#include "garage/StarsUp.h"

#include "data/CarTables.h"
#include "data/DataManager.h"
#include "garage/CarInfo.h"

namespace Menu::StarsUp {

bool IsAvailable(const CarInfo& car, const CarStarsPriceDatabase* prices) {
  if (!prices) {
    auto* dm = DataManager::Instance();
    prices = dm ? dm->carStarsUpPriceDatabase.get() : nullptr;
  }
  if (!prices || car.stars >= car.MaxStars()) return false;
  return car.Shards() >= prices->GetStarsUpPriceAtLevel(car.stars).shards;
}

}  // namespace Menu::StarsUp
