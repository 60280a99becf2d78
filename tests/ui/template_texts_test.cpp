// Every text that the shipped templates show goes through the language table: a localised text's
// key is in the table, and a plain text is a key that its screen looks up, a text the game shows
// unchanged in every language, a placeholder that its screen overwrites, or a number or symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
    {"All", "the garage's class filter names its classes unchanged in every language"},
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

}  // namespace
