/*
 * Turns whole numbers into label text in several styles. The short and plain labels read their
 * text through ParseWholeNumber and show it unchanged when that fails, while the spaced label
 * groups characters without reading a number. Each Configure lets the base label load first and
 * then passes its text through the class's own SetText.
 */
#include "ui/FormatIntText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace {

constexpr char kGroupSeparator = ',';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// q followed, when it is a single digit and the tenth is wanted and not 0, by "." and the tenth.
std::string Leading(int32_t value, int32_t unit, bool isDot) {
  const int32_t q = value / unit;
  std::string text = std::to_string(q);
  const int32_t rest = value - q * unit;
  const int32_t tenth = unit / 10;
  // With unit 1000, 1234 leaves rest 234 and tenth 100 and gives "1.2"; 1050 leaves 50, less than
  // a tenth, and gives "1"; 12345 gives "12". The decimal is cut, not rounded.
  if (q <= 9 && isDot && rest >= tenth) text += "." + std::to_string(rest / tenth);
  return text;
}

}  // namespace

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check rejects trailing characters, as in "12a", and the error code rejects values
  // outside 32 bits.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// ---------------------------------------------------------------- grouped

std::string SpacesFormatIntText::Parse(int32_t value) {
  // Widened to 64 bits before negating, because the smallest 32-bit value has no positive
  // counterpart in 32 bits.
  const std::string digits = std::to_string(static_cast<int64_t>(value) < 0 ? -static_cast<int64_t>(value) : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroupSeparator;
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string SpacesFormatIntText::Parse(std::string_view text) {
  if (text.size() <= 3) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // For "1234567" the remaining length is a multiple of three at indexes 1 and 4, which gives "1
    // 234 567".
    if (i > 0 && (text.size() - i) % 3 == 0) out += ' ';
    out += text[i];
  }
  return out;
}

void SpacesFormatIntText::Configure(const engine::Json& values) {
  Text::Configure(values);
  SetText(GetText());
}

// ---------------------------------------------------------------- short

std::string KFormatIntText::Parse(int32_t value, bool isDot, int32_t numCount) {
  // Computed in single precision and cut toward zero, as the menu always has: for the counts in
  // use (3 to 5) that is every value below 10^numCount, and every negative one.
  const float scaled = static_cast<float>(value) / std::pow(10.f, static_cast<float>(numCount));
  // With numCount 4, 1234 scales to 0.1234 and shows as "1,234", while 12345 scales to 1.2345 and
  // goes on to become "12k".
  if (std::trunc(scaled) <= 0.f) return SpacesFormatIntText::Parse(value);
  if (value >= 1'000'000'000) return ">" + Leading(value, 1'000'000'000, isDot) + "b";
  if (value >= 1'000'000) return Leading(value, 1'000'000, isDot) + "m";
  // Reached only when numCount is below 3; with 2, for example, 500 passes the test above and
  // shows as "500".
  if (value < 1000) return std::to_string(value);
  return Leading(value, 1000, isDot) + "k";
}

std::string KFormatIntText::Parse(std::string_view text) const {
  auto value = ParseWholeNumber(text);
  return value ? Parse(*value, isDot, numCount) : std::string(text);
}

void KFormatIntText::Configure(const engine::Json& values) {
  // Both settings must be read before SetText below, which formats with them.
  engine::json::Reader(values, "KFormatIntText").Read("isDot", isDot).Read("numCount", numCount);
  Text::Configure(values);
  SetText(GetText());
}

// ---------------------------------------------------------------- plain

std::string DotFormatIntText::Parse(std::string_view text) {
  auto value = ParseWholeNumber(text);
  return value ? Parse(*value) : std::string(text);
}

void DotFormatIntText::Configure(const engine::Json& values) {
  Text::Configure(values);
  SetText(GetText());
}
