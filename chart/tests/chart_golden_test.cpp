// Golden charts: each type and style drawn whole on the 640x400 screen and
// kept as the hash of its dots (golden/charts.txt), with the picture beside
// it (golden/<name>.png) for a reader to look at. QEV_UPDATE_GOLDEN=1 writes
// both anew. The pictures were checked by eye against the rules (slice
// angles and percentages, stacking, missing points, legend places, the
// clipped column) when they were written; the tests after them check the
// same points by their dots, independently of the hashes.
//
// Fonts are the repository's own: RIZID.FON, the built-in 8x8 font and the
// committed font-ROM subset for kanji.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "chart/chart.h"
#include "chart/palette.h"
#include "chart/tests/chart_samples.h"
#include "platform/host/compose.h"
#include "testing/golden.h"

namespace chart {
namespace {

using namespace samples;

const float kMiss = kMissingValue;

struct Golden {
  const char* name;
  bool rizid;  // else the built-in font
  std::function<void()> draw;
};

ChartEnvironment Titled(int type, int style, const std::string& title) {
  ChartEnvironment env = Env(type, style);
  env.mainTitle = {title, 3, 5, 2};
  env.subTitle = {"見本の農場", 2, 7, 3};
  env.x.title = {"部    門", 2, 5, 2};
  env.y.title = {"金　　額", 2, 5, 2};
  env.legend.textFont = 2;
  return env;
}

const Texts kDepartments = {"稲作", "野菜", "果樹", "酪農"};

const Golden kGoldens[] = {
    {"columns", true,
     [] {
       ChartEnvironment env = Titled(kColumn, 1, "部門比較グラフ");
       env.y.grid = -1;
       env.chartWindow.background = 0;
       env.dataWindow.border = -1;
       const Table v = {{4200, 3100, 2800, 5100}, {2100, 1800, kMiss, 3300}, {1200, 900, 1000, 1400}};
       ChartSeriesDraw(env, kDepartments, v, 4, 1, 3, Texts{"売上高", "変動費", "固定費"});
     }},
    {"stacked", true,
     [] {
       ChartEnvironment env = Titled(kColumn, 2, "積み上げ");
       const Table v = {{3, 1, 2}, {-2, 2, -1}, {1, -1, 1}};
       ChartSeriesDraw(env, Texts{"A", "B", "C"}, v, 3, 1, 3, Names("S", 3));
     }},
    {"bars_legend_bottom", true,
     [] {
       ChartEnvironment env = Titled(kBar, 1, "労働時間");
       env.legend.place = 2;
       env.x.grid = -1;
       const Table v = {{820, 640, 910, 1500}, {300, 420, 380, 900}};
       ChartSeriesDraw(env, kDepartments, v, 4, 1, 2, Texts{"家族", "雇用"});
     }},
    {"bars_stacked_single", false,
     [] {
       ChartEnvironment env = Env(kBar, 2);
       const std::vector<float> v = {5, -3, 8, 2};
       ChartSingleSeriesDraw(env, Texts{"one", "two", "three", "four"}, v, 4);
     }},
    {"lines_missing", false,
     [] {
       ChartEnvironment env = Env(kLine, 1);
       env.mainTitle.text = "Lines with gaps";
       const Table v = {{120, 135, kMiss, 170, 190}, {80, 85, 90, kMiss, kMiss}, {kMiss, kMiss, kMiss, kMiss, kMiss}};
       ChartSeriesDraw(env, Names("M", 5), v, 5, 1, 3, Texts{"in", "out", "none"});
     }},
    {"scatter_points", true,
     [] {
       ChartEnvironment env = Titled(kScatter, 2, "部門分布グラフ");
       const Table x = {{4200}, {3100}, {2800}, {5100}};
       const Table y = {{22.5f}, {31.0f}, {18.2f}, {12.7f}};
       ChartScatterDraw(env, x, y, 1, 1, 4, kDepartments);
     }},
    {"scatter_joined_single", false,
     [] {
       ChartEnvironment env = Env(kScatter, 1);
       const std::vector<float> x = {-3, -1, 0.5f, 2, 4, 6};
       const std::vector<float> y = {0.02f, 0.5f, kMiss, -0.3f, 0.1f, 0.7f};
       ChartScatterSingleDraw(env, x, y, 6);
     }},
    {"pie_exploded", true,
     [] {
       ChartEnvironment env = Titled(kPie, 1, "部門構成円グラフ(売上高)");
       const std::vector<float> v = {1, 1, 2};
       ChartPieDraw(env, Texts{"稲作", "野菜", "果樹"}, v, std::vector<int>{0, 0, -1}, 3);
     }},
    {"pie_thin_and_none", false,
     [] {
       ChartEnvironment env = Env(kPie, 2);
       env.legend.place = 2;
       const std::vector<float> v = {2, 0, 358, -5, kMiss};
       ChartPieDraw(env, Names("slice", 5), v, std::vector<int>{-1, 0, 0, 0, 0}, 5);
     }},
    {"seventeen_series_place1", false,
     [] {
       ChartEnvironment env = Env(kColumn, 1);
       env.legend.place = 1;
       Table v;
       for (int s = 1; s <= 17; ++s) v.push_back({float(s), float(18 - s)});
       ChartSeriesDraw(env, Texts{"A", "B"}, v, 2, 1, 17, Names("S", 17));
     }},
    {"legend_given", true,
     [] {
       // As the department graphs set it up.
       ChartEnvironment env = Titled(kLine, 1, "部門比較グラフ");
       env.chartWindow = {0, 0, 639, 399, 10, -1, 1, 5};
       env.dataWindow = {0, 0, 0, 0, 11, -1, 1, 8};
       env.legend = {-1, 3, 5, 2, 0, {540, 64, 634, 256, 11, -1, 1, 8}};
       Table v;
       for (int s = 1; s <= 5; ++s) v.push_back({float(100 * s), float(150 * s), float(90 * s), float(120 * s)});
       ChartSeriesDraw(env, kDepartments, v, 4, 1, 5,
                       Texts{"売上高", "変動費", "固定費", "所得", "a label far too long for its column"});
     }},
    {"log_axis", false,
     [] {
       ChartEnvironment env = Env(kLine, 2);
       env.y.rangeType = 2;
       env.y.grid = -1;
       const Table v = {{12, 150, 1800, 25000, 310000}, {5, 0, 700, -6, 90000}};
       ChartSeriesDraw(env, Names("Y", 5), v, 5, 1, 2, Texts{"area", "head"});
     }},
    {"clipped_column", false,
     [] {
       ChartEnvironment env = Env(kColumn, 1);
       env.y.tickFormat = 1;
       env.y.autoscale = 0;
       env.y.scaleMin = 0;
       env.y.scaleMax = 10;
       env.y.scaleFactor = 1;
       env.y.tickInterval = 2;
       const Table v = {{4, 25, -5}, {12, 3, 8}};
       ChartSeriesDraw(env, Texts{"A", "B", "C"}, v, 3, 1, 2, Texts{"s1", "s2"});
     }},
};

class ChartGoldenTest : public ChartTest {};

TEST_F(ChartGoldenTest, ChartsByTheirDots) {
  const bool update = std::getenv("QEV_UPDATE_GOLDEN") != nullptr;
  std::string hashes;
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.name);
    FontModuleReset();
    ChartEngineReset();
    platform::GraphicsReset();
    platform::DrawReset();
    if (g.rizid) RizidLoad();
    ChartScreenSet(88);
    platform::GraphicsClear();
    g.draw();
    EXPECT_EQ(ChartError(), 0);
    platform::ComposeOptions o;
    o.page = 0;
    o.text = false;
    hashes += std::string(g.name) + " " + platform::ComposeHashHex(o) + "\n";
    if (update) platform::ComposePngWrite((kGoldenDir / (std::string(g.name) + ".png")).string(), o);
  }
  qevtest::ExpectGoldenText(kGoldenDir / "charts.txt", hashes);
}

