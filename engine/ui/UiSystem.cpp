/*
 * Lays out the canvases and routes pointer events to what they show. Layout rebuilds the batches
 * from nothing: StartRoot sets up each root canvas and Visit walks its objects, fixing rectangles
 * and listing graphics in drawing order. Alpha, raycast blocking, clipping and the current batch
 * travel down in a context that is copied at each level, so siblings do not affect one another.
 * RaycastTop reads the same batches backwards, which is why FrameBegin lays out before it
 * processes pointers. Each press is kept per finger from its beginning until Release ends it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {
// Fills out even without an overlap, then with a zero width or height. The edges are computed
// before out is written, so out may be one of the inputs, as it is in Visit.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  out = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

// Sorts an object's components by kind once and reuses the result while the component list holds
// the same pointers in the same order, sparing the casts on each layout.
void RefreshParts(GameObject& g, UiParts& p) {
  const auto& comps = g.Components();
  bool same = p.seen.size() == comps.size();
  for (size_t i = 0; same && i < comps.size(); ++i) same = p.seen[i] == comps[i].get();
  if (same) return;
  p = UiParts{};
  for (auto& c : comps) {
    Component* raw = c.get();
    p.seen.push_back(raw);
    // All graphics are kept, in component order, which becomes their drawing order. Of the other
    // kinds the first one found wins.
    if (auto* x = dynamic_cast<Graphic*>(raw)) p.graphics.push_back(x);
    else if (auto* x = dynamic_cast<Canvas*>(raw)) p.canvas = p.canvas ? p.canvas : x;
    else if (auto* x = dynamic_cast<CanvasGroup*>(raw)) p.group = p.group ? p.group : x;
    else if (auto* x = dynamic_cast<LayoutGroup*>(raw)) p.layout = p.layout ? p.layout : x;
    else if (auto* x = dynamic_cast<ContentSizeFitter*>(raw)) p.fitter = p.fitter ? p.fitter : x;
    else if (auto* x = dynamic_cast<Mask*>(raw)) p.mask = p.mask ? p.mask : x;
  }
}
}  // namespace

// Needs a current Runtime, whereas Find returns null without one.
UiSystem& UiSystem::Ensure() { return Runtime::Current()->EnsureSubsystem<UiSystem>(); }
UiSystem* UiSystem::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FindSubsystem<UiSystem>() : nullptr;
}

// Adding a canvas again keeps its first place and sequence number.
void UiSystem::AddCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.Get() == c) return;
  c->registrationSeq = nextSeq_++;
  canvases_.emplace_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  // Also sweeps out references whose canvas is gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

// Tracked presses count as well as current touches, so that a press whose finger has vanished
// still gets cancelled.
void UiSystem::FrameBegin() {
  // Lay out again only when touches need the rectangles: the last frame's layout may miss
  // objects made since, and a pointer must hit what is there now.
  if (!Input::Pointers().empty() || !pointers_.empty()) {
    Layout();
    ProcessPointers();
  }
}

void UiSystem::Render() { Layout(); }

// Returns an index rather than a reference, because later batches may move the storage. The
// sequence number records creation order and settles ties in the sort.
int UiSystem::NewBatch(const Canvas& c) {
  Batch b;
  b.mode = rootMode_;
  b.layer = SortingLayers::Index(c.SortingLayerName());
  b.order = c.SortingOrder();
  b.seq = batches_.size();
  batches_.push_back(std::move(b));
  return static_cast<int>(batches_.size()) - 1;
}

void UiSystem::Layout() {
  ++layoutCount_;
  screenW_ = static_cast<float>(Screen::Width());
  screenH_ = static_cast<float>(Screen::Height());
  batches_.clear();
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  // Copy: a layout never changes the list, but keep it safe against re-entry.
  std::vector<Ref<Canvas>> roots = canvases_;
  for (auto& r : roots) {
    Canvas* c = r.Get();
    // Canvases that are not roots are reached through Visit, as part of their root's tree.
    if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    StartRoot(*c);
  }
  // Has to wait until all roots are walked, since the contexts refer to batches by index. Later
  // batches lie on top, so camera-space ones end up beneath the rest.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
    if (a.mode != b.mode) return a.mode == RenderMode::ScreenSpaceCamera;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
}

void UiSystem::StartRoot(Canvas& canvas) {
  GameObject& g = *canvas.GetGameObject();
  float s = canvas.ScaleFactor();
  if (auto* scaler = g.GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
    s = scaler->ScaleFor(screenW_, screenH_);
  // Written as a negation so that NaN also falls back to 1.
  if (!(s > 1e-4f)) s = 1;
  canvas.SetScaleFactor(s);
  rootMode_ = canvas.GetRenderMode();
  // Canvas units with the origin in the middle: a 1920 by 1080 screen at scale 2 gives x -480, y
  // -270, width 960 and height 540. The matrix takes x -480 back to pixel 0.
  Rect rootRect{-screenW_ / (2 * s), -screenH_ / (2 * s), screenW_ / s, screenH_ / s};
  UiMatrix m{s, 0, 0, s, screenW_ / 2, screenH_ / 2};
  // Keep the canvas object's pose in screen pixels, so that world positions of UI objects read
  // as screen pixels too.
  Transform& t = g.GetTransform();
  Vector3 pos = t.Position();
  if (pos.x != screenW_ / 2 || pos.y != screenH_ / 2) t.SetPosition({screenW_ / 2, screenH_ / 2, pos.z});
  if (t.LocalScale() != Vector2{s, s}) t.SetLocalScale({s, s});
  if (auto* rt = g.GetComponent<RectTransform>()) {
    // The screen dictates the root's rectangle, so its own anchors, pivot and size are overwritten
    // on each layout.
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({rootRect.width, rootRect.height});
    rt->SetLayoutResult(rootRect, m);
    rt->layoutFrame = layoutCount_;
    RefreshParts(g, rt->parts);
  }
  Ctx ctx;
  ctx.parentRect = rootRect;
  ctx.toScreen = m;
  ctx.batch = NewBatch(canvas);
  // The root itself: groups, graphics and children, with its rectangle already fixed.
  UiParts local;
  auto* rt = g.GetComponent<RectTransform>();
  UiParts& parts = rt ? rt->parts : local;
  if (!rt) RefreshParts(g, local);
  if (parts.group && parts.group->Enabled()) {
    ctx.alpha *= parts.group->Alpha();
    ctx.blocks = ctx.blocks && parts.group->BlocksRaycasts();
  }
  // Comes before the children are visited, so that they are placed from the arranged values.
  if (rt && parts.layout && parts.layout->Enabled()) parts.layout->Arrange(*rt);
  for (Graphic* gr : parts.graphics)
    if (gr->Enabled()) batches_[ctx.batch].items.push_back({gr, ctx.alpha, true, ctx.blocks, false, {}});
  Transform& tr = g.GetTransform();
  for (int i = 0; i < tr.ChildCount(); ++i) Visit(*tr.GetChild(i)->GetGameObject(), ctx);
}

// Lists an object's own graphics before its children's, so children draw over their parent and
// later siblings over earlier ones.
void UiSystem::Visit(GameObject& g, const Ctx& parent) {
  if (!g.ActiveSelf()) return;
  Ctx ctx = parent;
  auto* rt = g.GetComponent<RectTransform>();
  UiParts local;
  UiParts& parts = rt ? rt->parts : local;
  RefreshParts(g, parts);

  // The whole subtree moves to a batch that sorts by itself, yet it still inherits alpha, blocking
  // and clipping from its parents.
  if (parts.canvas && parts.canvas->Enabled() && parts.canvas->OverrideSorting()) ctx.batch = NewBatch(*parts.canvas);
  if (parts.group && parts.group->Enabled()) {
    // With a parent alpha of 0.5 and an own alpha of 0.8, the result is 0.8 when parents are
    // ignored and 0.4 otherwise.
    if (parts.group->IgnoreParentGroups()) {
      ctx.alpha = parts.group->Alpha();
      ctx.blocks = parts.group->BlocksRaycasts();
    } else {
      ctx.alpha *= parts.group->Alpha();
      ctx.blocks = ctx.blocks && parts.group->BlocksRaycasts();
    }
  }
  Rect rect;
  if (rt) {
    // Fitting comes before Place, so that the rectangle is worked out from the fitted size.
    if (parts.fitter && parts.fitter->Enabled()) parts.fitter->Fit(*rt);
    UiMatrix local = rt->Place(parent.parentRect);
    ctx.toScreen = parent.toScreen * local;
    rect = rt->Rect();
    rt->SetLayoutResult(rect, ctx.toScreen);
    rt->layoutFrame = layoutCount_;
    if (parts.layout && parts.layout->Enabled()) parts.layout->Arrange(*rt);
  } else {
    // An object without a rectangle spans its parent's, moved by its Transform.
    Transform& t = g.GetTransform();
    Vector3 lp = t.LocalPosition();
    ctx.toScreen = parent.toScreen * UiMatrix::Pose({lp.x, lp.y}, t.LocalRotation(), t.LocalScale());
    rect = parent.parentRect;
    // Expresses the parent's area in this object's coordinates: a left edge at -100 and a move of
    // 30 give -130, which the move brings back to -100.
    rect.x -= lp.x;
    rect.y -= lp.y;
  }
  ctx.parentRect = rect;
  // Hidden graphics stay in the batch, so a mask that is not drawn can still be hit by a pointer.
  bool hideOwn = parts.mask && parts.mask->Enabled() && !parts.mask->ShowMaskGraphic();
  for (Graphic* gr : parts.graphics) {
    if (!gr->Enabled()) continue;
    DrawItem item{gr, ctx.alpha, !hideOwn, ctx.blocks, ctx.clipped && gr->Maskable(), ctx.clip};
    batches_[ctx.batch].items.push_back(std::move(item));
  }
  // Applied after the object's own graphics are listed, so a mask clips its children but not
  // itself. Nested masks narrow the area further.
  if (parts.mask && parts.mask->Enabled() && rt) {
    Rect r = rt->ScreenRect();
    if (ctx.clipped) Intersect(ctx.clip, r, ctx.clip);
    else ctx.clip = r;
    ctx.clipped = true;
  }
  Transform& tr = g.GetTransform();
  for (int i = 0; i < tr.ChildCount(); ++i) Visit(*tr.GetChild(i)->GetGameObject(), ctx);
}

// Goes from the last drawn item to the first, so the topmost hit wins. A graphic stops the search
// even if nothing handles its events.
GameObject* UiSystem::RaycastTop(Vector2 p) {
  for (auto b = batches_.rbegin(); b != batches_.rend(); ++b)
    for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
      Graphic* g = it->graphic.Get();
      // Checked again here because a handler may have destroyed or disabled the graphic since the
      // layout.
      if (!g || !it->blocksRaycasts || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
      if (it->clipped && !it->clip.Contains(p)) continue;
      if (g->Raycast(p)) return g->GetGameObject();
    }
  return nullptr;
}

// Climbs from the hit object to the nearest one that handles at least one of the event bits, so a
// press on a button's label reaches the button. A null start gives a null pair.
std::pair<GameObject*, PointerHandler*> FindPointerHandler(GameObject* start, uint32_t event) {
  for (GameObject* g = start; g;
       g = g->GetTransform().Parent() ? g->GetTransform().Parent()->GetGameObject() : nullptr) {
    for (auto& c : g->Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->HandledPointerEvents() & event)) return {g, h};
    }
  }
  return {nullptr, nullptr};
}

namespace {
// Sends an event to the handler on obj (looked up afresh: an earlier handler may have removed it).
template <class F>
void Send(const Ref<GameObject>& obj, uint32_t event, F&& call) {
  GameObject* g = obj.Get();
  if (!g) return;
  for (auto& c : g->Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->HandledPointerEvents() & event)) {
      call(*h);
      // Leaves at once: the handler may have changed the components, and the loop must not go on
      // over them.
      return;
    }
  }
}
}  // namespace

// Ends a press in a fixed order: Up, Click, EndDrag. A cancelled one skips the click. The caller
// erases or resets the entry afterwards.
void UiSystem::Release(PointerState& st, bool cancelled) {
  PointerEventData& e = st.data;
  GameObject* hit = cancelled ? nullptr : RaycastTop(e.position);
  e.pointerCurrentRaycast = hit;
  Ref<GameObject> press = e.pointerPress;
  Send(press, PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(e); });
  // The press is tested after Up has been sent, since that handler may have destroyed the object.
  if (!cancelled && e.eligibleForClick && press) {
    // Compares handlers, not graphics: sliding from a button's label to its background still
    // clicks, while letting go over another button does not.
    GameObject* clickObj = FindPointerHandler(hit, PointerHandler::Click).first;
    if (clickObj && clickObj == press.Get())
      Send(press, PointerHandler::Click, [&](PointerHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) Send(e.pointerDrag, PointerHandler::EndDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
  e.dragging = false;
  e.pointerPress.Reset();
  e.pointerDrag.Reset();
}

void UiSystem::SetFocusedField(InputField* field) { focusedField_ = field; }

void UiSystem::ProcessPointers() {
  // Marks left unset after the loop reveal fingers that vanished without an end.
  for (auto& [id, st] : pointers_) st.seen = false;
  // Copy: a handler may feed input or change the UI while we go.
  std::vector<Touch> touches = Input::Pointers();
  for (const Touch& t : touches) {
    auto found = pointers_.find(t.fingerId);
    if (t.phase == TouchPhase::Began || found == pointers_.end()) {
      if (found != pointers_.end()) Release(found->second, true);  // a lost release: cancel the old press
      if (t.phase != TouchPhase::Began) continue;                  // a pointer seen only mid-way has no press to follow
      PointerState& st = pointers_[t.fingerId];
      st = PointerState{};
      st.seen = true;
      PointerEventData& e = st.data;
      e.pointerId = t.fingerId;
      e.position = e.pressPosition = t.position;
      e.pressTime = Time::UnscaledTime();
      e.eligibleForClick = true;
      GameObject* hit = RaycastTop(t.position);
      e.pointerPressRaycast = e.pointerCurrentRaycast = hit;
      auto [downObj, downH] = FindPointerHandler(hit, PointerHandler::Down);
      // An object that handles only clicks still becomes the press target, as Release needs one to
      // compare with.
      if (!downObj) downObj = FindPointerHandler(hit, PointerHandler::Click).first;
      // A press elsewhere ends the editing before the pressed control acts, as it would take
      // the typing away from the field on any desktop.
      if (InputField* field = FocusedField(); field && field->GetGameObject() != downObj) field->Focus(false);
      e.pointerPress = downObj;
      // Looked up separately from the press, so a button inside a scrolling list can take the
      // press while the list takes the drag.
      e.pointerDrag = FindPointerHandler(hit, PointerHandler::BeginDrag | PointerHandler::Drag).first;
      Send(e.pointerPress, PointerHandler::Down, [&](PointerHandler& h) { h.OnPointerDown(e); });
      Send(e.pointerDrag, PointerHandler::InitializePotentialDrag,
           [&](PointerHandler& h) { h.OnInitializePotentialDrag(e); });
      continue;
    }
    PointerState& st = found->second;
    st.seen = true;
    PointerEventData& e = st.data;
    // Must be taken before the stored position is overwritten.
    e.delta = t.position - e.position;
    e.position = t.position;
    // Measured from where the press began, not from the last frame, so slow movement adds up: with
    // a threshold of 10, three moves of 4 in one direction start a drag at 12.
    if (e.pointerDrag && !e.dragging && (e.position - e.pressPosition).Magnitude() >= dragThreshold) {
      e.dragging = true;
      Send(e.pointerDrag, PointerHandler::BeginDrag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    }
    if (e.dragging) {
      if (e.pointerPress && e.pointerPress != e.pointerDrag) {
        // The drag takes the pointer: the pressed control is let go without a click.
        Send(e.pointerPress, PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.Reset();
      }
      // A pointer at rest sends nothing. The frame that begins a drag sends BeginDrag and then
      // Drag.
      if (e.delta != Vector2{}) Send(e.pointerDrag, PointerHandler::Drag, [&](PointerHandler& h) { h.OnDrag(e); });
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Release works on the entry itself, so erasing has to come second.
      Release(st, t.phase == TouchPhase::Canceled);
      pointers_.erase(found);
    }
  }
  // Fingers no longer reported are cancelled, so their controls get Up and EndDrag but no click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!it->second.seen) {
      Release(it->second, true);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
