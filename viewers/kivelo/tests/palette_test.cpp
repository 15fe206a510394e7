// Palette selection from hand-made histograms, distances, the nearest-colour
// table and the .rgb files. Expected palettes are worked out by hand from the
// selection rules (the working is in each case's comment).
#include <gtest/gtest.h>

#include "viewers/kivelo/palette.h"
#include "viewers/kivelo/tests/viewer_fixture.h"

namespace kivelo::testing {
namespace {

int Cell(int r, int g, int b) { return r * 256 + g * 16 + b; }

Rgb8 Level(int r, int g, int b) { return Rgb8{uint8_t(17 * r), uint8_t(17 * g), uint8_t(17 * b)}; }

struct Chooser {
  TestDecoder t;
  explicit Chooser(int width = 640, int height = 400, int method = 1) {
    t.d.frame.x = width;
    t.d.frame.y = height;
    t.d.opt.palette = method;
  }
  void Count(int r, int g, int b, uint32_t n) { t.d.histogram[size_t(Cell(r, g, b))] = n; }
  int Choose() {
    try {
      PaletteChoose(t.d);
    } catch (const JpegExit& e) {
      return e.code;
    }
    return -1;
  }
};

TEST(PaletteThresholds, CountsOfTheDefaultsAndOfSmallCutoffs) {
  struct Case {
    const char* name;
    int cutoff;
    std::vector<std::pair<int, uint32_t>> cells;  // cell, count
    const char* expected;
  } cases[] = {
      // 640 x 400: T = 4000, target above 4000 / 2000 = 2, main above 4000 / 700 = 5, frequent above 250.
      {"defaults", 2000, {{1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 251}}, "4096色中5色使用。うち対象3色、多頻度1色、主構成2色。\n"},
      // -v 10: target above T / 1000 = 4, j becomes 10: main above 400.
      {"cut-off 10", 10, {{1, 3}, {2, 5}, {3, 400}, {4, 401}}, "4096色中4色使用。うち対象3色、多頻度2色、主構成1色。\n"},
      // -v 0: the main divisor is 1: main above 4000.
      {"cut-off 0", 0, {{1, 5}, {2, 4000}, {3, 4001}}, "4096色中3色使用。うち対象3色、多頻度2色、主構成1色。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chooser ch;
    ch.t.d.opt.cutoff = c.cutoff;
    ch.t.d.opt.info = 4;
    for (auto [cell, n] : c.cells) ch.t.d.histogram[size_t(cell)] = n;
    EXPECT_EQ(ch.Choose(), -1);
    EXPECT_EQ(ch.t.console.substr(0, std::string(c.expected).size()), c.expected);
  }
}

TEST(PaletteThresholds, ThousandTargetsPass) {
  Chooser ch;
  for (int i = 0; i < 1024; ++i) ch.t.d.histogram[size_t(i)] = 3;
  EXPECT_EQ(ch.Choose(), kExitOk);
  EXPECT_EQ(ch.t.console, "このデータはパスなの。\n");
  Chooser fewer;
  for (int i = 0; i < 1023; ++i) fewer.t.d.histogram[size_t(i)] = 3;
  EXPECT_EQ(fewer.Choose(), -1);
}

TEST(PaletteChoice, RoundsDropNearGreysForAFarColour) {
  // Greys 0-15 (counts 200 down to 50) then red (15, 0, 0) with 20, method 1.
  // Round 1 (w = 1) takes the 16 greys; their nearest pair is 100 apart
  // (100 d^2 for greys d levels apart), so round 2 keeps greys 0, 2, 4, 6, 8,
  // 10 and 11-15 (10 to 11 is 100 + 3 x 25 = 175) and red (10 687 from
  // black): 12 entries, and the candidates run out. Greys 1, 3, 5, 7 (each
  // 100 from the nearest entry, first first) fill the rest. Sorted by
  // 3R^2 + 6G^2 + B^2 red (675) sits between grey 8 (640) and grey 10.
  Chooser ch;
  for (int k = 0; k < 16; ++k) ch.Count(k, k, k, uint32_t(200 - 10 * k));
  ch.Count(15, 0, 0, 20);
  EXPECT_EQ(ch.Choose(), -1);
  Palette expected;
  int at = 0;
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8}) expected[size_t(at++)] = Level(k, k, k);
  expected[size_t(at++)] = Level(15, 0, 0);
  for (int k : {10, 11, 12, 13, 14, 15}) expected[size_t(at++)] = Level(k, k, k);
  EXPECT_EQ(ch.t.d.palette, expected);
}

TEST(PaletteChoice, FewColoursRepeatTheFirstCandidate) {
  // Three candidates, all far apart: chosen in round 1, then every missing
  // entry is the farthest candidate from the entries, all at distance 0: the
  // first (the largest count) thirteen times more.
  Chooser ch;
  ch.Count(0, 0, 15, 100);
  ch.Count(15, 15, 15, 90);
  ch.Count(8, 0, 0, 80);
  EXPECT_EQ(ch.Choose(), -1);
  // Sorted by 3R^2 + 6G^2 + B^2: dark red 192, blue 225 (fourteen), white 2250.
  Palette expected;
  expected[0] = Level(8, 0, 0);
  for (int i = 1; i < 15; ++i) expected[size_t(i)] = Level(0, 0, 15);
  expected[15] = Level(15, 15, 15);
  EXPECT_EQ(ch.t.d.palette, expected);
}

TEST(PaletteChoice, FrequentCellsAreFixedAtMostSixteen) {
  // 2000 x 2000: T = 62 500, frequent above 3 906. Twenty frequent cells,
  // method 2: the first sixteen in walk order (R, then G, then B) are fixed;
  // the other four go to list A and find no free entry.
  Chooser ch(2000, 2000, 2);
  std::vector<Rgb8> cells;
  for (int i = 0; i < 20; ++i) {
    ch.Count(0, i / 16, i % 16, 40000);  // past 32 767: still counted
    if (i < 16) cells.push_back(Level(0, i / 16, i % 16));
  }
  EXPECT_EQ(ch.Choose(), -1);
  // Sorted by 3R^2 + 6G^2 + B^2: blue 0-15 in order.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ch.t.d.palette[size_t(i)], cells[size_t(i)]) << i;
}

TEST(PaletteChoice, EmptyListsBoundThePalette) {
  {
    SCOPED_TRACE("fixed entries and no candidate: the last fixed one repeats");
    Chooser ch(640, 400, 5);
    ch.Count(15, 0, 0, 300);
    ch.Count(0, 15, 0, 300);
    EXPECT_EQ(ch.Choose(), -1);
    // Walk order fixes green (0F0h) before red (F00h); red repeats. Sorted:
    // fifteen reds (675), then green (1350).
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ch.t.d.palette[size_t(i)], Level(15, 0, 0)) << i;
    EXPECT_EQ(ch.t.d.palette[15], Level(0, 15, 0));
  }
  {
    SCOPED_TRACE("no target at all: black");
    Chooser ch;
    ch.Count(3, 3, 3, 2);
    EXPECT_EQ(ch.Choose(), -1);
    EXPECT_EQ(ch.t.d.palette, Palette{});
  }
}

