#pragma once
// The dashboard's needle widgets: a dial needle turned between its start and end angles, the
// tachometer's start-boost decoration (markers sweeping onto the green zone during the
// countdown, a coloured shadow of the needle where it stood at the go signal), and a fuel needle
// of its own form that the dashboard does not use.
#include <string>
#include <vector>

#include "core/CarCurve.h"
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

/// One dial's needle.
class RPMRotateUi : public engine::Component {
 public:
  /// {"image": path of the turned element (default: this object),
  ///  "startFinishDegreeRotation": [start, end] in degrees}
  void Configure(const engine::Json& values) override;

  /// Needle at value 0.
  void Init();
  /// v from 0 (start angle) to 1 (end angle); the element turns about the axis out of the screen.
  void SetValue(float v);
  /// The needle's angle in degrees.
  float GetCurrValue() const { return currDegree; }
  /// End angle minus start angle, degrees.
  float GetDeltaDegree() const { return deltaDegree; }
  void ChangeMax(int max) { maxParams = max; }
  int GetMax() const { return maxParams; }
  /// x the start angle, y the end angle, degrees.
  engine::Vector2 startFinishDegreeRotation;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::GameObject> image;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int maxParams = 1;
  float deltaDegree = 0, currDegree = 0;
};

/// The tachometer's start-boost decoration.
class RPMBoostAnimation : public engine::Component {
 public:
  /// {"markers": [path of the zone-start marker, path of the zone-end marker],
  ///  "arrowShadow": path, "arrowShadowImage": path, "markersCurveAnim": curve (0 to 1 over the
  ///  countdown), "shadowCurveAnim": curve (0 to 1; the shadow has faded at 1)}
  void Configure(const engine::Json& values) override;

  /// Angles in degrees of the dial's ends and the green zone's edges, and the zone's arc.
  void Init(float posMin, float posMax, float startPosZone, float endPosZone, engine::Image* greenZone);
  /// The countdown began: the markers sweep onto the zone's edges.
  void StartAnimate();
  /// The go signal's verdict: a shadow of the needle at angle, grey (0), green (1) or yellow (2);
  /// any other mode keeps the shadow's previous colour.
  void SetShadowPos(float angle, int mode);
  /// Turns the next marker (in order) to rotation degrees.
  void SetMarkerPos(float rotation);

  bool IsActive() const { return isActivate; }
  bool IsShadowActive() const { return isShadowActivate; }
  engine::Color ShadowColor() const { return shadowColorDef; }
  /// The marker's angle in degrees (0 for a missing one).
  float MarkerAngle(size_t index) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowMarkersAndZone(bool show);

  std::vector<engine::Ref<engine::GameObject>> markers;
  engine::Ref<engine::GameObject> arrowShadow;
  engine::Ref<engine::Image> arrowShadowImage;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  CarCurve markersCurveAnim, shadowCurveAnim;
  size_t markerSetIterator = 0;
  engine::Ref<engine::Image> greenZone;
  float posMin = 0, posMax = 0, startPosZone = 0, endPosZone = 0;
  float animTimer = 0, shadowAnimTimer = 0;
  bool isActivate = false, isShadowActivate = false;
  engine::Color shadowColorDef = engine::Color::White();
};

/// A fuel needle that keeps its angle in whole degrees (the dashboard uses RPMRotateUi instead).
class FuelRotateUi : public engine::Component {
 public:
  /// {"image": path (default: this object), "startFinishDegreeRotation": [start, end]}
  void Configure(const engine::Json& values) override;
  void Init(float max);
  /// Turns to -(v / max x span + start) degrees.
  void SetValue(float v);
  int GetCurrValue() const { return 1; }
  int LastDegree() const { return lastDegree; }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::GameObject> image;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  /// x the start angle, y the end angle, whole degrees.
  int startDegree = 0, endDegree = 0;
  float maxParams = 10;
  int deltaDegree = 0, lastDegree = 0, coeff = 0;
};
