// The player's car effects, frame by frame from what the wheels report: dust only with a pedal
// held, dust turned with the wheel's direction, landing bursts after real jumps, wheel-break
// bursts on sharp speed changes, smoke for the first seconds of a pedal, and the gear puff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/CarData.h"
#include "car/CarFXController.h"
#include "car/Engine.h"
#include "engine/core/Json.h"
#include "support/car/CarTestWorld.h"

namespace {

// Records what the effects controller asks of the visuals.
class Recorder : public ICarVisualize {
 public:
  // One request to the visuals. A wheel of -1 marks effects that belong to the whole car, and
  // value holds the power of a burst or the direction of dust.
  struct Call {
    std::string what;
    int wheel = -1;
    bool on = false;
    float value = 0;
  };
  std::vector<Call> calls;
  // A negative wheel or on matches everything, so Count("dust", -1, 1) counts dust starts on both
  // wheels and Count("dust", 0, 0) only the rear wheel's stops.
  int Count(const std::string& what, int wheel = -1, int on = -1) const {
    int n = 0;
    for (auto& c : calls) n += c.what == what && (wheel < 0 || c.wheel == wheel) && (on < 0 || c.on == (on == 1));
    return n;
  }
  void Init(CarController*) override {}
  void SetSkinMod(int) override {}
  void SetCustomSticker(const std::string&) override {}
  void SetCustomWheels(const std::string&) override {}
  void ChangeLayerCar(const std::string&) override {}
  void ChangeOrderCarOnLevel(int) override {}
  void ChangeOrderCar(int) override {}
  int GetMaxOrder() const override { return 0; }
  void SetWheelsHideOffset(engine::Vector2, engine::Vector2) override {}
  void SyncWheelDetect(engine::Vector2, int wheel) override { calls.push_back({"sync", wheel}); }
  void PlayGroundFX(engine::Vector2, int dir, int wheel, bool on) override {
    calls.push_back({"dust", wheel, on, static_cast<float>(dir)});
  }
  // Bursts have no stop call, so they are recorded as on.
  void PlayBreakFX(float power, engine::Vector2, int wheel) override { calls.push_back({"break", wheel, true, power}); }
  void PlayTraceFX(engine::Vector2, int wheel, bool on) override { calls.push_back({"trace", wheel, on}); }
  void PlayLandingFX(float power, engine::Vector2, int wheel) override {
    calls.push_back({"landing", wheel, true, power});
  }
  void PlaySmokeFX(bool on) override { calls.push_back({"smoke", -1, on}); }
  void PlayBoostFX(bool on) override { calls.push_back({"boost", -1, on}); }
  void PlayTransmissionFX() override { calls.push_back({"gear"}); }
  void PlayDieFX(bool) override {}
  void SetZoneFX(const CarFxList*, const CarFxList*, const CarFxList*, const CarFxList*) override {}
};

using Frame = CarFXController::WheelFrame;
// Twenty frames a second; the frame counts and tolerances below follow from it.
constexpr float kDt = 0.05f;

struct CarFx : ::testing::Test {
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  CarFXController* fx = car->GetGameObject()->GetComponent<CarFXController>();
  Recorder rec;
  CarFx() {
    // From here the controller's requests land in the recorder. The tests call Step themselves, so
    // the wheel frames are exactly the ones given.
    car->carVisualize = &rec;
    // Landing power is 1 + 10 * seconds in the air, so a power read back tells the air time the
    // controller used.
    fx->curveLandingPover = CarCurve::FromJson(engine::Json::array({{0, 1}, {1, 11}}));
    fx->curveBreakPover = CarCurve::FromJson(engine::Json::array({{0, 0}, {1000, 10}}));
  }
  /// Runs seconds of frames with both wheels as given.
  void Run(float seconds, Frame rear, Frame front) {
    // The added half rounds to the nearest frame; plain truncation could lose one when the
    // division comes out just under a whole number.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) fx->Step(kDt, rear, front);
  }
  static Frame On(float speed = 0) { return {true, speed, {}, {}}; }
  static Frame Air(float speed = 0) { return {false, speed, {}, {}}; }
};

TEST_F(CarFx, TheControllerComesWithThePlayersCarOnly) {
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->isTraceFXDetect && fx->isLandingFXDetect && fx->isGraundFXDetect && fx->isBreakFXDetect &&
              fx->isSmokeFXDetect && fx->isBoostFXDetect && fx->isTransmissionFXDetect);
  auto track = std::make_shared<Gameplay::BotRout>();
  // The ghost gets a track of a single sample, enough to spawn it.
  track->carBehaviur->emplace_back(0.f, engine::Vector2{10, 1}, TrackQuaternion::FromZDegrees(0));
  CarController* ghost = w.host->SpawnGhost("Car_Hill01", track);
  EXPECT_EQ(ghost->GetGameObject()->GetComponent<CarFXController>(), nullptr);
}

