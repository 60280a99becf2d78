// Codecs on the hot paths: a 3-minute recorded track both ways, its Base64 text, and a 1 MB
// gzip-compressed JSON answer.
#include <benchmark/benchmark.h>

#include "engine/core/Json.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/nrbf/Nrbf.h"
#include "tests/support/io/TrackGraph.h"

namespace {

// 3 minutes at 10 samples a second, 200 pedal events.
const testio::Track& ThreeMinuteTrack() {
  // The 1800 samples are 3 x 60 seconds at 10 a second. The static is built on the first call and
  // then shared by reference, so every case works on the same track.
  static const testio::Track t = testio::MakeTrack(1800, 200);
  return t;
}

// Encodes the track once and keeps the bytes for the rest of the program, as the input of the
// read, decode and Base64 cases and as the size behind the encode rate.
const std::vector<uint8_t>& TrackBytes() {
  static const std::vector<uint8_t> b = engine::nrbf::Write(testio::TrackToDocument(ThreeMinuteTrack())).bytes;
  return b;
}

// Times both steps of saving, building the graph and writing it; the gap to BM_TrackWriteOnly is
// the cost of building the graph.
void BM_TrackEncode(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = engine::nrbf::Write(testio::TrackToDocument(ThreeMinuteTrack()));
    benchmark::DoNotOptimize(bytes.bytes.data());
  }
  // The rate counts encoded output bytes. The call comes after the loop, where the clock has
  // stopped, so a first encode made here is not timed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TrackBytes().size()));
}
BENCHMARK(BM_TrackEncode)->Unit(benchmark::kMicrosecond);

// The stream writer alone, from a graph already built.
void BM_TrackWriteOnly(benchmark::State& state) {
  auto doc = testio::TrackToDocument(ThreeMinuteTrack());
  for (auto _ : state) {
    auto bytes = engine::nrbf::Write(doc);
    benchmark::DoNotOptimize(bytes.bytes.data());
  }
}
BENCHMARK(BM_TrackWriteOnly)->Unit(benchmark::kMicrosecond);

// The stream reader alone, without turning the graph into a track.
void BM_TrackReadOnly(benchmark::State& state) {
  // Taken before the loop so that encoding the input stays out of the reader's time.
  const auto& bytes = TrackBytes();
  for (auto _ : state) {
    auto r = engine::nrbf::Read(bytes);
    benchmark::DoNotOptimize(r.doc->nodes.data());
  }
}
BENCHMARK(BM_TrackReadOnly)->Unit(benchmark::kMicrosecond);

// Read plus the conversion back into a track; the gap to BM_TrackReadOnly is the conversion's
// share.
void BM_TrackDecode(benchmark::State& state) {
  const auto& bytes = TrackBytes();
  for (auto _ : state) {
    auto r = engine::nrbf::Read(bytes);
    auto track = testio::TrackFromDocument(*r.doc);
    benchmark::DoNotOptimize(track->behaviour.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TrackDecode)->Unit(benchmark::kMicrosecond);

void BM_TrackBase64Encode(benchmark::State& state) {
  const auto& bytes = TrackBytes();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Base64::Encode(bytes));
  // Counts binary bytes, while the decode case counts text characters, about 4 for every 3 bytes,
  // so the two rates have different units.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TrackBase64Encode)->Unit(benchmark::kMicrosecond);

void BM_TrackBase64Decode(benchmark::State& state) {
  std::string text = engine::Base64::Encode(TrackBytes());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Base64::Decode(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TrackBase64Decode)->Unit(benchmark::kMicrosecond);

// A user-data-like answer of about 1 MB of JSON, every row different (so gzip has real work).
std::string MegabyteAnswer() {
  engine::Json rows = engine::Json::array();
  size_t size = 0;
  uint32_t x = 1;
  for (int i = 0; size < (1u << 20); ++i) {
    // A fixed seed and unsigned wraparound give the same rows on every run. The first x is
    // 1015568748, so row 0 is named car_68748 and has the price 8748 * 1.5 = 13122.
    x = x * 1664525u + 1013904223u;
    // Appended rather than added: GCC 12 warns falsely on literal + to_string.
    std::string name = "car_", color = "#";
    name += std::to_string(x % 100000);
    color += std::to_string(x % 999999);
    engine::Json row = {{"id", i},
                        {"name", name},
                        {"price", (x % 10000) * 1.5},
                        {"locked", (x >> 7) % 3 == 0},
                        {"parts", {x % 97, x % 89, x % 83, x % 79}},
                        {"skin", {{"id", x % 17}, {"color", color}}}};
    // Measured before the row is moved away; the extra 1 is for the comma between rows. The loop
    // ends with the row that brings the sum to 1048576 or more.
    size += row.dump().size() + 1;
    rows.push_back(std::move(row));
  }
  return engine::Json{{"Version", 12}, {"Data", std::move(rows)}}.dump();
}

void BM_GunzipAndParse1MB(benchmark::State& state) {
  std::string json = MegabyteAnswer();
  auto z = engine::Gzip::Compress(json);
  for (auto _ : state) {
    auto raw = engine::Gzip::Decompress(z);
    // The view borrows raw's buffer without copying it, so raw has to stay alive while the parser
    // reads.
    auto doc = engine::json::Parse(std::string_view(reinterpret_cast<const char*>(raw.bytes.data()), raw.bytes.size()));
    benchmark::DoNotOptimize(doc->size());
  }
  // The rate is in uncompressed JSON bytes, not gzip input; the two counters below give the
  // compression ratio.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
  state.counters["json_bytes"] = static_cast<double>(json.size());
  state.counters["gzip_bytes"] = static_cast<double>(z.size());
}
BENCHMARK(BM_GunzipAndParse1MB)->Unit(benchmark::kMillisecond);

}  // namespace
