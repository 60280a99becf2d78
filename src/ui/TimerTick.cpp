/*
 * Hooks one callback to Timer::onTick; a second Start before Stop is ignored and keeps the first.
 */
#include "ui/TimerTick.h"

#include <utility>

#include "core/Timer.h"

namespace Menu {

void TimerTick::Start(SafeAction<>::Callback callback) {
  if (on_) return;
  callback_ = std::move(callback);
  Timer::onTick += callback_;
  on_ = true;
}

void TimerTick::Stop() {
  if (!on_) return;
  Timer::onTick -= callback_;
  on_ = false;
}

}  // namespace Menu
