#include "engine/ui/TextCase.h"

namespace engine {

char32_t ToUpperCodePoint(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  // Latin-1 supplement: à..þ except ÷; ÿ goes to Ÿ. ß and µ have no single upper form here.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: pairs, upper form on the even code point, except the runs that start odd.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return 'I';
    if (c == 0x138 || c == 0x149) return c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x17F) return 'S';
    return (c % 2 == 1) ? c - 1 : c;
  }
  // Greek.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CA || c == 0x3CB) return c - 32;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return (c % 2 == 1) ? c - 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
  if (c == 0x4CF) return 0x4C0;
  return c;
}

namespace {

// Greek written in capitals carries no accents: the vowel with a tonos loses it, and an iota or
// upsilon after it takes a dialytika instead, as it is read apart rather than as a diphthong
// ("τσάι" is "ΤΣΑΪ").
char32_t GreekCapitalWithoutTonos(char32_t up) {
  switch (up) {
    case 0x386: return 0x391;  // Ά
    case 0x388: return 0x395;  // Έ
    case 0x389: return 0x397;  // Ή
    case 0x38A: return 0x399;  // Ί
    case 0x38C: return 0x39F;  // Ό
    case 0x38E: return 0x3A5;  // Ύ
    case 0x38F: return 0x3A9;  // Ώ
    case 0x390: return 0x3AA;  // ΐ
    case 0x3B0: return 0x3AB;  // ΰ
    default: return up;
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ToUpperUnicode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  char32_t accentDropped = 0;  // the capital whose tonos was just dropped
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool valid = len > 0 && i + len <= s.size();
    for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += s[i++];
      accentDropped = 0;
      continue;
    }
    char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    char32_t up = GreekCapitalWithoutTonos(ToUpperCodePoint(cp));
    const bool iota = up == 0x399, upsilon = up == 0x3A5;
    if ((iota && (accentDropped == 0x391 || accentDropped == 0x395 || accentDropped == 0x39F ||
                  accentDropped == 0x3A5)) ||
        (upsilon && (accentDropped == 0x391 || accentDropped == 0x395 || accentDropped == 0x39F ||
                     accentDropped == 0x397)))
      up = iota ? 0x3AA : 0x3AB;
    accentDropped = up != ToUpperCodePoint(cp) && up >= 0x391 && up <= 0x3A9 ? up : 0;
    if (up == cp) out.append(s.substr(i, len));
    else AppendUtf8(out, up);
    i += len;
  }
  return out;
}

namespace {
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t CodePointCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!Continues(c)) ++n;
  return n;
}

std::string FirstCodePoints(std::string_view s, size_t n) {
  size_t i = 0, seen = 0;
  while (i < s.size()) {
    if (!Continues(s[i]) && seen++ == n) break;
    ++i;
  }
  return std::string(s.substr(0, i));
}

size_t NextCodePoint(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && Continues(s[i])) ++i;
  return i;
}

}  // namespace engine
