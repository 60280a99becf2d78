#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace {
// Every case starts from the program's start state: each static that holds a hook, a service
// or a table registered its reset beside it.
class FreshStatics : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    engine::Statics::ResetAll();
    engine::Log::SetLevel(engine::LogLevel::Error);
  }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  // Tests that care about log lines install their own sink; the rest stay quiet.
  engine::Log::SetLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
