/*
 * Packs and unpacks whole gzip buffers in memory with zlib. The string_view overloads recast their
 * bytes and forward to the span overloads, where each call owns its own z_stream, so calls share
 * no state. Decompression loops over a fixed chunk, tests the cap before each append and maps
 * zlib's codes to a GzipError. Compression makes one pass into a buffer sized beforehand.
 */
#include "engine/io/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

const char* ToString(GzipError e) {
  switch (e) {
    case GzipError::None:
      return "none";
    case GzipError::Truncated:
      return "truncated";
    case GzipError::Corrupt:
      return "corrupt";
    case GzipError::TooLarge:
      return "too large";
  }
  return "?";
}

bool Gzip::LooksLikeGzip(std::span<const uint8_t> in) { return in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b; }

GzipResult Gzip::Decompress(std::string_view input, size_t maxOutput) {
  return Decompress(std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size()), maxOutput);
}

GzipResult Gzip::Decompress(std::span<const uint8_t> input, size_t maxOutput) {
  GzipResult r;
  // Error exits go through here so that partial output is dropped and its memory released. It does
  // not touch the z_stream: once inflateInit2 has succeeded, inflateEnd must run before it.
  auto fail = [&](GzipError e, std::string msg) {
    r.bytes.clear();
    r.bytes.shrink_to_fit();
    r.error = e;
    r.message = "gzip: " + std::move(msg);
    return std::move(r);
  };
  if (input.empty()) return fail(GzipError::Truncated, "empty input");
  if (input.size() >= 2 && !LooksLikeGzip(input)) return fail(GzipError::Corrupt, "not gzip data");
  if (input.size() < 2) return fail(GzipError::Truncated, "input ends inside the header");

  z_stream zs{};
  // 16 + MAX_WBITS: gzip wrapper only, no raw or zlib streams.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return fail(GzipError::Corrupt, "cannot start the decoder");
  const uint8_t* next = input.data();
  size_t left = input.size();
  r.bytes.reserve(std::min(maxOutput, std::max<size_t>(input.size() * 4, 4096)));
  uint8_t chunk[65536];
  bool memberDone = false;
  for (;;) {
    if (memberDone) {
      // Another member may follow (concatenated gzip); anything else is damage.
      if (left == 0) break;
      // A lone 0x1f as the last byte passes as the start of a header; inflate then runs dry and
      // the result is Truncated, not Corrupt.
      if (next[0] != 0x1f || (left >= 2 && next[1] != 0x8b)) {
        inflateEnd(&zs);
        return fail(GzipError::Corrupt, "bytes after the end of the data");
      }
      inflateReset(&zs);
      memberDone = false;
    }
    zs.next_in = const_cast<Bytef*>(next);
    // avail_in is a uInt, so longer input goes in over several rounds, with next and left carrying
    // the position.
    zs.avail_in = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t used = static_cast<size_t>(zs.next_in - next);
    next += used;
    left -= used;
    size_t produced = sizeof chunk - zs.avail_out;
    if (produced) {
      // Output of exactly maxOutput bytes still passes; one more fails before it is appended.
      if (r.bytes.size() + produced > maxOutput) {
        inflateEnd(&zs);
        return fail(GzipError::TooLarge, "output larger than " + std::to_string(maxOutput) + " bytes");
      }
      r.bytes.insert(r.bytes.end(), chunk, chunk + produced);
    }
    if (rc == Z_STREAM_END) {
      memberDone = true;
      continue;
    }
    if (rc == Z_BUF_ERROR && produced == 0) {
      // No progress possible: the input ran out before the member's end.
      inflateEnd(&zs);
      return fail(GzipError::Truncated, "input ends before the end of the data");
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      std::string why = zs.msg ? zs.msg : "error " + std::to_string(rc);
      inflateEnd(&zs);
      return fail(GzipError::Corrupt, why);
    }
    // A chunk filled to its 65536 bytes may leave output pending inside zlib, so that case goes
    // round again even with left at 0.
    if (left == 0 && zs.avail_out != 0) {
      // All input consumed, output not full, yet not at the end: truncated.
      inflateEnd(&zs);
      return fail(GzipError::Truncated, "input ends before the end of the data");
    }
  }
  inflateEnd(&zs);
  return r;
}

std::vector<uint8_t> Gzip::Compress(std::string_view input, int level) {
  return Compress(std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size()), level);
}

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> input, int level) {
  z_stream zs{};
  // zlib's own "default" level of -1 becomes 0 here, which stores without compressing.
  level = std::clamp(level, 0, 9);
  if (deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(input.size())) + 32);
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  // Even empty input yields a header and a trailer, so an empty vector means failure.
  out.resize(rc == Z_STREAM_END ? zs.total_out : 0);
  deflateEnd(&zs);
  return out;
}

}  // namespace engine
