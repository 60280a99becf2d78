#pragma once
// The application as the device sees it: identifier, version, language, screen and quitting.
#include <string>

namespace engine {

class Application {
 public:
  /// Package identifier ("com.example.racing" style), from the deployment settings.
  static const std::string& Identifier();
  static void SetIdentifier(std::string id);
  /// Version text "major.minor.patch".
  static const std::string& Version();
  static void SetVersion(std::string v);
  /// The system language as an English name ("English", "Russian", ...), from the environment
  /// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); "Unknown" when none is set.
  static std::string SystemLanguage();
  /// Ends the run after the current frame.
  static void Quit(int exitCode = 0);
  static bool IsHeadless();
  static void SetHeadless(bool headless);
};

/// The size of the screen or window in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace engine
