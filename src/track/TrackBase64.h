#pragma once
// Base64 text of a track's bytes (standard alphabet, "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TrackBase64 {
std::string Encode(std::span<const uint8_t> bytes);
/// Nullopt when the text is not Base64.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);
}  // namespace TrackBase64
