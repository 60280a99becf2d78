/*
 * Small behaviours that screens attach to their objects: a badge, a fly-away copy effect,
 * curve-driven motion, a rectangle that follows another, a labelled slider, a countdown button and
 * a scroll guard. Most take their settings in Configure and look up the objects they work on
 * later, in Awake or in a Bind that runs on first use, so that code may set them up earlier.
 * Motion runs in routines or in Update, while the countdown listens to the shared one-second tick
 * of Timer. Referenced objects are tested before use, since any of them may be absent or
 * destroyed.
 */
#include "core/UIWidgets.h"

#include <cmath>

#include "core/Logger.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Gives x, y, width and height with y measured from the top of the screen. On a screen 1080 high,
// a rectangle from y 100 to 150 reports 930, which is 1080 - 150. An object that is null, inactive
// or without a rectangle gives a JSON null.
engine::Json ScreenBoxReport(const engine::GameObject* g) {
  auto* r = g && g->ActiveInHierarchy() ? g->GetComponent<engine::RectTransform>() : nullptr;
  if (!r) return nullptr;
  const engine::Rect s = r->ScreenRect();
  return engine::Json::array({s.x, static_cast<float>(engine::Screen::Height()) - s.YMax(), s.width, s.height});
}

namespace {

// Accepts null and leaves an object alone that is already in the wanted state.
void Show(engine::GameObject* g, bool shown) {
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

// A float in its default text form: no trailing zeros, no point for a whole number.
std::string FloatText(float v) {
  // Whole numbers below a billion print as integers, so 5 gives "5". Others go through six
  // decimals and lose the trailing zeros: 2.5 becomes "2.500000" and then "2.5".
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // A value that rounds to a whole number is left with a bare point after the zeros are gone; this
  // removes it.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// ---------------------------------------------------------------- badge

void RedAlert::Set(int count) { Show(GetGameObject(), count > 0); }

// ---------------------------------------------------------------- take effect

void TakeAnimationEffect::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TakeAnimationEffect");
  animationTime = r.Float("animationTime", animationTime);
  // A list with fewer than two entries leaves the shift unchanged. Within a valid list an entry
  // that is not a number counts as 0, and the third may be left out.
  if (auto* s = r.Find("animatedShift"); s && s->is_array() && s->size() >= 2) {
    animatedShift.x = (*s)[0].is_number() ? (*s)[0].get<float>() : 0;
    animatedShift.y = (*s)[1].is_number() ? (*s)[1].get<float>() : 0;
    animatedShift.z = s->size() > 2 && (*s)[2].is_number() ? (*s)[2].get<float>() : 0;
  }
  widgets_.Read(v);
}

// The objects flown may be the effect's siblings.
const Menu::WidgetTable TakeAnimationEffect::kWidgets{
    "TakeAnimationEffect",
    {{"objectsToAnimate", &TakeAnimationEffect::objectsToAnimate, "", Menu::WidgetFlags::Relative}}};

void TakeAnimationEffect::Awake() {
  // Objects given in code before it woke are kept.
  if (!objectsToAnimate.empty()) return;
  widgets_.Resolve(*this);
}

void TakeAnimationEffect::Init(std::vector<engine::GameObject*> objects) {
  objectsToAnimate.clear();
  for (auto* g : objects) objectsToAnimate.emplace_back(g);
}

// Replaces the object list for good, then flies copies placed beside the effect itself rather than
// under the originals.
void TakeAnimationEffect::ShowEffect(std::vector<engine::GameObject*> objects, std::function<void()> done) {
  Init(std::move(objects));
  ShowEffect(std::move(done), false);
}

const std::vector<engine::GameObject*> TakeAnimationEffect::CopiesForTest() const {
  std::vector<engine::GameObject*> out;
  for (auto& r : cloneTransforms)
    if (auto* g = r.Get()) out.push_back(g);
  return out;
}

// Flies copies, so the originals stay where they are and can be changed or hidden meanwhile. Done
// is called exactly once per finished run, or immediately when the effect is not active in the
// scene and a routine could not play.
void TakeAnimationEffect::ShowEffect(std::function<void()> done, bool isAnimateOnObject) {
  onFinish = std::move(done);
  if (!GetGameObject()->ActiveInHierarchy()) {
    if (auto cb = std::move(onFinish)) cb();
    return;
  }
  for (auto& ref : objectsToAnimate) {
    engine::GameObject* original = ref.Get();
    if (!original || !original->ActiveInHierarchy()) continue;
    // The copy becomes either a child of its original or a sibling of this effect; the place and
    // rotation are then taken from the original, because the parent may differ.
    engine::Transform* parent = isAnimateOnObject ? &original->GetTransform() : GetTransform().Parent();
    engine::GameObject* copy = engine::Templates::Instantiate(original, parent);
    if (!copy) {
      Logger::LogWarning("The take effect cannot copy ", original->Name());
      continue;
    }
    copy->GetTransform().SetPosition(original->GetTransform().Position());
    copy->GetTransform().SetRotation(original->GetTransform().Rotation());
    copy->GetTransform().SetAsLastSibling();
    // These two lists are parallel: Animate uses the same index for a copy and its start position,
    // so they must grow and be cleared together.
    cloneTransforms.emplace_back(copy);
    objectsStartPosition.push_back(copy->GetTransform().Position());
  }
  StartRoutine(Animate());
}

// Moves the copies by animatedShift while fading them out. With a time of 1 second and a shift of
// 100 upwards, at 0.25 seconds a copy is 25 up with alpha 0.75.
engine::Routine TakeAnimationEffect::Animate() {
  float t = engine::Time::DeltaTime();
  std::vector<engine::Ref<engine::Graphic>> graphics;
  for (auto& c : cloneTransforms)
    if (auto* g = c.Get())
      for (auto* gr : g->GetComponentsInChildren<engine::Graphic>(true)) {
        // The copies fly out of their scroll views and masks.
        gr->SetMaskable(false);
        graphics.emplace_back(gr);
      }
  // An animationTime of zero skips the loop, which also keeps the division below from having a
  // zero divisor.
  while (t < animationTime) {
    const float f = t / animationTime;
    for (size_t i = 0; i < cloneTransforms.size(); ++i)
      if (auto* g = cloneTransforms[i].Get()) {
        const engine::Vector3 a = objectsStartPosition[i];
        // Computed from the start position each frame rather than added to the last one, so
        // rounding does not build up.
        g->GetTransform().SetPosition(a + animatedShift * f);
      }
    for (auto& r : graphics)
      if (auto* gr = r.Get()) {
        engine::Color c = gr->GetColor();
        c.a = 1 - f;
        gr->SetColor(c);
      }
    t += engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  for (auto it = cloneTransforms.rbegin(); it != cloneTransforms.rend(); ++it)
    if (auto* g = it->Get()) engine::GameObject::Destroy(g);
  // The lists are emptied before the callback, which may start the next effect on the same
  // component.
  cloneTransforms.clear();
  objectsStartPosition.clear();
  // The callback is moved to a local first, so one that sets onFinish again does not overwrite the
  // function being run.
  if (auto cb = std::move(onFinish)) cb();
}

// ---------------------------------------------------------------- curve animation

void ActionController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "ActionController");
  speed = r.Float("speed", speed);
  maxTimeCurve = r.Float("maxTimeCurve", maxTimeCurve);
  // A key that is absent keeps the curve the component already has.
  auto curve = [&](const char* key, engine::AnimationCurve& c) {
    if (auto* j = r.Find(key)) c = engine::AnimationCurve::FromJson(*j, key);
  };
  curve("moveCurveX", moveCurveX);
  curve("moveCurveY", moveCurveY);
  curve("rotateCurve", rotateCurve);
  curve("scaleCurveX", scaleCurveX);
  curve("scaleCurveY", scaleCurveY);
  curve("alphaCurve", alphaCurve);
  isMoveFlag = r.Bool("isMoveFlag", isMoveFlag);
  isRotateFlag = r.Bool("isRotateFlag", isRotateFlag);
  LeftRightRotation = r.Bool("LeftRightRotation", LeftRightRotation);
  samescale = r.Bool("samescale", samescale);
  isScaleFlag = r.Bool("isScaleFlag", isScaleFlag);
  isAlphaFlag = r.Bool("isAlphaFlag", isAlphaFlag);
}

// Captures the authored pose and opacity. The curves in Step are offsets from these values, and
// OnEnable returns to them, so they are taken once and not on each enable.
void ActionController::Awake() {
  engine::Transform& tr = GetTransform();
  startLocalPos = tr.LocalPosition();
  startLocalScale = tr.LocalScale();
  startLocalRotation = tr.LocalRotation();
  moveCach = startLocalPos;
  scaleCach = startLocalScale;
  canvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
  if (auto* g = canvasGroup.Get()) startAlpha = g->Alpha();
}

void ActionController::OnEnable() {
  timeAtCurve = 0;
  engine::Transform& tr = GetTransform();
  // Puts back just the properties this component animates, so a position or size that other code
  // controls is not reset.
  if (isMoveFlag) tr.SetLocalPosition(startLocalPos);
  if (isScaleFlag) tr.SetLocalScale(startLocalScale);
  if (isRotateFlag) tr.SetLocalRotation(startLocalRotation);
  if (auto* g = canvasGroup.Get()) g->SetAlpha(startAlpha);
  // A routine of this component stops when it is disabled, so a fresh one starts each time.
  if (running_) StopRoutine(routine_);
  running_ = true;
  routine_ = StartRoutine(Run());
}

void ActionController::Step() {
  timeAtCurve += engine::Time::DeltaTime() * speed;
  const float t = timeAtCurve;
  engine::Transform& tr = GetTransform();
  // Alpha is the curve's value itself, whereas position and scale add the curve to the starting
  // value.
  if (isAlphaFlag)
    if (auto* g = canvasGroup.Get()) g->SetAlpha(alphaCurve.Evaluate(t));
  if (isMoveFlag) {
    moveCach = {startLocalPos.x + moveCurveX.Evaluate(t), startLocalPos.y + moveCurveY.Evaluate(t), startLocalPos.z};
    tr.SetLocalPosition(moveCach);
  }
  if (isRotateFlag) {
    // With LeftRightRotation the curve is an angle from the start; otherwise it is a turn added on
    // each frame. A constant curve of 5 over three frames gives start + 5 in the first case and
    // start + 15 in the second.
    if (LeftRightRotation) tr.SetLocalRotation(startLocalRotation + rotateCurve.Evaluate(t));
    else tr.SetLocalRotation(tr.LocalRotation() + rotateCurve.Evaluate(t));
  }
  if (isScaleFlag) {
    const float sx = scaleCurveX.Evaluate(t);
    const float sy = samescale ? sx : scaleCurveY.Evaluate(t);
    // The curve is added to the starting scale: a start of 1 and a curve value of 0.2 give 1.2,
    // and a flat zero curve leaves the size alone.
    scaleCach = {startLocalScale.x + sx, startLocalScale.y + sy};
    tr.SetLocalScale(scaleCach);
  }
}

// The limit is tested before each step, so the last step may lie slightly past it: with a limit of
// 1, a time of 0.99 and an advance of 0.02, the final evaluation is at 1.01.
engine::Routine ActionController::Run() {
  while (timeAtCurve <= maxTimeCurve) {
    Step();
    co_await engine::NextFrame{};
  }
  running_ = false;
}

// ---------------------------------------------------------------- following rectangle

void AnchorScaler::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "AnchorScaler");
  offset = r.Vec2("offset", offset);
  widgets_.Read(v);
}

