/*
 * Keeps a pointer on a UI control that is looked up by path again each frame. Configure fills the
 * paths and the side; OnEnable and LateUpdate then both run Place, which resolves the target,
 * converts its screen rectangle into the parent's space and lays this object out there, or hides
 * it through Show. FindTarget reads only the configured lists and changes no state.
 */
#include "tutorial/PointAt.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"

namespace Menu::Tutorial {

namespace {
constexpr const char* kContext = "Menu::Tutorial::PointAt";
}  // namespace

void PointAt::Configure(const engine::Json& v) {
  engine::json::Reader r(v, kContext);
  std::string one, onlyWhile;
  r.Read("targets", targets).Read("target", one).Read("margin", margin).Read("gap", gap);
  // The single "target" counts only when the "targets" list is empty.
  if (targets.empty() && !one.empty()) targets.push_back(one);
  // "while" may be one path or a list; a single path becomes a list of one below, so FindTarget
  // handles one form.
  if (const engine::Json* w = engine::json::Find(v, "while"); w && w->is_string()) r.Read("while", onlyWhile);
  else r.Read("while", whileShown);
  if (!onlyWhile.empty()) whileShown = {onlyWhile};
  if (targets.empty()) Logger::LogError(kContext, ": no target; the pointer never shows");
  // The names must keep the order of Side, because the index is cast: "left" is 3, Side::Left.
  side = static_cast<Side>(r.Enum("side", {"frame", "above", "below", "left", "right"}, 0));
}

void PointAt::OnEnable() { Place(); }
void PointAt::LateUpdate() { Place(); }

engine::GameObject* PointAt::FindTarget() const {
  // One hidden condition rules out all targets; an empty list lets the search go on.
  for (const std::string& path : whileShown)
    if (!engine::FindShown(path)) return nullptr;
  for (const std::string& path : targets)
    if (engine::GameObject* found = engine::FindShown(path)) return found;
  return nullptr;
}

void PointAt::Place() {
  engine::GameObject* found = FindTarget();
  // Stored before the rectangle checks, so Target() can name an object while the pointer stays
  // hidden for lack of a usable rectangle.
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
  // Subtracting the parent rectangle's origin measures from its lower-left corner: with pr.x =
  // -400, a local edge at -100 becomes 300. Min and max keep the edges in order should the
  // conversion flip an axis.
  const float x0 = std::min(lo.x, hi.x) - pr.x, x1 = std::max(lo.x, hi.x) - pr.x;
  const float y0 = std::min(lo.y, hi.y) - pr.y, y1 = std::max(lo.y, hi.y) - pr.y;
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // With both anchors on one point, the size delta is the real size and the position counts from
  // that corner.
  me->SetAnchorMin({0, 0});
  me->SetAnchorMax({0, 0});
  switch (side) {
    case Side::Frame:
      me->SetPivot({0.5f, 0.5f});
      // The margin is added on both sides: a control 100 wide with margin 6 gets a frame 112 wide.
      me->SetSizeDelta({x1 - x0 + 2 * margin, y1 - y0 + 2 * margin});
      me->SetAnchoredPosition({cx, cy});
      break;
    case Side::Above:
      // The pivot is the edge that faces the control, so the gap is exact whatever the arrow's
      // size. The four side cases leave that size as authored.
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
  // Pictures and children are touched only on a change. As showing_ starts true, a first
  // Show(true) leaves them as they were authored.
  if (show == showing_) return;
  showing_ = show;
  // The pointer keeps running to find its control again: only its pictures go.
  for (auto* g : GetGameObject()->GetComponents<engine::Graphic>()) g->SetEnabled(show);
  engine::Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject()->SetActive(show);
}

}  // namespace Menu::Tutorial
