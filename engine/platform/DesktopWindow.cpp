/*
 * Carries the desktop window's size and full-screen flag between runs through Prefs, checking the
 * size when it is read, not when it is written.
 */
#include "engine/platform/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace engine {

namespace {
constexpr const char* kWidth = "DesktopWindowWidth";
constexpr const char* kHeight = "DesktopWindowHeight";
constexpr const char* kFullScreen = "DesktopWindowFullScreen";
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;
}  // namespace

DesktopWindowState LoadDesktopWindowState(DesktopWindowState defaults) {
  DesktopWindowState s = defaults;
  // Both keys must exist, so a stored side is not paired with a default one.
  if (Prefs::HasKey(kWidth) && Prefs::HasKey(kHeight)) {
    const int w = Prefs::GetInt(kWidth, defaults.width), h = Prefs::GetInt(kHeight, defaults.height);
    // The size is taken or refused as a pair: 300x600 fails on its width and both defaults stay.
    if (w >= kMinWidth && h >= kMinHeight && w <= kMaxSide && h <= kMaxSide) {
      s.width = w;
      s.height = h;
    } else {
      Log::Warning("The stored window size ", w, "x", h, " is not usable; the window opens at ", defaults.width, "x",
                   defaults.height);
    }
  }
  // Judged apart from the size, so a refused size does not lose the flag.
  if (Prefs::HasKey(kFullScreen)) s.fullScreen = Prefs::GetInt(kFullScreen, 0) == 1;
  return s;
}

void SaveDesktopWindowState(const DesktopWindowState& state) {
  Prefs::SetInt(kWidth, state.width);
  Prefs::SetInt(kHeight, state.height);
  Prefs::SetInt(kFullScreen, state.fullScreen ? 1 : 0);
  Prefs::Save();
}

}  // namespace engine
