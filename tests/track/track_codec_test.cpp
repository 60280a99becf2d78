// The recorded-track codec: round trips, foreign streams and bad input.
#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "engine/io/nrbf/Nrbf.h"
#include "race/missions/CrossSceneData.h"
#include "support/io/TrackGraph.h"

namespace {

// Sends recorded runs through the track codec and compares what comes back. Samples builds n
// records whose time, position, rotation and some wheel values change with the index, so a lost or
// reordered record breaks the equality. The round trip uses the codec's own writer, while the
// capacity and wrong-root tests build their streams with the nrbf writer to reach layouts that
// writer is not asked for here. A failed read is reported as a null result.
std::vector<CarStampBehaviur> Samples(int n) {
  std::vector<CarStampBehaviur> v;
  for (int i = 0; i < n; ++i) {
    CarStampBehaviur b(0.1f * i, {3.f * i, 1.5f - 0.01f * i}, TrackQuaternion::FromZDegrees(2.f * i));
    b.fWS = -0.3f;
    b.rWS = -0.25f - 0.001f * i;
    b.fWV = -720.f + i;
    b.rWV = -700.f;
    v.push_back(b);
  }
  return v;
}

TEST(TrackCodec, RoundTripsKeepEveryValueAndCarIdReadsZero) {
  struct {
    int samples, controls;
  } cases[] = {{0, 0}, {1, 0}, {5, 3}, {1800, 40}};
  for (auto& c : cases) {
    auto samples = Samples(c.samples);
    std::vector<CarStampControl> controls;
    // The two remainders run through the four flag combinations: i = 0 gives true and true, 1
    // false and false, 2 true and false, 3 false and true.
    for (int i = 0; i < c.controls; ++i) controls.emplace_back(1.5f + i, i % 2 == 0, i % 3 == 0);
    std::string text = CrossSceneData::SerializeCarStampClassToBase64(samples, controls);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = CrossSceneData::DeserializeCarStampBase64ToClass(text);
    ASSERT_TRUE(back) << c.samples;
    // The serializer is given no car id, so there is none to restore.
    EXPECT_EQ(back->carID, 0);
    EXPECT_EQ(*back->carBehaviur, samples);
    EXPECT_EQ(*back->carControl, controls);
  }
}

TEST(TrackCodec, ListWithSpareCapacityReadsItsCountOnly) {
  testio::Track t;
  t.carID = 77;
  t.behaviour.resize(3);
  t.behaviour[2].v[1] = 42;
  // The list now has 16 slots for 3 records; a reader going by the slots would return 13 records
  // too many.
  t.behaviourCapacity = 16;
  t.control.push_back({2.5f, true, false});
  t.controlCapacity = 9;
  auto bytes = engine::nrbf::Write(testio::TrackToDocument(t, "SomeOtherLibrary, Version=1.0.0.0"));
  ASSERT_TRUE(bytes);
  auto back = CrossSceneData::DeserializeCarStampByteToClass(bytes.bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->carID, 77);
  ASSERT_EQ(back->carBehaviur->size(), 3u);
  EXPECT_EQ((*back->carBehaviur)[2].x, 42);
  ASSERT_EQ(back->carControl->size(), 1u);
  EXPECT_TRUE((*back->carControl)[0].forceDirForward);
}

TEST(TrackCodec, BadTextBadStreamsAndForeignRootsGiveNull) {
  using engine::nrbf::MakeClass;
  engine::nrbf::Document other;
  other.root = other.AddObject(MakeClass("Gameplay.Other", "X", {}));
  auto otherBytes = engine::nrbf::Write(other).bytes;
  auto good = CrossSceneData::SerializeCarStampClassToByte(Samples(2), {});
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // The last three entries are valid Base64, so they must be refused for the bytes inside: five
  // arbitrary bytes, a stream cut in half, and a complete stream whose root is another class.
  const std::string cases[] = {
      "not base64 at all!",
      "abc",
      "",
      engine::Base64::Encode(std::vector<uint8_t>{1, 2, 3, 4, 5}),
      engine::Base64::Encode(truncated),
      engine::Base64::Encode(otherBytes),
  };
  for (auto& text : cases) EXPECT_EQ(CrossSceneData::DeserializeCarStampBase64ToClass(text), nullptr) << text;
}

TEST(TrackCodec, LiftedPositionStandsTenthHigher) {
  CarStampBehaviur b(0, {4, 2}, {});
  EXPECT_FLOAT_EQ(b.GetVector2().x, 4);
  EXPECT_FLOAT_EQ(b.GetVector2().y, 2.1f);
  auto q = TrackQuaternion::FromZDegrees(90);
  EXPECT_NEAR(q.ZDegrees(), 90, 1e-4);
  // From 170 to -170 the short way is 20 degrees through 180, so the middle is 180. Averaging the
  // plain numbers would give 0.
  EXPECT_NEAR(
      TrackQuaternion::Slerp(TrackQuaternion::FromZDegrees(170), TrackQuaternion::FromZDegrees(-170), 0.5f).ZDegrees(),
      180, 1e-3);
}

}  // namespace
