/*
 * Numbers the resource kinds and gives the name for a value. The loot reader casts a JSON ID
 * straight to the enum, so these numbers are part of the data format, and a value may match no
 * enumerator; ToString answers for those as well.
 */
#pragma once
// The resource kinds by which rewards, prices and change events are keyed (11 has no name).
#include <cstdint>
#include <string_view>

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
  // CurrencyType uses 15 for BigChestPoint, so a cast between the two enums changes the meaning of
  // this number.
  CarCraftSet = 15,
  RealMoney = 16,
  CarStarsLevel = 17,
  CarSkin = 18,
  MissionTries = 19,
  GameProgress = 20,
};

/// The value name ("Silver", "Diesel", ...); "11" for the unnamed value and "Unknown" outside.
constexpr std::string_view ToString(ResType type) {
  switch (type) {
    case ResType::Free:
      return "Free";
    case ResType::Ingredient:
      return "Ingredient";
    case ResType::Shard:
      return "Shard";
    case ResType::Silver:
      return "Silver";
    case ResType::Gold:
      return "Gold";
    case ResType::Present:
      return "Present";
    case ResType::Benzin:
      return "Benzin";
    case ResType::Diesel:
      return "Diesel";
    case ResType::Chest1:
      return "Chest1";
    case ResType::Chest2:
      return "Chest2";
    case ResType::UserXP:
      return "UserXP";
    case ResType::Powder:
      return "Powder";
    case ResType::ClanPoint:
      return "ClanPoint";
    case ResType::MaraphonePoint:
      return "MaraphonePoint";
    case ResType::Compaign3Point:
      return "Compaign3Point";
    case ResType::CarCraftSet:
      return "CarCraftSet";
    case ResType::RealMoney:
      return "RealMoney";
    case ResType::CarStarsLevel:
      return "CarStarsLevel";
    case ResType::CarSkin:
      return "CarSkin";
    case ResType::MissionTries:
      return "MissionTries";
    case ResType::GameProgress:
      return "GameProgress";
  }
  // Reached only by values without an enumerator, which the fixed int32_t base allows: 21 gives
  // "Unknown". The returned views point to literals, so they stay valid for the whole run.
  return static_cast<int32_t>(type) == 11 ? "11" : "Unknown";
}

}  // namespace Menu
