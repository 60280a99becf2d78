#pragma once
// The world camera: an orthographic view centred on its object's position, with a background
// colour. The renderer draws the world through the main camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  /// Half the height of the view in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s > 1e-4f ? s : 1e-4f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  /// Cameras with a higher depth win the main role.
  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  /// The enabled camera with the highest depth (the earliest made among equals), or null.
  static Camera* Main();

  /// World units to screen pixels (origin lower-left, y up).
  Vector2 WorldToScreenPoint(Vector2 world) const;
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  /// Screen pixels per world unit.
  float PixelsPerUnit() const;
  /// The visible world rectangle.
  Rect ViewRect() const;

  void Configure(const Json& values) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  Color background_{0.19f, 0.3f, 0.47f, 1};
  float depth_ = 0;
};

}  // namespace engine
