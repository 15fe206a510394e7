// The cats as built: NURBAL.BFT read byte by byte, and the packer's refusal
// of art the saver could not use.
#include <gtest/gtest.h>

#include "saver/tests/saver_fixture.h"
#include "testing/golden.h"
#include "tools/bfntpack/bfntpack.h"

namespace saver {
namespace {

TEST(Art, TheBuiltPatternFile) {
  const std::string f = qevtest::FileBytes(QEV_NURBAL_BFT);
  ASSERT_EQ(f.size(), 8272u);  // header 32, palette 48, 64 patterns of 16 rows of 8 bytes
  // The cast keeps bytes of 80h and above positive where char is signed; otherwise the OR in u16
  // would spread sign bits over the high byte.
  auto u8 = [&](size_t i) { return uint8_t(f[i]); };
  auto u16 = [&](size_t i) { return u8(i) | u8(i + 1) << 8; };
  EXPECT_EQ(f.substr(0, 5), "BFNT\x1A");
  EXPECT_EQ(u8(5), 0x83);
  EXPECT_EQ(u8(7), 0);
  EXPECT_EQ(u16(8), 16);
  EXPECT_EQ(u16(10), 16);
  EXPECT_EQ(u16(12), 0);
  EXPECT_EQ(u16(14), 63);
  EXPECT_EQ(f.substr(28, 4), std::string(4, '\0'));
  // Entry 0 black; each pattern has at least 20 dots of a colour that shows.
  EXPECT_EQ(f.substr(32, 3), std::string(3, '\0'));
  for (int n = 0; n < 64; ++n) {
    SCOPED_TRACE(n);
    int dots = 0;
    for (int i = 0; i < 128; ++i) {
      // Pattern n starts at 80 + 128n, after the 32-byte header and the 48-byte palette, so
      // pattern 1 begins at byte 208.
      const uint8_t b = u8(80 + 128 * size_t(n) + size_t(i));
      // Each byte holds two dots, one per half. A dot counts when its colour is not 0 and at least
      // one of that colour's three palette bytes is non-zero: 20h gives colours 2 and 0, and only
      // the 2 can count, through bytes 38 to 40.
      for (int colour : {b >> 4, b & 15})
        dots +=
            colour != 0 && (u8(32 + 3 * size_t(colour)) | u8(33 + 3 * size_t(colour)) | u8(34 + 3 * size_t(colour)));
    }
    EXPECT_GE(dots, 20);
  }
}

TEST(Art, WhatThePackerRefuses) {
  const std::string row(16, '2'), blank(16, '0');
  auto pattern = [&](int n, const std::string& r, int rows = 16) {
    std::string s = "pattern " + std::to_string(n) + "\n";
    for (int i = 0; i < rows; ++i) s += r + "\n";
    return s;
  };
  struct Case {
    const char* what;
    std::string palette, patterns;
    const char* error;  // "" when it passes
  };
  const std::string good = "0 0 0 0\n2 15 9 3\n";
  // The palette cases can leave the patterns empty because their reading stops at the palette. The
  // all-5 pattern has 256 dots that are not 0, yet none counts, since entry 5 is black.
  const Case cases[] = {
      {"two good patterns", good, pattern(0, row) + "# a comment\n\n" + pattern(1, row), ""},
      {"entry 0 not black", "0 1 0 0\n2 15 9 3\n", pattern(0, row) + pattern(1, row), "palette entry 0 is not black"},
      {"a level of 16", "2 16 0 0\n", "", "pal:1: level outside 0-15"},
      {"entry 16", "16 1 1 1\n", "", "pal:1: entry outside 0-15"},
      {"a short palette line", "2 1 1\n", "", "pal:1: want N R G B"},
      {"pattern 1 missing", good, pattern(0, row), "pattern 1 is missing"},
      {"15 rows", good, pattern(0, row, 15) + pattern(1, row), "art:1: pattern is not 16 rows"},
      {"17 rows", good, pattern(0, row, 17) + pattern(1, row), "art:18: pattern is longer than 16 rows"},
      {"a row of 15 digits", good, pattern(0, row.substr(1)), "art:2: a row is not 16 hex digits"},
      {"not hex", good, pattern(0, "g" + row.substr(1)), "art:2: not a hex digit: g"},
      {"a row first", good, row + "\n", "art:1: a row before any \"pattern N\""},
      {"a pattern twice", good, pattern(0, row) + pattern(0, row), "art:18: pattern 0 twice"},
      {"a colour that is black", good + "5 0 0 0\n", pattern(0, row) + pattern(1, std::string(16, '5')),
       "pattern 1 has 0 coloured dots, fewer than 20"},
      {"19 coloured dots", good,
       pattern(0, row) + "pattern 1\n" + row + "\n222" + std::string(13, '0') + "\n" +
           [&] {
             // Fourteen blank rows bring the pattern to its full 16, so only the dot count can
             // fail: 16 in the first row and 3 in the second make 19, one below the limit.
             std::string s;
             for (int i = 0; i < 14; ++i) s += blank + "\n";
             return s;
           }(),
       "pattern 1 has 19 coloured dots, fewer than 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Art for each case keeps patterns read earlier from hiding a missing one or looking
    // like a duplicate.
    bfntpack::Art art;
    std::string error;
    // The steps stop at the first failure, so the error compared below comes from that step; a
    // passing case must leave it empty.
    const bool ok = bfntpack::PaletteRead(c.palette, "pal", art, error) &&
                    bfntpack::PatternsRead(c.patterns, "art", art, error) && bfntpack::ArtCheck(art, 0, 1, 20, error);
    EXPECT_EQ(ok, std::string(c.error).empty());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace saver
