// The logging facade: silent unless the run asked for logs.
#include "core/Logger.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

// Sends one message through each of eight Logger calls and compares what arrives at the engine
// log. The sink installed in SetUp stores level and text in lines, WriteAll produces the messages,
// and each test sets the launch option log first, because that switch decides whether anything
// passes.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
  }
  // The sink captures this, so it is removed before the fixture goes away. The switch and the
  // level are put back too, since they outlive a single test.
  void TearDown() override {
    engine::LaunchOptions::Current().log = false;
    engine::Log::SetSink(nullptr);
    engine::Log::SetLevel(engine::LogLevel::Error);
  }
  void WriteAll() {
    Logger::Log("a", 1);
    Logger::LogLite("b");
    Logger::LogWarning("c");
    Logger::LogError("d");
    Logger::LogJSON("{}");
    Logger::LogAlert("e");
    Logger::LogImportant("f");
    Logger::LogCritical("g");
  }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

TEST_F(LoggerTest, ShippedConfigurationDiscardsEveryLevel) {
  engine::LaunchOptions::Current().log = false;
  WriteAll();
  EXPECT_TRUE(lines.empty());
}

TEST_F(LoggerTest, WithLogsOnEachLevelReachesTheEngineLog) {
  engine::LaunchOptions::Current().log = true;
  WriteAll();
  using L = engine::LogLevel;
  std::vector<std::pair<L, std::string>> expected = {
      {L::Debug, "a1"},        {L::Debug, "[lite] b"},  {L::Warning, "c"},          {L::Error, "d"},
      {L::Debug, "[json] {}"}, {L::Error, "[alert] e"}, {L::Info, "[important] f"}, {L::Error, "[critical] g"}};
  EXPECT_EQ(lines, expected);
}

}  // namespace
