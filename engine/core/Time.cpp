/*
 * Reads and changes the clock state of the current Runtime, looked up on each call. During fixed
 * steps DeltaTime and GameTime switch to the fixed values, so the same component code works in
 * both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
Runtime::TimeState& T() {
  // Used while there is no runtime: reads give defaults, and values set here do not reach a later
  // runtime.
  static Runtime::TimeState idle;
  Runtime* rt = Runtime::Current();
  return rt ? rt->TimeData() : idle;
}
}  // namespace

float Time::DeltaTime() { return T().inFixed ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::GameTime() { return T().inFixed ? T().fixedTime : T().gameTime; }
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().realtime; }
double Time::FixedTime() { return T().fixedTime; }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
  // Written as a negation so that NaN, which fails every comparison, is caught too.
  if (!(scale >= 0)) {
    Log::Warning("Time::SetTimeScale: ", scale, " is not a valid time scale; using 0");
    scale = 0;
  }
  T().timeScale = scale;
}
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0001f)) {
    Log::Warning("Time::SetFixedDeltaTime: ", seconds, " is too short; kept ", T().fixedDeltaTime);
    return;
  }
  T().fixedDeltaTime = seconds;
}
int64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedStep() { return T().inFixed; }

}  // namespace engine