TEST(PaletteChoice, EveryMethodGivesSixteenEntriesOfTheHistogram) {
  for (int method = 1; method <= 6; ++method) {
    SCOPED_TRACE(method);
    Chooser ch(640, 400, method);
    for (int i = 0; i < 60; ++i) ch.t.d.histogram[size_t((i * 613) % 4096)] = uint32_t(3 + (i * 37) % 300);
    EXPECT_EQ(ch.Choose(), -1);
    for (const Rgb8& e : ch.t.d.palette) {
      int cell = Cell(e.r / 17, e.g / 17, e.b / 17);
      EXPECT_GT(ch.t.d.histogram[size_t(cell)], 2u);
    }
  }
}

TEST(PaletteDistance, HandWorkedValues) {
  struct Case {
    const char* name;
    int r1, r2, g1, g2, b1, b2;
    int64_t w, expected;
  } cases[] = {
      {"same colour", 5, 5, 5, 5, 5, 5, 1, 0},
      {"greys one level apart", 1, 0, 1, 0, 1, 0, 1, 100},
      // p = -30, q = 75, l = 45: 6525 + 2025 = 8550, R1 above 10 adds a quarter.
      {"red from black", 15, 0, 0, 0, 0, 0, 1, 10687},
      {"red from black, W 2", 15, 0, 0, 0, 0, 0, 2, 18843},
      // p = 150, q = -30, l = -120: 23 400 W + 14 400, three values above 10.
      {"blue from yellow, W 32767", 0, 15, 0, 15, 15, 0, 32767, 1341833850},
      // Both above 10: six quarters.
      {"light greys", 12, 11, 12, 11, 12, 11, 1, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColourDistance(c.r1, c.r2, c.g1, c.g2, c.b1, c.b2, c.w), c.expected);
  }
}

