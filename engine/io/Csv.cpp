#include "engine/io/Csv.h"

namespace engine {

std::vector<std::vector<std::string>> Csv::Parse(std::string_view text) { return Parse(text, ','); }

std::vector<std::vector<std::string>> Csv::Parse(std::string_view text, char sep) {
  if (sep == '"' || sep == '\r' || sep == '\n') sep = ',';
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  std::vector<std::vector<std::string>> rows;
  if (text.empty()) return rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;  // inside a quoted section of the current cell
  size_t i = 0, n = text.size();

  auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    rows.push_back(std::move(row));
    row.clear();
  };

  while (i < n) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < n && text[i + 1] == '"') {
          cell.push_back('"');
          i += 2;
          continue;
        }
        quoted = false;
        ++i;
        continue;
      }
      // Line breaks inside quotes are kept as written, except that CRLF reads as LF so a
      // table edited on either system gives the same text.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
        cell.push_back('\n');
        i += 2;
        continue;
      }
      cell.push_back(c);
      ++i;
      continue;
    }
    if (c == sep) {
      row.push_back(std::move(cell));
      cell.clear();
      ++i;
    } else if (c == '\n' || c == '\r') {
      endRow();
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    } else if (c == '"') {
      // A quote opens a quoted section anywhere in the cell; text before or after it is kept,
      // which is what lenient readers do with slightly malformed cells.
      quoted = true;
      ++i;
    } else {
      cell.push_back(c);
      ++i;
    }
  }
  // The last line needs no line break; a final line break does not add an empty row.
  if (!cell.empty() || !row.empty() || quoted) endRow();
  return rows;
}

}  // namespace engine
