/*
 * Turns a delay into an absolute due time on the game or realtime clock and queues it with the
 * runtime; the handle and the queued entry share one cancel flag.
 */
#include "engine/core/Delay.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

DelayHandle Delay::Start(double seconds, std::function<void()> fn, bool realtime) {
  Runtime* rt = Runtime::Current();
  if (!rt || !fn) {
    Log::Warning("Delay::Start without a runtime or callback; ignored");
    return {};
  }
  auto cancelled = std::make_shared<bool>(false);
  auto& t = rt->TimeData();
  double base = realtime ? t.realtime : t.gameTime;
  // A negative delay counts as zero, so the due time is never before base.
  rt->AddDelay({base + (seconds > 0 ? seconds : 0), realtime, std::move(fn), cancelled, t.frameCount});
  return DelayHandle(cancelled);
}

}  // namespace engine
