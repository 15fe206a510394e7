// The glyph painters' dots. Expected pictures are the glyphs turned by hand
// through the direction table's steps; the kanji sizes follow the painter's
// accumulator steps worked on paper.
#include "chart/glyph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "chart/fontfile.h"
#include "chart/tests/font_samples.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "testing/screen.h"

namespace chart {
namespace {

using qevtest::Art;
using qevtest::DotsOutside;
using Rows = std::vector<std::string>;

class GlyphTest : public qevtest::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    const std::string file = samples::Fon({{samples::TinyBdf(), 10}});
    const size_t at = samples::FontAt(file, 0);
    const size_t size = samples::U16(file, at + 2);
    table_.assign(file.begin() + ptrdiff_t(at) + kFontHeaderSize, file.begin() + ptrdiff_t(at + size));
    GlyphTableSet(kFontHeaderSize, 4, 0x20, 0x43, 0);
    GlyphColorSet(5);
  }
  void TearDown() override { platform::FontRomPathSet(""); }

  // A font ROM holding one kanji, JIS 3021h, with the given 16 rows.
  void Kanji(std::vector<uint16_t> rows) {
    rows.resize(16, 0);
    path_ = "/tmp/glyph_test_" + std::to_string(getpid()) + ".hex";
    std::ofstream out(path_);
    out << "4E9C:";
    char hex[5];
    for (uint16_t r : rows) {
      std::snprintf(hex, sizeof hex, "%04X", r);
      out << hex;
    }
    out << "\n0041:00FF00FF00FF00FF00FF00FF00FF00FF\n";
    out.close();
    platform::FontRomPathSet(path_);
  }
  std::vector<uint8_t> table_;
  std::string path_;
};

