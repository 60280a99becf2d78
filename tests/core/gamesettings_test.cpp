// The settings record and the car-parameter formulas.
#include "core/GameSettings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/SystemLanguage.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "support/core/StartupFixture.h"

namespace {

using L = Localizer::Lang;
using Database::FormulaType;

/// Records the sent settings and answers formulas from a table of the test's own.
struct FakeSettingsStore : IGameSettingsStore {
  // Points at the fixture's vector, so it has to be set before the first SaveRecord. The tests
  // count the saves there and read their text.
  std::vector<std::string>* saved = nullptr;
  std::vector<Database::CarFormulasInfo> table;
  void SaveRecord(const std::string& json) override { saved->push_back(json); }
  // Returns the first row with the id, or null when there is none. The pointer leads into the
  // table, so it is good only until the table is changed.
  const Database::CarFormulasInfo* FindFormula(int32_t id) override {
    for (auto& r : table)
      if (r.id == id) return &r;
    return nullptr;
  }
};

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameStatics();
    store = std::make_shared<FakeSettingsStore>();
    store->saved = &saved;
    engine::Hook<IGameSettingsStore>::Install(store);
  }
  // The language override is global; without clearing it, one test's device language would carry
  // over into the next.
  void TearDown() override {
    testsupport::ResetGameStatics();
    ClearSystemLanguageOverride();
  }
  std::vector<std::string> saved;
  std::shared_ptr<FakeSettingsStore> store;
};

TEST_F(GameSettingsTest, RecordJsonHasItsSixKeysInOrder) {
  auto& s = GameSettings::gameSettingSaves;
  EXPECT_EQ(s.ToJson(),
            "{\"language\":-1,\"isGameRateReady\":false,\"isHardTutorialComplete\":false,\"isHardStoryComplete\":false,"
            "\"isSoundOn\":true,\"isMusicOn\":true}");
  s.SetIsMusicOn(false);  // not saved by itself
  EXPECT_TRUE(saved.empty());
  // This setter and SetLanguage each send the whole record at once, which makes two saves. The
  // music change made earlier sent nothing, and travels with them.
  s.SetIsHardTutorialComplete(true);
  s.SetLanguage(L::RU);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1],
            "{\"language\":2,\"isGameRateReady\":false,\"isHardTutorialComplete\":true,\"isHardStoryComplete\":false,"
            "\"isSoundOn\":true,\"isMusicOn\":false}");
  EXPECT_EQ(Localizer::currentLanguageType, L::RU);
}

// An unset or mistyped language is filled in from the device and sends one save, even when the
// device language has no mapping and the result stays Non. A record with a valid language sends
// none, and neither does text that is empty or cannot be parsed.
TEST_F(GameSettingsTest, ServerRecordReplacesTheLocalOne) {
  struct Case {
    const char* name;
    SystemLanguage system;
    const char* extra;
    L language;
    bool music;
    size_t saves;
  } cases[] = {
      {"missing music keeps it on", SystemLanguage::English, "{\"language\":5,\"isSoundOn\":false}", L::DE, true, 0},
      {"unset language on a Greek device", SystemLanguage::Greek, "{\"language\":-1}", L::GR, true, 1},
      {"unset language, unmapped device", SystemLanguage::Japanese, "{\"language\":-1,\"isMusicOn\":false}", L::Non,
       false, 1},
      {"empty text keeps the default", SystemLanguage::Japanese, "", L::Non, true, 0},
      {"malformed text keeps the default", SystemLanguage::Japanese, "{\"language\":", L::Non, true, 0},
      {"mistyped values keep defaults", SystemLanguage::Japanese, "{\"language\":\"RU\",\"isMusicOn\":1}", L::Non, true,
       1},
  };
  for (auto& c : cases) {
    // Puts the defaults back for each case, as the previous record would otherwise show through
    // where a key is missing. The saved list is cleared after this, so only saves caused by
    // reading the record are counted.
    GameSettings::InitSettings();
    saved.clear();
    // Must come before the read, which looks up the device language when the record leaves it
    // unset.
    OverrideSystemLanguage(c.system);
    GameSettings::ReadServerRecord(c.extra);
    EXPECT_EQ(GameSettings::gameSettingSaves.language, c.language) << c.name;
    EXPECT_EQ(GameSettings::gameSettingSaves.IsMusicOn(), c.music) << c.name;
    EXPECT_EQ(saved.size(), c.saves) << c.name;
  }
}

