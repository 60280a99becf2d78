// Car settings: upgrade scaling of the asset, the run-time car data and the upgrade record.
#include <gtest/gtest.h>

#include "car/CarData.h"
#include "car/CarSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "garage/CarSetting.h"

namespace {

// Builds one gear from {base, range} pairs. A value is the base plus the range times the progress,
// so a force of 400 reads 400 at progress 0, 450 at 0.5 and 500 at 1. The ranges are the same for
// each gear; only the bases passed in tell gears apart.
MotorStep Step(float force, float rpm, float speed, float fl, float fr) {
  MotorStep s;
  s.m_forse = {force, 100};
  s.m_maxRpm = {rpm, 200};
  s.m_maxSpeed = {speed, 10};
  s.m_frictionLeft = {fl, 0.5f};
  s.m_frictionRight = {fr, 0.25f};
  return s;
}

// Returns a fresh asset by value, so a test may alter its own copy. Driving gears take their bases
// from the index: gear 2 has force 300, 2600 rpm, speed 65 and frictions 3 left and 4 right. The
// expected numbers in the tests that call this are computed from these bases and ranges, so change
// both together.
CarSetting Asset() {
  CarSetting s;
  s.m_id = 11;
  s.name = "Car_Test";
  s.m_bodyMass = 30;
  s.m_bodyGravity = 1.5f;
  s.m_fuel = {10, 20};
  s.m_centerMassX = {0.1f, 1};
  // Starts at 0.5 rather than 0, so half of the range already counts at progress 0. A curve
  // starting at 0 could not show there whether the curve is applied at all.
  s.mac_centerMassX = CarCurve({{0, 0.5f}, {1, 1}});
  s.m_centerMassY = {-0.2f, 0};
  s.bodyRotationInAir = {-2.7f, 0};
  s.maxAngularVelocity = {55, 10};
  s.mac_maxAngularVelocity = CarCurve({{0, 0}, {1, 1}});
  s.m_motorCar.m_speedometerValueMax = {120, 180};
  s.m_motorCar.m_speedometerIsTwo = 0.5f;
  for (int i = 0; i < 3; ++i) s.m_motorCar.ml_motorStart.push_back(Step(500 + i, 600, 20, 1, 1));
  for (int i = 0; i < 4; ++i)
    s.m_motorCar.ml_motorDriver.push_back(Step(400 - 50 * i, 1000 + 800 * i, 25 + 20 * i, 1 + i, 2 + i));
  s.m_wheelLeft.m_massa = 2;
  s.m_wheelLeft.m_frequency = {4, 2};
  s.m_wheelLeft.mac_frequency = CarCurve({{0, 0}, {1, 1}});
  s.m_wheelRight.m_massa = 3;
  s.m_wheelRight.m_dampingRatio = {0.5f, 0.2f};
  // A flat curve applies the whole range whatever the progress, so the damping is 0.5 + 0.2 = 0.7
  // even without upgrades.
  s.m_wheelRight.mac_dampingRatio = CarCurve::Constant(1);
  return s;
}

struct CarDataTest : ::testing::Test {
  engine::Runtime rt;
  // Must stay below rt: members are initialised in declaration order, so the runtime already
  // exists when this object is created.
  CarData* data = engine::GameObject::Create("car")->AddComponent<CarData>();
};

TEST_F(CarDataTest, ProgressZeroGivesBasesAndCurveStarts) {
  CarSetting asset = Asset();
  CarSettingsUpgrade up;
  data->Init(asset, up);
  EXPECT_FLOAT_EQ(data->fuel.Base(), 10);
  EXPECT_FLOAT_EQ(data->fuel.Current(), 10);
  EXPECT_FLOAT_EQ(data->addXCenterMass, 0.1f + 0.5f);  // base + range * curve(0)
  EXPECT_FLOAT_EQ(data->addYCenterMass, -0.2f);
  EXPECT_EQ(data->RotationSpeed.Base(), -2);  // truncated toward zero
  EXPECT_EQ(data->maxAngularVelocity.Base(), 55);
  ASSERT_EQ(data->transmissions.size(), 4u);
  EXPECT_FLOAT_EQ(data->transmissions[1].force, 350);
  EXPECT_FLOAT_EQ(data->transmissions[1].maxRPM, 1800);
  EXPECT_FLOAT_EQ(data->transmissions[1].maxSpeed, 45);
  EXPECT_FLOAT_EQ(data->transmissions[1].rearFriction, 2);   // left = rear
  EXPECT_FLOAT_EQ(data->transmissions[1].frontFriction, 3);  // right = front
  EXPECT_FLOAT_EQ(data->transmissionsStart[2].force, 502);
  EXPECT_FLOAT_EQ(data->WheelsRearMass.Base(), 2);
  EXPECT_FLOAT_EQ(data->WheelsFrontMass.Base(), 3);
  EXPECT_FLOAT_EQ(data->freqRearUp.Base(), 4);
  EXPECT_FLOAT_EQ(data->dampFrontUp.Base(), 0.7f);
  EXPECT_EQ(data->uiSpeedMax, 120);
}

TEST_F(CarDataTest, MotorProgressScalesEveryValue) {
  struct {
    float motor;
    float fuel, gear0Force, gear0Rpm, gear0Speed, freqRear;
    int maxAng, speedo;
  } cases[] = {
      {0.0f, 10, 400, 1000, 25, 4, 55, 120},
      {0.5f, 20, 450, 1100, 30, 5, 60, 180},  // switch progress equal to the progress: second maximum
      {1.0f, 30, 500, 1200, 35, 6, 65, 180},
  };
  // The same CarData is initialised again for each row, so Init has to replace what the previous
  // row left. In the middle row the fuel is 10 + 20 * 0.5 = 20 and the angular limit 55 + 10 * 0.5
  // = 60.
  for (auto& c : cases) {
    CarSetting asset = Asset();
    CarSettingsUpgrade up;
    up.motor = c.motor;
    data->Init(asset, up);
    EXPECT_FLOAT_EQ(data->fuel.Base(), c.fuel) << c.motor;
    EXPECT_FLOAT_EQ(data->transmissions[0].force, c.gear0Force) << c.motor;
    EXPECT_FLOAT_EQ(data->transmissions[0].maxRPM, c.gear0Rpm) << c.motor;
    EXPECT_FLOAT_EQ(data->transmissions[0].maxSpeed, c.gear0Speed) << c.motor;
    EXPECT_FLOAT_EQ(data->freqRearUp.Base(), c.freqRear) << c.motor;
    EXPECT_EQ(data->maxAngularVelocity.Base(), c.maxAng) << c.motor;
    EXPECT_EQ(data->uiSpeedMax, c.speedo) << c.motor;
    EXPECT_FLOAT_EQ(data->GetEnginePrcenttProgress(), c.motor);
  }
}

TEST_F(CarDataTest, EachCarKeepsItsOwnCopyOfTheSharedAsset) {
  CarSetting asset = Asset();
  CarSettingsUpgrade strong, weak;
  strong.motor = 1;
  weak.motor = 0;
  data->Init(asset, strong);
  auto* other = engine::GameObject::Create("ghost")->AddComponent<CarData>();
  other->Init(asset, weak);
  // The opponent's later init does not change the player's fuel-burn progress.
  EXPECT_FLOAT_EQ(data->GetEnginePrcenttProgress(), 1);
  EXPECT_FLOAT_EQ(other->GetEnginePrcenttProgress(), 0);
  EXPECT_FLOAT_EQ(asset.m_progress, 0);  // the shared asset is untouched
  // Route lists are the upgrade record's own lists.
  data->listCarStampBehaviurs->push_back(CarStampBehaviur{});
  // The entry was pushed through the component and is counted through the record, which proves
  // that both point to one list and not to two equal ones.
  EXPECT_EQ(strong.botRout.carBehaviur->size(), 1u);
}

TEST(CarSettings, TestModeUsesTheFixedProgressValues) {
  CarSetting s = Asset();
  s.m_fuelTM = 0.25f;
  s.m_motorCar.m_forseTM = 1;
  s.m_motorCar.m_rpmTM = 0.5f;
  s.m_wheelLeft.m_frequencyTM = 1;
  // Progress 0 keeps the two sources apart: it would give the plain fuel base of 10, while the
  // fixed 0.25 gives 10 + 20 * 0.25 = 15.
  s.SetMode(true, 0);
  EXPECT_FLOAT_EQ(s._fuel(), 15);
  EXPECT_FLOAT_EQ(s.m_motorCar.ml_motorDriver[0]._forse(), 500);
  EXPECT_FLOAT_EQ(s.m_motorCar.ml_motorDriver[0]._maxRpm(), 1100);
  EXPECT_FLOAT_EQ(s.m_motorCar.ml_motorStart[0]._speed(), 20);  // m_speedTM 0
  EXPECT_FLOAT_EQ(s.m_wheelLeft._frequency(), 6);
}

TEST(CarSettings, PartParameterBars) {
  CarSetting s = Asset();
  s.SetMode(false, 0);
  auto v = [&](int n) { return s.GetPartParameterValue(n); };
  EXPECT_FLOAT_EQ(v(1)->valMin, 65);  // speed of the second-to-last gear
  EXPECT_FLOAT_EQ(v(1)->valMax, 75);
  EXPECT_FLOAT_EQ(v(2)->valMin, 400);  // force of the first gear
  // Matches the 2600 rpm of the second-to-last gear divided by ten.
  EXPECT_FLOAT_EQ(v(3)->valMin, 260);
  EXPECT_FLOAT_EQ(v(4)->valMin, 300);  // left friction 3 * 100
  EXPECT_FLOAT_EQ(v(5)->valMax, 30);
  // The in-air rotation base of -2.7 divided by 1000; the sign is kept.
  EXPECT_FLOAT_EQ(v(6)->valMin, -0.0027f);
  EXPECT_FALSE(v(7).has_value());
  EXPECT_FALSE(v(0).has_value());
  // Base and range are both cleared, so the left friction is zero at any progress. The bar then
  // uses the right friction of the same gear, 4 * 100.
  s.m_motorCar.ml_motorDriver[2].m_frictionLeft = {0, 0};
  EXPECT_FLOAT_EQ(v(4)->valMin, 400);  // falls back to the right friction
}

TEST(CarSettings, PartBonusesFillInOrder) {
  CarSettingsUpgrade up;
  up.SetPartBonusCoeff({});
  EXPECT_EQ(up.motor, 0);
  // Position decides which field an entry fills: the leading 5, 0 and 1 play no part, and fields
  // past the end of the list stay 0.
  up.SetPartBonusCoeff({{5, 0.3f}, {0, 0.2f}, {1, 0.1f}});
  EXPECT_FLOAT_EQ(up.motor, 0.3f);
  EXPECT_FLOAT_EQ(up.turbine, 0.2f);
  EXPECT_FLOAT_EQ(up.wheel, 0.1f);
  EXPECT_EQ(up.transmission, 0);
  EXPECT_EQ(up.crashpower, 0);
  std::vector<PartData> eight(8, PartData{0, 1});
  up.SetPartBonusCoeff(eight);
  EXPECT_FLOAT_EQ(up.crashpower, 1);
}

TEST(CarSettings, ParamsRaiseOnceWithOldAndNew) {
  CarData::Params<float> p(3);
  std::vector<std::pair<float, float>> seen;
  // Recording each call, not just the last, lets the test catch a repeated event or a swapped
  // pair. SetBase also moves the current value.
  p.onChangeCorrent.Add([&](float a, float b) { seen.emplace_back(a, b); });
  p.SetBase(7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::pair<float, float>{3, 7}));
  EXPECT_EQ(p.Current(), 7);
}

