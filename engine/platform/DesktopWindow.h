#pragma once
// The desktop window's size and full-screen state, kept in the device store from one run to the
// next.
namespace engine {

struct DesktopWindowState {
  int width = 1280, height = 720;  ///< screen pixels, when the window does not cover the screen
  bool fullScreen = false;
};

/// The state the last run left in the device store; a missing key keeps the default, and a size
/// outside 320x240 to 16384x16384 is logged and replaced by the default.
DesktopWindowState LoadDesktopWindowState(DesktopWindowState defaults = {});
/// Keeps the state in the device store for the next run.
void SaveDesktopWindowState(const DesktopWindowState& state);

}  // namespace engine
