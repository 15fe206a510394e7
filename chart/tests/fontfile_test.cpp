// The font-file reader against files made by bdf2fon from tiny BDF texts,
// each with one field moved past its bound.
#include "chart/fontfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "chart/glyph.h"
#include "chart/tests/font_samples.h"
#include "db/layout.h"
#include "testing/screen.h"

namespace chart {
namespace {

using namespace samples;

// The span only points into the string, so the string must outlive it, and a resize makes an
// earlier span stale. The tests therefore call this again for each read.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Little-endian, as in the file; the four bytes from at must already exist, because nothing here
// grows the string.
void Put32(std::string& s, size_t at, uint32_t v) { db::StoreLe<uint32_t>(&s[at], v); }

TEST(FontFileRead, TinyFontAsWritten) {
  const std::string file = Fon({{TinyBdf(), 10}, {TinyBdf(120), 0}});
  // The writer points the segment-table word and the resource-table word at
  // the same place, as a font file without segments has them.
  EXPECT_EQ(U16(file, NeOffset(file) + 34), U16(file, NeOffset(file) + 36));
  const FontFileScan scan = FontFileRead(Bytes(file));
  EXPECT_FALSE(scan.damaged) << scan.why;
  ASSERT_EQ(scan.fonts.size(), 2u);
  const FontHeader& h = scan.fonts[0].header;
  EXPECT_EQ(scan.fonts[0].face, "Tiny");
  EXPECT_EQ(scan.fonts[0].position, FontAt(file, 0));
  EXPECT_EQ(h.points, 10);
  EXPECT_EQ(scan.fonts[1].header.points, 12);  // from the BDF's POINT_SIZE 120
  EXPECT_EQ(h.pixelHeight, 4);
  EXPECT_EQ(h.ascent, 3);
  EXPECT_EQ(h.pixelWidth, 0);  // proportional: widths 3, 10, 3 and 5
  EXPECT_EQ(h.maximumWidth, 10);
  EXPECT_EQ(h.first, 0x20);
  EXPECT_EQ(h.last, 0x43);
  // Counted from first, not a character code: 0 stands for 20h, the blank.
  EXPECT_EQ(h.defaultChar, 0);
  EXPECT_EQ(h.charset, 128);
  EXPECT_EQ(h.vertRes, 96);
  EXPECT_EQ(h.horizRes, 96);
  // Header, 36 entries and the closing one, the glyphs (3 blank-width codes
  // of 1 strip x 4 rows each but "A", which has 2 strips), "Tiny" and a zero.
  EXPECT_EQ(h.size, 118u + 37 * 4 + (35 * 4 + 8) + 5);
}

// One way to spoil a good file, with the result expected from the reader. A font that is passed
// over lowers the count without setting damaged, so the two are given separately.
struct Corruption {
  const char* name;
  std::function<void(std::string&)> change;
  size_t fonts;  // registered before the reader stopped
  bool damaged;
};

TEST(FontFileRead, EachFieldPastItsBound) {
  const std::string good = Fon({{TinyBdf(), 10}, {TinyBdf(), 12}});
  // entry0 skips the alignment shift word and the 8-byte head of the first type block (type at
  // table + 2, count at table + 4). Entries are 12 bytes, so with two fonts the next type block
  // starts at entry0 + 24.
  const size_t ne = NeOffset(good), table = ResourceTable(good), entry0 = table + 2 + 8;
  const size_t f0 = FontAt(good, 0), f1 = FontAt(good, 1);
  // An entry is a width word and then an offset word counted from the font's start. For "A" that
  // gives 118 + 4 * 33 = 250, with the offset at 252.
  const size_t a = 118 + 4 * (0x41 - 0x20);  // "A"'s table entry
  // Many values sit just on the wrong side of a limit: size 117 against a 118-byte header, or
  // default 36 where 20h to 43h gives indexes 0 to 35. No change alters the file's length, so
  // offsets taken from the good file hold for each copy.
  const Corruption cases[] = {
      {"untouched", [](std::string&) {}, 2, false},
      {"byte 24 is not 40h", [](std::string& s) { s[24] = 0x41; }, 0, true},
      {"new header past the end", [&](std::string& s) { Put16(s, 60, int(s.size() - 35)); }, 0, true},
      {"resource table past the end", [&](std::string& s) { Put16(s, ne + 34, int(s.size() - ne - 1)); }, 0, true},
      {"alignment shift 16", [&](std::string& s) { Put16(s, table, 16); }, 0, true},
      {"alignment shift 15 moves the fonts out", [&](std::string& s) { Put16(s, table, 15); }, 0, true},
      {"entries past the end", [&](std::string& s) { Put16(s, table + 4, 3000); }, 0, true},
      {"no end of the types", [&](std::string& s) { Put16(s, entry0 + 24, 0x8007), Put16(s, entry0 + 26, 60000); }, 2, true},
      {"font offset past the end", [&](std::string& s) { Put16(s, entry0, 0xFFFF); }, 0, true},
      {"another type's entry is passed over", [&](std::string& s) { Put16(s, table + 2, 0x8007); }, 0, false},
      {"size past the end", [&](std::string& s) { Put32(s, f0 + 2, uint32_t(s.size() - f0 + 1)); }, 0, true},
      {"size below the header", [&](std::string& s) { Put32(s, f0 + 2, 117); }, 0, true},
      {"first above last", [&](std::string& s) { s[f0 + 95] = 0x44; }, 0, true},
      {"default outside the range", [&](std::string& s) { s[f0 + 97] = 36; }, 0, true},
      {"default the last character", [&](std::string& s) { s[f0 + 97] = 35; }, 2, false},
      {"height 0", [&](std::string& s) { Put16(s, f0 + 88, 0); }, 0, true},
      {"height 256", [&](std::string& s) { Put16(s, f0 + 88, 256); }, 0, true},
      {"points 0", [&](std::string& s) { Put16(s, f0 + 68, 0); }, 0, true},
      {"points 256", [&](std::string& s) { Put16(s, f0 + 68, 256); }, 0, true},
      {"character table past the font", [&](std::string& s) { s[f0 + 96] = char(0xFF); }, 0, true},
      {"a glyph wider than the font", [&](std::string& s) { Put16(s, f0 + a, 0xFFFF); }, 0, true},
      {"a glyph inside the header", [&](std::string& s) { Put16(s, f0 + a + 2, 117); }, 0, true},
      {"face name outside", [&](std::string& s) { Put32(s, f0 + 105, U16(s, f0 + 2)); }, 0, true},
      {"version 3 is passed over", [&](std::string& s) { Put16(s, f0, 0x0300); }, 1, false},
      {"a vector font is passed over", [&](std::string& s) { Put16(s, f0 + 66, 1); }, 1, false},
      {"the second font fails: the first stays", [&](std::string& s) { Put16(s, f1 + 88, 0); }, 1, true},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one change can't hide or cause the result of the next.
    std::string file = good;
    c.change(file);
    const FontFileScan scan = FontFileRead(Bytes(file));
    EXPECT_EQ(scan.fonts.size(), c.fonts);
    EXPECT_EQ(scan.damaged, c.damaged) << scan.why;
    // The reason must be given exactly when the file is reported damaged.
    EXPECT_EQ(scan.why.empty(), !c.damaged);
  }
}

TEST(FontFileRead, LargerThanAFontFileCanBe) {
  std::string file = Fon({{TinyBdf(), 10}});
  // One byte over the limit is refused and the limit itself accepted. The zeros come after the
  // font, so only the length differs between the two reads.
  file.resize(kFontFileMaxBytes + 1, '\0');
  EXPECT_TRUE(FontFileRead(Bytes(file)).damaged);
  file.resize(kFontFileMaxBytes);
  EXPECT_FALSE(FontFileRead(Bytes(file)).damaged);
}

TEST(FontFileRead, TruncatedAtEveryLength) {
  const std::string file = Fon({{TinyBdf(), 10}, {TinyBdf(), 12}});
  // Where the second font's bytes end. Reading only the low word of its size is enough for a font
  // of a few hundred bytes.
  const size_t end1 = FontAt(file, 1) + U16(file, FontAt(file, 1) + 2);
  for (size_t len = 0; len < file.size(); ++len) {
    SCOPED_TRACE(len);
    // A copy of just len bytes, so that the sanitizers see any read past it.
    std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(len));
    const FontFileScan scan = FontFileRead(cut);
    // From here on a cut loses only bytes behind the last font, so both fonts must still be
    // listed. Any shorter cut takes part of the second font or something before it.
    if (len >= end1) {
      EXPECT_FALSE(scan.damaged);
      EXPECT_EQ(scan.fonts.size(), 2u);
    } else {
      EXPECT_TRUE(scan.damaged);
      EXPECT_LT(scan.fonts.size(), 2u);
    }
  }
}

// Random bytes changed: whatever the reader lists can be drawn in full
// without reading outside the font.
class FontFileMutation : public qevtest::GraphicsTest {};

TEST_F(FontFileMutation, SeededMutationsListOnlyDrawableFonts) {
  const std::string good = Fon({{TinyBdf(), 10}, {TinyBdf(), 12}});
  // A fixed seed gives the same mutations on each run, so a failing run can be repeated.
  std::mt19937 rng(20);
  int listed = 0;
  for (int run = 0; run < 400; ++run) {
    std::string s = good;
    const int changes = 1 + int(rng() % 4);
    // One to four writes, though two may hit the same byte or store the value already there.
    for (int i = 0; i < changes; ++i) s[rng() % s.size()] = char(rng() % 256);
    std::vector<uint8_t> file(s.begin(), s.end());
    const FontFileScan scan = FontFileRead(file);
    // The damaged flag is not looked at: fonts listed before the reader stopped must be drawable
    // too.
    for (const FontFileFont& f : scan.fonts) {
      ++listed;
      // Relies on the reader having checked that position plus size stays inside the file.
      const std::span<const uint8_t> resource(file.data() + f.position, f.header.size);
      FontHeader h;
      std::string face, why;
      ASSERT_EQ(FontResourceCheck(resource, h, face, why), FontCheck::Font);
      // Glyph offsets count from the font's start, but the table passed to GlyphDraw starts behind
      // the header. The header size given here makes up the difference: "A"'s entry at 250 in the
      // font is at 132 in the table.
      GlyphTableSet(kFontHeaderSize, h.pixelHeight, h.first, h.last, h.defaultChar);
      // Exactly the resource's bytes, so that a read past them is caught.
      std::vector<uint8_t> table(resource.begin() + kFontHeaderSize, resource.end());
      // Codes outside first to last take the default character, so running through all 256 tries
      // that index as well. The dots are not compared; what matters is that no read leaves the
      // table.
      for (int code = 0; code < 256; ++code) GlyphDraw(table, code, 100, 100);
    }
  }
  // Without this the test would pass even if the reader listed no font in any run.
  EXPECT_GT(listed, 0);
}

}  // namespace
}  // namespace chart
