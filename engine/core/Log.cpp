/*
 * Drops messages below a global atomic level, then passes the rest to a replaceable sink, or to
 * stderr when none is set. The level is read without the lock; the mutex covers the sink, both its
 * replacement and each call to it.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<LogLevel> gLevel{LogLevel::Warning};
std::mutex gMutex;
Log::Sink& SinkRef() {
  static Log::Sink sink;
  return sink;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    default:
      return "";
  }
}
}  // namespace

void Log::SetLevel(LogLevel level) { gLevel = level; }
LogLevel Log::Level() { return gLevel; }
// Off needs its own test: as the highest value it would otherwise pass every setting.
bool Log::Enabled(LogLevel level) { return level != LogLevel::Off && level >= gLevel.load(); }

void Log::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  SinkRef() = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
  if (!Enabled(level)) return;
  std::lock_guard lock(gMutex);
  if (SinkRef()) {
    // Runs with the mutex held, so a sink must not log at an enabled level or call SetSink: the
    // mutex is not recursive.
    SinkRef()(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace engine
