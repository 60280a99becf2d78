#pragma once
// Base64 with the standard alphabet (RFC 4648 section 4), "=" padding and no line breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  static std::string Encode(std::string_view bytes);
  /// Nullopt for anything but canonical text: a length that is not a multiple of 4, characters
  /// outside the alphabet (white space included), misplaced padding, or padding bits not zero.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
