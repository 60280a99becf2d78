// libFuzzer entry for the readers of outside data. Not part of the normal build (it needs
// clang); build and run it by hand from the source root after a test build:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     tests/engine/io/fuzz/io_fuzz.cpp engine/io/nrbf/*.cpp engine/io/Gzip.cpp engine/io/Csv.cpp \
//     engine/io/Base64.cpp engine/io/JsonAccess.cpp engine/core/Log.cpp -lz -o /tmp/io_fuzz
//   /tmp/io_fuzz -max_total_time=60
// The first byte picks the reader; the rest is its input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/io/Base64.h"
#include "engine/io/Csv.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/nrbf/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> in(data + 1, size - 1);
  std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
  switch (data[0] % 5) {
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
