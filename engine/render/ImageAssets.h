#pragma once
// Pictures under assets/: where a sprite name points and how large the picture is.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ImageAssets {
 public:
  /// The file of a sprite name ("ui/coin" -> assets/ui/coin.png, or .jpg); empty when the name is
  /// unsafe or no file exists.
  static std::filesystem::path Resolve(const std::string& key);
  /// Pixel size of a sprite; false (and a log line once) when it cannot be read.
  static bool Size(const std::string& key, int& width, int& height);
  static void ClearCache();
  /// Reads a picture file as 8-bit RGBA rows, top row first (tests read screenshots with it);
  /// false (and a log line) when it cannot be read.
  static bool ReadRgba(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba);
};

}  // namespace engine
