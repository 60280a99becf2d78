#pragma once
// The world camera: an orthographic view centred on its object's position, or a perspective view
// from its position along +z (things farther away look smaller), with a background colour. The
// renderer draws the world through the main camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  /// Orthographic (the default) or perspective.
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) { orthographic_ = o; }
  /// Perspective: the vertical field of view in degrees (1 to 179).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  /// Perspective: nothing nearer than this many world units in front of the camera is drawn.
  float NearClip() const { return nearClip_; }
  /// Half the height of the view in world units (orthographic).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s > 1e-4f ? s : 1e-4f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  /// Cameras with a higher depth win the main role.
  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  /// The enabled camera with the highest depth (the earliest made among equals), or null.
  static Camera* Main();

  /// World units to screen pixels (origin lower-left, y up), for a point at depth z.
  Vector2 WorldToScreenPoint(Vector2 world, float z = 0) const;
  Vector2 ScreenToWorldPoint(Vector2 screen, float z = 0) const;
  /// Screen pixels per world unit at depth z (perspective: 0 for what lies behind the near clip).
  float PixelsPerUnit(float z = 0) const;
  /// The visible world rectangle at depth z.
  Rect ViewRect(float z = 0) const;

  /// {"orthographicSize", "orthographic", "fieldOfView", "nearClip", "backgroundColor", "depth"}

  void Configure(const Json& values) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  bool orthographic_ = true;
  float fieldOfView_ = 60;
  float nearClip_ = 0.3f;
  Color background_{0.19f, 0.3f, 0.47f, 1};
  float depth_ = 0;
};

}  // namespace engine
