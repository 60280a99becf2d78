/*
 * Turns one byte string into a damaged variant by applying a few edits chosen by a seeded
 * generator. Mutate works on its own copy of the input and draws every choice from rng_, directly
 * or through Pick. The generator's state carries on between calls, so repeating a result needs the
 * same seed, the same inputs and the same order of calls.
 */
#pragma once
// Deterministic byte mutations for bounded random-input tests (and the same ones a fuzzer
// would start from).
#include <cstdint>
#include <random>
#include <vector>

namespace testio {

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  /// One to four random edits of input: bit flips, special bytes, inserts, deletes, copies of
  /// a range elsewhere, 32-bit counts set to edge values, truncation.
  std::vector<uint8_t> Mutate(std::vector<uint8_t> b) {
    int edits = 1 + static_cast<int>(rng_() % 4);
    for (int e = 0; e < edits; ++e) {
      // The size is read again for each edit, because earlier ones may have grown, shrunk or
      // emptied the data. On empty data only the insert case has an effect.
      size_t n = b.size();
      switch (rng_() % 8) {
        case 0:
          if (n) b[Pick(n)] ^= static_cast<uint8_t>(1u << (rng_() % 8));
          break;
        case 1: {
          static const uint8_t special[] = {0, 1, 0x7F, 0x80, 0xFF, 0x0B, 0x09, 0x0D, 0x0E};
          if (n) b[Pick(n)] = special[rng_() % sizeof special];
          break;
        }
        case 2: {
          // Pick(n + 1) can return n, which appends at the end.
          size_t at = n ? Pick(n + 1) : 0;
          size_t len = 1 + rng_() % 8;
          for (size_t i = 0; i < len; ++i) b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng_()));
          break;
        }
        case 3:
          if (n) {
            size_t at = Pick(n);
            // The length is cut to what remains after at: with n = 10 and at = 8, at most 2 bytes
            // go.
            size_t len = std::min(n - at, static_cast<size_t>(1 + rng_() % 16));
            b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
          }
          break;
        case 4:
          if (n > 2) {
            size_t from = Pick(n), len = std::min(n - from, static_cast<size_t>(1 + rng_() % 32));
            // The range is copied out first, since a vector must not insert from its own elements.
            std::vector<uint8_t> chunk(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + len));
            size_t to = Pick(b.size() + 1);
            b.insert(b.begin() + static_cast<long>(to), chunk.begin(), chunk.end());
          }
          break;
        case 5:
          if (n >= 4) {
            static const uint32_t edges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00010000, 255, 256};
            uint32_t v = edges[rng_() % 8];
            // The last start is n - 4, so all four bytes fit; n = 4 leaves only position 0. The
            // value is stored low byte first: 0x00010000 becomes 00 00 01 00.
            size_t at = Pick(n - 3);
            for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
          }
          break;
        case 6:
          // The new size is below n, so this always shortens and may leave nothing.
          if (n) b.resize(Pick(n));
          break;
        default:
          if (n) b[Pick(n)] = static_cast<uint8_t>(rng_());
          break;
      }
    }
    return b;
  }

 private:
  // Returns an index from 0 to n - 1. n must not be 0, as the remainder would be undefined.
  size_t Pick(size_t n) { return static_cast<size_t>(rng_() % n); }
  std::mt19937 rng_;
};

}  // namespace testio
