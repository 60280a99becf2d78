#pragma once
// Small reusable widgets that menu screens and race windows place on their objects: a red
// badge, a fly-away "take" effect, a curve-driven appear animation, a rectangle that follows
// another, an integer slider with labels, a button that counts down to a moment (the next
// midnight UTC by default), a guard that stops a scroll view under two fingers, and the colours
// of a procedurally drawn button.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/Curve.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

/// For state reports: a shown object's place on screen as [x, y, width, height] in pixels from the
/// screen's top left corner (as a screenshot has it); null while it is not on screen.
engine::Json ScreenBoxReport(const engine::GameObject* g);

/// A badge that is its own object.
class RedAlert : public engine::Component {
 public:
  /// Shown for a count above 0, hidden otherwise.
  void Set(int count);
};

/// Copies of objects fly by an offset and fade out, then vanish.
class TakeAnimationEffect : public engine::Component {
 public:
  /// Authored: "animationTime" (seconds), "animatedShift" ([x, y, z]), "objectsToAnimate" (paths).
  void Configure(const engine::Json& values) override;
  void Init(std::vector<engine::GameObject*> objects);
  /// Stores the list and runs the effect with the copies under the effect's parent.
  void ShowEffect(std::vector<engine::GameObject*> objects, std::function<void()> onFinish);
  /// Runs the effect on the stored list; with isAnimateOnObject each copy goes under its original.
  void ShowEffect(std::function<void()> onFinish, bool isAnimateOnObject);
  size_t CopiesInFlight() const { return cloneTransforms.size(); }
  const std::vector<engine::GameObject*> CopiesForTest() const;

  float animationTime = 0.5f;
  engine::Vector3 animatedShift{0, 100, 0};

 protected:
  void Awake() override;

 private:
  engine::Routine Animate();
  std::vector<engine::Ref<engine::GameObject>> objectsToAnimate;
  std::vector<engine::Ref<engine::GameObject>> cloneTransforms;
  std::vector<engine::Vector3> objectsStartPosition;
  std::function<void()> onFinish;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Moves, turns, scales and fades its object along authored curves each time it is enabled.
class ActionController : public engine::Component {
 public:
  /// Authored: "speed", "maxTimeCurve", "moveCurveX", "moveCurveY", "isMoveFlag", "rotateCurve",
  /// "isRotateFlag", "LeftRightRotation", "scaleCurveX", "scaleCurveY", "samescale",
  /// "isScaleFlag", "alphaCurve", "isAlphaFlag".
  void Configure(const engine::Json& values) override;
  float TimeAtCurve() const { return timeAtCurve; }

  /// Curve time per second.
  float speed = 1;
  /// Curve time at which the animation stops.
  float maxTimeCurve = 1;
  engine::AnimationCurve moveCurveX, moveCurveY, rotateCurve, scaleCurveX, scaleCurveY, alphaCurve;
  bool isMoveFlag = false, isRotateFlag = false, LeftRightRotation = false, samescale = false, isScaleFlag = false,
       isAlphaFlag = false;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Run();
  void Step();
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float timeAtCurve = 0;
  float startAlpha = 1;
  engine::Vector3 startLocalPos;
  engine::Vector2 startLocalScale{1, 1};
  /// degrees about the forward axis
  float startLocalRotation = 0;
  engine::Vector3 moveCach;
  engine::Vector2 scaleCach{1, 1};
  engine::RoutineHandle routine_{};
  bool running_ = false;
};

/// Keeps its rectangle the size of a target plus an offset.
class AnchorScaler : public engine::Component {
 public:
  /// Authored: "targetRect" (path), "offset" ([w, h]).
  void Configure(const engine::Json& values) override;
  void SetTarget(engine::RectTransform* target) { targetRect = target; }
  engine::Vector2 offset;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> thisRect, targetRect;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// An integer slider with labels of its range and value.
class UISlider : public engine::Component {
 public:
  /// Authored: "minValueTxt", "maxValueTxt", "currentValueTxt", "slider" (paths; the slider
  /// on this object when absent).
  void Configure(const engine::Json& values) override;
  void Init(float min, float max, float value, std::function<void(int)> callback);
  void Init(float value, std::function<void(int)> callback);
  /// The current label shows the value as an integer and the callback gets it.
  void OnValueChange();
  int Value() const;
  void SetValue(int value);
  engine::Slider* GetSlider() const { return slider.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  engine::Ref<engine::Text> minValueTxt, maxValueTxt, currentValueTxt;
  engine::Ref<engine::Slider> slider;
  std::function<void(int)> onValueChange;
  engine::Action<float> changed_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A button that turns into a countdown until a moment.
class UIWaitServerMidnightBtn : public engine::Component {
 public:
  /// Authored: "trueBtnGO", "waitBtnGO", "timerTxt" (paths).
  void Configure(const engine::Json& values) override;
  /// Counts down to the next midnight UTC.
  void StartWait(std::function<void()> onFinish);
  /// Counts down to a moment (seconds since 1970 UTC).
  void StartWait(std::function<void()> onFinish, int64_t time);
  /// Stops ticking; what is shown stays.
  void OnClose();
  /// One second of the countdown.
  void Tick();
  int64_t NextAvailable() const { return nextAvailable; }

 protected:
  void OnDisable() override { OnClose(); }

 private:
  void Bind();
  engine::Ref<engine::GameObject> trueBtnGO, waitBtnGO;
  engine::Ref<engine::Text> timerTxt;
  std::function<void()> onWaitFinish;
  int64_t nextAvailable = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Stops a scroll view while two or more fingers are down.
class ScrollRectMultiTouchBlocker : public engine::Component {
 public:
  /// Authored: "scrollRect" (path; the scroll view on this object when absent).
  void Configure(const engine::Json& values) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ScrollRect> scrollRect;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu {
/// The colours of a procedurally drawn button in one state.
struct ProceduralColorsBtn {
  engine::Color bgColor, borderColor, textColor;
};
}  // namespace Menu