const Menu::WidgetTable AnchorScaler::kWidgets{
    "AnchorScaler", {{"targetRect", &AnchorScaler::targetRect, "", Menu::WidgetFlags::Relative}}};

void AnchorScaler::Awake() {
  thisRect = GetGameObject()->GetComponent<engine::RectTransform>();
  // A target given in code before it woke is kept.
  if (!targetRect) widgets_.Resolve(*this);
}

// Keeps this rectangle larger than its target by offset. A target of 200 by 100 with an offset of
// 20 by 10 gives 220 by 110, placed 10 left of and 5 below the target's anchored position. Frames
// with matching sizes return early and write nothing.
void AnchorScaler::Update() {
  auto* self = thisRect.Get();
  auto* target = targetRect.Get();
  if (!self || !target) return;
  const engine::Vector2 want = target->SizeDelta();
  const engine::Vector2 have = self->SizeDelta() - offset;
  if (want.x == have.x && want.y == have.y) return;
  self->SetSizeDelta(want + offset);
  self->SetAnchoredPosition(target->AnchoredPosition() - offset * 0.5f);
}

// ---------------------------------------------------------------- slider

// The slider is the one on this object unless the template names another.
const Menu::WidgetTable UISlider::kWidgets{"UISlider",
                                           {
                                               {"minValueTxt", &UISlider::minValueTxt},
                                               {"maxValueTxt", &UISlider::maxValueTxt},
                                               {"currentValueTxt", &UISlider::currentValueTxt},
                                               {"slider", &UISlider::slider, ".", Menu::WidgetFlags::Required},
                                           }};

