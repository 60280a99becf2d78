#pragma once
// The UI system: lays out every canvas for the screen each frame, collects the graphics to draw
// in sorting order, and routes pointer events (press, release, click, drag; several pointers
// at once) to the top-most graphic that takes touches.
//
// Order, back to front: canvases by sorting layer (SortingLayers), then sorting order, then the
// order they were found in; inside a canvas, the hierarchy (a later sibling draws over an
// earlier one). A nested canvas draws with its parent unless it overrides sorting.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputField;

class UiSystem : public Subsystem {
 public:
  /// The UI system of the current runtime, created on first use.
  static UiSystem& Ensure();
  /// The UI system of the current runtime, or null.
  static UiSystem* Find();

  struct DrawItem {
    Ref<Graphic> graphic;
    float alpha = 1;
    bool visible = true;  // false: takes touches but is not drawn (a hidden mask graphic)
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
  };
  struct Batch {
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int layer = 0;  // index in SortingLayers
    int order = 0;
    uint64_t seq = 0;
    std::vector<DrawItem> items;
  };

  /// Lays out every canvas for the current screen size and collects the batches.
  void Layout();
  /// Batches of the last layout, back to front (camera-sorted canvases first, overlays after).
  const std::vector<Batch>& Batches() const { return batches_; }
  /// The top-most graphic's object at a screen point that takes touches, or null (last layout).
  GameObject* RaycastTop(Vector2 screen);
  /// Handles the pointers of this frame (Input::Pointers); the frame does it itself.
  void ProcessPointers();
  /// Movement in pixels after which a press becomes a drag.
  float dragThreshold = 10;
  /// The text field that takes the keyboard now, or null. One field edits at a time: a field
  /// taking the focus ends the editing of the one before, and so does a press anywhere but on
  /// the field itself.
  InputField* FocusedField() const { return focusedField_.Get(); }
  /// Used by InputField::Focus.
  void SetFocusedField(InputField* field);
  /// Layout passes run so far.
  uint64_t LayoutCount() const { return layoutCount_; }

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);

  void FrameBegin() override;
  void Render() override;

 private:
  struct Ctx {
    Rect parentRect;
    UiMatrix toScreen;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    int batch = -1;
  };
  void Visit(GameObject& g, const Ctx& ctx);
  void StartRoot(Canvas& canvas);
  int NewBatch(const Canvas& c);
  struct PointerState {
    PointerEventData data;
    bool seen = false;
  };
  void Release(PointerState& st, bool cancelled);

  std::vector<Ref<Canvas>> canvases_;
  uint64_t nextSeq_ = 1;
  std::vector<Batch> batches_;
  std::vector<int> order_;
  std::map<int, PointerState> pointers_;
  uint64_t layoutCount_ = 0;
  Ref<InputField> focusedField_;
  float screenW_ = 0, screenH_ = 0;
  RenderMode rootMode_ = RenderMode::ScreenSpaceOverlay;
};

/// The object at or above start with a handler of the event, and the handler.
std::pair<GameObject*, PointerHandler*> FindPointerHandler(GameObject* start, uint32_t event);

}  // namespace engine