TEST_F(GameSettingsTest, UnsetLanguageReadsAsTheMappedSystemLanguage) {
  struct Case {
    SystemLanguage system;
    L lang;
  } cases[] = {
      {SystemLanguage::Belarusian, L::RU}, {SystemLanguage::Russian, L::RU}, {SystemLanguage::Ukrainian, L::RU},
      {SystemLanguage::English, L::EN},    {SystemLanguage::French, L::FR},  {SystemLanguage::German, L::DE},
      {SystemLanguage::Greek, L::GR},      {SystemLanguage::Italian, L::IT}, {SystemLanguage::Polish, L::PL},
      {SystemLanguage::Portuguese, L::BR}, {SystemLanguage::Spanish, L::ES}, {SystemLanguage::Turkish, L::Non},
      {SystemLanguage::Unknown, L::Non}};
  for (auto& c : cases) {
    // The mapping is looked up again on each Language() call, so the same unset record follows
    // every new override.
    OverrideSystemLanguage(c.system);
    EXPECT_EQ(GameSettings::gameSettingSaves.Language(), c.lang) << static_cast<int>(c.system);
  }
  EXPECT_EQ(GameSettings::gameSettingSaves.language, L::Non);  // resolved in memory only
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(static_cast<int>(SystemLanguageFromName("Romanian")), 29);
}

// The first read returns false and sets the flag itself, so a caller sees false once in a session.
TEST_F(GameSettingsTest, SessionFlagReadsFalseOnceThenTrue) {
  EXPECT_FALSE(GameSettings::gameSessionData.IsNewVersionPopupOpen());
  EXPECT_TRUE(GameSettings::gameSessionData.IsNewVersionPopupOpen());
  EXPECT_TRUE(GameSettings::gameSessionData.IsNewVersionPopupOpen());
  EXPECT_EQ(GameSettings::buildsOpenLevel[8], 7);
}

// Each value is the row's percentage times a share from 0 to 1. Levels count from 1 to 80, so
// level 40 linear gives 0.5 * 39 / 79. Stars count from 1 to 7 and are squared, so 4 stars give 3
// * 3 / (6 * 6) = 9 / 36. Sets count up to 10 under a square root. The slot has no share: 25
// becomes 0.25. Inputs outside these ranges and unknown ids give 0.
TEST_F(GameSettingsTest, CarParameterFormulas) {
  auto& table = store->table;
  // The row must be complete before the cases array, because the array's initialisers already call
  // the formulas.
  table.resize(1);
  table[0].id = 3;
  table[0].level = {50, FormulaType::linear};
  table[0].star = {100, FormulaType::sqr};
  table[0].set = {40, FormulaType::sqrt};
  table[0].slot = {25, FormulaType::linear};
  struct Case {
    const char* what;
    float value;
    float expected;
  } cases[] = {
      {"level 80 linear 50", GameSettings::CalcCarLevelValue(3, 80), 0.5f},
      {"level 1", GameSettings::CalcCarLevelValue(3, 1), 0.f},
      {"level 81", GameSettings::CalcCarLevelValue(3, 81), 0.f},
      {"level 0 (no negative share)", GameSettings::CalcCarLevelValue(3, 0), 0.f},
      {"level 40", GameSettings::CalcCarLevelValue(3, 40), 0.5f * 39.f / 79.f},
      {"7 stars sqr 100", GameSettings::CalcCarStarsValue(3, 7), 1.f},
      {"4 stars sqr", GameSettings::CalcCarStarsValue(3, 4), 9.f / 36.f},
      {"0 stars (no share)", GameSettings::CalcCarStarsValue(3, 0), 0.f},
      {"8 stars", GameSettings::CalcCarStarsValue(3, 8), 0.f},
      {"set 10 sqrt 40", GameSettings::CalcCarSetValue(3, 10), 0.4f},
      {"set 5 sqrt", GameSettings::CalcCarSetValue(3, 5), 0.4f * std::sqrt(5.f) / std::sqrt(10.f)},
      {"set -1 (no NaN)", GameSettings::CalcCarSetValue(3, -1), 0.f},
      {"slot", GameSettings::CalcCarSlotValue(3), 0.25f},
      {"unknown formula id", GameSettings::CalcCarLevelValue(99, 80), 0.f},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(std::isnan(c.value)) << c.what;
    EXPECT_FLOAT_EQ(c.value, c.expected) << c.what;
  }
}

}  // namespace
