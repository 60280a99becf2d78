#pragma once
// Collects log lines while in scope, so a test can check that bad input was reported.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

namespace testio {

class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel level = engine::LogLevel::Debug) : oldLevel_(engine::Log::Level()) {
    engine::Log::SetLevel(level);
    engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) {
      std::lock_guard lock(mutex_);
      lines_.push_back({l, std::string(m)});
    });
  }
  ~LogCapture() {
    engine::Log::SetSink({});
    engine::Log::SetLevel(oldLevel_);
  }
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  /// Lines at exactly this level that contain every given piece.
  int Count(engine::LogLevel level, std::initializer_list<std::string_view> pieces = {}) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) {
      if (l.level != level) continue;
      bool all = true;
      for (auto p : pieces) all = all && l.text.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  engine::LogLevel oldLevel_;
  std::mutex mutex_;
  std::vector<Line> lines_;
};

/// A capture with the game's own log switched on (the game logs nothing without --log).
class GameLogCapture : public LogCapture {
 public:
  GameLogCapture() { engine::LaunchOptions::Current().log = true; }
  ~GameLogCapture() { engine::LaunchOptions::Current().log = false; }
};

}  // namespace testio
