/*
 * Narrows the eight facade levels to four engine levels and puts a tag before some messages, so
 * that an alert can still be told from a critical error.
 */
#include "core/Logger.h"

#include "engine/core/Json.h"

engine::LogLevel Logger::EngineLevel(Level level) {
  switch (level) {
    case Level::Log:
    case Level::LogLite:
    case Level::LogJSON:
      return engine::LogLevel::Debug;
    case Level::LogImportant:
      return engine::LogLevel::Info;
    case Level::LogWarning:
      return engine::LogLevel::Warning;
    case Level::LogError:
    case Level::LogAlert:
    case Level::LogCritical:
      return engine::LogLevel::Error;
  }
  return engine::LogLevel::Debug;
}

void Logger::Emit(Level level, std::string_view message) {
  // Indexed by the level's enum value, so the order must follow Level: LogAlert is 5 and picks
  // "[alert] ".
  static constexpr std::string_view kTags[] = {"",         "[lite] ",      "",           "", "[json] ",
                                               "[alert] ", "[important] ", "[critical] "};
  std::string line(kTags[static_cast<int>(level)]);
  line += message;
  engine::Log::Write(EngineLevel(level), line);
}
