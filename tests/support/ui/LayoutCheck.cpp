/*
 * Checks a screen's layout by the rectangles its parts take on the display and reports each fault
 * as a test failure, so one run can show several. Check gathers the visible texts and buttons as
 * boxes, compares them pair by pair, and goes on to badges, layout groups and tab bars. Overlaps
 * on the allowed list are passed over and their entries marked as used. ReportUnused then fails
 * for entries left unmarked, so it belongs after the last screen has been checked. The counters
 * add up over the calls of Check.
 */
#include "support/ui/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace layouttest {

// One visible element: its path for messages and the allowed list, its screen rectangle, and its
// object for telling parents from strangers.
struct Checker::Box {
  std::string path;
  engine::Rect rect;
  engine::GameObject* object;
};

namespace {

std::string PathOf(engine::GameObject* g, engine::GameObject* root) {
  std::string path = g->Name();
  // The root's own name is left out: a Title in a Panel under the root gives "Panel/Title". The
  // root itself must not be passed as g, since the climb would then start above it and run to the
  // top of the tree.
  for (auto* t = g->GetTransform().Parent(); t && t->GetGameObject() != root; t = t->Parent())
    path = t->GetGameObject()->Name() + "/" + path;
  return path;
}

// An object does not count as its own ancestor, so callers that must skip the object itself
// compare it separately.
bool IsAncestor(engine::GameObject* a, engine::GameObject* b) {
  for (auto* t = b->GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject() == a) return true;
  return false;
}

// Overlap by more than a couple of pixels both ways (touching edges are fine).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // A negative width or height means a gap. Spans 0 to 100 and 98 to 200 share 2 pixels and pass,
  // while a start at 97 shares 3 and counts.
  const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
  const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
  return w > 2 && h > 2;
}

bool Contains(const engine::Rect& outer, const engine::Rect& inner) {
  // The inner box may stick out by up to 2 pixels on each side, which absorbs rounding in the
  // layout.
  return outer.x <= inner.x + 2 && outer.y <= inner.y + 2 && outer.XMax() >= inner.XMax() - 2 &&
         outer.YMax() >= inner.YMax() - 2;
}

std::string Show(const engine::Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + ")";
}

// Whether anything of the object can be seen: active, and no canvas group above fades it out.
bool Shown(const engine::Component& c) {
  if (!c.IsActiveAndEnabled()) return false;
  for (auto* t = &c.GetGameObject()->GetTransform(); t; t = t->Parent()) {
    auto* group = t->GetGameObject()->GetComponent<engine::CanvasGroup>();
    // Each group is judged alone and the alphas are not multiplied: two nested groups at 0.1 still
    // count as shown.
    if (group && group->Alpha() <= 0.01f) return false;
    // This comes after the group's own alpha test, because ignoring the parents does not cancel
    // its own fade.
    if (group && group->IgnoreParentGroups()) break;
  }
  return true;
}

template <class T, class Keep>
std::vector<Checker::Box> Boxes(engine::GameObject* root, Keep keep) {
  std::vector<Checker::Box> out;
  for (auto* c : root->GetComponentsInChildren<T>()) {
    auto* g = c->GetGameObject();
    auto* rt = g->template GetComponent<engine::RectTransform>();
    if (!rt || !Shown(*c) || !keep(*c)) continue;
    const engine::Rect r = rt->ScreenRect();
    // Boxes thinner than a pixel are dropped, since nothing of them could visibly collide.
    if (r.width < 1 || r.height < 1) continue;
    out.push_back({PathOf(g, root), r, g});
  }
  return out;
}

bool Under(const std::string& path, const std::string& pattern) {
  if (pattern.empty()) return true;
  // The slashes around both sides make whole names match: "Tabs/Icon" is found in
  // "Panel/Tabs/Icon/Text", but "Tab" is not found in "Tabs". An empty pattern fits every path.
  return ("/" + path + "/").find("/" + pattern + "/") != std::string::npos;
}

