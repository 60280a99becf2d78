#pragma once
// The car progress rules that many screens share: whether a car is owned, what its next star and
// its opening cost in shards, whether a star-up, a level-up, a set-up or a part build is
// possible now, and whether the garage needs the player's attention. The rules read the car's
// state, the player's money, level and ingredients and the price tables, and change nothing.
// A car without a row in the car statics is never possible for anything (counts are 0).
#include <cstdint>

class CarInfo;
class CarDatabase;

namespace Menu {

class StarsUp {
 public:
  /// A star-up is possible now: the car is below its maximum stars and holds the shards of the
  /// next star (silver is asked for when the player confirms).
  static bool IsAvailable(const CarInfo& car);
  /// Shards the next star costs; 0 beyond the star-price table.
  static int32_t GetShardsToUpNextStar(const CarInfo& car);
  /// Shards a car needs to be opened: the prices of the stars below its opening stars.
  static int32_t GetShardsToOpenCar(const CarInfo& car);
  /// How many further stars in a row the car's shards plus addShards pay for, walking the
  /// star-price table to its end (callers cap it by the stars they show).
  static int32_t CountAvailableUpStars(const CarInfo& car, int32_t addShards);
  /// The car is not owned, holds shards and holds at least its opening price.
  static bool IsReadyToOpen(const CarInfo& car);
};

class LevelUp {
 public:
  /// The last car level: no level-up from here, whatever the player's level.
  static constexpr int32_t kMaxLevel = 80;
  /// A level-up by one is possible now: below level 80 and the player's level, and the player
  /// holds the silver of the level's price row.
  static bool IsAvailable(const CarInfo& car);
};

}  // namespace Menu

class SetUp {
 public:
  /// The last set-up level (screens show set + 1).
  static constexpr int32_t kLastSet = 9;
  /// Every part is built and a further set-up level exists (silver is asked for on confirming).
  static bool IsAvailable(const CarInfo& car);
};

class CheckPartBuild {
 public:
  static constexpr int32_t kSlots = 6;
  /// The player holds every ingredient of the part of slot idPart (1 to 6) at the car's set-up
  /// level; an empty requirement is buildable, a slot without a requirement row is not.
  static bool IsAvailable(const CarInfo& car, int32_t idPart);
  /// Some unbuilt slot can be built now.
  static bool IsAvailable(const CarInfo& car);
  /// How many unbuilt slots can be built now.
  static int32_t CountAvailable(const CarInfo& car);
};

namespace Menu::Garage {
/// An owned car with a set-up, a star-up or a part build possible (a level-up does not count):
/// what the garage tile's shine and red dot show.
bool CarNeedsAttention(const CarInfo& car);
/// The garage's red-alert answer: 1 when some owned car needs attention, else 0.
int32_t GarageRedAlert(const CarDatabase& catalogue);
}  // namespace Menu::Garage