void UISlider::Configure(const engine::Json& v) { widgets_.Read(v); }

// Runs from Awake or from an earlier Init, whichever comes first. The early return also keeps the
// listener from being added twice.
void UISlider::Bind() {
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (auto* s = slider.Get()) {
    // Kept in changed_ so that OnDestroy can remove this same listener from a slider that may
    // outlive the component. The expiring reference makes a late call harmless.
    changed_ = engine::Action<float>([self = engine::Ref<UISlider>(this)](float) {
      if (auto* o = self.Get()) o->OnValueChange();
    });
    s->onValueChanged.Add(changed_);
  }
}

void UISlider::Awake() { Bind(); }

void UISlider::OnDestroy() {
  if (auto* s = slider.Get()) s->onValueChanged.Remove(changed_);
}

void UISlider::Init(float min, float max, float value, std::function<void(int)> callback) {
  Bind();
  // The range is set before the other Init runs, because that one prints the limits and places the
  // value within them.
  if (auto* s = slider.Get()) s->SetRange(min, max);
  Init(value, std::move(callback));
}

void UISlider::Init(float value, std::function<void(int)> callback) {
  Bind();
  auto* s = slider.Get();
  if (!s) return;
  if (auto* t = minValueTxt.Get()) t->SetText(FloatText(s->MinValue()));
  if (auto* t = maxValueTxt.Get()) t->SetText(FloatText(s->MaxValue()));
  onValueChange = std::move(callback);
  // Set silently and then reported by hand, so the label and the callback are updated once even
  // when the slider already had this value.
  s->SetValueWithoutNotify(value);
  OnValueChange();
}

