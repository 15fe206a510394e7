#include "platform/host/printer_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/fontrom.h"
#include "platform/host/print_font.h"
#include "testing/golden.h"
#include "platform/sjis.h"

using namespace platform;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string Text(const std::string& job) { return DecodedJobText(PrinterDecode(job)); }

// The writer's PNG files: 8-bit indexes, filter 0 on every row.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> dots;
  bool Ink(uint32_t x, uint32_t y) const { return dots[size_t(y) * width + x] != 0; }
};

uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

Picture Unpack(const std::string& png) {
  Picture p;
  std::string idat;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = Be32(png, at);
    std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      p.width = Be32(png, at + 8);
      p.height = Be32(png, at + 12);
    }
    if (type == "IDAT") idat += png.substr(at + 8, len);
    at += 12 + len;
  }
  std::vector<uint8_t> raw(size_t(p.width + 1) * p.height);
  uLongf n = uLongf(raw.size());
  if (uncompress(raw.data(), &n, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK) return {};
  for (uint32_t y = 0; y < p.height; ++y)
    p.dots.insert(p.dots.end(), raw.begin() + long(y * (p.width + 1) + 1), raw.begin() + long((y + 1) * (p.width + 1)));
  return p;
}

TEST(PrinterDecode, TextPlacesCharactersOnTheCellGrid) {
  struct Case {
    const char* what;
    std::string job;
    std::string text;
  };
  const Case cases[] = {
      {"lines", "AB\r\nCD", "AB\nCD\n"},
      {"empty lines kept between, dropped at the end", "a\r\n\r\nb\r\n\r\n", "a\n\nb\n"},
      {"condensed stops are cells", "\x1BQ\x1B(005,010.\tx\ty\tz", "     x    yz\n"},
      {"stops keep the pitch they were set in", "\x1BN\x1B(003.\ta", "     a\n"},
      {"a tab never moves left", "\x1BQ\x1B(002.abcd\te", "abcde\n"},
      {"kanji mode, single-byte characters as 00h + byte", std::string("\x1BK\x30\x21\x00\x41\x1BH", 8) + "B",
       U8(u8"亜AB\n")},
      {"each kanji in its own pair", "A\x1BK\x30\x21\x1BH" "B", U8(u8"A亜B\n")},
      {"overprint: blanks do not erase", "abc\r X", "aXc\n"},
      {"overprinting half a kanji removes it", "\x1BK\x30\x21\x1BH\r x", " x\n"},
      {"line feed alone keeps the column", "ab\ncd", "ab\n  cd\n"},
      {"margin at the line start moves the line", "\x1BL003a", "     a\n"},
      {"margin within a line waits for CR", "a\x1BL002" "b\r\nc", "ab\n   c\n"},
      {"tabs count from the margin", "\x1BQ\x1BL002\x1B(003.\tx", "     x\n"},
      {"horizontal magnification widens cells", "\x1B" "e12AB\x1B" "e11C", "A B C\n"},
      {"form feed pages", "p1\x0Cp2", "p1\n\f\np2\n"},
      {"a form feed on an empty page ejects it", "\x0C\x0Cx", "\f\n\f\nx\n"},
      {"half-width kana and ASCII", "\xB1\xB2 ~", U8(u8"ｱｲ ~\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.job), c.text);
  }
}

TEST(PrinterDecode, RulesMeetTheirCornerStop) {
  // A ruled line as the table jobs send it: a run of kanji pieces, then the
  // corner at a condensed tab stop; on paper the corner follows the run.
  std::string job = "\x1BH\x1C" "A";
  auto piece = [&](uint16_t sjis) {
    uint16_t jis = SjisToJis(sjis);
    job += "\x1BK";
    job += char(jis >> 8);
    job += char(jis & 0xFF);
    job += "\x1BH";
  };
  piece(0x86C2);
  for (int i = 0; i < 36; ++i) piece(0x86A2);
  job += "\r\x1BQ\x1B(095.\t";
  piece(0x86CA);
  DecodedJob d = PrinterDecode(job);
  ASSERT_EQ(d.pages.size(), 1u);
  const auto& marks = d.pages[0].marks;
  ASSERT_EQ(marks.size(), 38u);
  double runEnd = marks[36].x + marks[36].width;
  EXPECT_GE(marks[37].x, runEnd);
  EXPECT_LT(marks[37].x - runEnd, 12);
  EXPECT_EQ(marks[37].cell, 95);
  EXPECT_TRUE(d.notes.empty());
}

TEST(PrinterDecode, BitImagesInTextAndPicture) {
  // ESC D: 1/80-inch columns; bit 0 is the top dot, each dot two paper dots tall.
  std::string band(20, '\xFF');
  band[0] = '\x01';
  std::string job = "\x1B" "D\x1BS0020" + band + "\r\n\x1BM\x1BS0002" + std::string("\x80\x80", 2);
  DecodedJob d = PrinterDecode(job);
  ASSERT_EQ(d.pages.size(), 1u);
  EXPECT_EQ(PrintedPageText(d.pages[0]), "####\n.\n");
  Picture p = Unpack(PrintedPagePng(d.pages[0]));
  ASSERT_EQ(p.width, 2293u);
  ASSERT_EQ(p.height, 1760u);
  EXPECT_TRUE(p.Ink(0, 0) && p.Ink(1, 1));    // column 0, bit 0
  EXPECT_FALSE(p.Ink(0, 2) || p.Ink(1, 15));  // column 0 has no other dot
  EXPECT_TRUE(p.Ink(2, 15) && p.Ink(39, 0));  // full columns 1-19
  EXPECT_FALSE(p.Ink(40, 0));
  // The second band one line (26.67 dots) lower in 1-dot columns: bit 7 is
  // dots 14-15 of the band, paper rows 41 and 42.
  EXPECT_TRUE(p.Ink(0, 41) && p.Ink(1, 42));
  EXPECT_FALSE(p.Ink(2, 41) || p.Ink(0, 40) || p.Ink(0, 43));

  // Scaled down, and characters inked inside their box when the font is there.
  Picture small = Unpack(PrintedPagePng(PrinterDecode("\x1B" "e22W").pages[0], 4));
  EXPECT_EQ(small.width, 574u);
  if (FontRomAvailable()) {
    bool inked = false;
    for (uint32_t y = 0; y < 12; ++y)
      for (uint32_t x = 0; x < 8; ++x) inked |= small.Ink(x, y);
    EXPECT_TRUE(inked);
  }
}

TEST(PrinterDecode, HardCopyBandsAbutAtTheirLineFeeds) {
  // Full bands (ESC T12, ESC D) and half bands (ESC T06, ESC M) as a screen
  // hard copy sends them: each band starts where the one before ends.
  struct Case {
    const char* pitch;
    double dotWidth, bandHeight;
  };
  for (const Case& c : {Case{"\x1BT12\x1B" "D", 2, 16}, Case{"\x1BT06\x1BM", 1, 8}}) {
    SCOPED_TRACE(c.pitch);
    std::string job = "\x1BH\x0F\x1BL010";
    for (int band = 0; band < 3; ++band)
      job += "\r\n\x1BH" + std::string(c.pitch) + "\x1BS0400" + std::string(400, char(band == 1 ? 0x0F : 0));
    job += "\r\n\x1BL000\x1BH\x0F\x0C";
    DecodedJob d = PrinterDecode(job);
    ASSERT_EQ(d.pages.size(), 1u);
    ASSERT_EQ(d.pages[0].marks.size(), 3u);
    for (int band = 0; band < 3; ++band) {
      const PrintMark& m = d.pages[0].marks[size_t(band)];
      EXPECT_EQ(m.kind, PrintMark::Kind::Image);
      EXPECT_NEAR(m.x, 160, 1e-9);  // ten pica columns
      EXPECT_NEAR(m.width, 400 * c.dotWidth, 1e-9);
      EXPECT_NEAR(m.y, d.pages[0].marks[0].y + band * c.bandHeight, 1e-9);
    }
    EXPECT_TRUE(d.notes.empty());
  }
}

TEST(PrinterDecode, PageLengthAndLineFeedPitch) {
  // Two lines of 1/6 inch a page; ESC T 20 is the same pitch as ESC A.
  DecodedJob d = PrinterDecode("\x1Bv02,00,00.\x1BT20" "a\r\nb\r\nc");
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(PrintedPageText(d.pages[0]), "a\nb\n");
  EXPECT_EQ(PrintedPageText(d.pages[1]), "c\n");
  EXPECT_NEAR(d.pages[0].length, 2 * 160.0 / 6, 1e-9);
  // ESC T 09: 12 dots a line.
  d = PrinterDecode("\x1BT09\r\n\r\nx");
  ASSERT_EQ(d.pages[0].marks.size(), 1u);
  EXPECT_NEAR(d.pages[0].marks[0].y, 24, 1e-9);
}

TEST(PrinterDecode, BadInputIsNotedAndSurvived) {
  struct Case {
    const char* what;
    std::string job;
    std::string text;
    std::string note;
  };
  const Case cases[] = {
      {"unknown command", "\x1BZa", "a\n", "unknown command ESC 5Ah"},
      {"unknown FS command", "\x1CZa", "a\n", "unknown command FS 5Ah"},
      {"list without its dot", "\x1B(001,002b", "001,002b\n", "without its closing"},
      {"digits that are not", "\x1BL0x1a", "a\n", "wants 3 digits"},
      {"bit image cut short", "\x1BS0100\xFF\xFF", "#\n", "inside a bit image"},
      {"job ends inside a command", "a\x1BT1", "a\n", "job ends inside ESC T"},
      {"kanji byte alone", "\x1BK\x30\r", "", "without its second byte"},
      {"not a JIS code", "\x1BK\x7F\x7F", "\xEF\xBF\xBD\n", "no kanji 7F7Fh"},
      {"FS m of no fractions", "\x1Cmx,y.a", "a\n", "FS m wants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedJob d = PrinterDecode(c.job);
    EXPECT_EQ(DecodedJobText(d), c.text);
    ASSERT_FALSE(d.notes.empty());
    EXPECT_NE(d.notes[0].find(c.note), std::string::npos) << d.notes[0];
  }

  // Random bytes: never a crash, the notes bounded, pictures bounded.
  uint32_t seed = 12345;
  for (int run = 0; run < 300; ++run) {
    std::string job;
    int len = int(seed % 400);
    for (int i = 0; i < len; ++i) {
      seed = seed * 1103515245u + 12345u;
      uint8_t b = uint8_t(seed >> 16);
      // Lean towards the bytes that start commands.
      if (b % 7 == 0) b = "\x1B\x1C\x09\x0D\x0A\x0C"[b % 6];
      job += char(b);
    }
    DecodedJob d = PrinterDecode(job);
    EXPECT_LE(d.notes.size(), kDecodeNotesMax);
    DecodedJobText(d);
    if (run % 10) continue;
    for (const PrintedPage& p : d.pages) {
      Picture pic = Unpack(PrintedPagePng(p, 8));
      EXPECT_LE(pic.width, 500u);
      EXPECT_LE(pic.height, 500u);
    }
  }
}

// A small job of what the printed ledger needs on paper: kanji full and
// half width, a double-height and a double-width line, the ruled-line pieces
// of rows 12 and 11, a bit image. Expected dots come from the job's geometry:
// kanji 24 x 24 dots (12 wide after FS "m" 1/1,1/2), lines 1/6 inch
// (26.67 dots) apart, pieces meeting at the middle of their box (dots 132, 92
// for the last one, at 120-143 across and 80-103 down).
std::string SmallLedgerJob() {
  std::string job;
  job += "\x1B" "K" "\x43\x66\x38\x45";                            // 中古, full width: dots 0-47
  job += "\x1C" "m1/1,1/2." "\x43\x66\x38\x45\x39\x58\x46\x7E";   // 中古購入, half width: 48-95
  job += "\x0F\x1B" "H\r\n";
  job += "\x1B" "e21" "AB" "\x1B" "e11" "C" "\x1B" "e12" "D" "\x1B" "e11\r\n";  // A, B double height, D double width
  job += "\r\n";
  job += "\x1B" "K" "\x2C\x24\x2C\x25\x2B\x24\x2B\x25\x2B\x2C\x2C\x33" "\x1B" "H\r\n";  // ─━, row 11's ─ ━ ┈, ┏
  job += "\x1B" "M\x1B" "S0003" "\x81\xFF\x01" "\r\n\x0C";
  return job;
}

TEST(PrinterDecode, PagePictureDrawsWhatThePrinterPrints) {
  if (!PrintFontError().empty()) GTEST_SKIP() << PrintFontError();
  DecodedJob d = PrinterDecode(SmallLedgerJob());
  ASSERT_EQ(d.pages.size(), 1u);
  EXPECT_TRUE(d.notes.empty());
  // The text pages show row 11's narrow pieces as the pieces they are.
  // One cell a single-byte character, D two (double width); the three image
  // columns fall in one cell.
  const std::string text = U8(u8"中古中古購入\nABCD\n\n─━─━┈┏\n+\n");
  EXPECT_EQ(PrintedPageText(d.pages[0]), text);
  Picture p = Unpack(PrintedPagePng(d.pages[0]));
  auto inkedRows = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      bool any = false;
      for (int x = x0; x < x1; ++x) any |= p.Ink(uint32_t(x), uint32_t(y));
      n += any;
    }
    return n;
  };
  // 中's middle stroke, full width (dots 0-23) and half width (48-59): it
  // runs through most of the glyph in both.
  EXPECT_GE(inkedRows(11, 13, 0, 24), 18);
  EXPECT_GE(inkedRows(53, 55, 0, 24), 18) << "the half-width kanji keeps its vertical stroke";
  // Line 2 starts at dot 27: A is 48 dots tall, growing down from the line;
  // C, normal size, stands on the same foot, in the lower 24 dots.
  EXPECT_GE(inkedRows(0, 16, 27, 51), 12);
  EXPECT_GE(inkedRows(0, 16, 51, 75), 12);
  EXPECT_EQ(inkedRows(32, 48, 27, 50), 0);
  EXPECT_GE(inkedRows(32, 48, 51, 75), 12);
  // The pieces on line 4 (dots 80-103, middle row 92): each draws across its
  // whole box, the dashed one in four dashes; the corner turns down.
  for (int x = 0; x < 96; ++x) EXPECT_TRUE(p.Ink(uint32_t(x), 92)) << x;
  int dashes = 0;
  for (int x = 96; x < 120; ++x) dashes += p.Ink(uint32_t(x), 92) && (x == 96 || !p.Ink(uint32_t(x - 1), 92));
  EXPECT_EQ(dashes, 4);
  EXPECT_TRUE(p.Ink(140, 92) && p.Ink(132, 103));  // ┏: right and down
  EXPECT_FALSE(p.Ink(122, 92) || p.Ink(132, 81));
  // The bit image on line 5 (dot 107): 1-dot columns, bits 2 dots tall.
  EXPECT_TRUE(p.Ink(0, 107) && p.Ink(0, 121) && p.Ink(1, 107) && p.Ink(1, 121) && p.Ink(2, 107));
  EXPECT_FALSE(p.Ink(0, 109) || p.Ink(2, 109) || p.Ink(3, 107));

  // The whole page, for the font revision it was drawn with (IPA Gothic
  // 003.03: revision 3.03 in 16.16); checked once by eye and against the
  // dots above.
  if (PrintFontRevision() != 0x000307AEu) GTEST_SKIP() << "another font revision: " << PrintFontRevision();
  qevtest::ExpectGoldenBytes(std::filesystem::path(__FILE__).parent_path() / "golden" / "small_ledger_job.png",
                             PrintedPagePng(d.pages[0], 2));
}

}  // namespace
