#pragma once
// The sorting layers of the world and the UI, in one table, back to front. The game names its
// layers at start (from its assets); until then there is one layer, "Default".
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  /// Layer names in draw order, back to front.
  static const std::vector<std::string>& Names();
  /// Replaces the table; "Default" is added at the back when the list lacks it, so that every
  /// unknown name still has a place to draw.
  static void SetNames(std::vector<std::string> names);
  /// Position of a layer in draw order (0 is drawn first). An unknown name is logged once and
  /// draws as "Default".
  static int Index(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace engine
