#pragma once
// Labels that write the numbers given to them in the menu's number forms: the short form with
// "k", "m" and "b" of counters and prices, the form grouped by thousands, and the plain form.
// Each reformats whatever text is assigned to it; a text that is not a whole number shows as
// given.
//
// The game's number culture is the invariant one: "," groups thousands in the grouped form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"

/// A text read as a whole 32-bit number the way the menu reads one: optional blanks around an
/// optional sign and digits; none for anything else or a value out of range.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

class SpacesFormatIntText : public engine::Text {
 public:
  /// All digits grouped by thousands with the number culture's separator ("-1,234,567").
  static std::string Parse(int32_t value);
  /// A " " before every group of three characters counted from the right, except before the
  /// first character; texts of up to three characters stay as they are.
  static std::string Parse(std::string_view text);

  void SetText(std::string text) override { Text::SetText(Parse(text)); }
  void Configure(const engine::Json& values) override;
};

class KFormatIntText : public engine::Text {
 public:
  /// Whether one decimal may be shown.
  bool isDot = true;
  /// Values with fewer digits than this show in full (grouped).
  int32_t numCount = 3;

  /// The short form: below 10^numCount the grouped full form, else the leading part with "k",
  /// "m" or ">" ... "b"; one decimal (always after ".") only when isDot is set, the leading
  /// part has one digit and the decimal is not 0.
  static std::string Parse(int32_t value, bool isDot, int32_t numCount);
  /// The short form (with this label's isDot and numCount) of a text that is a whole number;
  /// any other text unchanged.
  std::string Parse(std::string_view text) const;

  void SetText(std::string text) override { Text::SetText(Parse(text)); }
  /// Authored values, besides the label's: "isDot", "numCount".
  void Configure(const engine::Json& values) override;
};

class DotFormatIntText : public engine::Text {
 public:
  /// The plain decimal form (sign and digits only).
  static std::string Parse(int32_t value) { return std::to_string(value); }
  /// The plain decimal form of a text that is a whole number; any other text unchanged.
  static std::string Parse(std::string_view text);

  void SetText(std::string text) override { Text::SetText(Parse(text)); }
  void Configure(const engine::Json& values) override;
};
