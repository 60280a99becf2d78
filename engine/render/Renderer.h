#pragma once
// The renderer: draws the world through the main camera and the UI over it, by sorting layer
// and order, at the end of every frame. With a display it draws into a window; headless, SDL's
// software renderer draws into a surface when a frame is read (a screenshot or a pixel), so
// screenshots work without a display and headless runs spend nothing on frames nobody sees.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/RendererChoice.h"

namespace engine {

struct RendererOptions {
  /// No window: draw into an off-screen surface of the screen's size.
  bool headless = true;
  /// Window or surface size in pixels (Screen::SetSize is set to it).
  int width = 1280;
  int height = 720;
  /// The window title (the runner names its game).
  std::string title;
  /// Which renderer a window gets, and who asked (RendererChoice.h); headless always draws in
  /// software.
  RendererAsked renderer;
  /// The window starts covering the screen (desktop full screen); F11 toggles it.
  bool fullScreen = false;
  /// On the software path, draws only the areas where a frame differs from the one on the
  /// surface (off: every frame is drawn whole).
  bool drawOnlyWhatChanged = true;
  /// On the software path, writes fills, row spans and pictures straight into the pixels (off:
  /// all of it goes through SDL's software renderer, which the tests compare it with).
  bool drawDirectly = true;
};

class Renderer : public Subsystem {
 public:
  /// Adds the renderer to a runtime (with the UI system before it, so the UI is laid out first).
  static Renderer& Install(Runtime& runtime, RendererOptions options = {});
  static Renderer* Find();

  explicit Renderer(RendererOptions options);
  ~Renderer() override;

  /// Whether drawing works (false when SDL could not give a renderer; frames are then skipped).
  bool Ok() const;
  /// True when drawing goes to a window (not headless, and a display took it).
  bool HasWindow() const;
  /// The renderer in use (software when headless) and why it was taken.
  const RendererDecision& Decision() const;

  /// Draws the current state without showing it.
  void DrawFrame();
  /// Draws the current state and writes it as a PNG; false (and a log line) on failure.
  bool SaveScreenshot(const std::string& path);
  /// The colour of a pixel of the last drawn frame, x right and y up from the lower-left.
  bool ReadPixel(int x, int y, Color& out);
  /// Every pixel of the last drawn frame as ARGB, rows from the top; false when none can be read.
  bool ReadFrame(std::vector<uint32_t>& argb, int& width, int& height);
  /// Feeds window events (keys, mouse, touches, resizes) into Input; false when the window was
  /// closed. Without a window it does nothing.
  bool PumpEvents();
  /// The window covers the screen; false without a window.
  bool IsFullScreen() const;
  /// Covers the screen with the window, or gives it back its size (F11 toggles it).
  void SetFullScreen(bool on);
  /// The window's size in screen pixels when it does not cover the screen; false without one.
  bool WindowSize(int& width, int& height) const;
  /// Gives the window that size (screen pixels) for when it does not cover the screen.
  void SetWindowSize(int width, int height);

  void Render() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
