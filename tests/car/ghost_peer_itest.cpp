// A track written by the platform's standard object-graph serialiser decodes and replays as a
// ghost; our own encoding reads back on the other side. Skipped where the peer cannot be built.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/io/Base64.h"
#include "race/missions/CrossSceneData.h"
#include "support/car/CarTestWorld.h"

namespace {

namespace fs = std::filesystem;

// Returns the float's bit pattern as eight hex digits, so a value passes through the text files
// with no decimal rounding: 0.5f becomes 3f000000. The buffer's ninth byte is for the terminator.
std::string Hex(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  char b[9];
  std::snprintf(b, sizeof b, "%08x", u);
  return b;
}

// The peer is built once by the build (see tests/engine/io/tests.cmake); each test process only
// runs it, in a folder of its own.
struct Peer {
  fs::path dir, exe = NRBF_PEER_EXE;
  bool ok = false;
  Peer() {
    const char* tmp = std::getenv("RACING_TEST_TMP");
    // The process id in the folder name keeps test processes that run at the same time from
    // overwriting each other's files.
    dir = fs::path(tmp ? tmp : "/tmp") / ("car_peer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ok = !exe.empty() && fs::exists(exe);
  }
  // Runs the peer through the shell and returns the status of std::system, where zero means
  // success. The arguments are pasted in as they stand, so callers quote their own paths and may
  // add a redirection, as the read test does.
  int Run(const std::string& args) const {
    std::string cmd = std::string("'") + NRBF_MONO + "' '" + exe.string() + "' " + args;
    return std::system(cmd.c_str());
  }
};

// The static is built on the first call, so both tests in a process share one folder and one
// availability check.
const Peer& ThePeer() {
  static Peer p;
  return p;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<uint8_t> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GhostPeer, StandardSerialiserTrackReplays) {
  const Peer& peer = ThePeer();
  if (!peer.ok) GTEST_SKIP() << "the serialiser peer (mono) is not available";
  // A ghost driving 30 m along the flat start in 3 s, its wheels turning.
  std::ostringstream values;
  // The behaviour line gives the count and then the capacity. The count must match the 31 rows
  // written by the loop below, i = 0 to 30.
  values << "carID 12\ncontrol 1 4\nc " << Hex(0.5f) << " 1 0\nbehaviour 31 64\n";
  for (int i = 0; i <= 30; ++i) {
    float t = 0.1f * static_cast<float>(i);
    // The time comes first, then a position whose x runs from 10 to 40 while y stays at 0.85.
    float v[11] = {t, 10.f + static_cast<float>(i), 0.85f, 0, 0, 0, 1, -0.45f, -0.45f, -1000, -1000};
    values << "b";
    for (float f : v) values << ' ' << Hex(f);
    values << "\n";
  }
  fs::path in = peer.dir / "values.txt", out = peer.dir / "track.bin";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the peer opens it.
  std::ofstream(in) << values.str();
  ASSERT_EQ(peer.Run("write '" + in.string() + "' '" + out.string() + "'"), 0);
  std::string text = engine::Base64::Encode(ReadFile(out));

  auto track = CrossSceneData::DeserializeCarStampBase64ToClass(text);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->carID, 12);
  ASSERT_EQ(track->carBehaviur->size(), 31u);  // capacity 64, count 31
  ASSERT_EQ(track->carControl->size(), 1u);
  EXPECT_TRUE((*track->carControl)[0].forceDirForward);

  cartest::World w;
  CarController* ghost = w.host->SpawnGhost("Car_Hill01", track);
  ASSERT_NE(ghost, nullptr);
  w.host->Go();
  // At 60 frames a second this is about 3.3 s, longer than the 3 s track, so the ghost has reached
  // the last sample: x is 40, and y is the sample's 0.85 plus the 0.1 lift.
  w.Frames(200);
  EXPECT_NEAR(ghost->GetTransform().Position().x, 40, 0.5);
  EXPECT_NEAR(ghost->GetTransform().Position().y, 0.95, 0.05);
}

TEST(GhostPeer, OurTrackReadsOnTheOtherSide) {
  const Peer& peer = ThePeer();
  if (!peer.ok) GTEST_SKIP() << "the serialiser peer (mono) is not available";
  std::vector<CarStampBehaviur> samples;
  for (int i = 0; i < 5; ++i)
    samples.emplace_back(0.1f * i, engine::Vector2{1.f * i, 2}, TrackQuaternion::FromZDegrees(10));
  std::vector<CarStampControl> controls{{1.25f, true, false}};
  auto bytes = CrossSceneData::SerializeCarStampClassToByte(samples, controls);
  fs::path bin = peer.dir / "ours.bin", txt = peer.dir / "ours.txt";
  std::ofstream(bin, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  ASSERT_EQ(peer.Run("read '" + bin.string() + "' > '" + txt.string() + "'"), 0);
  std::ifstream t(txt);
  std::string all((std::istreambuf_iterator<char>(t)), {});
  // Only samples and controls were passed to the encoder, so the car id reads back as zero.
  EXPECT_NE(all.find("carID 0\n"), std::string::npos) << all;
  EXPECT_NE(all.find("control 1 "), std::string::npos) << all;
  EXPECT_NE(all.find("behaviour 5 "), std::string::npos) << all;
  // The time is compared by its bits: 1.25f must come back as 3fa00000, followed by the two flags
  // true and false.
  EXPECT_NE(all.find("c " + Hex(1.25f) + " 1 0"), std::string::npos) << all;
}

}  // namespace