void UISlider::OnValueChange() {
  const int v = Value();
  if (auto* t = currentValueTxt.Get()) t->SetText(std::to_string(v));
  if (onValueChange) onValueChange(v);
}

// Drops the fraction towards zero, so 2.9 reads as 2. Without a slider the value is 0.
int UISlider::Value() const {
  auto* s = slider.Get();
  return s ? static_cast<int>(s->Value()) : 0;
}

// Goes through the slider's ordinary setter, unlike Init, which sets the value without notifying.
void UISlider::SetValue(int value) {
  if (auto* s = slider.Get()) s->SetValue(static_cast<float>(value));
}

// ---------------------------------------------------------------- countdown button

// Found when the first wait starts.
const Menu::WidgetTable UIWaitServerMidnightBtn::kWidgets{"UIWaitServerMidnightBtn",
                                                          {
                                                              {"trueBtnGO", &UIWaitServerMidnightBtn::trueBtnGO},
                                                              {"waitBtnGO", &UIWaitServerMidnightBtn::waitBtnGO},
                                                              {"timerTxt", &UIWaitServerMidnightBtn::timerTxt},
                                                          }};

void UIWaitServerMidnightBtn::Configure(const engine::Json& v) { widgets_.Read(v); }

void UIWaitServerMidnightBtn::Bind() { widgets_.ResolveOnce(*this); }

// Waits for the next UTC midnight by rounding down to the day and adding one. At 1667282400 the
// day began at 1667260800, so the target is 1667347200, which is 18 hours ahead. Exactly at
// midnight the wait is a full day.
void UIWaitServerMidnightBtn::StartWait(std::function<void()> done) {
  constexpr int64_t kDay = 86400;
  StartWait(std::move(done), (Timer::ServerTimeNow() / kDay) * kDay + kDay);
}

void UIWaitServerMidnightBtn::StartWait(std::function<void()> done, int64_t time) {
  Bind();
  onWaitFinish = std::move(done);
  nextAvailable = time;
  Show(trueBtnGO.Get(), false);
  Show(waitBtnGO.Get(), true);
  Timer::onTick.Subscribe(engine::Action<>::Bind(this, &UIWaitServerMidnightBtn::Tick));
  // Run at once so the text is right before the first tick. A time already past finishes here, and
  // done is then called before StartWait returns.
  Tick();
}

// Stops the countdown without calling done and leaves both buttons as they are. The action must
// name the same object and method as the one subscribed.
void UIWaitServerMidnightBtn::OnClose() {
  Timer::onTick.Unsubscribe(engine::Action<>::Bind(this, &UIWaitServerMidnightBtn::Tick));
}

void UIWaitServerMidnightBtn::Tick() {
  const int64_t remaining = nextAvailable - Timer::ServerTimeNow();
  // Zero seconds left still counts as waiting and is shown as text; the wait ends on the first
  // tick after the target time.
  if (remaining < 0) {
    if (onWaitFinish) onWaitFinish();
    OnClose();
    Show(trueBtnGO.Get(), true);
    Show(waitBtnGO.Get(), false);
    return;
  }
  if (auto* t = timerTxt.Get()) t->SetText(Timer::GetTimerFormat(static_cast<int32_t>(remaining)));
}

// ---------------------------------------------------------------- scroll guard

// The scroll view on this object unless the template names another.
const Menu::WidgetTable ScrollRectMultiTouchBlocker::kWidgets{
    "ScrollRectMultiTouchBlocker", {{"scrollRect", &ScrollRectMultiTouchBlocker::scrollRect, "."}}};

void ScrollRectMultiTouchBlocker::Configure(const engine::Json& v) { widgets_.Read(v); }

void ScrollRectMultiTouchBlocker::Awake() { widgets_.Resolve(*this); }

// Switches the scroll view off while two or more fingers are down and on again below that. Because
// this is decided every frame, other code that disables the view is overruled while this component
// runs.
void ScrollRectMultiTouchBlocker::Update() {
  auto* s = scrollRect.Get();
  if (!s) return;
  const bool enable = engine::Input::TouchCount() < 2;
  if (s->Enabled() != enable) s->SetEnabled(enable);
}
