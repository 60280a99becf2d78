// Ghost playback: a recorded run goes through the track codec and replays with physics off,
// following its samples.
#include <gtest/gtest.h>

#include <cmath>

#include "car/CarInputs.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/missions/CrossSceneData.h"
#include "support/car/CarTestWorld.h"

namespace {

using cartest::World;

// A recorded run of the player's car over 20 s.
std::string RecordRun() {
  World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  w.Frames(30);
  w.host->gazActionPress.Invoke(true);
  w.host->Go();
  w.Frames(20 * 60);
  // This is a reference into the world's player, so the track has to be encoded before w is
  // destroyed on return. The caller gets a string that no longer depends on that world.
  auto& rout = w.host->playerUpgrade->botRout;
  (void)car;
  return CrossSceneData::SerializeCarStampClassToBase64(*rout.carBehaviur, *rout.carControl);
}

TEST(Ghost, DecodedTrackReplaysAlongItsSamples) {
  std::string text = RecordRun();
  auto track = CrossSceneData::DeserializeCarStampBase64ToClass(text);
  ASSERT_TRUE(track);
  // Over the 20 s run this asks for more than 7.5 samples a second on average. It also guarantees
  // that samples[1] exists for the search below.
  ASSERT_GT(track->carBehaviur->size(), 150u);
  // A copy taken before the spawn, so the comparison uses the decoded values whatever the ghost
  // does with the shared track.
  const auto samples = *track->carBehaviur;

  World w;
  CarController* ghost = w.host->SpawnGhost("Car_Hill01", track);
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->rdBody->Simulated());
  EXPECT_NEAR(ghost->GetTransform().Position().y, samples[0].y + 0.1f, 1e-4);  // placed on the lifted first sample
  w.Frames(2);
  w.host->Go();
  auto* rear = ghost->RearWheelBody();
  float wheelTurn = 0, lastRot = rear->GetTransform().LocalRotation();
  double worst = 0;
  for (int frame = 0; frame < 18 * 60; ++frame) {
    w.Frames(1);
    // Playback time counts from the go signal, not from the start of the world, which has already
    // run two frames by then.
    float t = static_cast<float>(engine::Time::GameTime() - w.host->goTime);
    // The sample pair around the playback time, interpolated.
    size_t i = 1;
    while (i + 1 < samples.size() && samples[i].t < t) ++i;
    // i stops at the first sample not earlier than t, or at the last one, so a and b enclose the
    // playback time while the track lasts.
    const auto& a = samples[i - 1];
    const auto& b = samples[i];
    // With a.t = 1.0, b.t = 1.1 and t = 1.05, u is 0.5. The clamp holds the expected point on b
    // once the track has ended, and two samples with equal times give 1 instead of a division by
    // zero.
    float u = b.t > a.t ? std::clamp((t - a.t) / (b.t - a.t), 0.f, 1.f) : 1.f;
    engine::Vector2 expect = a.GetVector2() + (b.GetVector2() - a.GetVector2()) * u;
    double err = engine::Vector2::Distance(ghost->GetTransform().Position().XY(), expect);
    worst = std::max(worst, err);
    float rot = rear->GetTransform().LocalRotation();
    wheelTurn += std::fabs(rot - lastRot);
    lastRot = rot;
  }
  EXPECT_LT(worst, 0.1) << "the ghost strays from its track";
  EXPECT_GT(ghost->GetTransform().Position().x, 200);
  EXPECT_GT(wheelTurn, 3600);  // the wheels turn as recorded
  EXPECT_FALSE(ghost->rdBody->Simulated());
}

// An empty track and a null one are both refused: the spawn returns null and no ghost is added to
// the host's list.
TEST(Ghost, TrackWithoutSamplesIsNotPlaced) {
  World w;
  auto empty = std::make_shared<Gameplay::BotRout>();
  EXPECT_EQ(w.host->SpawnGhost("Car_Hill01", empty), nullptr);
  EXPECT_EQ(w.host->SpawnGhost("Car_Hill01", nullptr), nullptr);
  EXPECT_TRUE(w.host->ghosts.empty());
}

// Both samples carry time 0, so their difference gives no usable duration. The speed comes from a
// fixed 0.117 s instead: 1.17 / 0.117 = 10.
TEST(Ghost, ReachingASampleExactlyUsesTheFixedTime) {
  World w;
  auto track = std::make_shared<Gameplay::BotRout>();
  track->carBehaviur->push_back(CarStampBehaviur(0, {10, 0}, {}));
  track->carBehaviur->push_back(CarStampBehaviur(0, {10 + 1.17f, 0}, {}));
  CarController* ghost = w.host->SpawnGhost("Car_Hill01", track);
  ASSERT_NE(ghost, nullptr);
  auto* input = ghost->GetGameObject()->GetComponent<BotInput>();
  ASSERT_NE(input, nullptr);
  // The y of 0.1 matches the lift given to samples, so the remaining distance is 1.17 along x
  // alone.
  input->bodyTmp = {10, 0.1f};
  EXPECT_TRUE(input->SpeedCalc());
  EXPECT_NEAR(input->speedMove, 1.17f / 0.117f, 1e-3);
  EXPECT_FALSE(input->SpeedCalc());  // past the last sample
}

TEST(Ghost, WaitsForTheGoSignalAndStopsAtTheEnd) {
  World w;
  auto track = std::make_shared<Gameplay::BotRout>();
  // Ten samples from 0 to 0.9 s, with x going from 10 to 19.
  for (int i = 0; i < 10; ++i) track->carBehaviur->push_back(CarStampBehaviur(0.1f * i, {10.f + i, 0}, {}));
  CarController* ghost = w.host->SpawnGhost("Car_Hill01", track);
  w.Frames(30);
  EXPECT_NEAR(ghost->GetTransform().Position().x, 10, 1e-4);  // still before the go signal
  w.host->Go();
  // Two seconds, well past the last sample at 0.9 s.
  w.Frames(120);
  float x = ghost->GetTransform().Position().x;
  EXPECT_NEAR(x, 19, 0.3);
  w.host->Stop();
  w.Frames(30);
  EXPECT_FLOAT_EQ(ghost->GetTransform().Position().x, x);  // samples exhausted: it stands
}

}  // namespace
