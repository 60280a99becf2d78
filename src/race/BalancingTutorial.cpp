/*
 * Keeps a reference to the player's car from binding on, and marks the preparation of the start
 * and the start itself with a log line each.
 */
#include "race/BalancingTutorial.h"

#include "car/CarController.h"
#include "core/Logger.h"

namespace Gameplay {

void BalancingTutorial::Init(CarController& car, UIManagerTutorial*) {
  car_ = &car;
  Logger::Log("Balancing tutorial bound to the player's car (its coaching comes with the tutorials)");
}

void BalancingTutorial::OnPrepareStart() { Logger::Log("Balancing tutorial: the start is being prepared"); }

void BalancingTutorial::OnStartRace() { Logger::Log("Balancing tutorial: the race started"); }

}  // namespace Gameplay
