/*
 * Appends values to the end of one byte vector through calls that return the writer, so a record
 * can be chained and then read from b. FromHex is the separate way in for input already written as
 * hex digits.
 */
#pragma once
// Builds byte strings for hand-made binary inputs in tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace testio {

struct ByteWriter {
  std::vector<uint8_t> b;
  ByteWriter& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  template <class T>
  ByteWriter& Raw(T v) {
    // The bytes keep the host's memory order, so the output is little-endian only on a
    // little-endian machine.
    size_t at = b.size();
    b.resize(at + sizeof v);
    std::memcpy(b.data() + at, &v, sizeof v);
    return *this;
  }
  ByteWriter& I32(int32_t v) { return Raw(v); }
  ByteWriter& F32(float v) { return Raw(v); }
  /// A string with its length as 7-bit groups.
  ByteWriter& Str(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    // Low groups go first and a set high bit means more follow: length 300 becomes AC 02. The
    // do-while makes an empty string still write one 0 byte.
    do {
      uint8_t x = n & 0x7F;
      n >>= 7;
      U8(n ? (x | 0x80) : x);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  ByteWriter& Bytes(std::initializer_list<uint8_t> bytes) {
    b.insert(b.end(), bytes);
    return *this;
  }
};

// Takes hex digits of either case without separators: "1F" gives 1 * 16 + 15 = 31. An unpaired
// last digit is dropped.
inline std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  auto nib = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(nib(hex[i]) * 16 + nib(hex[i + 1])));
  return out;
}

}  // namespace testio
