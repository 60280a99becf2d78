#pragma once
// The rule that says whether a car's next star can be raised with what the player holds.
class CarInfo;
class CarStarsPriceDatabase;

namespace Menu::StarsUp {

/// True when the car's stars are below its maximum (tier + 2) and its shards reach the shards of
/// the star-up price row for its current stars (the registry's star-price table unless given).
bool IsAvailable(const CarInfo& car, const CarStarsPriceDatabase* prices = nullptr);

}  // namespace Menu::StarsUp
