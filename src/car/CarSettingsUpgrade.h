#pragma once
// The per-race upgrade record of one car (the player's or an opponent's), built by the menus and
// mission objects and read by the car when it is initialised.
#include <cstdint>
#include <string>
#include <vector>

#include "data/CarTables.h"
#include "data/PartData.h"
#include "track/BotRout.h"

class CarSettingsUpgrade {
 public:
  bool isUser = false;
  int32_t levelOrder = 1;  ///< drawing order of an opponent on the track
  int32_t tierCar = 1;     ///< sets the speed-up skill's strength
  int32_t skinMod = 0;
  std::string name, nameCar, countryId;
  int32_t level = 0, set = 0, power = 0;
  int32_t finishBotTime = 0;  ///< an opponent's recorded finish time, milliseconds
  /// Image paths (empty: none).
  std::string carIcon, avaIcon, countryIcon;
  /// Part bonuses; motor is the progress 0..1 of every scaled setting, the others are carried.
  float motor = 0, turbine = 0, wheel = 0, transmission = 0, tank = 0, crashpower = 0;
  /// The engine sounds of the player's car (an opponent's engine is not heard).
  Menu::SoundCar engineCarSound;
  /// An opponent's input, the player's output.
  Gameplay::BotRout botRout;

  /// Copies the bonuses of the first six parts, in order, into motor .. crashpower.
  void SetPartBonusCoeff(const std::vector<PartData>& parts);
};
