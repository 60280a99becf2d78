#pragma once
// Pointer events of the UI: what a component receives when a touch or the mouse presses, drags
// or releases over it. A component takes part by also deriving from PointerHandler and naming
// the events it handles; the event system sends each event to the nearest handler at or above
// the top-most graphic under the pointer.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
  /// Finger id of the touch, -1 for the mouse.
  int pointerId = 0;
  /// Screen pixels, origin lower-left, y up.
  Vector2 position;
  /// Movement since the last event of this pointer, in pixels.
  Vector2 delta;
  Vector2 pressPosition;
  /// Object under the pointer when it went down, and the object it hits now.
  Ref<GameObject> pointerPressRaycast;
  Ref<GameObject> pointerCurrentRaycast;
  /// The handler objects that got the press and the drag.
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
  bool dragging = false;
  /// Still a click if released now (false once a drag took the pointer away).
  bool eligibleForClick = false;
  /// Game time when the pointer went down, in seconds (unscaled).
  double pressTime = 0;
  /// Set by a handler that has consumed the event.
  bool used = false;
};

class PointerHandler {
 public:
  enum Events : uint32_t {
    Down = 1,
    Up = 2,
    Click = 4,
    InitializePotentialDrag = 8,
    BeginDrag = 16,
    Drag = 32,
    EndDrag = 64,
  };
  virtual ~PointerHandler() = default;
  /// The events this handler takes (a mask of Events).
  virtual uint32_t HandledPointerEvents() const = 0;
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace engine
