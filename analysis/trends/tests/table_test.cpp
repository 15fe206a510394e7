// The table screen: the rows the frame makes of each chart, the cells of the
// five shown columns (goldens of a balance sheet at offset 0 and a cash flow
// at offset 8, checked by hand against the fixtures' worked figures), the
// scrolling limits, the percentage rounding and what does not fit its cells.
#include <filesystem>

#include "testing/screen.h"
#include "trends_fixture.h"

namespace {

using trendstest::CashYear;
using trendstest::ThreeYears;
using trendstest::TrendsTest;
using trendstest::U;
using trendstest::YearRow;

void Golden(const std::string& name, const std::string& text) {
  qevtest::ExpectGoldenText(trendstest::GoldenDir() / name, text);
}

// Both builds show these screens alike.
TEST_F(TrendsTest, BalanceSheetAtOffsetZero) {
  Build(ThreeYears());
  ASSERT_EQ(RunChart(1, "").end, End::ScriptUsedUp);
  Golden("balance_table.txt", Screen());
  // The headings and their totals in colour 6, the items in 7.
  EXPECT_EQ(qevtest::AttrCells(8, 1, 5), qevtest::AttrCells(13, 1, 5));
  EXPECT_NE(qevtest::AttrCells(8, 1, 5), qevtest::AttrCells(9, 1, 5));
  EXPECT_EQ(qevtest::AttrCells(15, 1, 5), qevtest::AttrCells(20, 1, 5));
}

TEST_F(TrendsTest, CashFlowAtOffsetEight) {
  Build(CashYear());
  ASSERT_EQ(RunChart(7, "right right right right right right right right right").end, End::ScriptUsedUp);
  Golden("cashflow_table.txt", Screen());
}

// At either end a key only draws the cells again.
TEST_F(TrendsTest, ScrollingStopsAtBothEnds) {
  Build(CashYear());
  ASSERT_EQ(RunChart(7, "left").end, End::ScriptUsedUp);
  const std::string first = Screen();
  EXPECT_EQ(Cells(6, 25, 2), " 1");
  Fresh();
  Build(CashYear());
  ASSERT_EQ(RunChart(7, "right left").end, End::ScriptUsedUp);
  EXPECT_EQ(Screen(), first);
}

TEST_F(TrendsTest, PercentRoundTakesTheWholePartDownwardAndTensBeyondThreePlaces) {
  struct Case {
    float p;
    int16_t want;
  };
  const Case cases[] = {
      {999.4f, 999}, {999.6f, 1000}, {1234.0f, 1230}, {-150.0f, -150}, {12.5f, 13},  {-12.5f, -12},
      {0.4f, 0},     {-0.5f, 0},     {-99.5f, -99},   {-99.6f, -100},  {1e9f, 32767}, {-1e9f, -32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(trends::PercentRound(c.p), c.want);
  }
}

// One column with an item of each size against a left total of 1 000: the
// percentage as each build rounds it, stars where three places are too few;
// an amount too wide for nine places shows stars in its own cells.
TEST_F(TrendsTest, PercentagesAndWideAmountsKeepToTheirCells) {
  struct Case {
    std::string kod, kin;  // a right item (credit shows as its magnitude)
    std::string amount, percent, percentB;
  };
  const Case cases[] = {
      {"200", "-9994", "     9994", "999", "999"},
      {"200", "-9996", "     9996", "***", "***"},  // 1000
      {"200", "-12340", "    12340", "***", "***"},
      {"200", "-125", "      125", " 13", " 13"},
      {"400", "125", "     -125", "-12", "-13"},  // -12.5: downward, or away from zero
      {"400", "5", "       -5", "  0", " -1"},    // -0.5
      {"400", "1500", "    -1500", "***", "***"},  // -150
      {"400", "9999", "    -9999", "***", "***"},
      {"200", "-999999999", "999999999", "***", "***"},
      {"200", "-1000000000", "*********", "***", "***"},
      {"400", "100000000", "*********", "***", "***"},
      {"400", "99999999", "-99999999", "***", "***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kod + " " + c.kin);
    Fresh();
    Build(trendstest::kRegistrations + YearRow(1, 1, 8, "000", "1000") + YearRow(1, 2, 8, c.kod, c.kin));
    ASSERT_EQ(RunChart(1, "").end, End::ScriptUsedUp);
    const int row = c.kod == "400" ? 16 : 19;
    EXPECT_EQ(Cells(row, 20, 15), " " + c.amount + (trends::kSecondBuild ? c.percentB : c.percent) + "  ");
    EXPECT_EQ(Cells(13, 21, 12), "     1000100");  // the left total is 100 %
  }
}

TEST_F(TrendsTest, AColumnWithoutALeftTotalHasNoPercentages) {
  Build(trendstest::kRegistrations + YearRow(1, 1, 8, "000", "1000") + YearRow(1, 2, 8, "000", "-1000") +
        YearRow(1, 3, 8, "300", "-500"));
  ASSERT_EQ(RunChart(1, "").end, End::ScriptUsedUp);
  EXPECT_EQ(Cells(12, 21, 12), std::string(12, ' '));
  EXPECT_EQ(Cells(18, 21, 12), "      500   ");
  EXPECT_EQ(Cells(20, 21, 12), "      500   ");
}

// Nothing loaded: ZOVI1 shows neither frame nor items; ZOVI1B draws the
// frame after the loader anyway, with its two total rows.
TEST_F(TrendsTest, NothingLoadedShowsTheFrameOnlyInTheSecondBuild) {
  Build(trendstest::kRegistrations);
  ASSERT_EQ(RunChart(1, "enter").end, End::ScriptUsedUp);
  if (trends::kSecondBuild) {
    EXPECT_EQ(Cells(4, 30, 2), U(u8"表"));
    EXPECT_EQ(Cells(9, 1, 3), U(u8" 計"));
    EXPECT_EQ(Cells(12, 1, 3), U(u8" 計"));
    EXPECT_EQ(Cells(7, 23, 10), U(u8"金　額　％"));
    EXPECT_EQ(qevtest::RawDot(0, 0, 80), 6);
    EXPECT_EQ(qevtest::RawDot(0, 300, 90), 9);
  } else {
    EXPECT_EQ(Row(4), std::string(80, ' '));
    EXPECT_EQ(Row(9), std::string(80, ' '));
    EXPECT_EQ(Row(12), std::string(80, ' '));
    EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0) << "no frame";
  }
  EXPECT_EQ(Cells(7, 2, 4), U(u8"項目"));
}

}  // namespace
