#pragma once
// Temporary stand-in for the logging facade until the start-up branch lands (same interface).
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

class Logger {
 public:
  template <class... A> static void Log(const A&... a) { W(engine::LogLevel::Debug, a...); }
  template <class... A> static void LogLite(const A&... a) { W(engine::LogLevel::Debug, a...); }
  template <class... A> static void LogWarning(const A&... a) { W(engine::LogLevel::Warning, a...); }
  template <class... A> static void LogError(const A&... a) { W(engine::LogLevel::Error, a...); }
  template <class... A> static void LogJSON(const A&... a) { W(engine::LogLevel::Debug, a...); }
  template <class... A> static void LogAlert(const A&... a) { W(engine::LogLevel::Warning, a...); }
  template <class... A> static void LogImportant(const A&... a) { W(engine::LogLevel::Info, a...); }
  template <class... A> static void LogCritical(const A&... a) { W(engine::LogLevel::Error, a...); }

 private:
  template <class... A> static void W(engine::LogLevel l, const A&... a) {
    if (!engine::Log::Enabled(l)) return;
    std::ostringstream s;
    (s << ... << a);
    engine::Log::Write(l, s.str());
  }
};
