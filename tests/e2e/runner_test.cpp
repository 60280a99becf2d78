#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const std::string& name) {
  const char* base = std::getenv("RACING_TEST_TMP");
  fs::path dir = fs::path(base ? base : "/tmp") / ("e2e-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int RunRacing(const std::string& args) {
  std::string cmd = std::string(RACING_BIN_DIR) + "/racing " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(RunnerTest, HeadlessRunWritesItsState) {
  fs::path dir = TempDir("runner");
  fs::path state = dir / "state.json";
  ASSERT_EQ(RunRacing("--headless --fixed-dt 0.02 --frames 12 --data-dir " + (dir / "data").string() + " --state " +
                      state.string()),
            0);
  std::ifstream in(state);
  ASSERT_TRUE(in) << "no state file";
  std::stringstream ss;
  ss << in.rdbuf();
  engine::Json j = engine::Json::parse(ss.str(), nullptr, false);
  ASSERT_TRUE(j.is_object()) << ss.str();
  EXPECT_EQ(j["frames"], 12);
  EXPECT_EQ(j["scene"], 0);
  EXPECT_NEAR(j["time"].get<double>(), 0.24, 1e-9);
}

TEST(RunnerTest, BadOptionsExitNonZero) {
  EXPECT_EQ(RunRacing("--frames"), 2);
  EXPECT_EQ(RunRacing("--fixed-dt -1"), 2);
  EXPECT_EQ(RunRacing("--no-such-option"), 2);
}
