#pragma once
// The application as the device sees it: identifier, version, language, screen and quitting.
#include <functional>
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

  /// Opens an address in the system's handler: only http, https and market links, and never
  /// through a shell. False when the scheme is not allowed or no handler could be started.
  static bool OpenURL(const std::string& url);
  /// Replaces how addresses are opened (tests record them); an empty opener restores the system's.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
};

/// The size of the screen or window in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);

  /// Screen sleep time-out in seconds; NeverSleep keeps the screen on.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine
