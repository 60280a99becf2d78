#pragma once
// The sorting layers of the world and the UI, in one table, back to front.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  /// Layer names in draw order, back to front: "Background", "Default", "Cars", "Foreground",
  /// "UIDown", "UI", "UIWaterfall".
  static const std::vector<std::string>& Names();
  /// Position of a layer in draw order (0 is drawn first). An unknown name is logged once and
  /// draws as "Default".
  static int Index(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace engine