// The box a label's letters take on screen (its laid-out runs), not its whole rectangle.
bool GlyphBox(engine::Text& text, engine::Rect& out) {
  auto* rt = text.GetGameObject()->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  const engine::Rect r = rt->Rect();
  const engine::UiMatrix& m = rt->ToScreen();
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& piece : text.Layout()) {
    // Runs made only of spaces leave no mark and would widen the box for nothing.
    if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
    // Run positions count downwards from the top edge of the label, while the rectangle's y grows
    // upwards, hence the subtraction.
    const float left = r.x + piece.position.x, top = r.YMax() - piece.position.y;
    for (engine::Vector2 corner : {engine::Vector2{left, top - piece.size.y}, engine::Vector2{left + piece.size.x, top}}) {
      const engine::Vector2 at = m.Apply(corner);
      // The first corner starts the box. Starting from the zeros above would stretch it to the
      // screen's origin.
      if (!any) {
        x0 = x1 = at.x;
        y0 = y1 = at.y;
        any = true;
      }
      x0 = std::min(x0, at.x);
      x1 = std::max(x1, at.x);
      y0 = std::min(y0, at.y);
      y1 = std::max(y1, at.y);
    }
  }
  // Without a visible run this is an empty rectangle, and the false result tells the caller not to
  // use it.
  out = {x0, y0, x1 - x0, y1 - y0};
  return any;
}

bool IsBadge(const std::string& name) { return name == "RedAlert" || name == "GreenAlert"; }

}  // namespace

bool LettersOf(engine::Text& text, engine::Rect& out) { return GlyphBox(text, out); }

void ShowBadges(engine::GameObject* root) {
  // Inactive objects are included, as a hidden badge is the very thing to switch on. Only the
  // badge's own flag is set, so one under an inactive parent stays hidden.
  for (auto* t : root->GetComponentsInChildren<engine::RectTransform>(true))
    if (IsBadge(t->GetGameObject()->Name())) t->GetGameObject()->SetActive(true);
}

// Callers ask only after they have found a fault, so an entry is marked as used only when it
// excuses something real. The two paths may come in either order, and the screen "*" stands for
// all screens.
bool Checker::IsAllowed(const std::string& screen, const std::string& a, const std::string& b) {
  for (const auto& x : allowed_) {
    if (std::string(x.screen) != "*" && x.screen != screen) continue;
    if ((Under(a, x.a) && Under(b, x.b)) || (Under(a, x.b) && Under(b, x.a))) {
      // Entries are remembered by address, so the allowed list must not be rebuilt or moved before
      // ReportUnused. The search stops at the first match: a second entry for the same pair stays
      // unmarked.
      used_.insert(&x);
      return true;
    }
  }
  return false;
}

void Checker::Pairs(const std::string& screen, const char* what, const std::vector<Box>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      // A child normally lies on its parent, such as a button inside a larger button, so only
      // unrelated objects are compared.
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (!Overlap(a.rect, b.rect) || IsAllowed(screen, a.path, b.path)) continue;
      ADD_FAILURE() << screen << ": the " << what << " " << a.path << " " << Show(a.rect) << " and " << b.path << " "
                    << Show(b.rect) << " overlap";
    }
}

