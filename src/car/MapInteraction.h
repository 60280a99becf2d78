#pragma once
// The parts of a map that act on the car itself: the damage prop that kicks the front wheel up
// and vanishes until the next restart, and the car's interaction trigger, which collects
// pick-ups and fires the map's interactive decorations as the car passes them.
#include <vector>

#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "track/Props.h"

class ItemInteractionBase;
namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class DemageProp : public engine::Component, public IProps {
 public:
  /// {"inmulsForce"}
  void Configure(const engine::Json& values) override;

  engine::Vector2 defPos;
  float defRot = 0;
  engine::Ref<engine::Rigidbody2D> rd;
  /// Newton seconds of the upward kick at no damage reduction.
  float inmulsForce = 0;

  void Init() override;
  void Restart() override;

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

namespace Gameplay {

class ISoundEmitter;

class Interaction : public engine::Component {
 public:
  std::vector<engine::Ref<ItemInteractionBase>> itemInteractionBases;
  bool isPropsActivated = false;
  engine::Ref<engine::GameObject> tr;
  /// The race's sound player; pick-ups play their sound only when there is one.
  ISoundEmitter* soundEmitter = nullptr;

  /// Keeps the map's decorations and the race's sound player; starts watching the decorations
  /// when there are any.
  void InitProps(const std::vector<engine::Ref<ItemInteractionBase>>& items, ICarRaceManager* manager);
  /// The watching routine: every frame, each decoration whose moment has come fires.
  engine::Routine CircleCheckProps();

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Ref<ICarRaceManager> manager_;
  engine::RoutineHandle check_;
};

}  // namespace Gameplay
