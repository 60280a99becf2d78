#pragma once
// One racer's leaderboard entry in the race: position, finish time and place, and the display
// data copied from the car's upgrade record.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Gameplay {

class CarStatus {
 public:
  bool isFuelEnd = false;
  bool isDie = false;
  /// The car's race is over (finish line passed, or lost).
  bool isFinish = false;
  bool isBoostTaked = false;
  /// The place, from 1; 4 means lost.
  int32_t finishRank = 0;
  /// Race time in milliseconds from the go signal; opponents carry their recorded time from the
  /// start; 0 for a lost race.
  int32_t timeFinish = 0;
  /// World x of the car's front end, updated every frame.
  float currPosOnLine = 0;
  std::string nikName = "No name";
  std::string countryId;
  std::string nameCar;
  int32_t level = 0, set = 0, power = 0;
  /// Image paths (empty: none).
  std::string avaIcon, flagIcon;
  bool isUser = false;
  /// The car's race id (the leaderboard key).
  int32_t idCar = 0;

  /// Earlier finish first.
  bool operator<(const CarStatus& other) const { return timeFinish < other.timeFinish; }
};

/// The race's leaderboard: each car's race id with its status, in load order (the player's
/// first).
using CarsLiderboard = std::vector<std::pair<int, CarStatus>>;

}  // namespace Gameplay
