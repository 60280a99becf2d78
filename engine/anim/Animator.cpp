/*
 * Runs named keyframed clips as a state machine. Each frame Update passes the clock's delta to
 * Advance, which takes the transitions whose conditions hold, moves the clip time, fires the
 * timeline events it passed and writes the track values to the transform or to bound setters.
 * Enter is the one place that changes the current state, so the time and the end flag are reset
 * with it. Event and end callbacks run in the middle of Advance, which therefore checks after each
 * that the animator still exists and is still in the same state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"

namespace engine {

float AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // Finds the first key later than t. The two range checks above guarantee a key on either side of
  // it. With keys (0, 10) and (2, 30), t = 0.5 gives 10 + 20 * 0.5 / 2 = 15, or 10 on a step
  // track. Two inner keys at the same time make a jump, and the later one holds from that time on.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  if (step || b.first <= a.first) return a.second;
  return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
}

// Adds to what is already there: absent settings keep their current values, a state with a known
// name replaces the old one, and transitions are appended.
void Animator::Configure(const Json& v) {
  const json::Reader r(v, "Animator");
  defaultState_ = r.String("defaultState", defaultState_);
  unscaled_ = r.Bool("unscaledTime", unscaled_);
  speed_ = r.Float("speed", speed_);
  if (const Json* p = r.Find("parameters"); p && p->is_object())
    for (auto& [k, val] : p->items()) {
      if (val.is_boolean()) params_[k] = val.get<bool>() ? 1.f : 0.f;
      else if (val.is_number()) params_[k] = val.get<float>();
      else Log::Warning("Animator: parameter '", k, "' must be a bool or a number");
    }
  if (const Json* ss = r.Find("states"); ss && ss->is_array())
    for (auto& sj : *ss) {
      AnimatorState s;
      s.name = json::Reader(sj, "Animator").String("name", "");
      if (s.name.empty()) {
        Log::Warning("Animator: a state without a name is skipped");
        continue;
      }
      // A negative length becomes 0, which ends the clip on its first advance.
      s.length = std::max(0.f, json::Reader(sj, "Animator").Float("length", s.length));
      s.loop = json::Reader(sj, "Animator").Bool("loop", s.loop);
      s.speed = json::Reader(sj, "Animator").Float("speed", s.speed);
      s.next = json::Reader(sj, "Animator").String("next", "");
      if (const Json* ts = json::Reader(sj, "Animator").Find("tracks"); ts && ts->is_array())
        for (auto& tj : *ts) {
          AnimationTrack tr;
          tr.property = json::Reader(tj, "Animator").String("property", "");
          tr.step = json::Reader(tj, "Animator").Bool("step", false);
          std::vector<Vector2> keys;
          json::Reader(tj, "Animator").Points("keys", keys);
          for (auto k : keys) tr.keys.push_back({k.x, k.y});
          // Evaluate searches by time and needs sorted keys. The stable sort keeps keys of equal
          // time in their authored order, so a jump keeps its direction.
          std::stable_sort(tr.keys.begin(), tr.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
          if (!tr.property.empty() && !tr.keys.empty()) s.tracks.push_back(std::move(tr));
        }
      // Events are not sorted: Advance scans the whole list, so those passed in one frame fire in
      // list order, not time order.
      if (const Json* es = json::Reader(sj, "Animator").Find("events"); es && es->is_array())
        for (auto& ej : *es)
          s.events.push_back(
              {json::Reader(ej, "Animator").Float("time", 0), json::Reader(ej, "Animator").String("name", "")});
      AddState(std::move(s));
    }
  if (const Json* ts = r.Find("transitions"); ts && ts->is_array())
    for (auto& tj : *ts) {
      AnimatorTransition t;
      t.from = json::Reader(tj, "Animator").String("from", "Any");
      t.to = json::Reader(tj, "Animator").String("to", "");
      t.hasExitTime = json::Reader(tj, "Animator").Bool("hasExitTime", false);
      // One value serves all the conditions of the transition. Left out it is 0, so a "bool"
      // condition without a value holds while the parameter is false.
      float value = 0;
      if (const Json* val = json::Reader(tj, "Animator").Find("value")) {
        if (val->is_boolean()) value = val->get<bool>() ? 1.f : 0.f;
        else if (val->is_number()) value = val->get<float>();
      }
      // Several condition keys may appear together, and then all must hold. With none of them, the
      // transition passes as soon as its source state and exit time allow.
      if (auto n = json::Reader(tj, "Animator").String("trigger", ""); !n.empty())
        t.conditions.push_back({AnimatorCondition::Trigger, n, 0});
      if (auto n = json::Reader(tj, "Animator").String("bool", ""); !n.empty())
        t.conditions.push_back({AnimatorCondition::Bool, n, value});
      if (auto n = json::Reader(tj, "Animator").String("floatGreater", ""); !n.empty())
        t.conditions.push_back({AnimatorCondition::FloatGreater, n, value});
      if (auto n = json::Reader(tj, "Animator").String("floatLess", ""); !n.empty())
        t.conditions.push_back({AnimatorCondition::FloatLess, n, value});
      if (auto n = json::Reader(tj, "Animator").String("intEquals", ""); !n.empty())
        t.conditions.push_back({AnimatorCondition::IntEquals, n, value});
      if (t.to.empty()) Log::Warning("Animator: a transition without a target is skipped");
      else AddTransition(std::move(t));
    }
}

void Animator::AddState(AnimatorState s) {
  // The first state added becomes the default unless one is named. Configure reads the name before
  // the states for this reason.
  if (defaultState_.empty()) defaultState_ = s.name;
  for (auto& e : states_)
    if (e.name == s.name) {
      e = std::move(s);
      return;
    }
  states_.push_back(std::move(s));
}

void Animator::AddTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }

void Animator::SetTrigger(const std::string& n) { triggers_[n] = true; }
void Animator::ResetTrigger(const std::string& n) { triggers_[n] = false; }
bool Animator::GetTrigger(const std::string& n) const {
  auto it = triggers_.find(n);
  return it != triggers_.end() && it->second;
}
// Bools, floats and integers share one map of floats, so a name has one value whichever setter
// wrote it. Names never set read as 0 or false.
void Animator::SetBool(const std::string& n, bool v) { params_[n] = v ? 1.f : 0.f; }
bool Animator::GetBool(const std::string& n) const { return GetFloat(n) != 0.f; }
void Animator::SetFloat(const std::string& n, float v) { params_[n] = v; }
float Animator::GetFloat(const std::string& n) const {
  auto it = params_.find(n);
  return it == params_.end() ? 0.f : it->second;
}
void Animator::SetInteger(const std::string& n, int v) { params_[n] = static_cast<float>(v); }
// The fraction is cut off, so 2.9 reads as 2; IntEquals conditions compare this cut value.
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(GetFloat(n)); }

void Animator::BindProperty(const std::string& p, std::function<void(float)> setter) {
  bindings_[p] = std::move(setter);
}

const AnimatorState* Animator::Find(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// Advance wraps the time of a looping clip, so the result falls back towards 0 with each pass. A
// zero-length clip, or no state at all, gives 1.
float Animator::NormalizedTime() const {
  const AnimatorState* s = Find(current_);
  return s && s->length > 0 ? time_ / s->length : 1.f;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = Find(state);
  if (!s) {
    Log::Warning("Animator on '", Name(), "': no state '", state, "'");
    return false;
  }
  // Half of a 2-second clip starts at 1 second. Events before that point are skipped, while one
  // exactly on it fires at the next advance.
  Enter(state, normalizedTime * s->length);
  return true;
}

void Animator::Awake() {
  // A state entered earlier, by Play for instance, is kept.
  if (current_.empty() && !defaultState_.empty() && Find(defaultState_)) Enter(defaultState_, 0);
}

void Animator::Enter(const std::string& name, float time) {
  current_ = name;
  time_ = time;
  endedOnce_ = false;
  // Poses the object at once, so it does not show the previous state's values until the next
  // advance. Apply reads time_, which must be set first.
  if (const AnimatorState* s = Find(name)) Apply(*s);
}

// Takes at most one transition, the first in list order that passes.
bool Animator::TryTransitions() {
  for (auto& t : transitions_) {
    bool any = t.from == "Any";
    if (!any && t.from != current_) continue;
    // The flag is set when a clip ends and stays set through later loop passes, so after its first
    // pass a looping clip can leave at any time.
    if (t.hasExitTime && !endedOnce_) continue;
    bool hasTrigger = false, ok = true;
    for (auto& c : t.conditions) {
      switch (c.kind) {
        case AnimatorCondition::Trigger:
          hasTrigger = true;
          ok = ok && GetTrigger(c.parameter);
          break;
        case AnimatorCondition::Bool:
          ok = ok && (GetBool(c.parameter) == (c.value != 0));
          break;
        case AnimatorCondition::FloatGreater:
          ok = ok && GetFloat(c.parameter) > c.value;
          break;
        case AnimatorCondition::FloatLess:
          ok = ok && GetFloat(c.parameter) < c.value;
          break;
        case AnimatorCondition::IntEquals:
          ok = ok && GetInteger(c.parameter) == static_cast<int>(c.value);
          break;
      }
    }
    if (!ok) continue;
    // From "Any", only a trigger restarts the state it is already in; a held bool would
    // restart it every frame.
    if (any && t.to == current_ && !hasTrigger) continue;
    if (!Find(t.to)) {
      Log::Warning("Animator on '", Name(), "': transition to missing state '", t.to, "'");
      continue;
    }
    // Triggers are used up only once the target is known to exist. Left set, they could fire again
    // in the same frame, as Advance calls this repeatedly.
    for (auto& c : t.conditions)
      if (c.kind == AnimatorCondition::Trigger) triggers_[c.parameter] = false;
    Enter(t.to, 0);
    return true;
  }
  return false;
}

void Animator::Update() { Advance(unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::FireEvent(const std::string& name) {
  Ref<Animator> self(this);
  onAnimationEvent.Invoke(name);
  if (!self || !GetGameObject()) return;
  // Receivers may add or remove components, so the loop runs over its own list of references and
  // passes over those that have become null.
  std::vector<Ref<Component>> comps;
  for (auto& c : GetGameObject()->Components()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (auto* rcv = dynamic_cast<AnimationEventReceiver*>(r.Get())) rcv->OnAnimationEvent(name);
}

void Animator::Advance(float dt) {
  // Covers states that were added after Awake ran.
  if (current_.empty()) {
    if (defaultState_.empty() || !Find(defaultState_)) return;
    Enter(defaultState_, 0);
  }
  Ref<Animator> self(this);
  // A few transitions may chain in one frame (trigger, then an exit-time hop), never forever.
  for (int i = 0; i < 4 && TryTransitions(); ++i) {
  }
  const AnimatorState* s = Find(current_);
  if (!s) return;
  // Copied so that the checks after each callback can tell whether a handler moved to another
  // state.
  std::string name = s->name;
  float before = time_;
  float after = time_ + dt * speed_ * s->speed;
  if (after < before) after = before;  // no playing backwards
  float len = s->length;
  bool ended = false;
  if (s->loop && len > 0) {
    // Each pass the frame covers: its events, then its end; the time wraps into [0, length).
    float t = before, remaining = after - before;
    // With length 1, time 0.9 and a step of 0.3, the first pass covers 0.9 to 1 and raises the
    // end, and the second covers 0 to 0.2. The cap limits the work for a tiny length; time beyond
    // it is dropped.
    for (int pass = 0; pass < 1000; ++pass) {
      float segEnd = std::min(t + remaining, len);
      // The range excludes its end, so an event on a frame boundary fires once, in the following
      // frame. One placed exactly at the length does not fire in a loop.
      for (auto& e : s->events)
        if (e.time >= t && e.time < segEnd) {
          FireEvent(e.name);
          if (!self || current_ != name) return;
        }
      if (t + remaining < len) {
        t = segEnd;
        break;
      }
      remaining -= len - t;
      t = 0;
      endedOnce_ = true;
      onStateEnd.Invoke(name);
      if (!self || current_ != name) return;
    }
    time_ = t;
  } else {
    float clamped = std::min(after, len);
    // True for one advance only, so a held last frame does not raise its end again. That advance
    // also includes events placed exactly at the length. A looping clip of length 0 comes this way
    // too.
    bool reachesEnd = clamped >= len && !endedOnce_;
    for (auto& e : s->events)
      if (e.time >= before && (e.time < clamped || (reachesEnd && e.time <= len))) {
        FireEvent(e.name);
        if (!self || current_ != name) return;
      }
    time_ = clamped;
    ended = reachesEnd;
  }
  // The final pose is set before the end is announced, so handlers see the finished clip.
  Apply(*s);
  if (ended) {
    endedOnce_ = true;
    onStateEnd.Invoke(name);
    if (!self || current_ != name) return;
    if (!s->next.empty()) {
      // Entering the next state clears the end flag, so exit-time transitions from the finished
      // clip are not tried.
      if (Find(s->next)) Enter(s->next, 0);
      else Log::Warning("Animator on '", Name(), "': no state '", s->next, "' after '", name, "'");
    }
  }
}

void Animator::Apply(const AnimatorState& s) {
  if (s.tracks.empty()) return;
  Transform& tr = GetTransform();
  for (auto& track : s.tracks) {
    float v = track.Evaluate(time_);
    const std::string& p = track.property;
    // Bound setters come first, so binding a name such as "scale" replaces the built-in handling.
    // Names that match nothing are ignored, and when two tracks write the same value the later one
    // wins.
    if (auto it = bindings_.find(p); it != bindings_.end()) {
      if (it->second) it->second(v);
    } else if (p == "position.x") {
      Vector3 l = tr.LocalPosition();
      tr.SetLocalPosition({v, l.y, l.z});
    } else if (p == "position.y") {
      Vector3 l = tr.LocalPosition();
      tr.SetLocalPosition({l.x, v, l.z});
    } else if (p == "rotation") {
      tr.SetLocalRotation(v);
    } else if (p == "scale") {
      tr.SetLocalScale({v, v});
    } else if (p == "scale.x") {
      tr.SetLocalScale({v, tr.LocalScale().y});
    } else if (p == "scale.y") {
      tr.SetLocalScale({tr.LocalScale().x, v});
    }
  }
}

}  // namespace engine
