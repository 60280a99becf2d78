// Our track streams against the platform's standard serialiser (run under Mono): it reads what
// we write, and we read what it writes, byte for byte the same as our own output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/nrbf/Nrbf.h"
#include "support/io/Process.h"
#include "support/io/TempDir.h"
#include "support/io/TrackGraph.h"

namespace nrbf = engine::nrbf;

namespace {

class Interop : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(NRBF_PEER_EXE).empty() || !std::filesystem::exists(NRBF_PEER_EXE))
      GTEST_SKIP() << "mono/mcs not installed: interop with the standard serialiser is not checked";
  }
  testio::ProcessResult Peer(std::vector<std::string> args) {
    args.insert(args.begin(), {NRBF_MONO, NRBF_PEER_EXE});
    return testio::RunProcess(args);
  }
  static void WriteFile(const std::filesystem::path& p, const void* data, size_t n) {
    std::ofstream f(p, std::ios::binary);
    f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  }
  static std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  testio::TempDir dir;
};

std::vector<testio::Track> Tracks() {
  testio::Track oneEach = testio::MakeTrack(1, 1);
  oneEach.carID = 0;
  testio::Track exact = testio::MakeTrack(5, 4);
  exact.behaviourCapacity = 5;  // capacity equal to the count: no null run
  exact.controlCapacity = 4;
  return {testio::Track{}, oneEach, exact, testio::MakeTrack(300, 17, true), testio::MakeTrack(1800, 200, true)};
}

}  // namespace

TEST_F(Interop, WeReadWhatTheStandardSerialiserWrites) {
  for (const auto& track : Tracks()) {
    std::string text = TrackToText(track);
    auto values = dir.Path() / "values.txt";
    auto bin = dir.Path() / "peer.bin";
    WriteFile(values, text.data(), text.size());
    auto run = Peer({"write", values.string(), bin.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto bytes = ReadFile(bin);
    auto r = nrbf::Read(bytes);
    ASSERT_TRUE(r) << r.error << " at " << r.offset;
    auto back = testio::TrackFromDocument(*r.doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(TrackToText(*back), text);
    // And our writer lays the same graph out identically.
    auto ours = nrbf::Write(testio::TrackToDocument(track));
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours.bytes, bytes) << "samples " << track.behaviour.size();
  }
}

TEST_F(Interop, TheStandardSerialiserReadsWhatWeWrite) {
  for (const auto& track : Tracks()) {
    auto ours = nrbf::Write(testio::TrackToDocument(track));
    ASSERT_TRUE(ours);
    auto bin = dir.Path() / "ours.bin";
    WriteFile(bin, ours.bytes.data(), ours.bytes.size());
    auto run = Peer({"read", bin.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, TrackToText(track));
  }
}

TEST_F(Interop, TheStandardSerialiserRejectsAnotherRootClass) {
  // Sanity check of the peer itself: a stream whose root is not the track class is refused,
  // so the comparisons above cannot pass by accident.
  nrbf::Document doc;
  doc.root =
      doc.AddObject(nrbf::MakeClass("CarStampControl", testio::kTrackLibrary,
                                    {{"timeActor", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Single)},
                                     {"forceDirForward", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Boolean)},
                                     {"forceDirBack", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Boolean)}}));
  doc.Set(doc.root, "timeActor", nrbf::Value::Single(1));
  doc.Set(doc.root, "forceDirForward", nrbf::Value::Boolean(true));
  doc.Set(doc.root, "forceDirBack", nrbf::Value::Boolean(false));
  auto bytes = nrbf::Write(doc);
  ASSERT_TRUE(bytes);
  auto bin = dir.Path() / "other.bin";
  WriteFile(bin, bytes.bytes.data(), bytes.bytes.size());
  auto run = Peer({"read", bin.string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("CarStampControl"), std::string::npos);
}
