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

TEST_F(Compose, CellColoursShowBandsAndLinesForATerminal) {
  LineBoxFill(0, 32, 623, 79, 9);   // a band over text rows 3-5
  Line(0, 200, 639, 200, 8);        // one dot row through text row 13
  Line(0, 216, 4, 216, 3);          // five dots: too few
  // Two indexes that show one colour count together, as the lower one.
  AnalogPaletteSet(10, 0, 0, 15);
  LineBoxFill(80, 300, 85, 300, 10);
  LineBoxFill(80, 301, 85, 301, 9);
  static CellColour cells[kTextRows][kTextCols];
  CellColours(cells);
  EXPECT_EQ(cells[2][0].index, 9);
  EXPECT_EQ(cells[4][77].index, 9);
  EXPECT_EQ(cells[4][77].rgb, (Rgb{0, 0, 255}));
  EXPECT_EQ(cells[4][77].digital, 1);
  EXPECT_EQ(cells[4][78].index, 0);
  EXPECT_EQ(cells[5][0].index, 0);
  EXPECT_EQ(cells[12][40].index, 8);
  EXPECT_EQ(cells[12][40].digital, 7);  // grey reads as white
  EXPECT_EQ(cells[13][0].index, 0);
  EXPECT_EQ(cells[18][10].index, 9);
  EXPECT_EQ(cells[18][11].index, 0);
  CellColours(cells, 9);
  EXPECT_EQ(cells[12][40].index, 0);
  EXPECT_EQ(cells[2][0].index, 9);
  // The graphics display off leaves every cell black.
  GraphicsDisplaySet(false);
  CellColours(cells);
  EXPECT_EQ(cells[2][0].index, 0);
}

}  // namespace
}  // namespace platform
