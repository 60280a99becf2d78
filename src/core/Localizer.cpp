/*
 * Turns two CSV tables into dictionaries and answers text lookups from them in the current
 * language. InitFromText reads the main table's header into a list of columns and languages, then
 * AddRows uses that list for both tables, so the main header must be read first. Lookups go
 * through Lookup, which gives the key itself back when no table or row is found. Portuguese is
 * stored and looked up as BR on both sides. All state is static, and the main dictionary's
 * existence marks the tables as built.
 */
#include "core/Localizer.h"

#include <memory>
#include <unordered_map>

#include "core/CSVReader.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "engine/core/Statics.h"

Localizer::Lang Localizer::currentLanguageType = Localizer::Lang::EN;

namespace {
// Keys are looked up by hash; GetLocalizeAllSetkKeys keeps table order through `order`.
struct Table {
  std::unordered_map<std::string, Language> rows;
  std::vector<std::string> order;
};
std::unique_ptr<Table> dicLocalizer;
std::unique_ptr<Table> dicLocalizerStory;
// Pairs of grid column and language, taken from the main table's header. The story table is read
// with the same pairs, so its language columns must stand in the same order.
std::vector<std::pair<size_t, Localizer::Lang>> indexesInGrid;

constexpr std::pair<std::string_view, Localizer::Lang> kNames[] = {
    {"Non", Localizer::Lang::Non}, {"EN", Localizer::Lang::EN}, {"RU", Localizer::Lang::RU},
    {"GR", Localizer::Lang::GR},   {"PT", Localizer::Lang::PT}, {"DE", Localizer::Lang::DE},
    {"FR", Localizer::Lang::FR},   {"BR", Localizer::Lang::BR}, {"IT", Localizer::Lang::IT},
    {"ES", Localizer::Lang::ES},   {"PL", Localizer::Lang::PL}};

// Must match the mapping InitFromText applies to the header: a PT column is stored as BR, so a
// lookup for PT finds nothing unless it asks for BR too.
Localizer::Lang Resolve(Localizer::Lang l) {
  if (l == Localizer::Lang::Non) return Localizer::Lang::EN;
  if (l == Localizer::Lang::PT) return Localizer::Lang::BR;
  return l;
}

// The grid is indexed by column first, then row. Column 0 holds the keys. A row is kept only if it
// has a key and at least one filled language cell.
void AddRows(Table& table, const CSVReader::Grid& grid, std::string_view tableName) {
  size_t width = CSVReader::Width(grid);
  if (width == 0) return;
  size_t rows = grid[0].size();
  for (size_t y = 0; y < rows; ++y) {
    const auto& key = grid[0][y];
    // A row needs its key; with empty cells kept in place, a row whose first language is
    // untranslated still carries its other texts.
    if (!key || key->empty()) continue;
    bool anyText = false;
    // The last column is left out: with a width of 4, columns 1 and 2 are checked and column 3 is
    // not.
    for (size_t k = 1; k + 1 < width; ++k) anyText |= grid[k][y].has_value() && !grid[k][y]->empty();
    if (!anyText) continue;
    Language row;
    // The column check matters for a story table narrower than the main one. A missing cell is
    // stored as empty text, so looking it up gives an empty string and not the key.
    for (auto& [k, lang] : indexesInGrid)
      if (k < grid.size()) row.Add(lang, grid[k][y].value_or(std::string()));
    // Skipping a repeated key here, before order is touched, keeps order and rows the same length.
    if (table.rows.count(*key)) {
      Logger::LogError("Localisation key '", *key, "' appears twice in the ", tableName,
                       " table; the first row is kept");
      continue;
    }
    table.order.push_back(*key);
    table.rows.emplace(*key, std::move(row));
  }
}

// An unknown key comes back unchanged, so it shows up on screen as itself. A known key with no
// text in the language gives an empty string instead.
std::string Lookup(const Table* table, const std::string& key, Localizer::Lang lang) {
  if (!CSVReader::Instance() && !table) return key;
  if (key.empty()) return {};
  if (!table) return key;
  auto it = table->rows.find(key);
  if (it == table->rows.end()) return key;
  return it->second.GetData(Resolve(lang));
}
}  // namespace

// The first entry wins, which decides between a PT and a BR column in one table: both arrive as
// BR, and the one further left supplies the text.
void Language::Add(Localizer::Lang lang, std::string text) {
  if (Has(lang)) return;
  local.emplace_back(lang, std::move(text));
}
std::string Language::GetData(Localizer::Lang lang) const {
  for (auto& [l, t] : local)
    if (l == lang) return t;
  return {};
}
bool Language::Has(Localizer::Lang lang) const {
  for (auto& e : local)
    if (e.first == lang) return true;
  return false;
}

