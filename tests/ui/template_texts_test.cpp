// Every text that the shipped templates show goes through the language table: a localised text's
// key is in the table, and a plain text is a key that its screen looks up, a text the game shows
// unchanged in every language, a placeholder that its screen overwrites, or a number or symbol.
// The tables themselves give every key its own text in every shipped language, and every key that
// the game looks up (from its code, its templates and its data tables) is in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CSVReader.h"
#include "core/Localizer.h"
#include "data/CarType.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(RACING_SOURCE_DIR) / "assets";

std::set<std::string> TableKeys() {
  std::set<std::string> keys;
  std::ifstream in(kAssets / "localization" / "main.csv");
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line))
    if (auto cut = line.find('^'); cut != std::string::npos && cut > 0) keys.insert(line.substr(0, cut));
  return keys;
}

/// Plain texts a template may hold without a key, with the reason.
struct Allowed {
  const char* text;
  const char* why;
};
constexpr Allowed kAllowed[] = {
    {"All", "the garage's class filter label, replaced by the chosen class in the player's language"},
    {"Racer", "a line-up row's name, replaced by the racer's"},
    {"Level 1", "a level caption, replaced by the level's number"},
    {"II", "the pause button's symbol"},
    {"Skip", "the line-up's race skip, shown only with the developer setting"},
};

bool IsAllowed(const std::string& text) {
  return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) { return text == a.text; });
}

/// Whether a text holds a word (two letters in a row) outside its mark-up ("<b>", "{0}"):
/// numbers, symbols and placeholders hold none.
bool HasWords(const std::string& text) {
  int run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '<' || ch == '{') {
      // Mark-up only when it closes: "< Back" is a word after a sign.
      const size_t close = text.find(ch == '<' ? '>' : '}', i);
      if (close != std::string::npos) {
        i = close;
        run = 0;
        continue;
      }
    }
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    run = letter ? run + 1 : 0;
    if (run >= 2) return true;
  }
  return false;
}

struct Finding {
  std::string where, text;
};

void Walk(const engine::Json& node, const std::string& path, const std::set<std::string>& keys,
          std::vector<Finding>& unkeyed, std::vector<Finding>& missing) {
  if (!node.is_object()) return;
  const std::string here = path + "/" + node.value("name", std::string("?"));
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (const auto& comp : *c) {
      if (!comp.is_object() || !comp.contains("text") || !comp["text"].is_string()) continue;
      const std::string text = comp["text"].get<std::string>();
      const std::string type = comp.value("type", std::string());
      if (type == "LocalUIText") {
        if (!text.empty() && !keys.count(text)) missing.push_back({here, text});
      } else if (HasWords(text) && !keys.count(text) && !IsAllowed(text)) {
        unkeyed.push_back({here, text});
      }
    }
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (const auto& child : *ch) Walk(child, here, keys, unkeyed, missing);
}

TEST(TemplateTexts, EveryShippedTextGoesThroughTheLanguageTable) {
  const std::set<std::string> keys = TableKeys();
  ASSERT_GT(keys.size(), 100u);
  std::vector<Finding> unkeyed, missing;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "templates")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const fs::path rel = fs::relative(entry.path(), kAssets / "templates");
    if (*rel.begin() == "dev") continue;  // the developers' own tools, never in a player's hands
    std::ifstream in(entry.path());
    const engine::Json doc = engine::Json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << rel;
    ++files;
    Walk(doc, rel.string(), keys, unkeyed, missing);
  }
  EXPECT_GT(files, 50);
  std::ostringstream a, b;
  for (const auto& f : unkeyed) a << "\n  " << f.where << ": \"" << f.text << "\"";
  for (const auto& f : missing) b << "\n  " << f.where << ": \"" << f.text << "\"";
  EXPECT_TRUE(unkeyed.empty()) << "texts that no language changes:" << a.str();
  EXPECT_TRUE(missing.empty()) << "localised texts whose key is not in the table:" << b.str();
}

// ---------------------------------------------------------------------- the language tables

const fs::path kSource = fs::path(RACING_SOURCE_DIR);

