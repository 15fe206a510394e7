// The chart engine as a program uses it: the record's defaults, the chart
// mode, the palettes and tiles, the number formatter, the errors with what
// each leaves drawn or written back, autoscaling and layout in a fixed
// 320x200 chart window, and the built-in font when none is loaded.
//
// Expected figures are worked by hand from the rules: the built-in font is
// 8 dots high and wide (ascent 7, no internal leading), so a bare edge's
// title block is 8 + 4 = 12 dots, tick labels of the built-in font are 8
// dots a character, and a y axis has room for floor(height / 14) ticks.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart/glyph.h"
#include "chart/palette.h"
#include "chart/tests/chart_samples.h"

namespace chart {
namespace {

using namespace samples;

// ---- The number formatter ----

TEST(ChartNumberFormatTest, Cases) {
  struct Case {
    float value;
    int decimals, format;
    const char* text;
  };
  const Case cases[] = {
      {2.5f, 0, 1, "2"},          // halves to even
      {3.5f, 0, 1, "4"},
      {-3.5f, 0, 1, "-4"},
      {1.995f, 2, 1, "2.00"},     // the float is a little above 1.995: the carry goes into the whole part
      {-0.004f, 2, 1, "0.00"},    // no sign on a zero text
      {-0.4f, 0, 1, "0"},
      {123456789.0f, 2, 2, "1.23E+8"},
      {1.25f, 1, 1, "1.2"},       // 12.5 to even
      {0.125f, 2, 1, "0.12"},     // 112.5 to even
      {2147483647.0f, 0, 1, "2E+9"},  // 2^31 as a float: no longer plain
      {9.6f, 0, 2, "1E+1"},       // the exponent carries with no decimals
      {9.96f, 1, 2, "10.0E+0"},   // but not with decimals
      {0.00012f, 2, 2, "1.20E-4"},
      {0.0f, 2, 1, "0.00"},
      {0.0f, 0, 2, "0E+0"},
      {1234.5678f, 9, 1, "1234.567749"},  // at most 6 decimals, of the float as stored
      {-1.5f, 1, 1, "-1.5"},
      {5.0f, -1, 1, "5"},
      {-250000.0f, 1, 2, "-2.5E+5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.decimals) + " " + std::to_string(c.format));
    EXPECT_EQ(ChartNumberFormat(c.value, c.decimals, c.format), c.text);
  }
}

// ---- The record and the mode ----

TEST_F(ChartTest, EnvironmentInitDefaultsAndErrors) {
  ChartScreenSet(85);
  ASSERT_EQ(ChartError(), 25);
  ChartEnvironment env;
  int style = 2;
  ChartEnvironmentInit(env, 2, style);
  EXPECT_EQ(ChartError(), 0);  // cleared
  EXPECT_EQ(env.type, 2);
  EXPECT_EQ(env.style, 2);
  EXPECT_EQ(env.dataFont, 1);
  EXPECT_EQ(env.chartWindow.border, -1);
  EXPECT_EQ(env.chartWindow.borderStyle, 1);
  EXPECT_EQ(env.dataWindow.border, 0);
  EXPECT_EQ(env.dataWindow.borderColour, 1);
  for (const ChartTitle* t : {&env.mainTitle, &env.subTitle, &env.x.title, &env.y.scaleTitle}) {
    EXPECT_EQ(t->font, 1);
    EXPECT_EQ(t->colour, 1);
    EXPECT_EQ(t->justify, 2);
  }
  EXPECT_EQ(env.y.labelled, -1);
  EXPECT_EQ(env.y.rangeType, 1);
  EXPECT_EQ(env.y.logBase, 10.0f);
  EXPECT_EQ(env.y.autoscale, -1);
  EXPECT_EQ(env.y.grid, 0);
  EXPECT_EQ(env.legend.legend, -1);
  EXPECT_EQ(env.legend.place, 3);
  EXPECT_EQ(env.legend.autosize, -1);
  EXPECT_EQ(env.legend.window.borderColour, 1);

  ChartEnvironment before = env;
  before.mainTitle.text = "kept";
  env = before;
  ChartEnvironmentInit(env, 6, style);
  EXPECT_EQ(ChartError(), 135);
  EXPECT_EQ(env.mainTitle.text, "kept");
  EXPECT_EQ(env.type, 2);

  style = 3;
  ChartEnvironmentInit(env, 4, style);
  EXPECT_EQ(ChartError(), 30);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(env.style, 1);
  EXPECT_EQ(env.mainTitle.text, "");
}

TEST_F(ChartTest, ScreenSetModesAndTheTestDot) {
  struct Case {
    int mode, error;
  };
  for (const Case& c : {Case{85, 25}, Case{0, 25}, Case{-1000000, 25}, Case{84, 0}, Case{97, 0}, Case{-88, 0}}) {
    SCOPED_TRACE(c.mode);
    ChartScreenSet(c.mode);
    EXPECT_EQ(ChartError(), c.error);
  }
  // The test dot puts back what it finds.
  platform::Pset(0, 0, 3);
  ChartScreenSet(88);
  EXPECT_EQ(ChartError(), 0);
  EXPECT_EQ(qevtest::RawDot(0, 0, 0), 3);
  EXPECT_EQ(platform::ScreenMode(), 88);
}

TEST_F(ChartTest, PaletteDefaultsMappingAndSet) {
  std::vector<int> colours(16), styles(16), chars(16), borders(16);
  std::vector<std::string> tiles(16);
  ChartPaletteGet(colours, styles, tiles, chars, borders);
  EXPECT_EQ(ChartError(), 170);
  EXPECT_EQ(ChartFillTileMake("\xFF", 5, 0), "");
  EXPECT_EQ(ChartError(), 25);
  ChartPaletteReset();
  EXPECT_EQ(ChartError(), 25);

  ChartScreenSet(88);
  ChartPaletteGet(colours, styles, tiles, chars, borders);
  ASSERT_EQ(ChartError(), 0);
  EXPECT_EQ(colours, (std::vector<int>{0, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(styles, (std::vector<int>{0xFFFF, 0xFFFF, 0xF0F0, 0xF060, 0xCCCC, 0xC8C8, 0xEEEE, 0xEAEA, 0xF6DE,
                                      0xF6F6, 0xF56A, 0xCECE, 0xA8A8, 0xAAAA, 0xE4E4, 0xC88C}));
  EXPECT_EQ(borders, styles);
  EXPECT_EQ(chars, (std::vector<int>{0, '*', 'o', 'x', '=', '+', '/', ':', '&', '#', '@', '%', '!', '[', '$', '^'}));
  EXPECT_EQ(tiles[0], std::string(1, '\0'));
  EXPECT_EQ(tiles[1], "\xFF\xFF\xFF\xFF");  // pattern 1 in colour 15
  // Pattern 2 (CC CC 33 33) in colour 1: the blue plane only.
  EXPECT_EQ(tiles[2], std::string("\xCC\0\0\0\xCC\0\0\0\x33\0\0\0\x33\0\0\0", 16));
  // Pattern 13 (FF 33 33) in colour 12 (1100b); pattern 14 (FF 00) in 13 (1101b).
  EXPECT_EQ(tiles[13], std::string("\0\0\xFF\xFF\0\0\x33\x33\0\0\x33\x33", 12));
  EXPECT_EQ(tiles[14], std::string("\xFF\0\xFF\xFF\0\0\0\0", 8));

  struct Entry {
    int index, entry;
  };
  for (const Entry& e : {Entry{0, 0}, Entry{15, 15}, Entry{-5, 5}, Entry{16, 2}, Entry{17, 3}, Entry{29, 15},
                         Entry{30, 2}, Entry{-16, 2}}) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(ChartPaletteEntry(e.index), e.entry);
  }

  colours[3] = 20;
  colours[4] = -7;
  chars[1] = -300;
  styles[2] = 0x1AAAA;
  tiles[5] = "T";
  ChartPaletteSet(colours, styles, tiles, chars, borders);
  EXPECT_EQ(ChartError(), 0);
  EXPECT_EQ(colours[3], 5);  // written back clamped
  EXPECT_EQ(colours[4], 7);
  std::vector<int> c2(16), s2(16), ch2(16), b2(16);
  std::vector<std::string> t2(16);
  ChartPaletteGet(c2, s2, t2, ch2, b2);
  EXPECT_EQ(c2[3], 5);
  EXPECT_EQ(ch2[1], 300 % 256);
  EXPECT_EQ(s2[2], 0xAAAA);
  EXPECT_EQ(t2[5], "T");

  // The same mode again keeps them; a reset brings the defaults back.
  ChartScreenSet(88);
  ChartFillTilesGet(t2);
  EXPECT_EQ(t2[5], "T");
  ChartPaletteReset();
  ChartFillTilesGet(t2);
  // Pattern 5 (03 0C 30 C0) in colour 4: the green plane.
  EXPECT_EQ(t2[5], std::string("\0\0\x03\0\0\0\x0C\0\0\0\x30\0\0\0\xC0\0", 16));

  std::vector<int> short15(15);
  std::vector<std::string> tiles17(17);
  ChartPaletteGet(short15, styles, tiles, chars, borders);
  EXPECT_EQ(ChartError(), 165);
  ChartPaletteSet(colours, styles, tiles17, chars, borders);
  EXPECT_EQ(ChartError(), 165);
  ChartFillTilesGet(tiles17);
  EXPECT_EQ(ChartError(), 165);
}

TEST_F(ChartTest, FillTilesAndSolidAfterANegativeMode) {
  ChartScreenSet(88);
  struct Case {
    std::string pattern;
    int fg, bg;
    std::string tile;
  };
  const Case cases[] = {
      {"\xFF", 5, 0, std::string("\xFF\0\xFF\0", 4)},
      {"\xF0", 5, 2, std::string("\xF0\x0F\xF0\0", 4)},
      {"\xFF", 20, 0, std::string("\xFF\0\xFF\0", 4)},  // 20 is 5
      {"\xCC\x33", 8, 1, std::string("\x33\0\0\xCC\xCC\0\0\x33", 8)},
      {"", 5, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fg);
    EXPECT_EQ(ChartFillTileMake(c.pattern, c.fg, c.bg), c.tile);
  }
  ChartScreenSet(-88);
  EXPECT_EQ(platform::ScreenMode(), 88);
  std::vector<std::string> tiles(16);
  ChartFillTilesGet(tiles);
  EXPECT_EQ(tiles[2], std::string("\xFF\0\0\0", 4));  // colour 1, solid
  EXPECT_EQ(tiles[9], std::string("\0\0\0\xFF", 4));  // colour 8
}

// ---- Errors and what each leaves ----

TEST_F(ChartTest, ErrorsAndWhatEachLeavesDrawn) {
  struct Case {
    const char* name;
    int error;
    bool drawn;
    std::function<void(ChartEnvironment&, int& n, int& first, int& last, Table& values)> change;
    std::function<void(const ChartEnvironment&)> check = nullptr;
  };
  const Case cases[] = {
      {"good", 0, true, [](auto&, int&, int&, int&, Table&) {}},
      {"style 3", 30, true, [](ChartEnvironment& e, int&, int&, int&, Table&) { e.style = 3; },
       [](const ChartEnvironment& e) { EXPECT_EQ(e.style, 1); }},
      {"log base 0", 15, true,
       [](ChartEnvironment& e, int&, int&, int&, Table&) {
         e.y.rangeType = 2;
         e.y.logBase = 0;
       },
       [](const ChartEnvironment& e) { EXPECT_EQ(e.y.logBase, 10.0f); }},
      {"log base 1", 15, true,
       [](ChartEnvironment& e, int&, int&, int&, Table&) {
         e.y.rangeType = 2;
         e.y.logBase = 1;
       },
       [](const ChartEnvironment& e) { EXPECT_EQ(e.y.scaleTitle.text, "Log 10"); }},
      {"factor 0", 20, true,
       [](ChartEnvironment& e, int&, int&, int&, Table&) {
         e.y.autoscale = 0;
         e.y.scaleMin = 0;
         e.y.scaleMax = 10;
         e.y.tickInterval = 5;
       },
       [](const ChartEnvironment& e) { EXPECT_EQ(e.y.scaleFactor, 1.0f); }},
      {"type 4", 135, false, [](ChartEnvironment& e, int&, int&, int&, Table&) { e.type = 4; }},
      {"no points", 160, false, [](ChartEnvironment&, int& n, int&, int&, Table&) { n = 0; }},
      {"first 3 last 2", 155, false, [](ChartEnvironment&, int&, int& f, int& l, Table&) { f = 3, l = 2; }},
      {"short series", 209, false, [](ChartEnvironment&, int&, int&, int&, Table& v) { v[1].pop_back(); }},
      {"past the table", 209, false, [](ChartEnvironment&, int&, int&, int& l, Table&) { l = 3; }},
      {"first 0", 209, false, [](ChartEnvironment&, int&, int& f, int&, Table&) { f = 0; }},
      {"legend 0 wide", 110, false,
       [](ChartEnvironment& e, int&, int&, int&, Table&) {
         e.legend.autosize = 0;
         e.legend.window = {540, 64, 540, 256};
       }},
      {"legend negative", 110, false,
       [](ChartEnvironment& e, int&, int&, int&, Table&) {
         e.legend.autosize = 0;
         e.legend.window = {-1, 64, 600, 256};
       }},
      {"no room", 105, false,
       [](ChartEnvironment& e, int&, int&, int&, Table&) { e.chartWindow = {10, 10, 40, 40}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qevtest::ResetAll();
    platform::FontRomPathSet((kGoldenDir / "fontrom.hex").string());
    platform::GraphicsReset();
    ChartScreenSet(88);
    platform::GraphicsClear();
    ChartEnvironment env = Env(kColumn);
    env.mainTitle.text = "T";
    int n = 3, first = 1, last = 2;
    Table values = {{1, 2, 3}, {4, 5, 6}};
    c.change(env, n, first, last, values);
    const ChartEnvironment given = env;
    ChartSeriesDraw(env, Texts{"a", "b", "c"}, values, n, first, last, Texts{"s1", "s2"});
    EXPECT_EQ(ChartError(), c.error);
    EXPECT_EQ(Drawn() > 0, c.drawn);
    if (!c.drawn) {
      EXPECT_EQ(env.dataWindow.x2, given.dataWindow.x2);  // nothing written back
      EXPECT_EQ(env.y.scaleMax, given.y.scaleMax);
    }
    if (c.check) c.check(env);
  }
}

TEST_F(ChartTest, NoModeNoFontAndTheBuiltinFont) {
  ChartEnvironment env = Env(kPie);
  const std::vector<float> values = {1, 1, 2};
  const std::vector<int> flags = {0, 0, 0};
  ChartPieDraw(env, Texts{"a", "b", "c"}, values, flags, 3);
  EXPECT_EQ(ChartError(), 25);
  EXPECT_EQ(Drawn(), 0);

  // A full registry that lacks the built-in font: it cannot be brought in.
  ChartScreenSet(88);
  FontCapacitySet(1, 1);
  const auto builtin = BuiltinFontAddress();
  const std::vector<uint8_t> copy(builtin.begin(), builtin.end());
  ASSERT_EQ(FontRegisterMemory(copy), 1);
  ChartPieDraw(env, Texts{"a", "b", "c"}, values, flags, 3);
  EXPECT_EQ(ChartError(), 175);
  EXPECT_EQ(Drawn(), 0);

  // With room the engine registers it once and loads it.
  FontCapacitySet(10, 10);
  ChartPieDraw(env, Texts{"a", "b", "c"}, values, flags, 3);
  EXPECT_EQ(ChartError(), 0);
  EXPECT_GT(Drawn(), 0);
  int registered = 0, loaded = 0;
  FontCountGet(registered, loaded);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(loaded, 1);
  FontInfo info;
  FontInfoGet(info);
  EXPECT_EQ(info.faceName, "ROM");
  EXPECT_EQ(info.pixelHeight, 8);
  EXPECT_EQ(info.internalLeading, 0);
  ChartPieAnalyze(env, Texts{"a", "b", "c"}, values, flags, 3);
  FontCountGet(registered, loaded);
  EXPECT_EQ(registered, 1);
}

// ---- Autoscaling and layout in a 320x200 chart window ----

TEST_F(ChartTest, AutoscaleInA320By200Window) {
  // With the built-in font and no titles: the data window's top is 12, its
  // bottom 199 - 12 - 12 (x labels, 1.5 x 8) = 175, then 12 + round(163 /
  // 1.02) = 172, so 161 dots high and room for 161 / 14 = 11 y ticks.
  struct Case {
    const char* name;
    std::vector<float> first, second;  // the second series, when not empty
    int style = 1;
    int rangeType = 1;
    float min, max, interval, factor;
    const char* caption;
    int decimals;
  };
  const float miss = kMissingValue;
  const Case cases[] = {
      // 1 246 912.67 is 1.2469 millions; 0.1 gives 13 ticks, 0.2 gives 7.
      {"millions", {0, 1234567}, {}, 1, 1, 0, 1.4f, 0.2f, 1e6f, "Millions", 1},
      {"all zero", {0, 0}, {}, 1, 1, 0, 1, 0.1f, 1, "", 1},
      // -51.5 and 101.515 (the maximum widened with the widened minimum).
      {"negative", {-50, 100}, {}, 1, 1, -60, 120, 20, 1, "", 0},
      {"missing left out", {miss, 7, 2}, {}, 1, 1, 0, 8, 1, 1, "", 2},
      // Stacked: sums 3 + 1 and 1 + 4 up, -2 down: -2.07 to 5.0707.
      {"stacked", {3, 1}, {-2, 4}, 2, 1, -3, 6, 1, 1, "", 2},
      {"side by side", {3, 1}, {-2, 4}, 1, 1, -3, 5, 1, 1, "", 2},
      // Logarithms 1 and 3 (0 and below are missing): 0 to 3.03.
      {"log", {10, 1000, 0, -5}, {}, 1, 2, 0, 4, 1, 1, "Log 10", 2},
      // 3.434 thousandths: 0.2 gives 18 ticks, 1 gives 4.
      {"thousandths", {0.0012f, 0.0034f}, {}, 1, 1, 0, 4, 1, 0.001f, "Thousandths", 2},
  };
  ChartScreenSet(88);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartEnvironment env = Env(kColumn, c.style, {0, 0, 319, 199});
    env.legend.legend = 0;
    env.y.rangeType = c.rangeType;
    Table values = {c.first};
    if (!c.second.empty()) values.push_back(c.second);
    const int n = int(c.first.size());
    ChartSeriesAnalyze(env, Names("c", n), values, n, 1, int(values.size()), Names("s", 2));
    EXPECT_EQ(ChartError(), 0);
    EXPECT_FLOAT_EQ(env.y.scaleMin, c.min);
    EXPECT_FLOAT_EQ(env.y.scaleMax, c.max);
    EXPECT_FLOAT_EQ(env.y.tickInterval, c.interval);
    EXPECT_FLOAT_EQ(env.y.scaleFactor, c.factor);
    EXPECT_EQ(env.y.scaleTitle.text, c.caption);
    EXPECT_EQ(env.y.tickFormat, 1);
    EXPECT_EQ(env.y.tickDecimals, c.decimals);
    EXPECT_EQ(env.dataWindow.y1, 12);
    EXPECT_EQ(env.dataWindow.y2, 172);
    EXPECT_EQ(env.x.scaleMin, 0);  // the category axis
    EXPECT_EQ(env.x.scaleMax, 1);
    EXPECT_FLOAT_EQ(env.x.tickInterval, 1.0f / float(n));
  }
  EXPECT_EQ(Drawn(), 0);  // analysing draws nothing
}

TEST_F(ChartTest, DataWindowEdgesAndManualAxes) {
  ChartScreenSet(88);
  // The caption "Millions" makes the y title block 9 + 8 + 9 = 26; "0.00"
  // and "1.25" are 32 dots: left 26 + 32 + 4 = 62; right 320 - 12 = 308;
  // then 308 - round(246 / 1.02) = 67.
  ChartEnvironment env = Env(kColumn, 1, {0, 0, 319, 199});
  const std::vector<float> values = {0, 1234567};
  ChartSingleSeriesAnalyze(env, Texts{"A", "B"}, values, 2);
  EXPECT_EQ(ChartError(), 0);
  EXPECT_EQ(env.dataWindow.x1, 67);
  EXPECT_EQ(env.dataWindow.x2, 308);
  EXPECT_EQ(env.chartWindow.x2, 319);

  // A manual axis keeps what it was given; unlabelled axes take no room.
  env = Env(kColumn, 1, {0, 0, 319, 199});
  env.y.autoscale = 0;
  env.y.scaleMin = -5;
  env.y.scaleMax = 50;
  env.y.scaleFactor = 1;
  env.y.tickInterval = 10;
  env.y.tickDecimals = 3;
  env.x.labelled = env.y.labelled = 0;
  ChartSingleSeriesAnalyze(env, Texts{"A", "B"}, values, 2);
  EXPECT_EQ(env.y.scaleMin, -5);
  EXPECT_EQ(env.y.scaleMax, 50);
  EXPECT_EQ(env.y.tickInterval, 10);
  EXPECT_EQ(env.y.tickDecimals, 3);
  EXPECT_EQ(env.dataWindow.x1, 12);   // the empty y title block
  EXPECT_EQ(env.dataWindow.y2, 187);  // 199 - 12

  // A chart window off the screen or without area is the whole screen.
  for (ChartRegion w : {ChartRegion{0, 0, 0, 0}, ChartRegion{0, 0, 640, 399}, ChartRegion{-1, 5, 100, 100}}) {
    env = Env(kColumn, 1, w);
    ChartSingleSeriesAnalyze(env, Texts{"A", "B"}, values, 2);
    EXPECT_EQ(env.chartWindow.x1, 0);
    EXPECT_EQ(env.chartWindow.x2, 639);
    EXPECT_EQ(env.chartWindow.y2, 399);
  }
  // Corners in any order are sorted.
  env = Env(kColumn, 1, {319, 199, 0, 0});
  ChartSingleSeriesAnalyze(env, Texts{"A", "B"}, values, 2);
  EXPECT_EQ(env.chartWindow.x1, 0);
  EXPECT_EQ(env.chartWindow.x2, 319);
}

TEST_F(ChartTest, TitleBlocksSetTheDataWindowTop) {
  RizidLoad();
  FontInfo tall;
  FontSelect(3);
  FontInfoGet(tall);
  ASSERT_EQ(tall.pixelHeight, 16);
  ASSERT_EQ(tall.internalLeading, 0);
  FontInfo small;
  FontSelect(2);
  FontInfoGet(small);
  ASSERT_EQ(small.pixelHeight, 12);
  ASSERT_EQ(small.internalLeading, 0);
  ChartScreenSet(88);
  struct Case {
    const char* main;
    int mainFont;
    const char* sub;
    int subFont;
    int top;
  };
  const Case cases[] = {
      {"", 1, "", 1, 12},            // 8 + 4
      {"Title   ", 3, "", 1, 36},    // 10 + 16 + 10
      {"", 1, "Sub", 3, 36},         // the second title alone
      {"Title", 3, "Sub", 2, 60},    // round(28 / 8 + 8) = 12: 12 + 16 + 8 + 12 + 12
      {"Title", 2, "Sub", 2, 52},    // round(24 / 8 + 8) = 11: 11 + 12 + 6 + 12 + 11
      {"   ", 3, "", 1, 12},         // blank titles do not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.main) + "/" + c.sub);
    ChartEnvironment env = Env(kPie);
    env.mainTitle = {c.main, c.mainFont, 1, 2};
    env.subTitle = {c.sub, c.subFont, 1, 2};
    const std::vector<float> values = {1};
    ChartPieAnalyze(env, Texts{"a"}, values, std::vector<int>{0}, 1);
    EXPECT_EQ(ChartError(), 0);
    EXPECT_EQ(env.dataWindow.y1, c.top);
  }
}

TEST_F(ChartTest, LabelsWriteInTheLastChartWindow) {
  ChartScreenSet(88);
  ChartLabelHorizontal(10, 20, 1, 1, "A");  // before any chart: the screen
  EXPECT_EQ(ChartError(), 0);
  EXPECT_EQ(qevtest::DotsOutside(0, 10, 20, 8, 8), 0);
  EXPECT_GT(Drawn(), 0);
  platform::GraphicsClear();
  ChartEnvironment env = Env(kColumn, 1, {100, 50, 419, 249});
  const std::vector<float> values = {1, 2};
  ChartSingleSeriesAnalyze(env, Texts{"A", "B"}, values, 2);
  ChartLabelVertical(0, 100, 1, 2, "AB");  // upwards: 16 dots from y 100 up, 8 wide
  EXPECT_EQ(qevtest::DotsOutside(0, 100, 150 - 16 + 1, 8, 16), 0);
  EXPECT_GT(Drawn(), 0);
}

}  // namespace
}  // namespace chart
