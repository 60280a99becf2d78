/*
 * Checks the Base64 and gzip codecs with known pairs, round trips and damaged input. Base64
 * decoding returns an optional that is empty for text that is not in strict form. Gzip
 * decompression returns a result that tests as true on success and otherwise carries an error
 * kind, a message and no bytes. Damaged gzip cases are made by changing single bytes of a good
 * stream.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

using engine::Base64;
using engine::Gzip;
using engine::GzipError;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }
}  // namespace

TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xff", "+/8="},
  };
  for (auto [plain, coded] : vectors) {
    EXPECT_EQ(Base64::Encode(plain), coded);
    auto back = Base64::Decode(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(Text(*back), plain);
  }
}

TEST(Base64, RejectsAnythingButCanonicalText) {
  // Covers missing or extra padding, white space, data after padding and the URL alphabet. "Zh=="
  // and "Zm9=" have correct padding, but the unused low bits of their last letter are not zero: h
  // is 33, binary 100001, where the low four bits must be 0 as in g, 32.
  for (std::string_view bad : {"Zg", "Zg=", "Zm9v\n", "Zm 9v", "Zm9v====", "=Zm9",
                               "Zg==Zg==", "Z===", "Zh==", "Zm9=", "Zm-v", "Zm_v", "Zm9v\r\n", "Zm9\x80"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

TEST(Base64, RoundTripsEveryLength) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1);
  // Lengths 0 to 299 include all remainders modulo 3, and so endings with no, one and two padding
  // signs.
  for (size_t n = 0; n < 300; ++n) {
    std::vector<uint8_t> data(n);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    auto text = Base64::Encode(data);
    EXPECT_EQ(text.size() % 4, 0u);
    auto back = Base64::Decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
  }
}

TEST(Gzip, RoundTripAndConcatenatedMembers) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "{\"key\":" + std::to_string(i) + "},";
  auto z = Gzip::Compress(text);
  EXPECT_TRUE(Gzip::LooksLikeGzip(z));
  EXPECT_LT(z.size(), text.size() / 4);
  auto r = Gzip::Decompress(z);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(Text(r.bytes), text);

  auto two = Gzip::Compress(std::string_view("abc"));
  auto more = Gzip::Compress(std::string_view("def"));
  // Gzip allows members to be joined end to end, so decoding must go on after the first trailer
  // and return both texts as one.
  two.insert(two.end(), more.begin(), more.end());
  auto both = Gzip::Decompress(two);
  ASSERT_TRUE(both);
  EXPECT_EQ(Text(both.bytes), "abcdef");

  // Empty input still makes a complete member, which is a success with no bytes, unlike an empty
  // stream.
  auto empty = Gzip::Decompress(Gzip::Compress(std::string_view("")));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.bytes.empty());
}

TEST(Gzip, ReportsTruncatedCorruptAndOversized) {
  std::string text(100000, 'x');
  // Scatters letters through the run of x at every 97th place; the last index is 999 * 97 = 96903,
  // inside the 100000 bytes.
  for (int i = 0; i < 1000; ++i) text[static_cast<size_t>(i) * 97] = static_cast<char>('a' + i % 26);
  auto z = Gzip::Compress(text);

  // Every cut through the stream is truncated (or, cut inside the header, at least not success).
  for (size_t n = 0; n < z.size(); n += (n < 40 ? 1 : 7)) {
    auto r = Gzip::Decompress(std::span(z.data(), n));
    ASSERT_FALSE(r) << n;
    EXPECT_EQ(r.error, GzipError::Truncated) << n;
    EXPECT_TRUE(r.bytes.empty());
  }

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    GzipError want;
  };
  auto flipped = z;
  flipped[z.size() / 2] ^= 0x55;
  auto badCrc = z;
  // The trailer is the last 8 bytes, four of CRC and then four of length, lowest byte first. Size
  // - 6 falls in the CRC and size - 1 is the top byte of the length.
  badCrc[z.size() - 6] ^= 1;  // the CRC-32 of the trailer
  auto badSize = z;
  badSize[z.size() - 1] ^= 1;  // the length of the trailer
  auto trailing = z;
  trailing.push_back(0);
  auto trailingText = z;
  trailingText.insert(trailingText.end(), {'h', 'i'});
  auto badMethod = z;
  // Byte 2 of the header names the compression method, and 8, deflate, is the one gzip uses.
  badMethod[2] = 7;
  const Case cases[] = {
      {"plain text", Bytes("{\"a\":1}"), GzipError::Corrupt},
      {"zlib not gzip", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, GzipError::Corrupt},
      {"flipped byte", flipped, GzipError::Corrupt},
      {"bad crc", badCrc, GzipError::Corrupt},
      {"bad length", badSize, GzipError::Corrupt},
      {"trailing zero", trailing, GzipError::Corrupt},
      {"trailing text", trailingText, GzipError::Corrupt},
      {"bad method", badMethod, GzipError::Corrupt},
      {"empty", {}, GzipError::Truncated},
  };
  for (const auto& c : cases) {
    auto r = Gzip::Decompress(c.bytes);
    EXPECT_EQ(r.error, c.want) << c.name << ": " << r.message;
    EXPECT_FALSE(r.message.empty()) << c.name;
  }

  // The text is exactly 100000 bytes, so this cap is one too small and the next one just fits: the
  // cap itself is still allowed.
  auto capped = Gzip::Decompress(z, 99999);
  EXPECT_EQ(capped.error, GzipError::TooLarge);
  EXPECT_TRUE(Gzip::Decompress(z, 100000));
}

TEST(Gzip, BombStopsAtTheCap) {
  // 70 members of 1 MiB of zeros each: about 70 KiB that would expand past the default cap.
  auto member = Gzip::Compress(std::vector<uint8_t>(1u << 20), 9);
  std::vector<uint8_t> z;
  for (int i = 0; i < 70; ++i) z.insert(z.end(), member.begin(), member.end());
  auto r = Gzip::Decompress(z);
  // No member exceeds the cap by itself, so the output has to be counted over all members
  // together.
  EXPECT_EQ(r.error, GzipError::TooLarge);
  EXPECT_TRUE(r.bytes.empty());
}