struct TableRow {
  int line = 0;
  std::string key;
  std::vector<std::string> texts;  // one per column of the header's languages
  std::string comment;
};

struct LanguageTable {
  std::string file;
  std::vector<std::string> header;
  std::vector<TableRow> rows;
  std::set<std::string> keys;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A table read with the game's own line reader.
LanguageTable ReadTable(const std::string& file) {
  LanguageTable table{file, {}, {}, {}};
  std::istringstream in(ReadFile(kAssets / "localization" / file));
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = CSVReader::SplitCsvLine(line);
    if (n == 1) {
      table.header = cells;
      continue;
    }
    TableRow row;
    row.line = n;
    row.key = cells.empty() ? std::string() : cells[0];
    for (size_t i = 1; i + 1 < cells.size(); ++i) row.texts.push_back(cells[i]);
    row.comment = cells.size() > 1 ? cells.back() : std::string();
    table.keys.insert(row.key);
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string Folded(std::string_view s) {
  const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  std::string out(b == std::string_view::npos ? std::string_view{} : s.substr(b, e - b + 1));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The languages a row's comment marks as rightly reading as in English: "[same: DE FR]".
std::set<std::string> MarkedSame(const std::string& comment) {
  std::set<std::string> out;
  const size_t at = comment.find("[same:");
  const size_t close = at == std::string::npos ? at : comment.find(']', at);
  if (close == std::string::npos) return out;
  std::istringstream words(comment.substr(at + 6, close - at - 6));
  for (std::string w; words >> w;) out.insert(w);
  return out;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the numbered place ("{0}") or mark-up tag ("<b>") at i, or 0.
size_t MarkAt(const std::string& text, size_t i) {
  if (text[i] == '{') {
    size_t j = i + 1;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j > i + 1 && j < text.size() && text[j] == '}' ? j - i + 1 : 0;
  }
  if (text[i] == '<') {
    const size_t close = text.find_first_of("<>", i + 1);
    return close != std::string::npos && text[close] == '>' && close - i <= 33 ? close - i + 1 : 0;
  }
  return 0;
}

// The numbered places and the mark-up tags of a text, which every language keeps.
std::multiset<std::string> Marks(const std::string& text) {
  std::multiset<std::string> out;
  for (size_t i = 0; i < text.size(); ++i)
    if (const size_t n = MarkAt(text, i)) {
      out.insert(Folded(text.substr(i, n)));
      i += n - 1;
    }
  return out;
}

// A Latin word of three letters or more outside the places and mark-up: English left in a
// language written in another alphabet.
bool HasLatinWord(const std::string& text) {
  int run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const size_t n = MarkAt(text, i)) {
      i += n - 1;
      run = 0;
      continue;
    }
    run = IsAsciiLetter(text[i]) ? run + 1 : 0;
    if (run >= 3) return true;
  }
  return false;
}

TEST(LanguageTables, EveryKeyHasItsOwnTextInEveryShippedLanguage) {
  std::vector<std::string> expectedHeader{"KEY"};
  for (Localizer::Lang lang : kGameLanguages) expectedHeader.push_back(Localizer::LangName(lang));
  expectedHeader.push_back("comment");
  for (const char* file : {"main.csv", "story.csv"}) {
    SCOPED_TRACE(file);
    const LanguageTable table = ReadTable(file);
    ASSERT_EQ(table.header, expectedHeader) << "the columns are the shipped languages, in the choosers' order";
    ASSERT_GT(table.rows.size(), 20u);
    std::ostringstream shape, missing, copied, stale, marks, latin;
    std::set<std::string> seen;
    for (const TableRow& row : table.rows) {
      const std::string at = "\n  line " + std::to_string(row.line) + " " + row.key;
      if (row.key.empty() || !seen.insert(row.key).second || row.texts.size() != expectedHeader.size() - 2) {
        shape << at << ": an empty or repeated key, or " << row.texts.size() << " texts";
        continue;
      }
      const std::string& english = row.texts[0];
      const std::set<std::string> same = MarkedSame(row.comment);
      for (const std::string& lang : same)
        if (std::find(expectedHeader.begin() + 2, expectedHeader.end() - 1, lang) == expectedHeader.end() - 1)
          shape << at << ": the mark names no shipped language: " << lang;
      for (size_t i = 0; i < row.texts.size(); ++i) {
        const std::string& lang = expectedHeader[i + 1];
        const std::string& text = row.texts[i];
        if (Folded(text).empty()) {
          missing << at << " " << lang;
          continue;
        }
        if (i == 0) continue;
        const bool reads = Folded(text) == Folded(english);
        if (reads && !same.count(lang)) copied << at << " " << lang << ": \"" << text << "\"";
        if (!reads && same.count(lang)) stale << at << " " << lang << ": \"" << text << "\"";
        if (Marks(text) != Marks(english)) marks << at << " " << lang << ": \"" << text << "\"";
        if ((lang == "RU" || lang == "GR") && !same.count(lang) && HasLatinWord(text))
          latin << at << " " << lang << ": \"" << text << "\"";
      }
    }
    EXPECT_TRUE(shape.str().empty()) << "rows not in the table's shape:" << shape.str();
    EXPECT_TRUE(missing.str().empty()) << "texts missing:" << missing.str();
    EXPECT_TRUE(copied.str().empty())
        << "texts that read as in English, without \"[same: LANG]\" in the row's comment to say that the word is "
           "rightly the same:"
        << copied.str();
    EXPECT_TRUE(stale.str().empty()) << "marked as the same word as in English, but not:" << stale.str();
    EXPECT_TRUE(marks.str().empty()) << "numbered places or mark-up not as in English:" << marks.str();
    EXPECT_TRUE(latin.str().empty()) << "English words in a text of another alphabet:" << latin.str();
  }
}

// ---------------------------------------------------------------- the keys the game looks up

// Where a key was found, and which table it belongs in.
struct LookedUp {
  std::string where, key;
  bool story;
};

// Whether code[i] opens a string or character literal (a quote after a digit separates digits).
bool OpensLiteral(const std::string& code, size_t i) {
  if (code[i] == '"') return true;
  return code[i] == '\'' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'));
}

// The code with its comments blanked out (string and character literals kept).
std::string WithoutComments(const std::string& code) {
  std::string out = code;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (OpensLiteral(out, i)) {
      for (++i; i < out.size() && out[i] != c; ++i)
        if (out[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      for (; i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/'); ++i)
        if (out[i] != '\n') out[i] = ' ';
      if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
    }
  }
  return out;
}

struct Literal {
  size_t begin, end;  // of the quotes, end one past the closing quote
  std::string value;
};

std::vector<Literal> Literals(const std::string& code) {
  std::vector<Literal> out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'' && OpensLiteral(code, i)) {
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\') ++i;
      continue;
    }
    if (code[i] != '"') continue;
    if (i > 0 && code[i - 1] == 'R') {  // a raw string: not a key
      const size_t close = code.find(")\"", i);
      i = close == std::string::npos ? code.size() : close + 1;
      continue;
    }
    Literal lit{i, 0, {}};
    for (++i; i < code.size() && code[i] != '"'; ++i) {
      if (code[i] == '\\' && i + 1 < code.size()) ++i;
      lit.value += code[i];
    }
    lit.end = i + 1;
    out.push_back(std::move(lit));
  }
  return out;
}

size_t SkipSpace(const std::string& code, size_t i) {
  while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
  return i;
}

// From i, outside brackets and literals: the end of one operand of a concatenation (the next
// '+', ',', ';', '?', ':' or unmatched closing bracket), or of a call's arguments (its ')').
size_t ScanTo(const std::string& code, size_t i, bool operand) {
  int depth = 0;
  for (; i < code.size(); ++i) {
    const char c = code[i];
    if (OpensLiteral(code, i)) {
      for (++i; i < code.size() && code[i] != c; ++i)
        if (code[i] == '\\') ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth-- == 0) return i;
    } else if (c == ':' && i + 1 < code.size() && code[i + 1] == ':') {
      ++i;  // a qualified name goes on
    } else if (operand && depth == 0 && (c == '+' || c == ',' || c == ';' || c == '?' || c == ':')) {
      return i;
    }
  }
  return i;
}

// A key made at run time from a literal and other values ("qst_" + id + "_title"), written with
// a '*' for each value ("qst_*_title"); empty when the literal is not the head of a concatenation.
std::string Pattern(const std::string& code, const std::vector<Literal>& literals, size_t index) {
  const Literal& head = literals[index];
  size_t before = head.begin;
  while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
  if (before > 0 && code[before - 1] == '+') return {};
  size_t i = SkipSpace(code, head.end);
  if (i >= code.size() || code[i] != '+') return {};
  std::string pattern = head.value;
  while (i < code.size() && code[i] == '+') {
    i = SkipSpace(code, i + 1);
    const auto lit = std::find_if(literals.begin(), literals.end(), [&](const Literal& l) { return l.begin == i; });
    if (lit != literals.end()) {
      pattern += lit->value;
      i = lit->end;
    } else {
      pattern += '*';
      i = ScanTo(code, i, true);
    }
    i = SkipSpace(code, i);
  }
  return pattern;
}

bool InsideConcatenation(const std::string& code, const Literal& lit) {
  size_t before = lit.begin;
  while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
  const size_t after = SkipSpace(code, lit.end);
  return (before > 0 && code[before - 1] == '+') || (after < code.size() && code[after] == '+');
}

std::vector<fs::path> GameSources() {
  std::vector<fs::path> out;
  for (const char* dir : {"src", "app"})
    for (const auto& e : fs::recursive_directory_iterator(kSource / dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string rel = fs::relative(e.path(), kSource).generic_string();
      if (rel.find("/dev/") != std::string::npos) continue;  // the developers' own tools
      out.push_back(e.path());
    }
  std::sort(out.begin(), out.end());
  return out;
}

// Prefixes that the code's other names share with the table's keys: analytics events
// ("lobby_open", "ads_chest_close") and device-store keys ("story_campaign",
// "tutorial_stages", "shop_marathonetab_part_tutor"). A literal with one of these is a key only
// where it is handed to a lookup.
const std::set<std::string> kSharedPrefixes = {"ads", "fuel", "garage", "lobby", "loose", "shop", "story",
                                               "tutorial", "win"};

// The calls that look a key up; every literal among their arguments (outside a concatenation)
// is a key, of the story table for the story's lookups.
const char* const kLookupCalls[] = {"GetTextLocalize", "GetTextLocalizeStory", "GetLang",      "GetLangStory",
                                    "Localized",       "SetTextlocalize",      "OpenInfoView", "OpenChest"};

bool IsNameChar(char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '_'; }

// A name shaped like the table's keys: lower-case letters and digits, an underscore, then
// letters, digits and underscores.
bool KeyShaped(const std::string& s) {
  const size_t cut = s.find('_');
  if (cut == 0 || cut == std::string::npos || !(s[0] >= 'a' && s[0] <= 'z')) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool ok = i < cut ? (c >= 'a' && c <= 'z') || IsDigit(c) : IsNameChar(c);
    if (!ok) return false;
  }
  return true;
}

struct Call {
  size_t open, close;  // after the '(' and at the ')'
  bool story;
};

// The lookup calls of the code, with the span of their arguments.
std::vector<Call> LookupCalls(const std::string& code) {
  std::vector<Call> out;
  for (const char* name : kLookupCalls) {
    const std::string n(name);
    for (size_t at = code.find(n); at != std::string::npos; at = code.find(n, at + 1)) {
      if (at > 0 && IsNameChar(code[at - 1])) continue;
      size_t i = at + n.size();
      if (i < code.size() && IsNameChar(code[i])) continue;
      i = SkipSpace(code, i);
      if (i >= code.size() || code[i] != '(') continue;
      out.push_back({i + 1, ScanTo(code, i + 1, false), n.find("Story") != std::string::npos});
    }
  }
  return out;
}

// The keys that a composed lookup makes, by its pattern.
std::map<std::string, std::vector<std::string>> ComposedKeys() {
  std::map<std::string, std::vector<std::string>> out;
  // An ingredient's name by its picture number.
  const engine::Json ingredients =
      engine::Json::parse(ReadFile(kAssets / "lookup" / "IngredientDatabase.json"), nullptr, false);
  std::set<int> sprites;
  for (const auto& r : ingredients.value("resComponents", engine::Json::array())) sprites.insert(r.value("idSprite", -1));
  for (int s : sprites) out["ingr_id_*"].push_back("ingr_id_" + std::to_string(s));
  // A daily quest's title and description by its kind, for the kinds the server hands out.
  const engine::Json player =
      engine::Json::parse(ReadFile(kSource / "tools" / "devserver" / "data" / "player.json"), nullptr, false);
  for (const auto& q : player.value("DailyQuests", engine::Json::array())) {
    const std::string id = std::to_string(q.value("ID", -1));
    out["qst_*_title"].push_back("qst_" + id + "_title");
    out["qst_*_desc"].push_back("qst_" + id + "_desc");
  }
  // A car class, its automatic race and that race's need of a car of the class.
  for (int c = 1; c <= 6; ++c) {
    std::string klass(Menu::CarTypeName(Menu::CarTypeFromInt(c)));
    std::transform(klass.begin(), klass.end(), klass.begin(), [](unsigned char ch) { return std::tolower(ch); });
    out["wk_*"].push_back("wk_" + klass);
    out["ar_race_*"].push_back("ar_race_" + klass);
    out["ar_need_*"].push_back("ar_need_" + klass);
  }
  // An event's run day, Monday to Sunday.
  for (int d = 1; d <= 7; ++d) out["ev_d_*"].push_back("ev_d_" + std::to_string(d));
  return out;
}

// Keys in the code: the literals handed to a lookup, the literals with a prefix of the table's
// keys, and the keys that a composed lookup makes.
void CodeKeys(const std::set<std::string>& prefixes, std::vector<LookedUp>& keys, std::vector<std::string>& unknown,
              std::set<std::string>& patternsSeen) {
  const auto composed = ComposedKeys();
  for (const fs::path& file : GameSources()) {
    const std::string code = WithoutComments(ReadFile(file));
    const std::string rel = fs::relative(file, kSource).generic_string();
    const std::vector<Literal> literals = Literals(code);
    auto lineOf = [&](size_t at) { return rel + ":" + std::to_string(std::count(code.begin(), code.begin() + at, '\n') + 1); };
    std::set<size_t> inCalls;
    std::set<size_t> storyCalls;
    for (const Call& call : LookupCalls(code))
      for (size_t k = 0; k < literals.size(); ++k)
        if (literals[k].begin >= call.open && literals[k].end <= call.close) {
          inCalls.insert(k);
          if (call.story) storyCalls.insert(k);
        }
    for (size_t k = 0; k < literals.size(); ++k) {
      const Literal& lit = literals[k];
      const std::string prefix = lit.value.substr(0, lit.value.find('_'));
      const bool prefixed = KeyShaped(lit.value) && prefixes.count(prefix) && !kSharedPrefixes.count(prefix);
      if (!inCalls.count(k) && !prefixed) continue;
      if (InsideConcatenation(code, lit)) {
        const std::string pattern = Pattern(code, literals, k);
        if (pattern.empty()) continue;  // a later part of a concatenation whose head was seen
        patternsSeen.insert(pattern);
        auto found = composed.find(pattern);
        if (found == composed.end()) {
          unknown.push_back(lineOf(lit.begin) + ": \"" + pattern + "\"");
          continue;
        }
        for (const auto& key : found->second) keys.push_back({lineOf(lit.begin), key, false});
        continue;
      }
      if (!lit.value.empty()) keys.push_back({lineOf(lit.begin), lit.value, storyCalls.count(k) > 0});
    }
  }
}

// Keys in data: a field (of a template's component, or of a table) that holds a key in one place
// holds keys wherever it has a value.
void DataKeys(const std::set<std::string>& main, const std::set<std::string>& story, std::vector<LookedUp>& keys) {
  struct Field {
    std::vector<std::pair<std::string, std::string>> values;  // where, value
  };
  std::map<std::string, Field> fields;
  std::function<void(const engine::Json&, const std::string&, const std::string&, const std::string&)> walk =
      [&](const engine::Json& node, const std::string& context, const std::string& field, const std::string& where) {
        if (node.is_object()) {
          const bool component = node.contains("type") && node["type"].is_string() && !node.contains("components");
          const std::string type = component ? node["type"].get<std::string>() : std::string();
          const bool text = type == "Text" || type == "LocalUIText";  // their texts: the test above
          for (const auto& [k, v] : node.items()) {
            if (k == "components" || k == "children") {
              for (const auto& c : v) walk(c, "", "", where);
              continue;
            }
            if (context.empty() && !component) continue;  // an object's own name, tag, template
            if (text && k == "text") continue;
            const std::string ctx = component ? where.substr(0, where.find(':')) + " " + type : context;
            walk(v, ctx, field + "/" + k, where);
          }
        } else if (node.is_array()) {
          for (const auto& v : node) walk(v, context, field, where);
        } else if (node.is_string() && !context.empty()) {
          fields[context + field].values.push_back({where, node.get<std::string>()});
        }
      };
  auto walkFile = [&](const fs::path& path, bool tableFile) {
    const engine::Json doc = engine::Json::parse(ReadFile(path), nullptr, false);
    if (doc.is_discarded()) return;
    const std::string rel = fs::relative(path, kSource).generic_string();
    // A template's components are told apart by type; a table's fields by its file.
    if (tableFile) walk(doc, rel, "", rel);
    else walk(doc, "", "", "templates:" + rel);
  };
  for (const char* dir : {"templates", "scenes"})
    for (const auto& e : fs::recursive_directory_iterator(kAssets / dir))
      if (e.is_regular_file() && e.path().extension() == ".json" &&
          fs::relative(e.path(), kAssets / dir).begin()->string() != "dev")
        walkFile(e.path(), false);
  std::vector<fs::path> tables = {kAssets / "cars" / "catalogue.json"};
  for (const fs::path& dir : {kAssets / "tables", kAssets / "lookup", kSource / "tools" / "devserver" / "data"})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".json") tables.push_back(e.path());
  for (const auto& t : tables) walkFile(t, true);
  for (const auto& [name, field] : fields) {
    bool inMain = false, inStory = false;
    for (const auto& [where, value] : field.values) {
      inMain |= main.count(value) > 0;
      inStory |= story.count(value) > 0;
    }
    if (!inMain && !inStory) continue;
    for (const auto& [where, value] : field.values)
      if (!value.empty()) keys.push_back({where + " " + name, value, inStory && !inMain});
  }
}

