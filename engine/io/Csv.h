#pragma once
// A reader for comma-separated tables (RFC 4180 style, tolerant of what spreadsheets write).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Csv {
 public:
  /// Rows of cells; quoted fields may hold commas, doubled quotes and line breaks; an empty cell keeps its column; CRLF
  /// or LF; a UTF-8 BOM is skipped.
  static std::vector<std::vector<std::string>> Parse(std::string_view text);
  /// The same with another separator (';', '\t', ...). A separator of '"', '\r' or '\n' is
  /// meaningless and falls back to ','.
  static std::vector<std::vector<std::string>> Parse(std::string_view text, char separator);
};

}  // namespace engine
