// The chart screens as the comparisons draw them: golden hashes of the
// screen's dots (golden/charts.txt, with each picture beside it for a reader
// to look at; QEV_UPDATE_GOLDEN=1 writes both anew), and the points the
// hashes stand for checked by their dots: the colour styles' windows, the
// type toggle, the keys of a chart screen, the files closed.
//
// The pictures were checked by eye when they were written: the titles, the
// manager's name under them, the department labels, one line or column per
// item in the legend window at (540, 64)-(634, 256), the pie's slices
// 600 : 400 of 売上高 (果樹 has none), the scatter's points of 稲作 and 野菜
// (果樹's, at the origin, shows only as the corner of its mark).
#include <cstdlib>

#include "analysis/bumnzovi/charts.h"
#include "bumnzovi_fixture.h"
#include "chart/chart.h"
#include "db/engine.h"
#include "platform/host/compose.h"
#include "testing/golden.h"

namespace {

using bumnzovitest::BumnzoviTest;
using bumnzovitest::kFarm;
using bumnzovitest::kGoldenDir;

const char* const kFixedChart = "alt a\nkey s\nenter\n";

class ChartTest : public BumnzoviTest {
 protected:
  void SetUp() override {
    BumnzoviTest::SetUp();
    Build(kFarm);
  }
  static platform::ComposeOptions Picture() {
    platform::ComposeOptions o;
    o.page = 0;
    o.text = false;
    return o;
  }
};

TEST_F(ChartTest, ChartsByTheirDots) {
  struct Golden {
    const char* name;
    std::string keys;
  };
  const Golden goldens[] = {
      {"line", kFixedChart},
      {"bar", std::string("alt g\nkey a\ntab\nenter\nwait 100\n") + kFixedChart},
      {"pie", "alt s\nkey a\nenter\ntab\nenter\nenter\n"},
      {"scatter", "alt s\nkey s\nenter\n"},
      {"colour2", std::string("alt g\nkey s\ndown\nenter\nwait 100\n") + kFixedChart},
      {"colour3", std::string("alt g\nkey s\ndown\ndown\nenter\nwait 100\n") + kFixedChart},
  };
  const bool update = std::getenv("QEV_UPDATE_GOLDEN") != nullptr;
  std::string hashes;
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.name);
    ProgramRestart();
    Start(g.keys);
    EXPECT_EQ(chart::ChartError(), 0);
    hashes += std::string(g.name) + " " + platform::ComposeHashHex(Picture()) + "\n";
    if (update) platform::ComposePngWrite((kGoldenDir / (std::string(g.name) + ".png")).string(), Picture());
  }
  qevtest::ExpectGoldenText(kGoldenDir / "charts.txt", hashes);
}

TEST_F(ChartTest, ColourStylesColourTheWindows) {
  // Dots in the colours the palette gives the indexes: 0 is 0, 8 is 7, 10
  // is 9, 11 is 10.
  struct Case {
    const char* keys;
    int chartWindow, dataWindow;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"alt g\nkey s\nenter\nwait 100\n", 0, 0},
      {"alt g\nkey s\ndown\nenter\nwait 100\n", 9, 0},
      {"alt g\nkey s\ndown\ndown\nenter\nwait 100\n", 9, 10},
      // Cancelled: style 0, black again.
      {"alt g\nkey s\ndown\ndown\nenter\nwait 100\nalt g\nkey s\nesc\nwait 100\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRestart();
    Start(std::string(c.keys) + kFixedChart);
    EXPECT_EQ(qevtest::RawDot(0, 3, 200), c.chartWindow);   // left of the y-axis title
    EXPECT_EQ(qevtest::RawDot(0, 300, 70), c.dataWindow);   // above the highest line
    EXPECT_EQ(qevtest::RawDot(0, 600, 250), c.dataWindow);  // the legend window's foot
    EXPECT_EQ(qevtest::RawDot(0, 540, 150), 7);             // its border
  }
}

TEST_F(ChartTest, TheTypeToggleAndItsEsc) {
  Start("alt g\nkey a\ntab\nenter\n");
  EXPECT_EQ(bumnzovi::Graph().typeFlag, -1);
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
  ProgramRestart();
  Start("alt g\nkey a\ntab\nenter\nwait 100\nalt g\nkey a\nwait 50\nesc\n");
  EXPECT_EQ(bumnzovi::Graph().typeFlag, 0);  // Esc is line charts
}

TEST_F(ChartTest, AChartClosesTheFilesAndReturnOrEscLeavesIt) {
  Start(kFixedChart);
  EXPECT_FALSE(db::TableIsOpen(bumnzovi::kFileSummary));
  EXPECT_FALSE(db::TableIsOpen(bumnzovi::kFileBumon));
  EXPECT_FALSE(db::TableIsOpen(bumnzovi::kFileRoudou));
  EXPECT_EQ(qevtest::Row(25), std::string(80, ' '));
  for (const char* leave : {"enter\n", "esc\n"}) {
    SCOPED_TRACE(leave);
    ProgramRestart();
    Start(std::string(kFixedChart) + "key x\n" + leave);
    EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
    EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);  // the graphics page cleared
  }
  // Comparisons go on after a chart, on the rows read at start.
  ProgramRestart();
  Start(std::string(kFixedChart) + "enter\nwait 100\nalt s\nkey s\n");
  EXPECT_TRUE(Shows(u8"部門分布表"));
  EXPECT_TRUE(Shows(u8"所得率"));
}

TEST_F(ChartTest, NothingChosenGivesABlankChart) {
  Start("alt a\nkey d\ntab\nenter\nenter\n");
  EXPECT_EQ(chart::ChartError(), 155);
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
}

}  // namespace
