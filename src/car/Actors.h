#pragma once
// How a car is driven: an input produces pedal records, actors (engine, air rotation) react to them.
#include <cstdint>

#include "engine/core/Component.h"

class CarController;
namespace Gameplay {
class RaceUiEvents;

/// The kind of actor a pedal record is meant for.
enum class ActorsType : int32_t { None = 0, Engine = 1, Force = 2 };
}  // namespace Gameplay

class InputData {
 public:
  explicit InputData(Gameplay::ActorsType type) : inpActorsType(type) {}
  virtual ~InputData() = default;
  Gameplay::ActorsType inpActorsType;
};

class UiInputData : public InputData {
 public:
  UiInputData() : InputData(Gameplay::ActorsType::Engine) {}
  bool forceDirForward = false;  ///< gas held
  bool forceDirBack = false;     ///< brake held
};

class IActor {
 public:
  virtual ~IActor() = default;
  virtual void Init(CarController* carController) = 0;
  virtual Gameplay::ActorsType GetActorsType() const = 0;
  virtual void Activate(const InputData& inputData) = 0;
  virtual void SetActiveActor(bool isActive) = 0;
  virtual void Restart() = 0;
};

class IInput {
 public:
  virtual ~IInput() = default;
  virtual void Init(CarController* carController, Gameplay::RaceUiEvents* uiManager) = 0;
  virtual void SetInputActive(bool isInputWork) = 0;
  virtual void Restart() = 0;
};

class ActorBase : public engine::Component, public IActor {
 public:
  /// {"currActorType": 1}
  void Configure(const engine::Json& values) override;
  Gameplay::ActorsType GetActorsType() const override { return currActorType; }
  void SetActiveActor(bool isActive) override { isActiveActor = isActive; }
  Gameplay::ActorsType currActorType = Gameplay::ActorsType::Engine;
  bool isActiveActor = false;
};

/// An actor kind whose operations do nothing.
class Force : public ActorBase {
 public:
  void Init(CarController*) override {}
  void Activate(const InputData&) override {}
  void Restart() override {}
};

class InputBase : public engine::Component, public IInput {
 public:
  void SetInputActive(bool isInputWork) override { isInputActive = isInputWork; }
  engine::Ref<CarController> carController;
  bool isInputActive = false;
};
