#pragma once
// Frame time of the running Runtime. All values are in seconds.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Scaled length of the current frame (the fixed step while fixed updates run).
  static float DeltaTime();
  /// Unscaled length of the current frame.
  static float UnscaledDeltaTime();
  /// Game time since start: the sum of scaled frame lengths.
  static double GameTime();
  /// Unscaled time since start: the sum of frame lengths.
  static double UnscaledTime();
  /// Real time since the runtime started (the virtual clock's time when driven by tests).
  static double RealtimeSinceStartup();
  /// Game time at the current fixed step.
  static double FixedTime();
  /// 1 is normal speed, 0 pauses game time (real-time waits go on). Never negative.
  static float TimeScale();
  static void SetTimeScale(float scale);
  /// Length of one fixed (physics) step; 0.02 s by default.
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// Frames run so far; the first frame is 1.
  static int64_t FrameCount();
  /// True while FixedUpdate and the physics step run.
  static bool InFixedStep();
};

}  // namespace engine