TEST(LanguageTables, EveryKeyTheGameLooksUpIsInTheTable) {
  const LanguageTable main = ReadTable("main.csv"), story = ReadTable("story.csv");
  std::set<std::string> prefixes;
  for (const auto* table : {&main, &story})
    for (const auto& key : table->keys)
      if (key.find('_') != std::string::npos) prefixes.insert(key.substr(0, key.find('_')));
  std::vector<LookedUp> keys;
  std::vector<std::string> unknown;
  std::set<std::string> patterns;
  CodeKeys(prefixes, keys, unknown, patterns);
  const size_t fromCode = keys.size();
  DataKeys(main.keys, story.keys, keys);
  // The scan saw the game's lookups (a scan that found nothing would pass silently).
  EXPECT_GT(fromCode, 100u);
  EXPECT_GT(keys.size() - fromCode, 60u);
  std::ostringstream absent, composed, stale;
  for (const auto& k : keys)
    if (!(k.story ? story : main).keys.count(k.key))
      absent << "\n  " << k.where << ": \"" << k.key << "\" (" << (k.story ? "story" : "main") << " table)";
  for (const auto& u : unknown) composed << "\n  " << u;
  for (const auto& [pattern, made] : ComposedKeys())
    if (!patterns.count(pattern)) stale << "\n  " << pattern;
  EXPECT_TRUE(absent.str().empty()) << "keys looked up but not in the table:" << absent.str();
  EXPECT_TRUE(composed.str().empty())
      << "keys composed at run time; say in ComposedKeys which keys each makes:" << composed.str();
  EXPECT_TRUE(stale.str().empty()) << "composed keys that the code no longer makes:" << stale.str();
}

}  // namespace