TEST(CarSettings, ShortOrMalformedAssetIsPaddedNotOverrun) {
  auto s = CarSetting::FromJson(engine::Json::parse(R"({"m_id": 3, "m_fuel": "x",
      "m_motorCar": {"ml_motorDriver": [{"m_forse": [100, 0], "m_maxRpm": [900, 0], "m_maxSpeed": [30, 0]}]}})"),
                                "bad");
  EXPECT_EQ(s->m_id, 3);
  // One gear was given and a second is padded on, so reading the gear before the last stays within
  // the list.
  EXPECT_EQ(s->m_motorCar.ml_motorDriver.size(), 2u);
  EXPECT_EQ(s->m_motorCar.ml_motorStart.size(), 3u);
  // Text where a pair belongs reads as 0 and does not stop the load.
  EXPECT_FLOAT_EQ(s->_fuel(), 0);
}

}  // namespace

// The older settings record: its part-parameter table reads the gear before the last, its own
// maxima and the ground resistances in percent; numbers outside 1 to 12 have no bar.
TEST(CarSettingsRecord, PartParameterTable) {
  CarSettings s = CarSettings::FromJson(engine::Json::parse(R"({
    "id": 7, "fuelMax": 40, "fuelCoeff": 0.5, "crashPowerMax": 3, "freqRearUp": 2, "freqRearCoeff": 0.25,
    "rotationInAirForceMax": -300, "frictionRearMax": 0.8, "frictionRearCoeff": 0.5,
    "sandResistMax": 0.2, "marshResistMax": 0.3, "waterResistMax": 0.4, "iceResistMax": 0.5,
    "speedMaxCoeff": 0.5, "rpmMaxCoeff": 0.1, "forseCoeff": 2,
    "transmissions": [{"force": 100, "maxRPM": 500, "maxSpeed": 30},
                      {"force": 200, "maxRPM": 900, "maxSpeed": 60},
                      {"force": 300, "maxRPM": 1200, "maxSpeed": 90}]})"));
  EXPECT_EQ(s.id, 7);
  EXPECT_EQ(s.frictionCoef, 1.f);  // defaults stay
  // Smaller than the twelve numbers that return a bar below, so this count is not the upper limit
  // for the lookup.
  EXPECT_EQ(s.GetCountIdsParameter(), 6);
  struct Case {
    int n;
    float min, max;
  } cases[] = {{1, 60, 90}, {2, 900, 990}, {3, 200, 600}, {4, 2, 2.5f},  {5, 150, 300}, {6, 40, 60},
               {7, 40, 60}, {8, 3, 6},     {9, 20, 100},  {10, 30, 100}, {11, 40, 100}, {12, 50, 100}};
  // Bars 1 to 3 start from the middle gear and end at that value times one plus its coefficient:
  // speed 60 * 1.5 = 90, rpm 900 * 1.1 = 990, force 200 * 3 = 600. Bars 9 to 12 turn fractions
  // into percent, 0.2 into 20, and end at 100.
  for (const auto& c : cases) {
    auto v = s.GetPartParameterValue(c.n);
    ASSERT_TRUE(v.has_value()) << c.n;
    EXPECT_FLOAT_EQ(v->valMin, c.min) << c.n;
    EXPECT_FLOAT_EQ(v->valMax, c.max) << c.n;
  }
  EXPECT_FALSE(s.GetPartParameterValue(0));
  EXPECT_FALSE(s.GetPartParameterValue(13));
  // One gear has no gear before the last: the gear bars are absent, the others stay.
  s.transmissions.resize(1);
  EXPECT_FALSE(s.GetPartParameterValue(1));
  EXPECT_TRUE(s.GetPartParameterValue(7));
}