TEST(PaletteNearest, LeastWeightedDistanceLowestIndexOnTies) {
  TestDecoder t;
  t.d.palette = Palette{};
  t.d.palette[1] = Rgb8{34, 0, 0};
  t.d.palette[3] = Rgb8{255, 255, 255};
  t.d.palette[7] = Rgb8{255, 255, 255};
  t.d.palette[9] = Rgb8{0, 0, 255};
  NearestColourTableBuild(t.d);
  EXPECT_EQ(NearestIndex(t.d, 0x10, 0, 0), 0);     // level 1: 3 x 17^2 from both 0 and 1
  EXPECT_EQ(NearestIndex(t.d, 0x20, 0, 0), 1);     // level 2 is entry 1 itself
  EXPECT_EQ(NearestIndex(t.d, 0xF0, 0xF0, 0xF0), 3);  // 3 and 7 are the same
  EXPECT_EQ(NearestIndex(t.d, 0, 0, 0xB0), 9);     // level 11: blue 64 x 1 beats black 187^2
  EXPECT_EQ(NearestIndex(t.d, 0, 0, 0x60), 0);     // level 6: 102^2 < 153^2
}

class PaletteFiles : public ViewerTest {};

TEST_F(PaletteFiles, ReadWriteAndTheirFailures) {
  std::vector<uint8_t> grey = MakeJpeg({.width = 16, .height = 16, .components = 1, .sampling = {{1, 1}}});
  std::vector<uint8_t> levels(48);
  for (int i = 0; i < 48; ++i) levels[size_t(i)] = uint8_t(i % 16);
  {
    SCOPED_TRACE("levels 0-15 come back as written");
    files.files = {{"P.JPG", MakeJpeg({.width = 16, .height = 16})}, {"P.rgb", levels}};
    ViewerResult r = Run({"-i0", "-p0", "-f1", "P.JPG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(files.files[1].second, levels);
    EXPECT_EQ(r.afterName.find("プレスキャン"), std::string::npos);
  }
  {
    SCOPED_TRACE("a byte 20 reads as 84 (340 kept to 8 bits)");
    std::vector<uint8_t> odd = levels;
    odd[0] = 20;
    files.files = {{"P.JPG", MakeJpeg({.width = 16, .height = 16})}, {"P.rgb", odd}};
    ViewerResult r = Run({"-i0", "-p0", "P.JPG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(palette[0].r, 84);
  }
  struct Failure {
    const char* name;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<std::string> args;
    bool writeFails;
    const char* message;
  } failures[] = {
      {"47 bytes", {{"P.JPG", grey}, {"P.rgb", std::vector<uint8_t>(47)}}, {"-p0", "P.JPG"}, false,
       "ＲＧＢパレットファイルが途中で終りました。\n"},
      {"no palette file", {{"P.JPG", grey}}, {"-p0", "P.JPG"}, false, "ＲＧＢパレットファイルをオープンできません。\n"},
      {"the palette file cannot be written", {{"P.JPG", grey}}, {"-i0", "-f1", "P.JPG"}, true,
       "パレットファイルをオープンできません。\n"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    files.files = f.files;
    files.writeFails = f.writeFails;
    ViewerResult r = Run(f.args);
    EXPECT_EQ(r.code, 3);
    std::string m = f.message;
    ASSERT_GE(r.console.size(), m.size());
    EXPECT_EQ(r.console.substr(r.console.size() - m.size()), m);
  }
}

TEST(PaletteFileName, ExtensionReplacedAfterTheLastSeparator) {
  EXPECT_EQ(RgbPaletteFileName("DATA\\GR\\FARM.JPG"), "DATA\\GR\\FARM.rgb");
  EXPECT_EQ(RgbPaletteFileName("A.B\\PIC"), "A.B\\PIC.rgb");
  // 955C is one character ("表"); its 5Ch is no separator.
  EXPECT_EQ(RgbPaletteFileName("X.Y\x95\x5CZ"), "X.rgb");
  EXPECT_EQ(RgbPaletteFileName("C:PIC.JPEG"), "C:PIC.rgb");
}

}  // namespace
}  // namespace kivelo::testing