// The same points by their dots. With no titles, no labels and no legend
// the data window is (12, 12)-(628, 387) and the series' viewport starts
// one dot further left: x = 11 + 617 v, y = 12 + 376 (ymax - v) / range.
class ChartDotsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ChartScreenSet(88);
  }
  static ChartEnvironment Bare(int type, int style) {
    ChartEnvironment env = Env(type, style);
    env.legend.legend = 0;
    env.x.labelled = env.y.labelled = 0;
    return env;
  }
  static ChartEnvironment Manual(int type, int style, float min, float max) {
    ChartEnvironment env = Bare(type, style);
    env.y.autoscale = 0;
    env.y.scaleMin = min;
    env.y.scaleMax = max;
    env.y.scaleFactor = 1;
    env.y.tickInterval = 1;
    return env;
  }
};

TEST_F(ChartDotsTest, StackedThreeAndMinusTwo) {
  ChartEnvironment env = Manual(kColumn, 2, -5, 5);
  ChartSeriesDraw(env, Texts{"A"}, Table{{3}, {-2}}, 1, 1, 2, Texts{"up", "down"});
  ASSERT_EQ(ChartError(), 0);
  EXPECT_EQ(env.dataWindow.x1, 12);
  EXPECT_EQ(env.dataWindow.y2, 387);
  // Columns from 0.1 to 0.9 of the slot: x 73 (72.7) to 566 (566.3); 3 at
  // y 87 (87.2), 0 at 200, -2 at 275 (275.2).
  EXPECT_EQ(qevtest::RawDot(0, 320, 87), 15);   // the top of the piece 0 to 3, series colour 15
  EXPECT_EQ(qevtest::RawDot(0, 320, 86), 0);
  EXPECT_EQ(qevtest::RawDot(0, 320, 150), 15);  // its solid tile
  EXPECT_EQ(qevtest::RawDot(0, 72, 150), 0);
  EXPECT_EQ(qevtest::RawDot(0, 73, 150), 15);
  EXPECT_EQ(qevtest::RawDot(0, 566, 150), 15);
  EXPECT_EQ(qevtest::RawDot(0, 567, 150), 0);
  EXPECT_EQ(qevtest::RawDot(0, 320, 275), 1);   // the bottom of the piece 0 to -2, colour 1
  EXPECT_EQ(qevtest::RawDot(0, 320, 276), 0);
  EXPECT_EQ(qevtest::RawDot(0, 320, 240), 1);   // pattern CC CC 33 33: dots 0, 1, 4, 5 of rows 0 and 1
  EXPECT_EQ(qevtest::RawDot(0, 322, 240), 0);
  EXPECT_EQ(qevtest::RawDot(0, 322, 242), 1);
}

