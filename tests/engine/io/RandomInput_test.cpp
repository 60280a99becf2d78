// Thousands of mutated inputs through the readers of outside data: none may crash, hang or
// exceed its limits (the sanitizers watch memory and undefined behaviour).
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/io/Base64.h"
#include "engine/io/Csv.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/nrbf/Nrbf.h"
#include "support/io/Mutator.h"
#include "support/io/TrackGraph.h"

namespace nrbf = engine::nrbf;

TEST(RandomInput, TrackReaderSurvivesMutatedStreams) {
  auto seedA = nrbf::Write(testio::TrackToDocument(testio::MakeTrack(30, 6, true))).bytes;
  auto seedB = nrbf::Write(testio::TrackToDocument(testio::Track{})).bytes;
  testio::Mutator m(7);
  int accepted = 0;
  for (int i = 0; i < 6000; ++i) {
    auto input = m.Mutate(i % 3 ? seedA : seedB);
    auto r = nrbf::Read(input);
    if (!r) {
      EXPECT_LE(r.offset, input.size());
      continue;
    }
    ++accepted;
    // Whatever was accepted is a consistent graph: it can be walked and written again.
    (void)testio::TrackFromDocument(*r.doc);
    auto again = nrbf::Write(*r.doc);
    if (again) {
      EXPECT_TRUE(nrbf::Read(again.bytes)) << "iteration " << i;
    }
  }
  // Many mutations only touch float bits; the reader must not reject those.
  EXPECT_GT(accepted, 100);
}

TEST(RandomInput, GzipDecoderSurvivesMutatedStreams) {
  std::string json = "{\"Version\":3,\"Data\":[";
  for (int i = 0; i < 300; ++i) json += "{\"id\":" + std::to_string(i) + ",\"name\":\"car" + std::to_string(i) + "\"},";
  json += "{}]}";
  auto seed = engine::Gzip::Compress(json);
  testio::Mutator m(11);
  for (int i = 0; i < 4000; ++i) {
    auto input = m.Mutate(seed);
    auto r = engine::Gzip::Decompress(input, 1u << 20);
    if (r) {
      EXPECT_LE(r.bytes.size(), 1u << 20);
      (void)engine::json::Parse(std::string_view(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()));
    } else {
      EXPECT_TRUE(r.bytes.empty());
      EXPECT_FALSE(r.message.empty());
    }
  }
}

TEST(RandomInput, TextReadersSurviveMutatedText) {
  std::string csv = "\xEF\xBB\xBFkey,EN,RU,comment\r\nhello,\"Hello, \"\"world\"\"\",Привет,\n\"multi\nline\",a,,x\n";
  std::string json = R"({"a":[1,2.5,-3e4,{"b":"\u0416\n"}],"c":true,"d":null})";
  std::string b64 = engine::Base64::Encode(json);
  testio::Mutator m(13);
  auto bytesOf = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  auto text = [](const std::vector<uint8_t>& v) {
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
  };
  for (int i = 0; i < 4000; ++i) {
    auto c = m.Mutate(bytesOf(csv));
    auto rows = engine::Csv::Parse(text(c));
    size_t cells = 0;
    for (auto& r : rows) cells += r.size();
    EXPECT_LE(cells, c.size() + 1);
    auto j = m.Mutate(bytesOf(json));
    if (auto doc = engine::json::Parse(text(j))) (void)engine::json::GetInt(*doc, "a");
    auto b = m.Mutate(bytesOf(b64));
    if (auto d = engine::Base64::Decode(text(b))) {
      EXPECT_EQ(engine::Base64::Encode(*d), text(b));  // only canonical text decodes
    }
  }
}
