#pragma once
// A recorded track of one car: its pedal events and its position samples every 0.1 s of race
// time. Other players replay it as a ghost, so the member names, types and order are part of
// the track format that every client reads and writes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

/// One pedal change.
class CarStampControl {
 public:
  /// Game clock in seconds (time since the game started) when the pedals changed.
  float timeActor = 0;
  bool forceDirForward = false;  ///< gas held after the change
  bool forceDirBack = false;     ///< brake held after the change

  CarStampControl() = default;
  CarStampControl(float time, bool gas, bool brake) : timeActor(time), forceDirForward(gas), forceDirBack(brake) {}
  bool operator==(const CarStampControl&) const = default;
};

/// A rotation about the view axis kept as a quaternion (x, y, z, w), as the track stores it.
struct TrackQuaternion {
  float x = 0, y = 0, z = 0, w = 1;
  /// A rotation of this many degrees about the view axis.
  static TrackQuaternion FromZDegrees(float degrees);
  /// The angle about the view axis in degrees, in (-180, 180].
  float ZDegrees() const;
  /// Spherical interpolation, t clamped to 0..1, along the shorter arc.
  static TrackQuaternion Slerp(TrackQuaternion a, TrackQuaternion b, float t);
};

/// One position sample of the car.
class CarStampBehaviur {
 public:
  float t = 0;                           ///< seconds since the go signal
  float x = 0, y = 0;                    ///< world position of the car body
  float rX = 0, rY = 0, rZ = 0, rW = 1;  ///< body rotation as a quaternion
  float fWS = 0, rWS = 0;                ///< local y of the front and rear wheel bodies
  float fWV = 0, rWV = 0;                ///< angular velocity of the front and rear wheel bodies, degrees per second

  CarStampBehaviur() = default;
  CarStampBehaviur(float time, engine::Vector2 position, TrackQuaternion rotation)
      : t(time), x(position.x), y(position.y), rX(rotation.x), rY(rotation.y), rZ(rotation.z), rW(rotation.w) {}

  /// The position a car is placed at from this sample: lifted by 0.1 so it stands on the ground.
  engine::Vector2 GetVector2() const { return {x, y + 0.1f}; }
  TrackQuaternion GetQuaterion() const { return {rX, rY, rZ, rW}; }
  bool operator==(const CarStampBehaviur&) const = default;
};

namespace Gameplay {

class BotRout {
 public:
  /// Written as 0; readers do not use it.
  int32_t carID = 0;
  /// Shared with the car that records into or replays from it.
  std::shared_ptr<std::vector<CarStampControl>> carControl = std::make_shared<std::vector<CarStampControl>>();
  std::shared_ptr<std::vector<CarStampBehaviur>> carBehaviur = std::make_shared<std::vector<CarStampBehaviur>>();
};

}  // namespace Gameplay
