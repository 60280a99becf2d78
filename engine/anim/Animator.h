#pragma once
// A state machine of simple keyframed clips, driven by the frame clock and by named parameters:
// triggers, bools, floats and integers. A clip animates transform values or properties that
// other components bind by name, fires named events at points of its timeline, and reports its
// end. Components on the same object that implement AnimationEventReceiver hear the events, as
// authored animation events call methods of their object.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace engine {

/// Implemented by components that react to the animation events of their object's Animator.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& eventName) = 0;
};

struct AnimationTrack {
  /// "position.x", "position.y", "rotation", "scale", "scale.x", "scale.y", or a bound name.
  std::string property;
  /// (time in seconds, value) pairs in time order.
  std::vector<std::pair<float, float>> keys;
  /// Holds each key's value until the next instead of blending linearly.
  bool step = false;
  float Evaluate(float t) const;
};

struct AnimationEventKey {
  float time = 0;  // seconds into the clip
  std::string name;
};

struct AnimatorState {
  std::string name;
  /// Seconds; 0 ends at once.
  float length = 1.f;
  bool loop = false;
  float speed = 1.f;
  /// The state to go to when a non-looping clip ends (none: hold the last frame).
  std::string next;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEventKey> events;
};

struct AnimatorCondition {
  enum Kind { Trigger, Bool, FloatGreater, FloatLess, IntEquals } kind = Trigger;
  std::string parameter;
  float value = 0;  // bool: 0 or 1
};

struct AnimatorTransition {
  /// A state name, or "Any".
  std::string from = "Any";
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// Waits for the current clip to have played to its end.
  bool hasExitTime = false;
};

class Animator : public Component {
 public:
  /// {"defaultState", "unscaledTime", "speed", "parameters": {"name": value},
  ///  "states": [{"name", "length", "loop", "speed", "next",
  ///              "tracks": [{"property", "keys": [[t, v], ...], "step"}],
  ///              "events": [{"time", "name"}]}],
  ///  "transitions": [{"from", "to", "trigger" | "bool" + "value" | "floatGreater" / "floatLess" +
  ///                   "value" | "intEquals" + "value", "hasExitTime"}]}
  void Configure(const Json& values) override;

  void AddState(AnimatorState s);
  void AddTransition(AnimatorTransition t);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  /// A trigger stays set until a transition uses it (or it is reset).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;

  /// Jumps to a state at once; false if there is no such state.
  bool Play(const std::string& state, float normalizedTime = 0.f);
  const std::string& CurrentState() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  /// Seconds into the current clip.
  float StateTime() const { return time_; }
  /// Time into the current clip over its length (grows past 1 on loops).
  float NormalizedTime() const;
  /// Playback rate; 1 is normal.
  float Speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  bool UnscaledTime() const { return unscaled_; }
  void SetUnscaledTime(bool u) { unscaled_ = u; }

  /// Receives the values of a track with this property name.
  void BindProperty(const std::string& property, std::function<void(float)> setter);

  /// Raised with the state's name each time its clip reaches its end (every pass of a loop).
  Event<const std::string&> onStateEnd;
  /// Raised with the event's name when the clip's time passes it.
  Event<const std::string&> onAnimationEvent;

  /// Advances by dt seconds of the animator's clock (Update calls it with the frame time).
  void Advance(float dt);

 protected:
  void Awake() override;
  void Update() override;

 private:
  const AnimatorState* Find(const std::string& name) const;
  void Enter(const std::string& name, float time);
  bool TryTransitions();
  void Apply(const AnimatorState& s);
  void FireEvent(const std::string& name);

  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string defaultState_;
  std::string current_;
  float time_ = 0;
  bool endedOnce_ = false;
  float speed_ = 1.f;
  bool unscaled_ = false;
  std::map<std::string, float, std::less<>> params_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, std::function<void(float)>, std::less<>> bindings_;
};

}  // namespace engine