TEST_F(ChartDotsTest, AColumnPastAManualRangeIsClipped) {
  ChartEnvironment env = Manual(kColumn, 1, 0, 10);
  ChartSingleSeriesDraw(env, Texts{"A"}, std::vector<float>{25}, 1);
  ASSERT_EQ(ChartError(), 0);
  // From 0 to 25 stops at the data window's top (y 12): outlined there,
  // painted inside, nothing above.
  EXPECT_EQ(qevtest::RawDot(0, 320, 12), 15);
  EXPECT_EQ(qevtest::RawDot(0, 320, 100), 15);
  for (int y = 1; y < 12; ++y)
    for (int x = 12; x <= 628; ++x) ASSERT_EQ(qevtest::RawDot(0, x, y), 0) << x << "," << y;
}

TEST_F(ChartDotsTest, PieSlicesFromTwelveClockwise) {
  ChartEnvironment env = Bare(kPie, 2);
  ChartPieDraw(env, Texts{"a", "b", "c"}, std::vector<float>{1, 1, 2}, std::vector<int>{0, 0, 0}, 3);
  ASSERT_EQ(ChartError(), 0);
  // Centre (12 + 308.5, 12 + 188), radius 0.9 x 188 = 169.2; dots at half
  // the radius in the middle of each quarter.
  const int cx = 320, cy = 200, d = 60;
  EXPECT_EQ(qevtest::RawDot(0, cx + d, cy - d), 15);  // 12 to 3 o'clock: slice 1, solid 15
  std::set<int> lowerRight, left;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      lowerRight.insert(qevtest::RawDot(0, cx + d + x, cy + d + y));
      left.insert(qevtest::RawDot(0, cx - d - x, cy + y));
      left.insert(qevtest::RawDot(0, cx - d - x, cy - d + y));
    }
  EXPECT_EQ(lowerRight, (std::set<int>{0, 1}));  // slice 2's tile in colour 1
  EXPECT_EQ(left, (std::set<int>{0, 2}));        // slice 3, half the pie, in colour 2
}

TEST_F(ChartDotsTest, AThinSliceIsOutlinedNotFilled) {
  ChartEnvironment env = Bare(kPie, 2);
  // The halves, then 2 of 360 degrees just left of 12 o'clock, drawn last in
  // colour 2: its two radii, no fill between them.
  ChartPieDraw(env, Texts{"a", "b", "c"}, std::vector<float>{179, 179, 2}, std::vector<int>{0, 0, 0}, 3);
  ASSERT_EQ(ChartError(), 0);
  int total = 0;
  for (int y = 40; y < 190; ++y) {
    int row = 0;
    for (int x = 300; x <= 322; ++x) row += qevtest::RawDot(0, x, y) == 2;
    EXPECT_LE(row, 2) << y;
    total += row;
  }
  EXPECT_GT(total, 150);
}

TEST_F(ChartDotsTest, ALineBreaksAtAMissingPoint) {
  ChartEnvironment env = Manual(kLine, 1, 0, 10);
  env.dataFont = 1;
  ChartSingleSeriesDraw(env, Texts{"a", "b", "c"}, std::vector<float>{5, kMissingValue, 5}, 3);
  ASSERT_EQ(ChartError(), 0);
  // Points at x 11 + 617 / 6 = 114 and 11 + 617 x 5 / 6 = 525, y 200: between
  // them no dot of the line.
  int between = 0;
  for (int x = 130; x < 510; ++x) between += qevtest::RawDot(0, x, 200) != 0;
  EXPECT_EQ(between, 0);
  EXPECT_NE(qevtest::DotsOutside(0, 114 - 4, 200 - 4, 8, 8), Drawn());  // the plot characters
  EXPECT_NE(qevtest::DotsOutside(0, 525 - 4, 200 - 4, 8, 8), Drawn());
}

}  // namespace
}  // namespace chart
