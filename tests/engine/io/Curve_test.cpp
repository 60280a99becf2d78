/*
 * Builds animation curves from keys, helpers and JSON and checks the values they give inside, at
 * and beyond their keys. Keys are written as time, value, incoming tangent and outgoing tangent.
 * Evaluation first maps the time into the key range by the wrap mode and then blends between the
 * two neighbouring keys.
 */
#include "engine/io/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Json.h"
#include "support/io/LogCapture.h"

using engine::AnimationCurve;
using engine::Json;
using engine::Keyframe;
using engine::WrapMode;

TEST(Curve, EmptySingleAndLinear) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.f);
  EXPECT_EQ(AnimationCurve().LastKeyTime(), 0.f);
  EXPECT_EQ(AnimationCurve::Constant(0.7f).Evaluate(-5), 0.7f);
  auto c = AnimationCurve::Linear(0, 0, 2, 1);
  struct Case {
    float t, want;
  };
  // The slope is 0.5 between the keys; before 0 and after 2 the nearest key's value holds.
  for (auto [t, want] :
       {Case{-1, 0}, Case{0, 0}, Case{0.5f, 0.25f}, Case{1, 0.5f}, Case{1.5f, 0.75f}, Case{2, 1}, Case{9, 1}})
    EXPECT_NEAR(c.Evaluate(t), want, 1e-6f) << t;
  EXPECT_EQ(c.LastKeyTime(), 2.f);
}

TEST(Curve, HermiteUsesTangents) {
  // Flat tangents: an ease in and out, symmetric about the middle.
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
  EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 1.f, 1e-6f);
  // A steep leaving tangent overshoots early on.
  AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
  // At 0.3 the ease gives 0.216; the outgoing tangent of 4 adds 4 * 0.147, about 0.804 in all.
  EXPECT_GT(steep.Evaluate(0.3f), ease.Evaluate(0.3f));
  // An infinite tangent makes a step.
  AnimationCurve step({{0, 2, 0, INFINITY}, {1, 5, 0, 0}});
  // The left key's value holds right up to the next key's time, where it jumps.
  EXPECT_EQ(step.Evaluate(0.99f), 2.f);
  EXPECT_EQ(step.Evaluate(1.f), 5.f);
}

TEST(Curve, KeysAreSortedAndAdded) {
  AnimationCurve c({{2, 20}, {0, 0}, {1, 10}});
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.Keys()[0].time, 0.f);
  EXPECT_EQ(c.Keys()[2].time, 2.f);
  // AddKey returns the index after sorting: 1.5 lands behind 0 and 1.
  EXPECT_EQ(c.AddKey(1.5f, 15), 2);
  EXPECT_EQ(c.Evaluate(1.5f), 15.f);
  EXPECT_EQ(c.AddKey(-1, 5), 0);
  EXPECT_EQ(c.Evaluate(-3), 5.f);
}

TEST(Curve, WrapModes) {
  auto c = AnimationCurve::Linear(1, 0, 3, 2);  // value = t - 1 on [1, 3]
  c.preWrapMode = WrapMode::Loop;
  c.postWrapMode = WrapMode::PingPong;
  struct Case {
    float t, want;
  };
  // Ping-pong reflects at the ends: 3.5 is 0.5 past 3 and reads as 2.5, value 1.5. Loop shifts by
  // the length 2: 0.5 reads as 2.5, also 1.5.
  for (auto [t, want] : {Case{3.5f, 1.5f}, Case{4.f, 1.f}, Case{5.f, 0.f}, Case{6.f, 1.f}, Case{7.f, 2.f},  // ping-pong
                         Case{0.5f, 1.5f}, Case{-1.f, 0.f}, Case{-0.5f, 0.5f}}) {                           // loop
    EXPECT_NEAR(c.Evaluate(t), want, 1e-5f) << t;
  }
  c.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(3.5f), 0.5f, 1e-5f);
  EXPECT_EQ(c.Evaluate(NAN), 0.f);  // NaN time reads as the first key, never NaN out
}

TEST(Curve, JsonForms) {
  testio::LogCapture log;
  auto c = AnimationCurve::FromJson(
      Json::parse(R"({"keys":[{"time":0,"value":1},{"time":0.5,"value":0,"inTangent":-2,"outTangent":-2}],
                                                   "postWrapMode":"Loop"})"));
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
  EXPECT_EQ(c.Keys()[1].inTangent, -2.f);
  auto back = AnimationCurve::FromJson(c.ToJson());
  // Compared exactly, so writing to JSON and back must not lose any float precision.
  EXPECT_EQ(back.Evaluate(0.2f), c.Evaluate(0.2f));
  EXPECT_EQ(back.postWrapMode, WrapMode::Loop);

  auto arr = AnimationCurve::FromJson(Json::parse(R"([[0, 0], [1, 2, 2, 2], "bad", [1], [0.5, "x"]])"), "car.json");
  // Both the short form, time and value, and the long form with tangents are read. The other three
  // entries are skipped with one warning each, which names the source passed in.
  EXPECT_EQ(arr.Length(), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"car.json"}), 3);

  EXPECT_EQ(AnimationCurve::FromJson(Json("nope")).Length(), 0);
}
