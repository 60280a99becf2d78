// libFuzzer entry for the readers of outside data. The test build makes it with clang when clang
// with libFuzzer is installed (tests.cmake beside this file) and the suite runs it on the seeds in
// corpus/ for a few seconds per reader (label fuzz). By hand, after a test build:
//   build/test/tests/engine/io/fuzz/io_fuzz -max_total_time=60 /tmp/corpus tests/engine/io/fuzz/corpus
// The first byte picks the reader; the rest is its input. IO_FUZZ_READER (nrbf, gzip, csv, json or
// base64) holds one reader for the whole run, the first byte then being passed over, so that each
// reader gets its share of the time.
// corpus/ holds one seed per reader, its first byte the reader's number: a stored run of two
// samples and one control as the game writes it (0-nrbf-track), a gzipped table, a CSV with quoted
// fields and line breaks, a JSON document and a Base64 text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/io/Base64.h"
#include "engine/io/Csv.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/nrbf/Nrbf.h"

namespace {

constexpr std::string_view kReaders[] = {"nrbf", "gzip", "csv", "json", "base64"};
constexpr int kReaderCount = static_cast<int>(std::size(kReaders));

/// The reader IO_FUZZ_READER holds, or -1 for the first byte's choice.
int heldReader = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* held = std::getenv("IO_FUZZ_READER");
  if (!held || !*held) return 0;
  for (int i = 0; i < kReaderCount; ++i)
    if (kReaders[i] == held) heldReader = i;
  if (heldReader < 0) {
    std::fprintf(stderr, "io_fuzz: IO_FUZZ_READER=%s names no reader (nrbf, gzip, csv, json, base64)\n", held);
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> in(data + 1, size - 1);
  std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
  switch (heldReader >= 0 ? heldReader : data[0] % kReaderCount) {
    case 0: {
      auto r = engine::nrbf::Read(in);
      if (r) (void)engine::nrbf::Write(*r.doc);
      break;
    }
    case 1:
      (void)engine::Gzip::Decompress(in, 1u << 20);
      break;
    case 2:
      (void)engine::Csv::Parse(text);
      break;
    case 3:
      (void)engine::json::Parse(text);
      break;
    default:
      (void)engine::Base64::Decode(text);
      break;
  }
  return 0;
}
