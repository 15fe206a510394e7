#include <gtest/gtest.h>

#include <vector>

#include "platform/draw.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
#include "platform/host/png.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/screen.h"

namespace platform {
namespace {

class Compose : public qevtest::GraphicsTest {
 protected:
  std::vector<uint8_t> pic = std::vector<uint8_t>(kComposeDots);
  uint8_t At(int x, int y) const { return pic[size_t(y) * kGraphicsWidth + x]; }
  void Run(const ComposeOptions& o = {}) { ComposeIndexes(pic.data(), o); }
  bool RowIs(int y, uint8_t v) const {
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (At(x, y) != v) return false;
    return true;
  }
  static void ViewerScroll(int line) {
    const int s = (line + 1) % 400;
    OutPort(port::GdcCommand, 0x70);
    for (int v : {(s * 40) & 0xFF, (s * 40) >> 8, ((400 - s) << 4) & 0xFF, 0x40 | ((400 - s) >> 4), 0, 0,
                  (s << 4) & 0xFF, 0x40 | (s >> 4)})
      OutPort(port::GdcParameter, uint8_t(v));
  }
};

TEST_F(Compose, ShownPictureFollowsScrollAreasPagesAndDisplay) {
  LineBoxFill(0, 100, 639, 100, 5);
  LineBoxFill(0, 0, 639, 0, 6);
  ViewerScroll(99);  // the screen shows VRAM lines 100-399, then 0-99
  Run();
  EXPECT_TRUE(RowIs(0, 5));
  EXPECT_TRUE(RowIs(300, 6));
  EXPECT_TRUE(RowIs(100, 0));
  // A page as stored ignores the scroll.
  Run({.page = 0, .text = false});
  EXPECT_TRUE(RowIs(100, 5));
  EXPECT_TRUE(RowIs(0, 6));

  ViewerScroll(399);
  DrawPageSet(1);
  LineBoxFill(0, 10, 639, 10, 12);
  Run();
  EXPECT_TRUE(RowIs(10, 0));  // page 1 is drawn, page 0 shown
  DisplayPageSet(1);
  Run();
  EXPECT_TRUE(RowIs(10, 12));
  EXPECT_TRUE(RowIs(100, 0));

  GraphicsDisplaySet(false);
  Run();
  EXPECT_TRUE(RowIs(10, 0));
  Run({.page = 1});  // the stored page whatever is shown
  EXPECT_TRUE(RowIs(10, 12));

  // 8-colour mode shows three planes.
  GraphicsDisplaySet(true);
  OutPort(port::ModeFlipFlop2, 0x00);
  Run();
  EXPECT_TRUE(RowIs(10, 4));
}

TEST_F(Compose, TextScreenCoversTheGraphicsWhereItsDotsAreSet) {
  uint8_t glyph[16];
  AnkPattern('A', glyph);
  if (!FontRomAvailable()) GTEST_SKIP() << "no font";
  LineBoxFill(0, 0, 639, 399, 2);
  TextCellSet(1, 1, 'A', 0xE1);       // white
  TextCellSet(1, 2, 'A', 0xE5);       // white, reversed
  TextCellSet(1, 3, 'A', 0xE0);       // secret
  TextCellSet(1, 4, 'A', 0x41);       // red
  TextCellSet(1, 5, ' ', 0xE9);       // underlined blank
  Run();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const bool set = glyph[y] & (0x80 >> x);
      EXPECT_EQ(At(x, y), set ? kComposeTextBase + 7 : 2);
      EXPECT_EQ(At(8 + x, y), set ? 2 : kComposeTextBase + 7);
      EXPECT_EQ(At(16 + x, y), 2);
      EXPECT_EQ(At(24 + x, y), set ? kComposeTextBase + 2 : 2);
      EXPECT_EQ(At(32 + x, y), y == 15 ? kComposeTextBase + 7 : 2);
    }
  // The cursor inverts its lines of its cell.
  Locate(1, 3);
  CursorShape(14, 15);
  CursorShow(true);
  Run({.cursor = true});
  EXPECT_EQ(At(16, 13), 2);
  EXPECT_EQ(At(16, 14), kComposeTextBase + 7);
  EXPECT_EQ(At(23, 15), kComposeTextBase + 7);
  // The text display switched off shows the graphics alone; so does a dump
  // without the text.
  Run({.text = false});
  EXPECT_EQ(At(1, 6), 2);
  EXPECT_EQ(At(9, 0), 2);
  TextDisplaySet(false);
  Run();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 6), 2);
}

TEST_F(Compose, DoubleWidthCharacterSpansItsTwoCells) {
  uint8_t k[32];
  KanjiPattern(0x3021, k);
  if (!FontRomAvailable()) GTEST_SKIP() << "no font";
  Locate(3, 10);
  Print(Sj(u8"亜"));
  Run();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool set = k[2 * y + x / 8] & (0x80 >> (x % 8));
      EXPECT_EQ(At(72 + x, 32 + y), set ? kComposeTextBase + 7 : 0) << x << "," << y;
    }
}

