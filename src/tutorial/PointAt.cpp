#include "tutorial/PointAt.h"

#include <string_view>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Menu::Tutorial {

namespace {

constexpr const char* kContext = "Menu::Tutorial::PointAt";

std::vector<std::string_view> Steps(std::string_view path) {
  std::vector<std::string_view> steps;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    if (!step.empty()) steps.push_back(step);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return steps;
}

// Below one object: the shown object that the remaining steps name.
engine::GameObject* FindBelow(engine::GameObject& from, const std::vector<std::string_view>& steps, size_t i) {
  if (!from.ActiveInHierarchy()) return nullptr;
  if (i == steps.size()) return &from;
  const engine::Transform& t = from.GetTransform();
  for (int c = 0; c < t.ChildCount(); ++c) {
    engine::GameObject* child = t.GetChild(c)->GetGameObject();
    if (steps[i] != "*" && child->Name() != steps[i]) continue;
    if (engine::GameObject* found = FindBelow(*child, steps, i + 1)) return found;
  }
  return nullptr;
}

}  // namespace

engine::GameObject* PointAt::FindShown(const std::string& path) {
  auto* rt = engine::Runtime::Current();
  const std::vector<std::string_view> steps = Steps(path);
  if (!rt || steps.empty()) return nullptr;
  for (engine::Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
    for (engine::GameObject* root : s->RootObjects()) {
      if (steps[0] != "*" && root->Name() != steps[0]) continue;
      if (engine::GameObject* found = FindBelow(*root, steps, 1)) return found;
    }
  return nullptr;
}

void PointAt::Configure(const engine::Json& v) {
  engine::json::Reader r(v, kContext);
  std::string one;
  r.Read("targets", targets).Read("target", one).Read("margin", margin).Read("gap", gap);
  if (targets.empty() && !one.empty()) targets.push_back(one);
  if (targets.empty()) Logger::LogError(kContext, ": no target; the pointer never shows");
  side = static_cast<Side>(r.Enum("side", {"frame", "above", "below", "left", "right"}, 0));
}

void PointAt::OnEnable() { Place(); }
void PointAt::LateUpdate() { Place(); }

void PointAt::Place() {
  engine::GameObject* found = nullptr;
  for (const std::string& path : targets)
    if ((found = FindShown(path))) break;
  target_ = found;
  auto* me = GetGameObject()->GetComponent<engine::RectTransform>();
  engine::Transform* up = GetTransform().Parent();
  auto* parent = up ? up->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  auto* rect = found ? found->GetComponent<engine::RectTransform>() : nullptr;
  const engine::Rect screen = rect ? rect->ScreenRect() : engine::Rect{};
  if (!me || !parent || screen.width <= 0 || screen.height <= 0) {
    Show(false);
    return;
  }
  // The control's rectangle in the parent's space, where this object's anchored position lives
  // (anchored at the parent's lower-left corner).
  const engine::UiMatrix toLocal = parent->ToScreen().Inverse();
  const engine::Vector2 lo = toLocal.Apply({screen.x, screen.y}), hi = toLocal.Apply({screen.XMax(), screen.YMax()});
  const engine::Rect pr = parent->Rect();
  const float x0 = std::min(lo.x, hi.x) - pr.x, x1 = std::max(lo.x, hi.x) - pr.x;
  const float y0 = std::min(lo.y, hi.y) - pr.y, y1 = std::max(lo.y, hi.y) - pr.y;
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  me->SetAnchorMin({0, 0});
  me->SetAnchorMax({0, 0});
  switch (side) {
    case Side::Frame:
      me->SetPivot({0.5f, 0.5f});
      me->SetSizeDelta({x1 - x0 + 2 * margin, y1 - y0 + 2 * margin});
      me->SetAnchoredPosition({cx, cy});
      break;
    case Side::Above:
      me->SetPivot({0.5f, 0});
      me->SetAnchoredPosition({cx, y1 + gap});
      break;
    case Side::Below:
      me->SetPivot({0.5f, 1});
      me->SetAnchoredPosition({cx, y0 - gap});
      break;
    case Side::Left:
      me->SetPivot({1, 0.5f});
      me->SetAnchoredPosition({x0 - gap, cy});
      break;
    case Side::Right:
      me->SetPivot({0, 0.5f});
      me->SetAnchoredPosition({x1 + gap, cy});
      break;
  }
  Show(true);
}

void PointAt::Show(bool show) {
  if (show == showing_) return;
  showing_ = show;
  // The pointer keeps running to find its control again: only its pictures go.
  for (auto* g : GetGameObject()->GetComponents<engine::Graphic>()) g->SetEnabled(show);
  engine::Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject()->SetActive(show);
}

}  // namespace Menu::Tutorial