TEST_F(GlyphTest, BitmapGlyphInFourDirections) {
  struct Case {
    int direction, ax, ay, rx, ry;
    int left, top, width, height;
    Rows art;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 1, 20, 20, 10, 4, {"5555555555", ".5......55", "..55555...", "555555555."}},
      {1, 0, -1, 1, 0, 20, 11, 4, 10,
       {"55..", ".5.5", "...5", "..55", "..55", "..55", "..55", "..55", "55.5", "5..5"}},
      {2, -1, 0, 0, -1, 11, 17, 10, 4, {".555555555", "...55555..", "55......5.", "5.......55"}},
      {3, 0, 1, -1, 0, 17, 20, 4, 10,
       {"5..5", "5.55", "55..", "55..", "55..", "55..", "55..", "5...", "5.5.", "..55"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    platform::GraphicsClear();
    GlyphDirectionSet(c.ax, c.ay, c.rx, c.ry);
    EXPECT_EQ(GlyphDraw(table_, 0x41, 20, 20), 10);
    Rows art = c.art;
    if (c.direction == 0) art[0] = "55.......5";
    EXPECT_EQ(Art(0, c.left, c.top, c.width, c.height), art);
    EXPECT_EQ(DotsOutside(0, c.left, c.top, c.width, c.height), 0);
  }
}

TEST_F(GlyphTest, CodesOutsideTheRangeDrawTheDefault) {
  GlyphTableSet(kFontHeaderSize, 4, 0x20, 0x43, 0x42 - 0x20);
  for (int code : {0x10, 0x44, 0xFF}) {
    SCOPED_TRACE(code);
    platform::GraphicsClear();
    EXPECT_EQ(GlyphDraw(table_, code, 0, 0), 3);
    EXPECT_EQ(Art(0, 0, 0, 4, 4), (Rows{"5.5.", ".5..", "555.", "...."}));
  }
  // The blank default of the font: nothing drawn, its width kept.
  GlyphTableSet(kFontHeaderSize, 4, 0x20, 0x43, 0);
  platform::GraphicsClear();
  EXPECT_EQ(GlyphDraw(table_, 0x7A, 0, 0), 3);
  EXPECT_EQ(DotsOutside(0, 0, 0, 0, 0), 0);
}

TEST_F(GlyphTest, AStripPlotsOnlyItsOwnDots) {
  // "A" is 10 wide: its second strip owns 2 dots of each byte; set the other 6.
  const size_t entry = 4 * (0x41 - 0x20);
  const size_t bits = size_t(table_[entry + 2] | table_[entry + 3] << 8) - kFontHeaderSize;
  for (size_t row = 0; row < 4; ++row) table_[bits + 4 + row] = 0xFF;
  EXPECT_EQ(GlyphDraw(table_, 0x41, 0, 0), 10);
  EXPECT_EQ(Art(0, 0, 0, 12, 4), (Rows{"55......55..", ".5......55..", "..55555.55..", "5555555555.."}));
}

TEST_F(GlyphTest, ATableTooShortDrawsNothing) {
  std::vector<uint8_t> cut(table_.begin(), table_.begin() + 8);  // two entries, no glyphs
  EXPECT_EQ(GlyphDraw(cut, 0x20, 0, 0), 0);
  EXPECT_EQ(GlyphDraw(cut, 0x43, 0, 0), 0);
  EXPECT_EQ(DotsOutside(0, 0, 0, 0, 0), 0);
}

TEST_F(GlyphTest, KanjiSizesCoverTheirDots) {
  Kanji(std::vector<uint16_t>(16, 0xFFFF));
  struct Case {
    int size, covered;
  };
  // Up to 16 the size; above, the first row and column are drawn once and
  // the accumulator repeats the others: size dots below 32, then size - 1.
  for (const Case& c : {Case{8, 8}, {12, 12}, {16, 16}, {18, 18}, {24, 24}, {32, 31}}) {
    SCOPED_TRACE(c.size);
    platform::GraphicsClear();
    EXPECT_EQ(KanjiGlyphDraw(0x3021, c.size, 100, 50), c.size);
    EXPECT_EQ(Art(0, 100, 50, c.covered, c.covered), Rows(size_t(c.covered), std::string(size_t(c.covered), '5')));
    EXPECT_EQ(DotsOutside(0, 100, 50, c.covered, c.covered), 0);
  }
}

TEST_F(GlyphTest, KanjiRowsAndColumnsMergeAndRepeat) {
  // Size 8: each pair of rows and of columns merges.
  Kanji({0x8000, 0x0000, 0x0000, 0x2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0001});
  EXPECT_EQ(KanjiGlyphDraw(0x3021, 8, 0, 0), 8);
  EXPECT_EQ(Art(0, 0, 0, 8, 8), (Rows{"5.......", ".5......", "........", "........", "........", "........",
                                      "........", ".......5"}));
  // Size 18: source row 1 and column 1 are the ones drawn twice.
  platform::GraphicsClear();
  Kanji({0, 0x4000});
  KanjiGlyphDraw(0x3021, 18, 0, 0);
  EXPECT_EQ(Art(0, 0, 0, 4, 4), (Rows{"....", ".55.", ".55.", "...."}));
  EXPECT_EQ(DotsOutside(0, 1, 1, 2, 2), 0);
  // Size 0: everything lands on the origin.
  platform::GraphicsClear();
  Kanji({0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000});
  EXPECT_EQ(KanjiGlyphDraw(0x3021, 0, 7, 9), 0);
  EXPECT_EQ(Art(0, 7, 9, 1, 1), Rows{"5"});
  EXPECT_EQ(DotsOutside(0, 7, 9, 1, 1), 0);
}

TEST_F(GlyphTest, KanjiUpwardsTurnsAQuarterAnticlockwise) {
  // An L: the left column and the bottom row.
  std::vector<uint16_t> rows(16, 0x8000);
  rows[15] = 0xFFFF;
  Kanji(rows);
  GlyphDirectionSet(0, -1, 1, 0);
  KanjiGlyphDraw(0x3021, 16, 100, 100);
  // Source column i goes up from y 100, source row j to the right from x 100:
  // the left column becomes the bottom line, the bottom row the right edge.
  Rows art(16, std::string(15, '.') + "5");
  art[15] = std::string(16, '5');
  EXPECT_EQ(Art(0, 100, 85, 16, 16), art);
  EXPECT_EQ(DotsOutside(0, 100, 85, 16, 16), 0);
}

TEST(CharTranslate, Table) {
  struct Case {
    uint8_t code, result;
  };
  for (const Case& c : {Case{0x41, 0x41}, {0x00, 0x00}, {0x7F, 0x7F}, {0x80, 0xC7}, {0x81, 0xFC}, {0x9E, 0x70},
                        {0xA9, 0x5F}, {0xB3, 0xA6}, {0xE1, 0xDF}, {0xFC, 0x6E}, {0xFF, 0x5F}}) {
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(CharTranslate(c.code), c.result);
  }
}

TEST_F(GlyphTest, BuiltinFontFromTheFontRom) {
  Kanji({});
  const std::span<const uint8_t> font = BuiltinFontAddress();
  ASSERT_EQ(font.size(), 3198u);
  FontHeader h;
  std::string face, why;
  ASSERT_EQ(FontResourceCheck(font, h, face, why), FontCheck::Font) << why;
  EXPECT_EQ(face, "ROM");
  EXPECT_EQ(h.points, 8);
  EXPECT_EQ(h.vertRes, 48);
  EXPECT_EQ(h.horizRes, 96);
  EXPECT_EQ(h.ascent, 7);
  EXPECT_EQ(h.charset, 128);
  EXPECT_EQ(h.pixelWidth, 8);
  EXPECT_EQ(h.pixelHeight, 8);
  EXPECT_EQ(h.first, 0);
  EXPECT_EQ(h.last, 255);
  EXPECT_EQ(h.defaultChar, 46);
  // "A" of this font ROM is 16 rows of 00h and FFh: each 8x8 row merges a pair.
  GlyphTableSet(kFontHeaderSize, 8, 0, 255, 46);
  EXPECT_EQ(GlyphDraw(font.subspan(kFontHeaderSize), 'A', 0, 0), 8);
  EXPECT_EQ(Art(0, 0, 0, 8, 8), Rows(8, "55555555"));
  EXPECT_EQ(GlyphDraw(font.subspan(kFontHeaderSize), 'B', 20, 0), 8);  // no pattern: blank
  EXPECT_EQ(DotsOutside(0, 0, 0, 8, 8), 0);
}

}  // namespace
}  // namespace chart
