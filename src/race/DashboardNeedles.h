#pragma once
// The dashboard's needle widgets: a dial needle turned between its start and end angles, and the
// tachometer's start-boost decoration (markers sweeping onto the green zone, the needle's shadow
// at the go signal). The dashboard already drives them through these operations; the dials
// themselves are not drawn yet, so each operation logs once and does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}


class RPMRotateUi : public engine::Component {
 public:
  /// Needle at value 0.
  void Init();
  /// v from 0 (start angle) to 1 (end angle).
  void SetValue(float v);
  /// The needle's angle in degrees.
  float GetCurrValue() const { return currDegree; }
  /// End angle minus start angle, degrees.
  float GetDeltaDegree() const { return deltaDegree; }
  void ChangeMax(int max) { maxParams = max; }
  int GetMax() const { return maxParams; }
  /// x the start angle, y the end angle, degrees.
  engine::Vector2 startFinishDegreeRotation;

 private:
  int maxParams = 1;
  float deltaDegree = 0, currDegree = 0;
};

class RPMBoostAnimation : public engine::Component {
 public:
  /// Angles in degrees of the dial's ends and the green zone's edges, and the zone's arc.
  void Init(float posMin, float posMax, float startPosZone, float endPosZone, engine::Image* greenZone);
  /// The countdown began: the markers sweep onto the zone's edges.
  void StartAnimate();
  /// The go signal's verdict: a shadow of the needle at angle, grey (0), green (1) or yellow (2).
  void SetShadowPos(float angle, int mode);
};

