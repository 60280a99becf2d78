/*
 * Collects input events in a locked queue and turns them into a per-frame snapshot that the
 * getters read. The feeding calls append to the queue or to the pending text; BeginFrame swaps
 * both out, clears the last frame's edges, applies the events in order and builds the pointer list
 * from the touches or the mouse. A mouse or finger release that would hide its own press goes back
 * to the head of the queue, with the events after it. The getters therefore change only when
 * BeginFrame or Reset runs.
 */
#include "engine/input/Input.h"

#include <array>
#include <atomic>
#include <mutex>

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct KeyState {
  bool held = false, down = false, up = false;
};
// The meaning of code depends on kind: a KeyCode, a mouse button or a finger id.
struct Event {
  enum Kind { KeyPress, KeyRelease, MouseMove, MouseDown, MouseUp, PDown, PMove, PUp } kind;
  int code = 0;
  Vector2 pos;
};
// The mutex guards queue and typedPending, which the feeding calls fill. The getters read the
// other fields without a lock, so they belong on the thread that runs BeginFrame.
struct State {
  std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys{};
  std::array<KeyState, 3> mouse{};
  Vector2 mousePos;
  std::vector<Touch> touches;   // fingers, this frame
  std::vector<Touch> pointers;  // touches, or the mouse
  std::vector<Event> queue;
  std::string typedPending, typed;
  std::mutex mutex;
  // Whether a key or button went down or up in the last frame (its flags need clearing).
  bool edges = false;
  // Whether events or typed text may be waiting in the queue (set under the lock).
  std::atomic<bool> queued{false};
};
State& S() {
  static State s;
  return s;
}
// Null for Count and beyond; a negative code turns into a huge index and is refused as well.
KeyState* Key(KeyCode k) {
  auto i = static_cast<size_t>(k);
  return i < S().keys.size() ? &S().keys[i] : nullptr;
}
void Queue(Event e) {
  std::lock_guard lock(S().mutex);
  S().queue.push_back(e);
  S().queued.store(true, std::memory_order_release);
}
Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode k) {
  auto* s = Key(k);
  return s && s->held;
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = Key(k);
  return s && s->down;
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = Key(k);
  return s && s->up;
}
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouse[b].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouse[b].up; }
Vector2 Input::MousePosition() { return S().mousePos; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range gives a default Touch, whose phase is Began, so check TouchCount first.
Touch Input::GetTouch(int i) { return (i >= 0 && i < TouchCount()) ? S().touches[i] : Touch{}; }
const std::vector<Touch>& Input::Pointers() { return S().pointers; }
const std::string& Input::TypedText() { return S().typed; }
void Input::TypeText(const std::string& text) {
  std::lock_guard lock(S().mutex);
  S().typedPending += text;
  S().queued.store(true, std::memory_order_release);
}

void Input::Press(KeyCode k) { Queue({Event::KeyPress, static_cast<int>(k), {}}); }
void Input::Release(KeyCode k) { Queue({Event::KeyRelease, static_cast<int>(k), {}}); }
void Input::MouseMove(Vector2 p) { Queue({Event::MouseMove, 0, p}); }
void Input::MouseButton(int b, bool down) { Queue({down ? Event::MouseDown : Event::MouseUp, b, S().mousePos}); }
void Input::PointerDown(int id, Vector2 p) { Queue({Event::PDown, id, p}); }
void Input::PointerMove(int id, Vector2 p) { Queue({Event::PMove, id, p}); }
void Input::PointerUp(int id, Vector2 p) { Queue({Event::PUp, id, p}); }

void Input::BeginFrame() {
  State& s = S();
  // Most frames nothing happened and nothing is held: then nothing changes but the last
  // frame's typed text.
  const bool still = !s.edges && s.touches.empty() && s.pointers.empty();
  // Checking the flag instead of the queue spares idle frames the lock. An event fed just after
  // this check shows one frame later.
  if (still && !s.queued.load(std::memory_order_acquire)) {
    s.typed.clear();
    return;
  }
  std::vector<Event> events;
  {
    // Swapping keeps the lock short: the events are applied after it is released. Clearing typed
    // before its swap leaves typedPending empty, so each text shows for one frame.
    std::lock_guard lock(s.mutex);
    events.swap(s.queue);
    s.typed.clear();
    s.typed.swap(s.typedPending);
    s.queued.store(false, std::memory_order_relaxed);
  }
  // Typed text raises the flag too; if it came alone, it is already handed over.
  if (events.empty() && still) return;
  if (s.edges) {
    for (auto& k : s.keys) k.down = k.up = false;
    for (auto& m : s.mouse) m.down = m.up = false;
    s.edges = false;
  }
  // Fingers that ended last frame are gone; the rest stand still until they move.
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  Vector2 mouseBefore = s.mousePos;
  // A release that follows a press in the same batch waits a frame, so the press is seen.
  std::vector<Event> later;
  for (auto& e : events) {
    // Once one event waits, all later ones wait too, or a move or second press would overtake the
    // release.
    if (!later.empty()) {
      later.push_back(e);
      continue;
    }
    switch (e.kind) {
      case Event::KeyPress:
      case Event::KeyRelease: {
        KeyState* k = Key(static_cast<KeyCode>(e.code));
        if (!k) break;
        bool press = e.kind == Event::KeyPress;
        // Only a change of held makes an edge, so a repeated press from a held key gives no new
        // down. A press and release in one batch set both down and up and leave held false.
        if (press && !k->held) k->down = s.edges = true;
        if (!press && k->held) k->up = s.edges = true;
        k->held = press;
        break;
      }
      case Event::MouseMove:
        s.mousePos = e.pos;
        break;
      case Event::MouseDown:
      case Event::MouseUp: {
        if (e.code < 0 || e.code >= 3) break;
        KeyState& m = s.mouse[e.code];
        bool press = e.kind == Event::MouseDown;
        // Unlike a key, a button pressed in this frame keeps its release for the next one, since a
        // pointer has a single phase per frame.
        if (!press && m.down) {
          later.push_back(e);
          break;
        }
        if (press && !m.held) m.down = s.edges = true;
        if (!press && m.held) m.up = s.edges = true;
        m.held = press;
        break;
      }
      case Event::PDown: {
        if (FindTouch(e.code)) break;
        s.touches.push_back({e.code, e.pos, {}, TouchPhase::Began});
        break;
      }
      case Event::PMove:
        if (Touch* t = FindTouch(e.code)) {
          // Moves add up within a frame: going from x = 10 to 14 and then 20 gives a delta of 10.
          t->deltaPosition += e.pos - t->position;
          t->position = e.pos;
          // A new finger stays Began even if it moves at once; the release below relies on that to
          // know it must wait.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case Event::PUp:
        if (Touch* t = FindTouch(e.code)) {
          if (t->phase == TouchPhase::Began) {
            later.push_back(e);
            break;
          }
          t->deltaPosition += e.pos - t->position;
          t->position = e.pos;
          t->phase = TouchPhase::Ended;
        }
        break;
    }
  }
  if (!later.empty()) {
    std::lock_guard lock(s.mutex);
    // Waiting events go to the front, ahead of those other threads fed since the swap, so the
    // order of feeding holds.
    s.queue.insert(s.queue.begin(), later.begin(), later.end());
    s.queued.store(true, std::memory_order_relaxed);
  }
  s.pointers = s.touches;
  // The mouse stands in only while there are no touches; a finger that ended in this frame still
  // counts as one.
  if (s.touches.empty()) {
    const KeyState& left = s.mouse[0];
    if (left.held || left.down || left.up) {
      TouchPhase ph = left.down ? TouchPhase::Began
                      : left.up ? TouchPhase::Ended
                                : (s.mousePos == mouseBefore ? TouchPhase::Stationary : TouchPhase::Moved);
      s.pointers.push_back({-1, s.mousePos, s.mousePos - mouseBefore, ph});
    }
  }
}

void Input::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.keys = {};
  s.mouse = {};
  s.edges = false;
  s.mousePos = {};
  s.touches.clear();
  s.pointers.clear();
  s.queue.clear();
  s.typed.clear();
  s.typedPending.clear();
  s.queued.store(false, std::memory_order_relaxed);
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { engine::Input::Reset(); });
}  // namespace
