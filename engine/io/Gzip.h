#pragma once
// gzip (RFC 1952) with a cap on what decompression may produce.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class GzipError { None, Truncated, Corrupt, TooLarge };

struct GzipResult {
  std::vector<uint8_t> bytes;
  GzipError error = GzipError::None;
  /// A line for the log when something went wrong.
  std::string message;
  explicit operator bool() const { return error == GzipError::None; }
};

class Gzip {
 public:
  /// Largest output Decompress accepts by default, in bytes.
  static constexpr size_t kDefaultMaxOutput = 64u << 20;
  /// Decompresses one or more concatenated gzip members. Input that ends early is Truncated,
  /// input that is not gzip or fails its checks is Corrupt, output beyond maxOutput is TooLarge
  /// (detected without producing more than maxOutput + 64 KiB). Bytes after the last member are
  /// Corrupt.
  static GzipResult Decompress(std::span<const uint8_t> input, size_t maxOutput = kDefaultMaxOutput);
  static GzipResult Decompress(std::string_view input, size_t maxOutput = kDefaultMaxOutput);
  /// True when the bytes start with the gzip magic number.
  static bool LooksLikeGzip(std::span<const uint8_t> input);
  /// One gzip member; level 0 (store) to 9.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> input, int level = 6);
  static std::vector<uint8_t> Compress(std::string_view input, int level = 6);
};

const char* ToString(GzipError e);

}  // namespace engine
