// The dashboard's needle models: how each eases toward the car's value, the tachometer's idle
// shake and lost state, and the simulated pre-start engine that the gas pedal revs.
#include <gtest/gtest.h>

#include <cmath>

#include "race/hud/DashboardMeters.h"

namespace {

CarCurve Line() { return CarCurve({{0, 0}, {1, 1}}); }
// A recognisable shake: its value is the time itself, up to 10.
CarCurve Shake() { return CarCurve(engine::AnimationCurve::Linear(0, 0, 10, 10)); }

TEST(RaceTahometer, EasesWithItsRiseAndFallFactorsAndShakesAtIdle) {
  struct Case {
    const char* what;
    float timeUp, timeDown, start, value, dt, expect;
  } cases[] = {
      // A rise time of 1 s rises with factor 1 / 0.5 = 2 per second of the remaining distance.
      {"rises with factor 2", 1, 1, 0.f, 100, 0.1f, 0.2f},
      // A fall time of 1 s falls with factor 1 / 0.233 per second.
      {"falls with factor 1 / 0.233", 1, 1, 0.5f, 25, 0.1f, 0.5f + (0.25f - 0.5f) * (0.1f / 0.233f)},
      {"a factor above 1 lands on the target", 1, 1, 0.f, 60, 1.f, 0.6f},
      {"a value above the maximum stops at the dial's end", 1, 1, 0.9f, 1000, 1.f, 1.f},
  };
  for (const auto& c : cases) {
    RaceTahometer t(c.timeUp, c.timeDown, Shake());
    t.SetMaxValue(100);
    t.SetPosition(c.start);
    EXPECT_NEAR(t.GetCurrentFrameValue(c.value, c.dt), c.expect, 1e-4f) << c.what;
    EXPECT_FALSE(t.IsShaking()) << c.what;
  }

  // At idle below 0.03 the needle plays the shake curve at 10 times the frame time, without
  // moving its position; any value ends the shaking at once.
  RaceTahometer t(1, 1, Shake());
  t.SetMaxValue(100);
  t.SetPosition(0.02f);
  EXPECT_FLOAT_EQ(t.GetCurrentFrameValue(0, 0.05f), 0.5f);
  EXPECT_TRUE(t.IsShaking());
  EXPECT_FLOAT_EQ(t.GetCurrentFrameValue(0, 0.05f), 1.0f);
  EXPECT_FLOAT_EQ(t.GetCurrentPosition(), 0.02f);
  EXPECT_NEAR(t.GetCurrentFrameValue(50, 0.1f), 0.02f + (0.5f - 0.02f) * 0.2f, 1e-5f);
  EXPECT_FALSE(t.IsShaking());

  // Above 0.03 a zero value lets the needle fall instead of shaking.
  RaceTahometer high(1, 1, Shake());
  high.SetMaxValue(100);
  high.SetPosition(0.5f);
  EXPECT_LT(high.GetCurrentFrameValue(0, 0.01f), 0.5f);
  EXPECT_FALSE(high.IsShaking());
}

TEST(RaceTahometer, ALostCarSinksWithTheFallSpeedAndNeverShakes) {
  RaceTahometer t(1, 1, Shake());
  t.SetMaxValue(100);
  t.SetPosition(0.5f);
  t.CarDie();
  float p = 0.5f;
  for (int i = 0; i < 100; ++i) {
    const float next = t.GetCurrentFrameValue(100, 0.01f);
    EXPECT_NEAR(next, p * (1 - 0.01f / 0.233f), 1e-5f);
    EXPECT_FALSE(t.IsShaking());
    p = next;
  }
  EXPECT_LT(p, 0.01f);
}

TEST(Meters, AMaximumOfZeroGivesANeedleAtZeroNotNaN) {
  RaceTahometer tacho(1, 1, Shake());
  tacho.SetPosition(0.5f);
  RaceSpeedometer speed(1, 1);
  speed.SetPosition(0.5f);
  RaceFuelometer fuel(1, 1);
  fuel.SetPosition(0.5f);
  for (IMeter* m : std::initializer_list<IMeter*>{&tacho, &speed, &fuel}) {
    m->SetMaxValue(0);
    const float v = m->GetCurrentFrameValue(40, 10.f);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(v, 0.f);
  }
}

TEST(SimulateTahometr, TheGasRevsItAtOneOverTheRiseTimeAndReleasingLetsItFall) {
  // Rise time 2 s: half the dial per second of gas, up to its end.
  // Its shake reads a tenth of the shake time.
  SimulateTahometr s(2, Line(), 1, Line(), CarCurve(engine::AnimationCurve::Linear(0, 0, 10, 1)));
  s.SetDir(1);
  for (int i = 0; i < 10; ++i) s.GetCurrentFrameValue(0, 0.1f);
  EXPECT_NEAR(s.RawPosition(), 0.5f, 1e-5f);
  for (int i = 0; i < 20; ++i) s.GetCurrentFrameValue(0, 0.1f);
  EXPECT_FLOAT_EQ(s.RawPosition(), 1.f);
  // Fall time 1 s: the whole dial in a second once the pedal is let go.
  s.SetDir(-1);
  for (int i = 0; i < 4; ++i) s.GetCurrentFrameValue(0, 0.1f);
  EXPECT_NEAR(s.RawPosition(), 0.6f, 1e-5f);
  EXPECT_FALSE(s.IsShaking());
  // Six more frames bring it to 0 (a seventh at most, by rounding).
  for (int i = 0; i < 7 && !s.IsShaking(); ++i) s.GetCurrentFrameValue(0, 0.1f);
  // Reaching 0 starts the idle shake, which runs at 15 per second.
  EXPECT_TRUE(s.IsShaking());
  EXPECT_FLOAT_EQ(s.RawPosition(), 0.f);
  s.GetCurrentFrameValue(0, 0.1f);
  EXPECT_NEAR(s.RawPosition(), 0.15f, 1e-5f);
  // The gas ends the shake at once.
  s.SetDir(1);
  s.GetCurrentFrameValue(0, 0.1f);
  EXPECT_FALSE(s.IsShaking());
}

TEST(SimulateTahometr, ItShowsTheRiseCurveWhileRevvingAndTheFallCurveOtherwise) {
  SimulateTahometr s(1, CarCurve({{0, 0}, {1, 0.5f}}), 1, CarCurve({{0, 0.25f}, {1, 0.25f}}), Shake());
  s.SetPosition(1);
  s.SetDir(1);
  EXPECT_FLOAT_EQ(s.GetCurrentPosition(), 0.5f);
  s.SetDir(-1);
  EXPECT_FLOAT_EQ(s.GetCurrentPosition(), 0.25f);
  s.SetDir(0);
  EXPECT_FLOAT_EQ(s.GetCurrentFrameValue(0, 0.1f), 0.25f) << "direction 0 holds the position";
  EXPECT_FLOAT_EQ(s.RawPosition(), 1.f);
}

TEST(Meters, TheSpeedAndFuelNeedlesEaseAtTheirOwnSpeeds) {
  // 8.9 per second: a frame of 1 / 8.9 s or more lands on the target.
  RaceSpeedometer speed(1, 1);
  speed.SetMaxValue(200);
  EXPECT_FLOAT_EQ(speed.GetCurrentFrameValue(100, 1.f / 8.9f), 0.5f);
  EXPECT_FLOAT_EQ(speed.GetCurrentFrameValue(400, 1.f), 1.f) << "the target is clamped to the dial";
  EXPECT_NEAR(speed.GetCurrentFrameValue(0, 0.05f), 1.f - 0.445f, 1e-5f);
  // The fuel needle follows the fuel used at 2 per second.
  RaceFuelometer fuel(1, 1);
  fuel.SetMaxValue(100);
  EXPECT_NEAR(fuel.GetCurrentFrameValue(50, 0.1f), 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(fuel.GetCurrentFrameValue(50, 1.f), 0.5f);
}

}  // namespace
