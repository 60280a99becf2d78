#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/render/RendererChoice.h"

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const std::string& name) {
  const char* base = std::getenv("RACING_TEST_TMP");
  fs::path dir = fs::path(base ? base : "/tmp") / ("e2e-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The runner's stderr (its log) goes to logFile.
int RunRacing(const std::string& args, const std::string& logFile = "/dev/null") {
  std::string cmd = std::string(RACING_BIN_DIR) + "/racing " + args + " >/dev/null 2>" + logFile;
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
  EXPECT_EQ(RunRacing("--renderer opengl"), 2);
}

// The renderer a run takes is named by the device setting, and the command line comes first; a
// setting the game does not know is named in the log and left alone. (Headless runs draw in
// software whatever is asked; the state report says what was asked and what was taken.)
TEST(RunnerTest, TheDeviceSettingAndTheOptionNameTheRenderer) {
  struct Case {
    std::optional<std::string> setting;
    std::string option;
    std::string asked;
  } cases[] = {
      {std::nullopt, "", "auto"}, {"software", "", "software"},
      {"gpu", "", "gpu"},         {"software", "--renderer gpu", "gpu"},
      {"fast", "", "auto"},
  };
  for (const auto& c : cases) {
    fs::path dir = TempDir("renderer");
    if (c.setting) {
      ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
      engine::Prefs::SetString(engine::kRendererSettingKey, *c.setting);
      engine::Prefs::Close();
    }
    fs::path state = dir / "state.json";
    ASSERT_EQ(RunRacing("--headless --fixed-dt 0.02 --frames 3 --log " + c.option + " --data-dir " +
                            (dir / "data").string() + " --state " + state.string(),
                        (dir / "log.txt").string()),
              0);
    std::ifstream in(state);
    std::stringstream ss;
    ss << in.rdbuf();
    engine::Json j = engine::Json::parse(ss.str(), nullptr, false);
    const std::string label = c.setting.value_or("(no setting)") + " " + c.option;
    ASSERT_TRUE(j.is_object() && j.contains("renderer")) << label << ": " << ss.str();
    EXPECT_EQ(j["renderer"]["asked"], c.asked) << label;
    EXPECT_EQ(j["renderer"]["kind"], "software") << label;
    std::ifstream logFile(dir / "log.txt");
    std::stringstream log;
    log << logFile.rdbuf();
    const bool noted = log.str().find("Renderer: the device setting Renderer = 'fast' is not auto, gpu or software") !=
                       std::string::npos;
    EXPECT_EQ(noted, c.setting == "fast") << label << "\n" << log.str();
  }
}

// A --config file of 100,000 nested lists used to end the game with a stack overflow before its
// first frame. It is refused like any file that is not a JSON object: a log line naming it, and
// the default settings.
TEST(RunnerTest, AConfigFileNestedTooDeepGivesTheDefaultSettings) {
  fs::path dir = TempDir("deep-config");
  const fs::path config = dir / "deep.json", log = dir / "game.log";
  std::ofstream(config) << std::string(100000, '[') << std::string(100000, ']');
  ASSERT_EQ(RunRacing("--headless --fixed-dt 0.02 --frames 5 --log --data-dir " + (dir / "data").string() +
                          " --config " + config.string(),
                      log.string()),
            0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Settings file " + config.string() + " is missing or not a JSON object"), std::string::npos)
      << text.str().substr(0, 2000);
  EXPECT_NE(text.str().find("nesting deeper than 256"), std::string::npos);
}
