#pragma once
// What the rest of the game asks of a car's visuals: the skin, the drawing order and layer, and
// every particle effect of the car (wheel dust, traces, bursts, smoke, boost, gear change, wreck,
// and the wheel effects a ground zone swaps in). Positions are in the car body's own space;
// wheel ids are 0 rear and 1 front.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CarController;
namespace engine {
class ParticleEmitter;
}

/// Effects by wheel id (empty slots are allowed).
using CarFxList = std::vector<engine::Ref<engine::ParticleEmitter>>;

class ICarVisualize {
 public:
  virtual ~ICarVisualize() = default;
  virtual void Init(CarController* car) = 0;
  virtual void SetSkinMod(int idMod) = 0;
  virtual void SetCustomSticker(const std::string& sprite) = 0;
  virtual void SetCustomWheels(const std::string& sprite) = 0;
  virtual void ChangeLayerCar(const std::string& nameLayer) = 0;
  virtual void ChangeOrderCarOnLevel(int level) = 0;
  virtual void ChangeOrderCar(int minOrder) = 0;
  virtual int GetMaxOrder() const = 0;
  virtual void SetWheelsHideOffset(engine::Vector2 offsetRear, engine::Vector2 offsetFront) = 0;
  virtual void SyncWheelDetect(engine::Vector2 pos, int wheelId) = 0;
  /// dir 1, or -1 when the wheel turns with negative speed.
  virtual void PlayGroundFX(engine::Vector2 pos, int dir, int wheelId, bool isPlay) = 0;
  virtual void PlayBreakFX(float power, engine::Vector2 pos, int wheelId) = 0;
  virtual void PlayTraceFX(engine::Vector2 pos, int wheelId, bool isPlay) = 0;
  virtual void PlayLandingFX(float power, engine::Vector2 pos, int wheelId) = 0;
  virtual void PlaySmokeFX(bool isPlay) = 0;
  virtual void PlayBoostFX(bool isPlay) = 0;
  virtual void PlayTransmissionFX() = 0;
  virtual void PlayDieFX(bool isPlay) = 0;
  /// A zone's four lists (null: none, when the car leaves the zone).
  virtual void SetZoneFX(const CarFxList* listFXwheelZoneMine, const CarFxList* listFXwheelZoneHide,
                         const CarFxList* listFXwheelZoneLandingMine, const CarFxList* listFXwheelZoneLandingHide) = 0;
};
