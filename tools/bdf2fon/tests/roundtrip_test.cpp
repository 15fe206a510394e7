// bdf2fon's font files read back by the chart's reader: every glyph's dots
// as the BDF has them, codes the BDF lacks or the options blank as blanks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "chart/fontfile.h"
#include "chart/tests/font_samples.h"
#include "testing/command.h"
#include "tools/bdf2fon/bdf.h"
#include "tools/bdf2fon/fon.h"

namespace bdf2fon {
namespace {

// A view without a copy: the string must outlive the span and stay unchanged.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Glyph code's dots in the file's font as rows of '0' and '1'.
std::vector<std::string> Dots(const std::string& file, const chart::FontFileFont& f, int code, int& width) {
  // Decodes the raw bytes itself instead of asking the reader for dots; only the resource's
  // position and header fields come from the scan. The code must lie within the font's range.
  const uint8_t* r = reinterpret_cast<const uint8_t*>(file.data()) + f.position;
  const size_t entry = chart::kFontHeaderSize + 4 * size_t(code - f.header.first);
  width = r[entry] | r[entry + 1] << 8;
  const size_t bits = size_t(r[entry + 2] | r[entry + 3] << 8);
  std::vector<std::string> rows(f.header.pixelHeight, std::string(size_t(width), '0'));
  // Strips follow one another, each pixelHeight bytes long. In a font 14 rows high, column 10 of
  // row 3 is in byte 1 * 14 + 3 = 17 of the glyph, under mask 0x80 >> 2.
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < f.header.pixelHeight; ++y)
      if (r[bits + size_t(x / 8) * f.header.pixelHeight + size_t(y)] & (0x80 >> (x % 8))) rows[size_t(y)][size_t(x)] = '1';
  return rows;
}

// Every code of the font as the BDF and the options say.
void ExpectSameDots(const std::string& file, const chart::FontFileFont& f, const BdfFont& bdf, const FonOptions& o) {
  // The BDF must hold the default code and the options must not blank it, since its advance is the
  // width expected of every blank.
  const BdfGlyph* blank = bdf.Find(o.defaultCode);
  for (int code = o.first; code <= o.last; ++code) {
    SCOPED_TRACE(code);
    int width = 0;
    const std::vector<std::string> dots = Dots(file, f, code, width);
    bool blanked = false;
    for (auto [a, b] : o.blanks) blanked |= code >= a && code <= b;
    const BdfGlyph* g = blanked ? nullptr : bdf.Find(code);
    if (g) {
      EXPECT_EQ(width, g->advance);
      EXPECT_EQ(dots, g->rows);
    } else {
      EXPECT_EQ(width, blank->advance);
      EXPECT_EQ(dots, std::vector<std::string>(size_t(bdf.Height()), std::string(size_t(width), '0')));
    }
  }
}

TEST(Bdf2Fon, TinyFontsRoundTrip) {
  // A glyph whose box sits inside the cell: one dot right, the baseline up.
  std::string shifted = chart::samples::TinyBdf();
  // The new glyph goes in just ahead of ENDFONT, which the replacement text puts back.
  shifted.replace(shifted.find("ENDFONT"), 7,
                  "STARTCHAR s\nENCODING 35\nDWIDTH 4 0\nBBX 2 2 1 0\nBITMAP\n80\n40\nENDCHAR\nENDFONT");
  FonOptions o = chart::samples::TinyOptions();
  // Code 0x42 has a glyph in the tiny font, so this shows that a blank range wins over an existing
  // glyph.
  o.blanks = {{0x42, 0x42}};
  const BdfFont a = BdfParse(chart::samples::TinyBdf()), b = BdfParse(shifted);
  // The bitmap rows 80 and 40 mean 10 and 01. The x offset of 1 moves them to columns 1 and 2, and
  // the y offset of 0 rests them on the baseline, leaving the descent row below empty.
  EXPECT_EQ(b.Find(35)->rows, (std::vector<std::string>{"0000", "0100", "0010", "0000"}));
  // The first face sets its size; the second passes 0 to take the one from the BDF.
  const std::string file = FonWrite({{&a, 10}, {&b, 0}}, o);
  const chart::FontFileScan scan = chart::FontFileRead(Bytes(file));
  ASSERT_FALSE(scan.damaged) << scan.why;
  ASSERT_EQ(scan.fonts.size(), 2u);
  ExpectSameDots(file, scan.fonts[0], a, o);
  ExpectSameDots(file, scan.fonts[1], b, o);
  EXPECT_EQ(scan.fonts[1].header.points, 10);  // POINT_SIZE 100
}

TEST(Bdf2Fon, BadInputIsNamed) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::string font = chart::samples::TinyBdf();
  std::string shortRows = font, outside = font;
  shortRows.replace(shortRows.find("BITMAP\n") + 7, 3, "");  // one row fewer
  // Searching from ENCODING 66 changes that glyph's box and no earlier one. An x offset of 2 moves
  // the box, 3 dots wide, to columns 2 to 4.
  outside.replace(outside.find("BBX 3 4 0 -1", outside.find("ENCODING 66")), 12, "BBX 3 4 2 -1");
  const Case cases[] = {
      {"not BDF", "hello\n", "no STARTFONT"},
      {"rows", shortRows, "rows, BBX says 4"},
      {"outside", outside, "outside the font's cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BdfParse(c.text);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  const BdfFont f = BdfParse(font);
  FonOptions o = chart::samples::TinyOptions();
  // FonWrite accepts a default code without a glyph, so this throw relies on 0x50 lying outside
  // the range that TinyOptions sets.
  o.defaultCode = 0x50;
  EXPECT_THROW(FonWrite({{&f, 10}}, o), std::runtime_error);
  // Fresh options leave the point size, one above the limit of 255, as the only thing wrong.
  o = chart::samples::TinyOptions();
  EXPECT_THROW(FonWrite({{&f, 256}}, o), std::runtime_error);
}

// The committed RIZID.FON holds the Shinonome glyphs as the recipe says.
TEST(Bdf2Fon, RizidFonHoldsTheShinonomeGlyphs) {
  const std::string dir = "/usr/share/fonts/X11/misc";
  if (qevtest::RunCommand({"pcf2bdf", "-h"}).status < 0 || access((dir + "/shnm7x14r.pcf.gz").c_str(), R_OK) != 0)
    GTEST_SKIP() << "xfonts-shinonome or pcf2bdf is not installed";
  std::ifstream in(QEV_RIZID_FON, std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  const chart::FontFileScan scan = chart::FontFileRead(Bytes(file));
  ASSERT_FALSE(scan.damaged) << scan.why;
  ASSERT_EQ(scan.fonts.size(), 3u);
  // These options must match the ones the committed file was made with; fields not set here rely
  // on the FonOptions defaults.
  FonOptions o;
  o.face = "QEVGothic";
  o.blanks = {{0x7F, 0xA0}};
  struct Face {
    const char* name;
    int points, ascent, width, height;
  };
  // The order must be that of the fonts in the file, because one index serves both.
  const Face faces[] = {{"shnm7x14r", 10, 12, 7, 14}, {"shnm6x12r", 9, 10, 6, 12}, {"shnm8x16r", 12, 14, 8, 16}};
  // The process id keeps test runs going on at the same time from sharing the file.
  const std::string tmp = "/tmp/rizid_check_" + std::to_string(getpid()) + ".bdf";
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(faces[i].name);
    const qevtest::CommandRun pcf = qevtest::RunCommand({"gzip", "-dc", dir + "/" + faces[i].name + ".pcf.gz"});
    ASSERT_EQ(pcf.status, 0) << pcf.err;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // pcf2bdf reads it.
    std::ofstream(tmp + ".pcf", std::ios::binary) << pcf.out;
    const qevtest::CommandRun bdfRun = qevtest::RunCommand({"pcf2bdf", "-o", tmp, tmp + ".pcf"});
    ASSERT_EQ(bdfRun.status, 0) << bdfRun.err;
    std::ifstream bdfIn(tmp, std::ios::binary);
    const BdfFont bdf = BdfParse(std::string(std::istreambuf_iterator<char>(bdfIn), {}));
    const chart::FontHeader& h = scan.fonts[i].header;
    EXPECT_EQ(scan.fonts[i].face, "QEVGothic");
    EXPECT_EQ(h.points, faces[i].points);
    EXPECT_EQ(h.ascent, faces[i].ascent);
    // FonWrite stores a nonzero pixel width only when all widths agree, so this also checks that
    // the font is fixed pitch.
    EXPECT_EQ(h.pixelWidth, faces[i].width);
    EXPECT_EQ(h.pixelHeight, faces[i].height);
    EXPECT_EQ(h.internalLeading, 0);
    EXPECT_EQ(h.charset, 128);
    EXPECT_EQ(h.first, 0x20);
    EXPECT_EQ(h.last, 0xDF);
    // The default code is stored relative to the first: 0x20 - 0x20 = 0.
    EXPECT_EQ(h.defaultChar, 0);
    ExpectSameDots(file, scan.fonts[i], bdf, o);
  }
  std::remove(tmp.c_str());
  std::remove((tmp + ".pcf").c_str());
}

}  // namespace
}  // namespace bdf2fon
