#pragma once
// Keys, mouse and touches as the game reads them each frame. Platform events and test scripts
// feed it (Press/Release/Pointer*); what is fed between frames shows in the next frame, and a
// press and release within one frame still give both edges.
// Screen coordinates are pixels with the origin at the lower-left corner, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  W,
  S,
  Space,
  Return,
  Backspace,
  Tab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  /// The mouse is pointer 0 when no touch is down; button 0 is the left button.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  static int TouchCount();
  static Touch GetTouch(int index);
  /// Every pointer this frame (touches, or the mouse as pointer id -1).
  static const std::vector<Touch>& Pointers();
  /// The text the keyboard typed this frame (UTF-8), for the focused input field.
  static const std::string& TypedText();

  // --- feeding (platform layer, scripts, tests)
  static void Press(KeyCode key);
  static void Release(KeyCode key);
  static void MouseMove(Vector2 position);
  static void MouseButton(int button, bool down);
  static void PointerDown(int id, Vector2 position);
  static void PointerMove(int id, Vector2 position);
  static void PointerUp(int id, Vector2 position);
  /// Text typed on the keyboard (UTF-8), seen in the next frame's TypedText.
  static void TypeText(const std::string& text);

  /// Applies what was fed since the last frame; the runtime calls it first thing each frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
