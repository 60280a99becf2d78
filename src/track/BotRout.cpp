/*
 * Turns angles about the view axis into quaternions and back, and blends two of them.
 */
#include "track/BotRout.h"

#include <cmath>

TrackQuaternion TrackQuaternion::FromZDegrees(float degrees) {
  // A quaternion stores half the angle: 90 degrees gives z and w of about 0.707.
  float half = degrees * engine::Mathf::Deg2Rad * 0.5f;
  return {0, 0, std::sin(half), std::cos(half)};
}

float TrackQuaternion::ZDegrees() const {
  // Only a rotation about z is meaningful in the side view; x and y are ignored.
  float a = 2.f * std::atan2(z, w) * engine::Mathf::Rad2Deg;
  while (a > 180.f) a -= 360.f;
  while (a <= -180.f) a += 360.f;
  // z = 0.707 with w = -0.707 comes out as 270 and is returned as -90.
  return a;
}

TrackQuaternion TrackQuaternion::Slerp(TrackQuaternion a, TrackQuaternion b, float t) {
  t = engine::Mathf::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {
    // Negating all four parts keeps the same rotation.
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Near-equal rotations bring sin(theta) close to 0, so they blend linearly.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  TrackQuaternion r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (n > 1e-6f) r = {r.x / n, r.y / n, r.z / n, r.w / n};
  return r;
}
