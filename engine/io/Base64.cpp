/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time, by packing 24
 * bits into one integer. The decoding table is built at compile time from the encoding alphabet,
 * so the two cannot disagree. Full groups run in a loop and a padded last group is handled after
 * it.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  // Characters outside the alphabet, "=" among them, keep -1, which Decode takes as invalid.
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Base64::Encode(std::span<const uint8_t> in) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize((in.size() + 2) / 3 * 4);
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  size_t rest = in.size() - i;
  if (rest) {
    uint32_t v = uint32_t(in[i]) << 16;
    if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4) return std::nullopt;
  std::vector<uint8_t> out;
  if (text.empty()) return out;
  // The text has at least 4 characters here, so looking at the last two is in range.
  size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
  out.reserve(text.size() / 4 * 3);
  size_t body = text.size() - (pad ? 4 : 0);
  for (size_t i = 0; i < body; i += 4) {
    int a = kTable[static_cast<uint8_t>(text[i])], b = kTable[static_cast<uint8_t>(text[i + 1])],
        c = kTable[static_cast<uint8_t>(text[i + 2])], d = kTable[static_cast<uint8_t>(text[i + 3])];
    // A single -1 makes the whole OR negative, so one test covers four characters and also catches
    // "=" before the end.
    if ((a | b | c | d) < 0) return std::nullopt;
    uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  if (pad) {
    size_t i = body;
    int a = kTable[static_cast<uint8_t>(text[i])], b = kTable[static_cast<uint8_t>(text[i + 1])];
    if ((a | b) < 0) return std::nullopt;
    if (pad == 2) {
      if (b & 15) return std::nullopt;  // bits that would be dropped must be zero
      // "TQ==" has a = 19 and b = 16, giving 76 | 1 = 77, the letter M.
      out.push_back(static_cast<uint8_t>((a << 2) | (b >> 4)));
    } else {
      int c = kTable[static_cast<uint8_t>(text[i + 2])];
      // Two characters and the upper four bits of c make two bytes; the two bits left over must be
      // zero.
      if (c < 0 || (c & 3)) return std::nullopt;
      uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
      out.push_back(static_cast<uint8_t>(v >> 16));
      out.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return out;
}

}  // namespace engine
