#include "engine/io/JsonAccess.h"

#include <gtest/gtest.h>

#include "support/io/LogCapture.h"

namespace json = engine::json;
using engine::Json;
using engine::LogLevel;
using testio::LogCapture;

namespace {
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
  ASSERT_NE(json::GetObject(kDoc, "o"), nullptr);
  EXPECT_EQ(json::GetInt(*json::GetObject(kDoc, "o"), "x"), 1);
  EXPECT_EQ(json::GetObject(kDoc, "a"), nullptr);
  ASSERT_NE(json::GetArray(kDoc, "a"), nullptr);
  EXPECT_EQ(json::GetArray(kDoc, "a")->size(), 2u);
  EXPECT_EQ(json::GetArray(kDoc, "o"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

TEST(JsonAccess, NonObjectContainerGivesDefault) {
  LogCapture log;
  EXPECT_EQ(json::GetInt(Json::array({1}), "i", 5, "ctx"), 5);
  EXPECT_EQ(json::GetString(Json(), "s", "d"), "d");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(JsonAccess, ParseRejectsMalformedAndDeepText) {
  LogCapture log;
  EXPECT_TRUE(json::Parse(R"({"a":[1,2,{"b":"x"}]})").has_value());
  EXPECT_TRUE(json::Parse(R"({"a":"[[[[[[["})").has_value());  // brackets in strings do not count
  for (std::string_view bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "\"\xff\""}) {
    log.Clear();
    EXPECT_FALSE(json::Parse(bad, "/path").has_value()) << bad;
    EXPECT_EQ(log.Count(LogLevel::Warning, {"/path"}), 1) << bad;
  }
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
  EXPECT_EQ(keys, "zam");
}