TEST_F(Compose, PngAndHashOfTheShownPicture) {
  const std::string blank = ComposeHashHex();
  std::vector<uint8_t> zeros(kComposeDots, 0);
  char want[17];
  std::snprintf(want, sizeof want, "%016llx", static_cast<unsigned long long>(IndexHash(zeros.data(), zeros.size())));
  EXPECT_EQ(blank, want);
  Pset(639, 399, 1);
  const std::string one = ComposeHashHex();
  EXPECT_NE(one, blank);
  EXPECT_EQ(ComposeHashHex(), one);
  // Palette changes reach the PNG's palette, not the indexes.
  OutPort(port::Palette0, 1);
  OutPort(port::Palette2, 15);
  EXPECT_EQ(ComposeHashHex(), one);

  Run();
  Rgb pal[kComposePaletteSize];
  ComposePalette(pal);
  EXPECT_EQ(pal[1], (Rgb{255, 0, 119}));
  EXPECT_EQ(pal[kComposeTextBase + 6], (Rgb{255, 255, 0}));
  const std::string png = ComposePng();
  EXPECT_EQ(png, PngEncodeIndexed(kGraphicsWidth, kGraphicsHeight, pic.data(), pal, kComposePaletteSize));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::string path = ::testing::TempDir() + "/compose_test.png";
  EXPECT_TRUE(ComposePngWrite(path));
  std::remove(path.c_str());

  std::vector<uint32_t> argb(kComposeDots);
  ComposeArgb(argb.data());
  EXPECT_EQ(argb[0], 0xFF000000u);
  EXPECT_EQ(argb[kComposeDots - 1], 0xFFFF0077u);
}

TEST_F(Compose, GraphicsCellsGiveBandsTheirBackgroundAndThinRulesAnUnderline) {
  static GraphicsCells cells;
  // Dots 0-623 wide are text columns 1-78; dot row y is text row y / 16 + 1,
  // line y % 16 of it.
  LineBoxFill(0, 32, 623, 79, 9);   // a band over text rows 3-5: its top edge is no rule
  Line(0, 200, 639, 200, 8);        // line 8 of row 13: inside the cells, no rule
  Line(0, 223, 319, 223, 2);        // the bottom line of row 14: its underline
  LineBoxFill(0, 240, 639, 241, 3); // two dot rows on top of row 16: row 15's underline
  LineBoxFill(0, 256, 639, 258, 4); // three dot rows: too thick for a rule
  Line(0, 271, 639, 271, 8, 0xAAAA); // dotted along the bottom of row 17: half the dots are enough
  Line(0, 303, 639, 303, 8, 0x8888); // a quarter of the dots are not
  // Where rules meet at one boundary, the colour with fewer rules on the
  // screen wins: the grey ruling runs across the screen at several rows,
  // the magenta outline stands at one of them for 10 cells only.
  for (int y : {320, 336, 352}) Line(0, y, 639, y, 8);
  Line(80, 337, 159, 337, 11);
  // Two indexes that show one colour count together, as the lower one.
  AnalogPaletteSet(10, 0, 0, 15);
  LineBoxFill(0, 368, 7, 375, 10);
  LineBoxFill(0, 376, 7, 383, 9);
  GraphicsCellsCompute(cells);

  EXPECT_EQ(cells[2][0].index, 9);
  EXPECT_EQ(cells[4][77].index, 9);
  EXPECT_EQ(cells[4][77].rgb, (Rgb{0, 0, 255}));
  EXPECT_EQ(cells[4][77].digital, 1);
  EXPECT_EQ(cells[4][78].index, 0);
  EXPECT_FALSE(cells[1][0].rule) << "a band's edge";
  EXPECT_FALSE(cells[4][0].rule) << "a band's edge";
  EXPECT_EQ(cells[12][40].index, 0);
  EXPECT_FALSE(cells[12][40].rule);
  EXPECT_TRUE(cells[13][0].rule);
  EXPECT_EQ(cells[13][0].ruleIndex, 2);
  EXPECT_EQ(cells[13][0].ruleDigital, 2);
  EXPECT_TRUE(cells[13][39].rule);
  EXPECT_FALSE(cells[13][40].rule);
  EXPECT_TRUE(cells[14][79].rule);
  EXPECT_EQ(cells[14][79].ruleIndex, 3);
  EXPECT_FALSE(cells[15][0].rule) << "three dot rows";
  EXPECT_EQ(cells[16][0].index, 0);
  EXPECT_TRUE(cells[16][5].rule);  // row 17 dotted
  EXPECT_EQ(cells[16][5].ruleIndex, 8);
  EXPECT_EQ(cells[16][5].ruleDigital, 7);  // grey reads as white
  EXPECT_FALSE(cells[18][5].rule);
  EXPECT_EQ(cells[19][10].ruleIndex, 8);
  EXPECT_EQ(cells[20][0].ruleIndex, 8);
  EXPECT_EQ(cells[20][9].ruleIndex, 8);
  EXPECT_EQ(cells[20][10].ruleIndex, 11);
  EXPECT_EQ(cells[20][19].ruleIndex, 11);
  EXPECT_EQ(cells[20][20].ruleIndex, 8);
  EXPECT_EQ(cells[23][0].index, 9);
  EXPECT_FALSE(cells[22][0].rule);
  // The graphics display off leaves every cell black.
  GraphicsDisplaySet(false);
  GraphicsCellsCompute(cells);
  EXPECT_EQ(cells[2][0].index, 0);
  EXPECT_FALSE(cells[13][0].rule);
}

}  // namespace
}  // namespace platform
