#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests that care about log lines install their own sink; the rest stay quiet.
  engine::Log::SetLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
