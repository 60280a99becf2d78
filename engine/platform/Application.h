#pragma once
// The application as the device sees it: identifier, version, language, screen and quitting.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

/// What the build runs on. Phone builds reach the publisher's plugin through the Java bridge;
/// the desktop build has none.
enum class RuntimePlatform { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2 };

/// How the screen is turned; desktop windows report portrait when taller than wide.
enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

/// Screen sleep time-out values besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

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

  /// The platform this build was made for.
  static RuntimePlatform Platform();
  /// Replaces the build's platform (tests of phone-build code on a recording Java bridge).
  static void SetPlatform(RuntimePlatform platform);

  /// True while the game is in the background: its window minimised or without focus.
  static bool IsPaused();
  /// The window's state as the renderer sees it; each change of IsPaused raises PauseChanged.
  static void SetWindowMinimised(bool minimised);
  static void SetWindowFocused(bool focused);
  /// Raised on the main thread with the new pause state (true: paused, false: resumed).
  static Event<bool>& PauseChanged();

  /// Opens a link in the system's handler: http, https and market (store page) links only,
  /// without a shell. False (and a log line) for anything else or when nothing could open it.
  /// On the desktop a store link opens the store fallback page instead. Headless runs open
  /// nothing and only record the link they would have opened.
  static bool OpenURL(std::string_view url);
  /// True for a link OpenURL accepts.
  static bool IsOpenableUrl(std::string_view url);
  /// The last link OpenURL accepted (for the automation state and tests).
  static const std::string& LastOpenedUrl();
  /// Replaces what opens links (tests); an empty function restores the system's handler.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  /// The web page (http or https) that a store link (market://) opens on the desktop, which has
  /// no store to show it; empty, or any other scheme, leaves such links unopened there.
  static void SetStoreFallbackPage(std::string url);
  static const std::string& StoreFallbackPage();

  /// Puts text on the system clipboard, where a desktop player pastes what a phone would hand
  /// to its share sheet. Headless runs only record it. False (and a log line) when the
  /// clipboard refuses it.
  static bool CopyToClipboard(std::string_view text);
  /// The last text CopyToClipboard took (for the automation state and tests).
  static const std::string& LastCopiedText();

  /// Makes the device vibrate briefly; desktops only count the calls.
  static void Vibrate();
  static int VibrationCount();

  /// Graphics quality: an index into QualityLevelNames(), highest by default.
  static int QualityLevel();
  /// Clamped to the valid range.
  static void SetQualityLevel(int level);
  static const std::vector<std::string>& QualityLevelNames();
};

/// The size of the screen or window in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);

  /// The orientation set last, or the one the size implies while none was set (or after AutoRotation).
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  /// Seconds until the screen dims, or SleepTimeout::NeverSleep / SystemSetting.
  static int SleepTimeoutSeconds();
  /// NeverSleep also keeps a desktop's screen saver off while the game runs.
  static void SetSleepTimeout(int seconds);
};

}  // namespace engine
