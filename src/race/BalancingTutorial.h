#pragma once
// The balancing tutorial of the first race: it coaches the pedals while the player's car keeps
// its balance. This is its race-facing part; the coaching itself comes with the tutorials, so
// for now each step only notes that it was reached.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

namespace Gameplay {

class UIManagerTutorial;

class BalancingTutorial : public engine::Component {
 public:
  /// Binds the tutorial to the player's car and the tutorial race's display.
  virtual void Init(CarController& car, UIManagerTutorial* ui);
  /// The countdown is about to start: the pedal hint.
  virtual void OnPrepareStart();
  /// The race has gone.
  virtual void OnStartRace();

 protected:
  engine::Ref<CarController> car_;
};

}  // namespace Gameplay