void Checker::Check(const std::string& screen, engine::GameObject* root) {
  const auto texts =
      Boxes<engine::Text>(root, [](const engine::Text& t) { return !t.GetText().empty() && t.GetColor().a > 0.01f; });
  const auto buttons = Boxes<engine::Selectable>(root, [](const engine::Selectable&) { return true; });
  seenTexts_ += texts.size();
  seenButtons_ += buttons.size();
  for (const auto& box : texts) {
    auto* text = box.object->GetComponent<engine::Text>();
    // Shrinking to fit is counted but is no failure. Only a text that does not fit at its shown
    // size is reported below.
    if (text->ShownFontSize() < text->FontSize() - 0.01f) ++shrunkTexts_;
    if (text->Fits()) continue;
    ADD_FAILURE() << screen << ": the text " << box.path << " " << Show(box.rect) << " \"" << text->DisplayedText()
                  << "\" does not fit its box even at font size " << text->ShownFontSize() << " (authored "
                  << text->FontSize() << ")";
  }
  Pairs(screen, "texts", texts);
  Pairs(screen, "buttons", buttons);
  CheckBadges(screen, root);
  // What a row or column lays out lies inside it: a tile past the end of its row stands outside
  // the card or panel the row was made for.
  for (auto* group : root->GetComponentsInChildren<engine::LayoutGroup>()) {
    auto* rt = group->GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rt || !Shown(*group)) continue;
    const engine::Rect box = rt->ScreenRect();
    const std::string groupPath = PathOf(group->GetGameObject(), root);
    for (auto* item : engine::LayoutGroup::LayoutChildren(*rt)) {
      auto* g = item->GetGameObject();
      const engine::Rect at = item->ScreenRect();
        if (!g->ActiveInHierarchy() || at.width < 1 || at.height < 1 || Contains(box, at)) continue;
      const std::string itemPath = PathOf(g, root);
      // The group's path goes first and the item's second, but an allowed entry may name them the
      // other way round.
      if (IsAllowed(screen, groupPath, itemPath)) continue;
      ADD_FAILURE() << screen << ": " << itemPath << " " << Show(at) << " lies outside " << groupPath << " "
                    << Show(box) << ", which lays it out";
    }
    // Counts the groups that were really examined, not the hidden ones skipped above.
    ++seenGroups_;
  }
  // Nothing from outside a tab bar lies partly under it; what covers the whole bar is its
  // background.
  const auto graphics = Boxes<engine::Graphic>(root, [](const engine::Graphic& g) { return g.GetColor().a > 0.01f; });
  for (auto* t : root->GetComponentsInChildren<engine::RectTransform>()) {
    auto* bar = t->GetGameObject();
    const std::string& name = bar->Name();
    if ((name != "Tabs" && name != "TabsBar" && name != "TabButtons") || !bar->ActiveInHierarchy()) continue;
    const engine::Rect barRect = t->ScreenRect();
    for (const auto& g : graphics) {
      // The bar's own content and the panels that hold it overlap it by design.
      if (g.object == bar || IsAncestor(bar, g.object) || IsAncestor(g.object, bar)) continue;
      // A full-size backdrop contains the bar and passes. A list whose last row slides 10 pixels
      // under the bar overlaps without containing it and is reported.
      if (!Overlap(g.rect, barRect) || Contains(g.rect, barRect)) continue;
      const std::string barPath = PathOf(bar, root);
      if (IsAllowed(screen, barPath, g.path)) continue;
      ADD_FAILURE() << screen << ": " << g.path << " " << Show(g.rect) << " lies under the tab bar " << barPath << " "
                    << Show(barRect);
    }
  }
}

// A badge sits beside the caption of the control it marks (the nearest parent that takes taps,
// else its parent), never over its letters.
void Checker::CheckBadges(const std::string& screen, engine::GameObject* root) {
  for (auto* g : root->GetComponentsInChildren<engine::Graphic>()) {
    auto* badge = g->GetGameObject();
    auto* parent = badge->GetTransform().Parent();
    if (!IsBadge(badge->Name()) || !Shown(*g) || !parent) continue;
    // The direct parent is the fallback. The climb below starts at that parent, stops at the first
    // selectable and does not look at the root itself.
    engine::GameObject* control = parent->GetGameObject();
    for (auto* t = parent; t && t->GetGameObject() != root; t = t->Parent())
      if (t->GetGameObject()->GetComponent<engine::Selectable>()) {
        control = t->GetGameObject();
        break;
      }
    const engine::Rect at = badge->GetComponent<engine::RectTransform>()->ScreenRect();
    ++seenBadges_;
    for (auto* text : control->GetComponentsInChildren<engine::Text>()) {
      engine::Rect letters;
      // GlyphBox stands last because it fills in the letters, and the cheaper tests spare it for
      // hidden texts and for the badge's own caption.
      if (!Shown(*text) || text->GetText().empty() || text->GetColor().a <= 0.01f ||
          text->GetGameObject() == badge || IsAncestor(badge, text->GetGameObject()) || !GlyphBox(*text, letters))
        continue;
      const std::string textPath = PathOf(text->GetGameObject(), root), badgePath = PathOf(badge, root);
      // The overlap is tested first, so an allowed entry is not marked as used by a badge that
      // merely sits nearby.
      if (Overlap(at, letters) && !IsAllowed(screen, badgePath, textPath))
        ADD_FAILURE() << screen << ": the badge " << badgePath << " " << Show(at) << " covers the letters of "
                      << textPath << " " << Show(letters);
    }
  }
}

// An entry for a screen that has not been through Check is reported as well, so all listed screens
// must be checked by the same Checker first.
void Checker::ReportUnused() const {
  for (const auto& x : allowed_)
    if (!used_.count(&x))
      ADD_FAILURE() << "the allowed overlap of " << x.a << " and " << x.b << " on " << x.screen
                    << " no longer occurs: take it off the list";
}

}  // namespace layouttest