// A second call returns before the saved language is read, so a language chosen through
// ChangeLanguage in the meantime stays.
void Localizer::Init(const CSVReader& reader) {
  if (dicLocalizer) return;
  currentLanguageType = GameSettings::gameSettingSaves.Language();
  InitFromText(reader.MainText(), reader.StoryText() ? std::string_view(*reader.StoryText()) : std::string_view());
}

// Unlike Init, this replaces tables that are already built and leaves the current language alone.
void Localizer::InitFromText(std::string_view mainText, std::string_view storyText) {
  dicLocalizer = std::make_unique<Table>();
  dicLocalizerStory = std::make_unique<Table>();
  indexesInGrid.clear();
  auto grid = CSVReader::SplitCsvGrid(mainText);
  size_t width = CSVReader::Width(grid);
  for (size_t k = 1; k + 1 < width; ++k) {
    const auto& head = grid[k][0];
    Lang lang;
    // A column with an unusable header is logged and skipped, and the others keep their own grid
    // positions because k is stored with each language.
    if (!head || !ParseLang(*head, lang) || lang == Lang::Non) {
      Logger::LogError("Localisation header column ", k, " is not a language name: '", head.value_or(""), "'");
      continue;
    }
    if (lang == Lang::PT) lang = Lang::BR;
    indexesInGrid.emplace_back(k, lang);
  }
  AddRows(*dicLocalizer, grid, "main");
  if (!storyText.empty()) AddRows(*dicLocalizerStory, CSVReader::SplitCsvGrid(storyText), "story");
  Logger::Log("Localize count ", dicLocalizer->rows.size());
  Logger::Log("Localize story count ", dicLocalizerStory->rows.size());
}

bool Localizer::IsInitialized() { return static_cast<bool>(dicLocalizer); }

// Afterwards IsInitialized is false, so the next Init builds the tables and reads the saved
// language again.
void Localizer::Reset() {
  dicLocalizer.reset();
  dicLocalizerStory.reset();
  indexesInGrid.clear();
  currentLanguageType = Lang::EN;
}

std::string Localizer::GetTextLocalize(const std::string& key) { return GetTextLocalize(key, currentLanguageType); }

// A missing key is recognised by getting the key back, so a text identical to its key also yields
// the fallback. An empty translation is returned as it is.
std::string Localizer::GetTextLocalizeOr(const std::string& key, const std::string& fallback) {
  std::string text = GetTextLocalize(key);
  return text == key ? fallback : text;
}

// Only the first "{0}" is replaced, and the 3 is its length. "Level {0}!" with "5" gives "Level
// 5!", while "Level" gives "Level 5".
std::string Localizer::FormatOne(const std::string& format, const std::string& arg) {
  const auto at = format.find("{0}");
  return at == std::string::npos ? format + " " + arg : format.substr(0, at) + arg + format.substr(at + 3);
}

std::string Localizer::GetTextLocalize(const std::string& key, Lang lang) {
  // Without a reader instance the key is returned even if InitFromText has built the tables.
  if (!CSVReader::Instance()) return key;
  return Lookup(dicLocalizer.get(), key, lang);
}

std::string Localizer::GetTextLocalizeStory(const std::string& key) {
  if (!CSVReader::Instance()) return key;
  return Lookup(dicLocalizerStory.get(), key, currentLanguageType);
}

std::string Localizer::GetLang(const std::string& key, Lang lang) { return GetTextLocalize(key, lang); }
std::string Localizer::GetLangStory(const std::string& key, Lang lang) {
  if (!CSVReader::Instance()) return key;
  return Lookup(dicLocalizerStory.get(), key, lang);
}

// Later lookups use the new language; the saved settings are not written here.
void Localizer::ChangeLanguage(Lang lang) { currentLanguageType = lang; }

std::vector<std::string> Localizer::GetLocalizeAllSetkKeys() {
  return dicLocalizer ? dicLocalizer->order : std::vector<std::string>{};
}
size_t Localizer::Count() { return dicLocalizer ? dicLocalizer->rows.size() : 0; }
size_t Localizer::StoryCount() { return dicLocalizerStory ? dicLocalizerStory->rows.size() : 0; }

std::string Localizer::LangName(Lang lang) {
  for (auto& [n, l] : kNames)
    if (l == lang) return std::string(n);
  return std::to_string(static_cast<int>(lang));
}

// The match is exact, including case, and out is left untouched when it fails.
bool Localizer::ParseLang(std::string_view name, Lang& out) {
  for (auto& [n, l] : kNames)
    if (n == name) {
      out = l;
      return true;
    }
  return false;
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { Localizer::Reset(); });
}  // namespace
