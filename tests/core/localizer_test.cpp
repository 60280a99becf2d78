// The localisation tables: their format, lookups and the tables shipped with the game.
#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/CSVReader.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "support/core/StartupFixture.h"

namespace {

using L = Localizer::Lang;

// The reader belongs to an object of the runtime, so the pointer is good only until the runtime is
// reset or that object is destroyed, as one test does on purpose.
class LocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameStatics();
    runtime = std::make_unique<engine::Runtime>();
    reader = engine::GameObject::Create("Core")->AddComponent<CSVReader>();
  }
  void TearDown() override {
    runtime.reset();
    testsupport::ResetGameStatics();
  }
  // Clears the old tables first, so a test can load several times. The texts must be set before
  // Init, which reads them. An empty story is passed as no story table at all.
  void Load(const std::string& main, const std::string& story = {}) {
    Localizer::Reset();
    reader->SetTexts(main, story.empty() ? std::nullopt : std::optional<std::string>(story));
    reader->Init();
  }
  std::unique_ptr<engine::Runtime> runtime;
  CSVReader* reader = nullptr;
};

TEST_F(LocalizerTest, ColumnsFollowTheHeaderAndTheLastColumnIsNotRead) {
  for (const char* eol : {"\r\n", "\n"}) {
    // The same table is built with both line ends. A carriage return left in the text would damage
    // the last cell of a row, or a header name.
    Load(std::string("KEY^EN^FR^comment") + eol + "k1^Hello^Bonjour^note" + eol + "k2^Hi^Salut^x" + eol);
    EXPECT_EQ(Localizer::GetTextLocalize("k1", L::EN), "Hello") << "line end " << (eol[0] == '\r' ? "CRLF" : "LF");
    EXPECT_EQ(Localizer::GetTextLocalize("k1", L::FR), "Bonjour");
    EXPECT_EQ(Localizer::GetTextLocalize("k2", L::FR), "Salut");
    EXPECT_EQ(Localizer::Count(), 3u);  // the header row is a row too
  }
}

// Two separators in a row stand for an empty cell; skipping it would move Bonjour into the English
// column. An empty cell reads as an empty string, unlike a missing key, which returns the key
// itself.
TEST_F(LocalizerTest, AnEmptyCellKeepsItsColumn) {
  Load("KEY^EN^FR^comment\r\nk2^^Bonjour^note\r\nk3^Three^^\r\n");
  EXPECT_EQ(Localizer::GetTextLocalize("k2", L::EN), "");
  EXPECT_EQ(Localizer::GetTextLocalize("k2", L::FR), "Bonjour");
  EXPECT_EQ(Localizer::GetTextLocalize("k3", L::EN), "Three");
  EXPECT_EQ(Localizer::GetTextLocalize("k3", L::FR), "");
}

// Doubled quotes become single ones. Non falls back to English, and PT reads the BR column. A
// language without a column gives an empty string, as do an empty cell and an empty key, while an
// unknown key comes back unchanged.
TEST_F(LocalizerTest, LookupRules) {
  Load("KEY^EN^RU^BR^comment\r\nq^say \"\"hi\"\"^\"\"привет\"\"^oi^\r\nonly^One^^^\r\n");
  struct Case {
    const char* key;
    L lang;
    const char* text;
  } cases[] = {
      {"q", L::EN, "say \"hi\""},
      {"q", L::RU, "\"привет\""},
      {"q", L::Non, "say \"hi\""},
      {"q", L::PT, "oi"},
      {"q", L::BR, "oi"},
      {"q", L::DE, ""},
      {"", L::EN, ""},
      {"missing_key", L::EN, "missing_key"},
      {"only", L::RU, ""},
  };
  for (auto& c : cases) EXPECT_EQ(Localizer::GetTextLocalize(c.key, c.lang), c.text) << c.key;
  Localizer::ChangeLanguage(L::PT);
  // Without a language argument the lookup uses the current one, here PT, and so again the BR
  // column.
  EXPECT_EQ(Localizer::GetTextLocalize("q"), "oi");
}

// Each table has its own keys: asking for a key in the wrong one returns the key, even though both
// are loaded.
TEST_F(LocalizerTest, StoryTableUsesTheMainTablesColumns) {
  Load("KEY^EN^RU^comment\r\nk^a^b^\r\n", "KEY^EN^RU^comment\r\nline1^Go!^Вперёд!^\r\n");
  Localizer::ChangeLanguage(L::RU);
  EXPECT_EQ(Localizer::GetTextLocalizeStory("line1"), "Вперёд!");
  EXPECT_EQ(Localizer::GetTextLocalizeStory("k"), "k");
  EXPECT_EQ(Localizer::GetTextLocalize("line1"), "line1");
}