TEST_F(CarFx, DustNeedsAPedalTracesDoNot) {
  Run(0.5f, On(600), On(600));  // rolling downhill, no pedal
  EXPECT_EQ(rec.Count("trace", 0, 1), 1) << "traces start once";
  EXPECT_EQ(rec.Count("dust", -1, 1), 0);
  w.host->gazActionPress.Invoke(true);
  Run(0.5f, On(600), On(600));
  EXPECT_EQ(rec.Count("dust", 0, 1), 1);
  EXPECT_EQ(rec.Count("dust", 1, 1), 1);
  // The turned dust is a second start with no stop in between: the rear wheel's stop count further
  // down is still 1 after it has also left the ground.
  Run(0.2f, On(-600), On(600));  // the rear wheel turns the other way: its dust starts again, turned
  ASSERT_EQ(rec.Count("dust", 0, 1), 2);
  float lastRearDir = 0;
  for (auto& c : rec.calls)
    if (c.what == "dust" && c.wheel == 0 && c.on) lastRearDir = c.value;
  EXPECT_EQ(lastRearDir, -1);
  // The two wheels stop for different reasons: the rear is fast but off the ground, the front is
  // on the ground but turns at only 50.
  Run(0.2f, Air(600), On(50));  // up in the air, and slow: dust and the rear traces stop
  EXPECT_EQ(rec.Count("dust", 0, 0), 1);
  EXPECT_EQ(rec.Count("dust", 1, 0), 1);
  EXPECT_EQ(rec.Count("trace", 0, 0), 1);
  EXPECT_EQ(rec.Count("sync", 0), rec.Count("sync", 1));
  // The four runs make 10 + 10 + 4 + 4 = 28 frames, so about 9 syncs for each wheel.
  EXPECT_NEAR(rec.Count("sync", 0), (0.5f + 0.5f + 0.2f + 0.2f) / kDt / 3, 1) << "anchors every third frame";
}

TEST_F(CarFx, LandingBurstsFollowRealJumps) {
  struct Case {
    const char* what;
    float air;
    int bursts;
  } cases[] = {{"a hop of 0.4 s", 0.4f, 0}, {"a jump of 0.6 s", 0.6f, 2}};
  for (auto& c : cases) {
    rec.calls.clear();
    Run(0.2f, On(), On());
    Run(c.air, Air(), Air());
    Run(0.1f, On(), On());
    EXPECT_EQ(rec.Count("landing"), c.bursts) << c.what;
  }
  // Airborne 1 s, the rear wheel lands and the front stays up 2.5 s: the front's landing has the
  // power of no air time.
  rec.calls.clear();
  Run(0.2f, On(), On());
  Run(1.0f, Air(), Air());
  // The front wheel is up for 3.5 s in all, yet its power comes out as the curve's value at 0, not
  // at 1 s or more.
  Run(2.5f, On(), Air());
  Run(0.1f, On(), On());
  ASSERT_EQ(rec.Count("landing"), 2);
  EXPECT_EQ(rec.calls[0].wheel, 0) << "the rear wheel lands first";
  float rear = 0, front = 0;
  for (auto& c : rec.calls)
    if (c.what == "landing") (c.wheel == 0 ? rear : front) = c.value;
  // One frame more or less in the air changes the power by 10 * 0.05 = 0.5, which the tolerance
  // allows for.
  EXPECT_NEAR(rear, 11, 0.6f) << "a second in the air";
  EXPECT_FLOAT_EQ(front, 1) << "the air time was reset";
}

// The change must exceed 100: 500 to 400 is exactly 100 and gives nothing, 500 to 399 is 101 and
// bursts. It is taken with its sign, since -200 to 300 differs by only 100 in magnitude but still
// bursts.
TEST_F(CarFx, AWheelBreakNeedsASpeedJumpAboveAHundred) {
  struct Case {
    float before, after;
    int bursts;
  } cases[] = {{500, 400, 0}, {500, 399, 1}, {-200, 300, 1}};
  for (auto& c : cases) {
    rec.calls.clear();
    Run(0.1f, On(), On());
    // Going from standing on the ground to 500 in the air is a large jump too, but the first case
    // expects no burst from it; the speed change counts at touchdown.
    Run(0.3f, Air(c.before), On());
    fx->Step(kDt, On(c.after), On());
    EXPECT_EQ(rec.Count("break", 0), c.bursts) << c.before << " to " << c.after;
  }
}

TEST_F(CarFx, SmokeShowsForTheFirstFourSecondsOfAPedal) {
  w.host->gazActionPress.Invoke(true);
  Run(3.9f, On(), On());
  EXPECT_EQ(rec.Count("smoke", -1, 1), 1);
  EXPECT_EQ(rec.Count("smoke", -1, 0), 0);
  // This takes the hold to 6 s, so a single stop and no new start also shows that the smoke does
  // not come back while the pedal stays down.
  Run(2.1f, On(), On());
  EXPECT_EQ(rec.Count("smoke", -1, 0), 1) << "stopped at 4 s though the gas is still held";
  w.host->gazActionPress.Invoke(false);
  // Two frames pass with no pedal before the brake is pressed, and the brake then starts the smoke
  // just as the gas did.
  Run(0.1f, On(), On());
  w.host->breakActionPress.Invoke(true);
  Run(1, On(), On());
  EXPECT_EQ(rec.Count("smoke", -1, 1), 2) << "releasing both pedals re-arms it";
}

TEST_F(CarFx, UpshiftsPuffDownshiftsDoNotAndTheBoostFlameFollowsTheStartGear) {
  // Jumping three gears at once still makes a single puff.
  car->carData->numTransmission.SetCurrent(3);
  fx->Step(kDt, On(), On());
  car->carData->numTransmission.SetCurrent(4);
  fx->Step(kDt, On(), On());
  car->carData->numTransmission.SetCurrent(3);
  fx->Step(kDt, On(), On());
  EXPECT_EQ(rec.Count("gear"), 2);  // 0 to 3 and 3 to 4
  car->engine->isBoostStart = true;
  // Two steps with the flag up and one with it down give one start and one stop, so the flame is
  // switched on changes and not requested every frame.
  fx->Step(kDt, On(), On());
  fx->Step(kDt, On(), On());
  car->engine->isBoostStart = false;
  fx->Step(kDt, On(), On());
  EXPECT_EQ(rec.Count("boost", -1, 1), 1);
  EXPECT_EQ(rec.Count("boost", -1, 0), 1);
}

}  // namespace
