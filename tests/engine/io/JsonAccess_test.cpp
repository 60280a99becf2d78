/*
 * Drives the JSON parser and the typed getters with good, odd and broken input, checking both the
 * returned value and what was logged. A getter never fails outright: it gives the converted value
 * or the caller's default, or a null pointer for objects and arrays. The log tells the cases
 * apart, as a missing or null value is no warning while a value of the wrong type is exactly one.
 * A LogCapture therefore has to exist before the calls whose messages are counted.
 */
#include "engine/io/JsonAccess.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/io/LogCapture.h"

namespace json = engine::json;
using engine::Json;
using engine::LogLevel;
using testio::LogCapture;

namespace {
// Shared by the getter tests and never changed. "big" fits 64 bits but not 32, "huge" fits only a
// double, and "snum" holds digits that are still text.
const Json kDoc = Json::parse(R"({
  "i": 42, "neg": -7, "f3": 3.0, "frac": 2.5, "big": 3000000000, "huge": 1e300,
  "s": "text", "snum": "12", "b": true, "n": null, "o": {"x": 1}, "a": [1, 2]
})");
}

TEST(JsonAccess, IntegersAcceptIntegralNumbersOnly) {
  LogCapture log;
  EXPECT_EQ(json::GetInt(kDoc, "i", -1), 42);
  EXPECT_EQ(json::GetInt(kDoc, "neg", -1), -7);
  EXPECT_EQ(json::GetInt(kDoc, "f3", -1), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  // "n" is left out because null counts as missing, not as a wrong type. "big" is refused since
  // 3000000000 is above 2147483647.
  for (auto key : {"frac", "big", "huge", "s", "snum", "b", "o", "a"}) {
    log.Clear();
    EXPECT_EQ(json::GetInt(kDoc, key, -1, "/api/test"), -1) << key;
    EXPECT_EQ(log.Count(LogLevel::Warning, {key, "/api/test"}), 1) << key;
  }
  EXPECT_EQ(json::GetInt64(kDoc, "big", -1), 3000000000LL);
  EXPECT_EQ(json::GetInt64(kDoc, "huge", -1), -1);
}

TEST(JsonAccess, MissingOrNullGivesDefaultWithDebugLine) {
  LogCapture log;
  EXPECT_EQ(json::GetInt(kDoc, "absent", 9, "ctx"), 9);
  EXPECT_EQ(json::GetString(kDoc, "n", "d"), "d");
  EXPECT_EQ(json::GetObject(kDoc, "absent"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // Exactly one match: the GetObject call also misses "absent" but passes no "ctx", and the
  // GetString call asks for "n".
  EXPECT_EQ(log.Count(LogLevel::Debug, {"absent", "ctx"}), 1);
}

TEST(JsonAccess, OtherTypes) {
  LogCapture log;
  EXPECT_FLOAT_EQ(json::GetFloat(kDoc, "frac"), 2.5f);
  EXPECT_FLOAT_EQ(json::GetFloat(kDoc, "i"), 42.f);
  EXPECT_FLOAT_EQ(json::GetFloat(kDoc, "huge", 1.f), 1.f);  // beyond float range
  EXPECT_DOUBLE_EQ(json::GetDouble(kDoc, "huge"), 1e300);
  EXPECT_DOUBLE_EQ(json::GetDouble(kDoc, "snum", -1), -1);
  EXPECT_TRUE(json::GetBool(kDoc, "b"));
  EXPECT_TRUE(json::GetBool(kDoc, "i", true));  // a number is not a boolean
  EXPECT_EQ(json::GetString(kDoc, "s"), "text");
  EXPECT_EQ(json::GetString(kDoc, "i", "d"), "d");
  // ASSERT rather than EXPECT, so that a null pointer ends the test before the next line
  // dereferences it.
  ASSERT_NE(json::GetObject(kDoc, "o"), nullptr);
  EXPECT_EQ(json::GetInt(*json::GetObject(kDoc, "o"), "x"), 1);
  EXPECT_EQ(json::GetObject(kDoc, "a"), nullptr);
  ASSERT_NE(json::GetArray(kDoc, "a"), nullptr);
  EXPECT_EQ(json::GetArray(kDoc, "a")->size(), 2u);
  EXPECT_EQ(json::GetArray(kDoc, "o"), nullptr);
  // The six refusals are "huge" as float, "snum" as double, "i" as bool, "i" as string, "a" as
  // object and "o" as array.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

TEST(JsonAccess, NonObjectContainerGivesDefault) {
  LogCapture log;
  // A container that is not an object warns even when it is null, unlike a null value under a key.
  EXPECT_EQ(json::GetInt(Json::array({1}), "i", 5, "ctx"), 5);
  EXPECT_EQ(json::GetString(Json(), "s", "d"), "d");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(JsonAccess, ParseRejectsMalformedAndDeepText) {
  LogCapture log;
  EXPECT_TRUE(json::Parse(R"({"a":[1,2,{"b":"x"}]})").has_value());
  EXPECT_TRUE(json::Parse(R"({"a":"[[[[[[["})").has_value());  // brackets in strings do not count
  // In order: empty, cut off, a missing value, a trailing comma, a partial literal, text after the
  // document, and a byte that is not valid UTF-8.
  for (std::string_view bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "\"\xff\""}) {
    log.Clear();
    EXPECT_FALSE(json::Parse(bad, "/path").has_value()) << bad;
    EXPECT_EQ(log.Count(LogLevel::Warning, {"/path"}), 1) << bad;
  }
  // Deep nesting has to come back as a refusal rather than exhaust the stack, while 200 balanced
  // levels must still parse.
  std::string deep(100000, '[');
  EXPECT_FALSE(json::Parse(deep).has_value());
  std::string ok = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(json::Parse(ok).has_value());
}

TEST(JsonAccess, ParseKeepsDocumentOrder) {
  auto doc = json::Parse(R"({"z":1,"a":2,"m":3})");
  ASSERT_TRUE(doc);
  std::string keys;
  for (auto& [k, v] : doc->items()) keys += k;
  // Sorted keys would give "amz".
  EXPECT_EQ(keys, "zam");
}

// One rule for every reader of a value, whether it comes from a server answer or a template:
// the values that once meant one thing to one component and another to the next.
TEST(JsonAccess, TheOddValuesMeanTheSameToEveryReader) {
  using engine::Color;
  using engine::Vector2;
  // An empty optional means that getter must refuse the value, so the caller's default and one
  // warning are expected.
  struct Case {
    const char* value;
    std::optional<int32_t> asInt;
    std::optional<Vector2> asVec2;
    std::optional<Color> asColour;
  };
  const Color red{1, 0, 0, 1};
  // Array length separates the kinds: two numbers make a vector, three or four a colour. [1, 2, 3]
  // becomes 1, 1, 1 after clamping, with alpha filled in as 1; the hex alpha 80 is 128 of 255.
  const Case cases[] = {
      {"3", 3, std::nullopt, std::nullopt},
      {"3.0", 3, std::nullopt, std::nullopt},
      {"3.5", std::nullopt, std::nullopt, std::nullopt},
      {"3000000000", std::nullopt, std::nullopt, std::nullopt},
      {"\"3\"", std::nullopt, std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt, std::nullopt},
      {"[1, 2]", std::nullopt, Vector2{1, 2}, std::nullopt},
      {"[1, 2, 3]", std::nullopt, std::nullopt, Color{1, 1, 1, 1}},  // three channels, clamped
      {"[0.5, 0.25, 0, 0.5]", std::nullopt, std::nullopt, Color{0.5f, 0.25f, 0, 0.5f}},
      {"[1]", std::nullopt, std::nullopt, std::nullopt},
      {"[1, \"2\"]", std::nullopt, std::nullopt, std::nullopt},
      {"{\"x\": 1, \"y\": 2}", std::nullopt, std::nullopt, std::nullopt},
      {"\"#FF0000\"", std::nullopt, std::nullopt, red},
      {"\"#ff000080\"", std::nullopt, std::nullopt, Color{1, 0, 0, 128 / 255.f}},
      {"\"#F00\"", std::nullopt, std::nullopt, std::nullopt},
      {"\"#GG0000\"", std::nullopt, std::nullopt, std::nullopt},
      {"\"Red\"", std::nullopt, std::nullopt, red},
      {"\"crimson\"", std::nullopt, std::nullopt, std::nullopt},
  };
  // Differs from every colour in the table, so a fallback cannot pass for a parsed value.
  const Color def{0.1f, 0.2f, 0.3f, 0.4f};
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Json doc = {{"k", Json::parse(c.value)}};
    engine::json::Reader r(doc, "Widget");
    // Pass 0 uses the free functions and pass 1 the Reader, with a fresh log each time so that
    // their warnings are counted apart.
    for (int reader = 0; reader < 2; ++reader) {
      LogCapture log;
      int32_t i = reader ? r.Int("k", -1) : json::GetInt(doc, "k", -1, "Widget");
      Vector2 v = reader ? r.Vec2("k", {9, 9}) : json::GetVec2(doc, "k", {9, 9}, "Widget");
      Color col = reader ? r.Colour("k", def) : json::GetColour(doc, "k", def, "Widget");
      EXPECT_EQ(i, c.asInt.value_or(-1));
      EXPECT_EQ(v.x, c.asVec2.value_or(Vector2{9, 9}).x);
      EXPECT_EQ(v.y, c.asVec2.value_or(Vector2{9, 9}).y);
      EXPECT_TRUE(near(col, c.asColour.value_or(def))) << col.r << " " << col.g << " " << col.b << " " << col.a;
      // Every refusal is one warning that names the key and the context.
      int refused = !c.asInt + !c.asVec2 + !c.asColour;
      // For "3" the integer is accepted while the vector and the colour are refused, giving 2;
      // "3.5" suits none of them, giving 3.
      EXPECT_EQ(log.Count(LogLevel::Warning, {"\"k\"", "Widget"}), refused);
    }
  }
  // Reading into fields: a missing key keeps the field without a word.
  LogCapture log;
  int32_t count = 7;
  std::string name = "keep";
  // Both temporaries live until the end of the full statement, so the chained reads can still use
  // the document.
  engine::json::Reader(Json::object(), "Widget").Read("count", count).Read("name", name);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(name, "keep");
  // Stricter than the plain getters, which leave a debug line for a missing key.
  EXPECT_EQ(log.Count(LogLevel::Debug) + log.Count(LogLevel::Warning), 0);
}
