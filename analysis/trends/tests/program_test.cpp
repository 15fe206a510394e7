// The run of a chart: the code decides the loader and the graph's colours,
// the run ends at the chart menu ZOVI.EXE with the code as it arrived, and
// the books are left as they were.
#include "testing/screen.h"
#include "trends_fixture.h"

namespace {

using trendstest::CashRow;
using trendstest::TrendsTest;
using trendstest::U;
using trendstest::YearRow;

// Two years of registrations and a line of each cash-flow section.
std::string Books() {
  return std::string("table SUI.DAT KYUNENTOROKU\n") + YearRow(1, 1, 8, "000", "1000") +
         YearRow(1, 2, 8, "400", "-800") + YearRow(1, 3, 8, "500", "-300") + YearRow(2, 1, 7, "000", "900") +
         "table SUI.DAT sikinguri\n" + CashRow(1, 1, "500", U(u8"米"), "700") + CashRow(2, 1, "500", U(u8"米"), "500");
}

TEST_F(TrendsTest, TheCodeChoosesTheChartAndComesBackAsItArrived) {
  struct Case {
    int code;
    std::u8string title;  // "" nothing loaded
    int background, panels;
  };
  const Case cases[] = {
      {1, u8"貸借推移構成表", 0, 0},          {2, u8"貸借推移構成表", 9, 0},
      {3, u8"貸借推移構成表", 9, 10},         {4, u8"損益推移構成表", 0, 0},
      {104, u8"損益推移構成表", 0, 0},        {6, u8"損益推移構成表", 9, 10},
      {7, u8"月別資金繰管理推移構成表", 0, 0}, {9, u8"月別資金繰管理推移構成表", 9, 10},
      {11, u8"月別資金繰計画推移構成表", 9, 0}, {112, u8"月別資金繰計画推移構成表", 9, 10},
      {0, u8"", 0, 0},                        {13, u8"", 0, 0},
      {250, u8"", 0, 0},                      {-5, u8"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Fresh();
    Build(Books());
    const std::vector<std::string> before = Rows(std::string(trendstest::kDataPath) + db::kSuiDat, "sikinguri");
    ASSERT_EQ(RunChart(c.code, "").end, End::ScriptUsedUp);
    if (c.title.empty()) {
      // ZOVI1B draws the frame of an empty table, with its "表".
      EXPECT_EQ(Cells(4, 30, 2), trends::kSecondBuild ? U(u8"表") : "  ");
      EXPECT_EQ(Row(8), std::string(80, ' ')) << "no items";
    } else {
      EXPECT_EQ(Cells(4, 30, int(U(c.title.c_str()).size() * 2 / 3)), U(c.title.c_str()));
    }
    // Return: the graph when a chart is loaded, in its colours; Esc leaves it.
    Fresh();
    Build(Books());
    const Outcome o = RunChart(c.code, "enter wait 100 esc");
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_EQ(o.chained, "ZOVI.EXE");
    EXPECT_EQ(ui::ChartSelection(), c.code);
    if (!c.title.empty()) {
      EXPECT_EQ(qevtest::RawDot(0, 2, 2), c.background);
      EXPECT_EQ(qevtest::RawDot(0, 62, 43), c.panels);
      EXPECT_EQ(qevtest::RawDot(0, 472, 43), c.panels);
      EXPECT_EQ(qevtest::RawDot(0, 0, 0), 4);
    }
    EXPECT_EQ(Rows(std::string(trendstest::kDataPath) + db::kSuiDat, "sikinguri"), before);
  }
}

TEST_F(TrendsTest, TheStartHidesThePointerAndShowsNoMenuBar) {
  Build(Books());
  ASSERT_EQ(RunChart(1, "").end, End::ScriptUsedUp);
  EXPECT_LT(platform::M().mouse.showLevel, 0) << "the pointer is hidden";
  EXPECT_FALSE(platform::M().fep.on);
  EXPECT_EQ(platform::ScreenMode(), 88);
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Cells(25, 8, 16), U(u8"<←→ =左右移動>"));
}

// Keys other than the table's change nothing; Esc does not leave.
TEST_F(TrendsTest, OnlyReturnLeavesTheTable) {
  Build(Books());
  ASSERT_EQ(RunChart(1, "esc key a up down f1 home").end, End::ScriptUsedUp);
  EXPECT_TRUE(qevtest::ScreenShows(u8"貸借推移構成表"));
  EXPECT_EQ(Cells(12, 21, 9), "     1000");
}

}  // namespace
