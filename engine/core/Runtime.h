#pragma once
// The frame loop, the one place where the order of work in a frame is written down.
//
// Runtime::Step(realSeconds) runs one frame:
//   1. time: frame length (clamped to maxDeltaTime), scaled by the time scale
//   2. input and platform events (Input edges, then Subsystem::FrameBegin)
//   3. a pending scene load, then Start of components that have not started
//   4. fixed steps from the accumulator, at most maxFixedStepsPerFrame: FixedUpdate of every
//      component, then Subsystem::FixedStep (the physics step, then its contact and trigger
//      callbacks); a backlog beyond the cap is dropped
//   5. Start of components created during the fixed steps, then Update
//   6. routines and delays whose wait is over
//   7. LateUpdate
//   8. the main-thread queue (callbacks posted from other threads)
//   9. routines waiting for the end of the frame
//  10. deferred destroys
//  11. Subsystem::Render
// Tests drive frames with a virtual clock (RunFrames, RunUntil); the runner drives them with
// the real clock or a fixed frame length.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;

/// An engine service that takes part in the frame (physics, input, rendering, audio).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FrameBegin() {}
  /// After FixedUpdate of every component; dt is the fixed step in seconds.
  virtual void FixedStep(float dt) { (void)dt; }
  virtual void Render() {}
  /// Before the objects of a scene are destroyed by a scene load.
  virtual void SceneUnloading() {}
};

struct RuntimeOptions {
  /// Length of one fixed step in seconds.
  float fixedDeltaTime = 0.02f;
  /// Fixed steps that one frame may catch up at most.
  int maxFixedStepsPerFrame = 10;
  /// Longest frame the game clock accepts, in seconds (a stall does not jump game time).
  float maxDeltaTime = 1.f / 3.f;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime in use; there is one at a time.
  static Runtime* Current();

  /// Runs one frame that lasted realSeconds.
  void Step(double realSeconds);
  void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
  /// Runs frames until pred is true (checked before each frame); false if maxFrames ran out.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, double frameSeconds = 1.0 / 60.0);

  SceneManager& Scenes() { return *scenes_; }

  void AddSubsystem(std::unique_ptr<Subsystem> s);
  template <class T>
  T* FindSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  template <class T>
  T& EnsureSubsystem() {
    if (auto* t = FindSubsystem<T>()) return *t;
    auto s = std::make_unique<T>();
    T& ref = *s;
    AddSubsystem(std::move(s));
    return ref;
  }

  /// Starts a routine; owner (may be null) stops it when disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine, const Component* owner = nullptr);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RoutineCount() const;

  /// Receives an exception that escaped a routine, after it was logged: where it happened (the
  /// routine's owner) and what it said. The game installs its crash reporter here; the frame goes
  /// on either way.
  using ErrorReporter = std::function<void(const std::string& where, const std::string& what)>;
  static void SetErrorReporter(ErrorReporter reporter);

  void Quit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }

  const RuntimeOptions& Options() const { return options_; }

  /// Holds back Awake/OnEnable of objects created until the matching End (templates are built
  /// whole first, then woken parents first).
  void BeginAwakeDeferral();
  void EndAwakeDeferral();
  bool AwakeDeferred() const { return deferDepth_ > 0; }

  // --- used by GameObject and Component
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(GameObject* g);
  void QueueDestroy(Component* c);
  void NoteCreated(GameObject* g);
  void NotifySceneUnloading();

  // --- time state, read through engine::Time
  struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    double gameTime = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
    int64_t frameCount = 0;
    bool inFixed = false;
  };
  TimeState& TimeData() { return time_; }

  struct DelayEntry {
    double due;
    bool realtime;
    std::function<void()> fn;
    std::shared_ptr<bool> cancelled;
    int64_t frame = 0;  // frame it was made in; it fires on a later one
  };
  void AddDelay(DelayEntry d) { delays_.push_back(std::move(d)); }

 private:
  void RunPendingStarts();
  void RunFixedSteps();
  template <class F>
  void ForEachRunning(F&& f);
  void ResumeRoutines(bool endOfFrame);
  void RunDelays();
  void FlushDestroys();
  void Compact();
  void DestroyRoutine(size_t index);
  void ResumeOne(detail::RoutineState& st);

  RuntimeOptions options_;
  TimeState time_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Component*> components_;
  size_t nullSlots_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::unique_ptr<detail::RoutineState>> routines_;
  std::vector<DelayEntry> delays_;
  std::vector<Ref<GameObject>> deferredCreated_;
  uint64_t nextRoutineId_ = 1;
  int deferDepth_ = 0;
  bool quit_ = false;
  int exitCode_ = 0;
  bool shuttingDown_ = false;
};

}  // namespace engine
