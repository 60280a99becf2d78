#pragma once
// Ground zones: trigger areas of a map. Every zone swaps the map's wheel effects of a car whose
// wheel is inside it for its own; ice, sand, marsh and water also push against the car's motion
// for a while after a wheel enters, and sand, marsh and water lift it.
#include <optional>
#include <string>
#include <vector>

#include "car/ICarVisualize.h"
#include "engine/core/Component.h"
#include "track/ZoneDatabase.h"

namespace engine {
class Collider2D;
}

namespace Gameplay {

class ZoneBase : public engine::Component, public IZone {
 public:
  std::vector<std::string> pathFXWheelsGround, pathFXWheelsLanding, pathFXWheelsTraces;
  /// The zone's own effects; the first four hold one per wheel (0 rear, 1 front).
  CarFxList listFXGraundMine, listFXGraundHide, listFXLandingMine, listFXLandingHide, listFXTraces;

  void Init(const ZoneDatabase& zoneDatabase) override = 0;
  /// Makes the zone's effect instances, once per zone.
  void LoadFX();
  /// An instance of one effect template at the scene root; none for an empty or unknown path.
  static engine::ParticleEmitter* LoadFX(const std::string& path);
  /// Hands the zone's wheel effects to the car, or takes them back.
  void SetDetectZone(CarController* car);
  void SetUnDetectZone(CarController* car);

  /// The car of a wheel collider ("wheel_r" or "wheel_f"); null for any other collider.
  static CarController* WheelCar(engine::Collider2D* collider);

 protected:
  /// The row of the zone's kind and the effects it names; false without a row.
  const ZoneSettings* ReadRow(const ZoneDatabase& zoneDatabase, ZoneType type);
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 public:
  /// A wheel of the car entered, or left, the zone's area.
  virtual void WheelEnter(CarController* car) { SetDetectZone(car); }
  virtual void WheelExit(CarController* car) { SetUnDetectZone(car); }
};

/// A zone that pushes the car for durationEffect seconds after a wheel enters.
class PushZoneBase : public ZoneBase {
 public:
  struct CarInZone {
    /// Game-clock seconds at which the push has run out.
    float timeOut = 0;
    engine::Ref<CarController> car;
  };

  float durationEffect = 2;
  float backForce = 2;
  float upForce = 10;
  /// At most one car: the zone acts on one car at a time.
  std::optional<CarInZone> cars;
  /// The fade factor of the current physics step, 0..1.
  float delta = 0;

  void Init(const ZoneDatabase& zoneDatabase) override;
  /// The kind's force on a body of velocity v at the fade factor; applied each physics step.
  virtual engine::Vector2 PushForce(engine::Vector2 v) const = 0;
  /// One physics step of the push at game time now (FixedUpdate calls it).
  void Push(float now);

 protected:
  virtual ZoneType Type() const = 0;
  /// The car's resistance to this kind (0: full strength).
  virtual float Reduce(const CarController& car) const = 0;
  virtual void OnCarEntered(CarController&, float) {}
  void FixedUpdate() override;

 public:
  void WheelEnter(CarController* car) override;
  void WheelExit(CarController* car) override;
};

class IceZone : public PushZoneBase {
 public:
  /// The wheel bodies' frictions when the car entered (kept, not read).
  float rearWheelFriction = 0, frontWheelFriction = 0;
  engine::Vector2 PushForce(engine::Vector2 v) const override;

 protected:
  ZoneType Type() const override { return ZoneType::IceZone; }
  float Reduce(const CarController& car) const override;
  void OnCarEntered(CarController& car, float r) override;
};

/// Zones that change only the wheel effects.
class EffectZone : public ZoneBase {
 public:
  void Init(const ZoneDatabase& zoneDatabase) override;

 protected:
  virtual ZoneType Type() const = 0;
};

class WoodZone : public EffectZone {
 protected:
  ZoneType Type() const override { return ZoneType::WoodZone; }
};
class StoneZone : public EffectZone {
 protected:
  ZoneType Type() const override { return ZoneType::StoneZone; }
};
class RoofZone : public EffectZone {
 protected:
  ZoneType Type() const override { return ZoneType::RoofZone; }
};

}  // namespace Gameplay

// The sand, marsh and water zones carry no namespace of their own.
class SandZone : public Gameplay::PushZoneBase {
 public:
  /// The force scale of the car that entered last.
  float reduceCoeff = 1;
  engine::Vector2 PushForce(engine::Vector2 v) const override;

 protected:
  Gameplay::ZoneType Type() const override { return Gameplay::ZoneType::SandZone; }
  float Reduce(const CarController& car) const override;
  void OnCarEntered(CarController&, float r) override { reduceCoeff = 1 - r; }
};

class MarshZone : public Gameplay::PushZoneBase {
 public:
  float reduceCoeff = 1;
  engine::Vector2 PushForce(engine::Vector2 v) const override;

 protected:
  Gameplay::ZoneType Type() const override { return Gameplay::ZoneType::MarsheZone; }
  float Reduce(const CarController& car) const override;
  void OnCarEntered(CarController&, float r) override { reduceCoeff = 1 - r; }
};

class WaterZone : public Gameplay::PushZoneBase {
 public:
  engine::Vector2 PushForce(engine::Vector2 v) const override;

 protected:
  Gameplay::ZoneType Type() const override { return Gameplay::ZoneType::WaterZone; }
  float Reduce(const CarController& car) const override;
};
