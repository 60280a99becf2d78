#pragma once
// A levelled, thread-safe log for the engine and the game's logging facade.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  /// Messages below this level are dropped. Off discards everything (the shipped default is Warning).
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  /// Replaces where messages go (stderr by default); an empty sink restores stderr.
  static void SetSink(Sink sink);
  static bool Enabled(LogLevel level);
  static void Write(LogLevel level, std::string_view message);

  template <class... A>
  static void Debug(const A&... a) {
    Fmt(LogLevel::Debug, a...);
  }
  template <class... A>
  static void Info(const A&... a) {
    Fmt(LogLevel::Info, a...);
  }
  template <class... A>
  static void Warning(const A&... a) {
    Fmt(LogLevel::Warning, a...);
  }
  template <class... A>
  static void Error(const A&... a) {
    Fmt(LogLevel::Error, a...);
  }

 private:
  template <class... A>
  static void Fmt(LogLevel l, const A&... a) {
    if (!Enabled(l)) return;
    std::ostringstream s;
    (s << ... << a);
    Write(l, s.str());
  }
};

}  // namespace engine
