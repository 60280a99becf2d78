/*
 * Loads the two localisation tables and cuts their text into column-first grids. Configure or
 * SetTexts supplies the texts, and Init then passes this reader to Localizer, so the texts have to
 * be in place before Init. SplitCsvGrid splits the lines and has SplitCsvLine split each into
 * cells.
 */
#include "core/CSVReader.h"

#include <fstream>
#include <sstream>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"

engine::Ref<CSVReader> CSVReader::instance_;

namespace {
std::optional<std::string> ReadAsset(const std::string& relative) {
  auto path = engine::Templates::AssetPath(relative);
  if (path.empty()) return std::nullopt;
  // Binary mode keeps "\r\n" intact on every platform; SplitCsvGrid looks for it first.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty parts are dropped, so blank lines make no rows. The views point into text, which must
// outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find(sep, start);
    std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!part.empty()) out.push_back(part);
    if (at == std::string_view::npos) break;
    start = at + sep.size();
  }
  return out;
}
}  // namespace

void CSVReader::Awake() { instance_ = this; }

void CSVReader::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void CSVReader::Configure(const engine::Json& values) {
  auto file = [&](const char* key) -> std::optional<std::string> {
    auto it = values.find(key);
    if (it == values.end() || !it->is_string()) return std::nullopt;
    auto text = ReadAsset(it->get<std::string>());
    if (!text) Logger::LogError("Localisation table ", it->get<std::string>(), " could not be read");
    return text;
  };
  // A missing main table keeps the previous text, while a missing story table clears the story
  // text.
  if (auto t = file("csvFile_lang")) csvFile_lang_ = std::move(*t);
  csvFileStory_lang_ = file("csvFileStory_lang");
}

void CSVReader::SetTexts(std::string mainText, std::optional<std::string> storyText) {
  csvFile_lang_ = std::move(mainText);
  csvFileStory_lang_ = std::move(storyText);
}

void CSVReader::Init() {
  instance_ = this;
  Localizer::Init(*this);
}

// Cells are cut before quotation marks are looked at, so a "^" between marks still separates. The
// line k^^b gives three cells, the middle one empty.
std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    size_t at = line.find('^', start);
    std::string_view raw = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    std::string cell;
    cell.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      cell += raw[i];
      // Skips the second mark of a pair: four marks in a row become two, and a single mark stays.
      if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
    }
    cells.push_back(std::move(cell));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  // Trailing separators add no columns: a line "k^a^" is the same row as "k^a".
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view text) {
  auto lines = SplitAt(text, "\r\n");
  // One part means no "\r\n" stood between lines, so the text is split again at "\n"; a true
  // one-line table comes out the same.
  if (lines.size() == 1) lines = SplitAt(text, "\n");
  std::vector<std::vector<std::string>> rows;
  rows.reserve(lines.size());
  size_t width = 0;
  for (auto l : lines) {
    rows.push_back(SplitCsvLine(l));
    width = std::max(width, rows.back().size());
  }
  // The spare column and row stay without values. Lines of 3 and 2 cells give 4 columns of 3 rows,
  // and the short line's third cell is none rather than an empty string.
  Grid grid(width + 1, std::vector<Cell>(rows.size() + 1));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) grid[x][y] = std::move(rows[y][x]);
  return grid;
}

// Takes off the spare column that SplitCsvGrid adds.
size_t CSVReader::Width(const Grid& grid) { return grid.empty() ? 0 : grid.size() - 1; }
