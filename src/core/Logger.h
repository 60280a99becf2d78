#pragma once
// The game's logging facade: eight levels, all discarded unless the run was started with --log.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

class Logger {
 public:
  enum class Level { Log, LogLite, LogWarning, LogError, LogJSON, LogAlert, LogImportant, LogCritical };

  template <class... A>
  static void Log(const A&... a) {
    Write(Level::Log, a...);
  }
  template <class... A>
  static void LogLite(const A&... a) {
    Write(Level::LogLite, a...);
  }
  template <class... A>
  static void LogWarning(const A&... a) {
    Write(Level::LogWarning, a...);
  }
  template <class... A>
  static void LogError(const A&... a) {
    Write(Level::LogError, a...);
  }
  template <class... A>
  static void LogJSON(const A&... a) {
    Write(Level::LogJSON, a...);
  }
  template <class... A>
  static void LogAlert(const A&... a) {
    Write(Level::LogAlert, a...);
  }
  template <class... A>
  static void LogImportant(const A&... a) {
    Write(Level::LogImportant, a...);
  }
  template <class... A>
  static void LogCritical(const A&... a) {
    Write(Level::LogCritical, a...);
  }

  /// True when messages reach the engine log (the runner's --log).
  static bool Enabled() { return engine::LaunchOptions::Current().log; }
  /// The engine level a facade level is written at.
  static engine::LogLevel EngineLevel(Level level);

 private:
  template <class... A>
  static void Write(Level level, const A&... a) {
    if (!Enabled()) return;
    std::ostringstream s;
    (s << ... << a);
    Emit(level, s.str());
  }
  static void Emit(Level level, std::string_view message);
};
