#pragma once
// The game's fonts (DejaVu Sans from the system's font package, regular and bold), opened per
// pixel size on first use and measured without drawing.
#include <string_view>

namespace engine {

class Fonts {
 public:
  /// Size in pixels of a single line of text; without a usable font an estimate is given.
  static void Measure(std::string_view utf8, int pixelSize, bool bold, bool italic, int& width, int& height);
  /// Distance between two baselines, in pixels.
  static int LineHeight(int pixelSize, bool bold);
  /// The TTF_Font for this style (null when no font could be opened).
  static void* Handle(int pixelSize, bool bold, bool italic);
  /// Whether a real font is available (otherwise sizes are estimates and text is not drawn).
  static bool Available();
  /// Closes every font (the runtime calls it at exit).
  static void Shutdown();
};

}  // namespace engine
