#pragma once
// How this run was started: the runner's command-line options, readable by every module (the
// runner says what they mean in its usage text).
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
  bool headless = false;
  /// Device store and caches.
  std::string dataDir;
  /// Sends every game-server and content host to this address ("http://127.0.0.1:8080").
  std::string server;
  /// Deployment settings file (assets/config.json when empty).
  std::string configFile;
  /// Frame length for deterministic runs; 0 runs on the real clock.
  double fixedDt = 0;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::string scriptFile;
  std::string screenshotFile;
  std::string stateFile;
  bool log = false;
  /// Starts in this scene instead of the first one (developer builds).
  std::string scene;
  /// The window's renderer: "auto", "gpu" or "software"; empty leaves it to the device setting.
  std::string renderer;

  /// Parses argv; on an error fills error and returns false.
  bool Parse(const std::vector<std::string>& args, std::string& error);

  /// The options of this run (defaults in tests).
  static LaunchOptions& Current();
};

}  // namespace engine
