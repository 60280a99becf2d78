#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

using engine::Prefs;

namespace {
struct PrefsTest : testing::Test {
  void SetUp() override { Prefs::Close(); }
  void TearDown() override { Prefs::Close(); }
};
}  // namespace

TEST_F(PrefsTest, InMemoryUntilOpened) {
  EXPECT_FALSE(Prefs::IsOpenOnDisk());
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::SetInt("a", 5);
  EXPECT_EQ(Prefs::GetInt("a"), 5);
  Prefs::Close();  // a fresh empty store
  EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_F(PrefsTest, TypedValuesAndDefaults) {
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("missing", "d"), "d");

  Prefs::SetInt("i", -2147483647 - 1);
  Prefs::SetFloat("f", 0.1f);
  Prefs::SetString("s", std::string("a\0b'; DROP TABLE prefs; --", 27));
  EXPECT_EQ(Prefs::GetInt("i"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.1f);  // exact: a float survives the store unchanged
  EXPECT_EQ(Prefs::GetString("s"), std::string("a\0b'; DROP TABLE prefs; --", 27));

  // A getter of another kind gives its default rather than a reinterpretation.
  EXPECT_EQ(Prefs::GetInt("f", 3), 3);
  EXPECT_EQ(Prefs::GetString("i", "x"), "x");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("s", 2.f), 2.f);

  // Writing another kind replaces the value and its kind.
  Prefs::SetString("i", "now text");
  EXPECT_EQ(Prefs::GetInt("i", 9), 9);
  EXPECT_EQ(Prefs::GetString("i"), "now text");

  Prefs::SetString("empty", "");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "d"), "");
}

TEST_F(PrefsTest, DeleteKeyAndAll) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never-there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  Prefs::Save();  // harmless in memory
}