TEST_F(LocalizerTest, DuplicateKeyIsLoggedAndTheFirstRowKept) {
  std::vector<std::string> errors;
  // Logging is switched on only for this load. The sink has to be in place before it, since the
  // duplicate is reported while the table is read.
  engine::LaunchOptions::Current().log = true;
  engine::Log::SetSink([&](engine::LogLevel l, std::string_view m) {
    if (l == engine::LogLevel::Error) errors.emplace_back(m);
  });
  Load("KEY^EN^comment\r\nk^first^\r\nk^second^\r\n");
  // The sink refers to the local errors list, so it must be removed before the test ends.
  engine::Log::SetSink(nullptr);
  engine::LaunchOptions::Current().log = false;
  EXPECT_EQ(Localizer::GetTextLocalize("k", L::EN), "first");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'k'"), std::string::npos);
}

// The key k has a text in the loaded table, so getting k back shows that the lookup depends on the
// reader still being there.
TEST_F(LocalizerTest, WithoutAReaderLookupsReturnTheKey) {
  Load("KEY^EN^comment\r\nk^text^\r\n");
  engine::GameObject::DestroyImmediate(reader->GetGameObject());
  EXPECT_EQ(Localizer::GetTextLocalize("k"), "k");
}

// A file that cannot be opened gives an empty string; the checks on the loaded tables then fail,
// not this function.
std::string ReadAsset(const std::string& rel) {
  std::ifstream in(engine::Templates::AssetPath(rel), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(LocalizerTest, ShippedTablesTranslateEveryStartUpKeyInEnglishAndRussian) {
  Load(ReadAsset("localization/main.csv"), ReadAsset("localization/story.csv"));
  EXPECT_GT(Localizer::StoryCount(), 0u);
  for (const char* key :
       {"sett_lang_name", "time_d", "time_h", "time_m", "time_s", "time_min", "time_sec", "loader_terms_title",
        "loader_terms_text", "loader_terms_ok", "loader_lang_title", "loader_lang_accept"}) {
    for (L lang : {L::EN, L::RU}) {
      std::string text = Localizer::GetTextLocalize(key, lang);
      EXPECT_FALSE(text.empty()) << key;
      // A missing key comes back as itself and would pass the check for empty text, so the text
      // must also differ from the key.
      EXPECT_NE(text, key) << key;
    }
  }
  // Every language the game offers names itself.
  for (L lang : kGameLanguages) EXPECT_FALSE(Localizer::GetTextLocalize("sett_lang_name", lang).empty());
  EXPECT_EQ(Localizer::GetTextLocalize("sett_lang_name", L::RU), "Русский");
}

// The first part slot's panel takes its title from the slot's own name, and its parameter row
// from the parameter table: the two read alike, in each language's own word and letters.
TEST_F(LocalizerTest, TheFirstPartSlotAndItsParameterReadAlikeInEachLanguagesOwnWord) {
  Load(ReadAsset("localization/main.csv"));
  const engine::Json params = engine::Json::parse(ReadAsset("lookup/PartsParameterDatabase.json"), nullptr, false);
  // Stays empty when no row has slot 1, which the assertion below catches before the comparisons.
  // With several such rows the last one would win.
  std::string paramKey;
  for (const auto& row : params.value("partParameters", engine::Json::array()))
    if (row.value("slot", 0) == 1) paramKey = row.value("namePar", "");
  ASSERT_FALSE(paramKey.empty());
  // The slot's name key as the workspace's template gives it.
  std::string slotKey;
  // A std::function, because the lambda calls itself by name. It visits a node's components and
  // then its children, so the part is found at any depth; absent fields take defaults that cannot
  // match.
  std::function<void(const engine::Json&)> find = [&](const engine::Json& node) {
    for (const auto& c : node.value("components", engine::Json::array()))
      if (c.value("type", "") == "Part" && c.value("partId", 0) == 1) slotKey = c.value("localizeNamePartKey", "");
    for (const auto& child : node.value("children", engine::Json::array())) find(child);
  };
  find(engine::Json::parse(ReadAsset("templates/menu/Workspace.json"), nullptr, false));
  ASSERT_FALSE(slotKey.empty());
  for (L lang : kGameLanguages) {
    SCOPED_TRACE(Localizer::LangName(lang));
    // The keys may differ; it is the texts they lead to that must be equal in each language.
    EXPECT_EQ(Localizer::GetTextLocalize(slotKey, lang), Localizer::GetTextLocalize(paramKey, lang));
  }
  // The fixed words rule out a false match, such as both lookups giving an empty string.
  EXPECT_EQ(Localizer::GetTextLocalize(slotKey, L::EN), "Turbine");
  EXPECT_EQ(Localizer::GetTextLocalize(slotKey, L::RU), "Турбина");
  EXPECT_EQ(Localizer::GetTextLocalize(slotKey, L::GR), "Τουρμπίνα");
  for (L lang : {L::BR, L::IT, L::ES, L::PL}) EXPECT_EQ(Localizer::GetTextLocalize(slotKey, lang), "Turbina");
}

}  // namespace
