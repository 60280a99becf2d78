// engine::OutsideWait: the count of what the game awaits from outside its frames, which a runner
// with fixed frames holds its frames for. A wait that never closed would hold every frame for
// good, and one closed twice would let frames run while something is still awaited.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <thread>

#include "engine/core/OutsideWait.h"

namespace {

using engine::OutsideWait;
using Clock = std::chrono::steady_clock;

TEST(OutsideWait, EachWaitIsCountedOnceUntilItsLastOwnerEnds) {
  ASSERT_EQ(OutsideWait::Open(), 0);
  {
    std::optional<OutsideWait> a;
    a.emplace();
    OutsideWait b;
    EXPECT_EQ(OutsideWait::Open(), 2);
    // Moved into a queue and out again, as work handed to another thread is.
    std::deque<OutsideWait> queue;
    queue.push_back(std::move(*a));
    a.reset();
    EXPECT_EQ(OutsideWait::Open(), 2) << "a moved-from wait closes nothing";
    OutsideWait taken = std::move(queue.front());
    queue.pop_front();
    EXPECT_EQ(OutsideWait::Open(), 2);
    taken = std::move(b);  // the one it held closes, the other moves in
    EXPECT_EQ(OutsideWait::Open(), 1);
  }
  EXPECT_EQ(OutsideWait::Open(), 0);
}

TEST(OutsideWait, WaitingEndsWhenAnotherThreadClosesTheLastWaitOrAtTheDeadline) {
  EXPECT_TRUE(OutsideWait::WaitUntilNoneOpen(Clock::now())) << "none open: no wait";
  {
    OutsideWait open;
    EXPECT_FALSE(OutsideWait::WaitUntilNoneOpen(Clock::now() + std::chrono::milliseconds(20)));
  }
  std::optional<OutsideWait> held;
  held.emplace();
  std::thread other([&] { held.reset(); });
  EXPECT_TRUE(OutsideWait::WaitUntilNoneOpen(Clock::now() + std::chrono::seconds(30)));
  other.join();
  EXPECT_EQ(OutsideWait::Open(), 0);
}

}  // namespace
