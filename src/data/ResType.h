#pragma once
// The resource kinds by which rewards, prices and change events are keyed (11 has no name).
#include <cstdint>

namespace Menu {

enum class ResType : int32_t {
  Free = -1,
  Ingredient = 0,
  Shard = 1,
  Silver = 2,
  Gold = 3,
  Present = 4,
  Benzin = 5,
  Diesel = 6,
  Chest1 = 7,
  Chest2 = 8,
  UserXP = 9,
  Powder = 10,
  ClanPoint = 12,
  MaraphonePoint = 13,
  Compaign3Point = 14,
  CarCraftSet = 15,
  RealMoney = 16,
  CarStarsLevel = 17,
  CarSkin = 18,
  MissionTries = 19,
  GameProgress = 20,
};

}  // namespace Menu
