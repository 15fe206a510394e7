// The run of a chart: the code, its loader and colours, the code handed
// back to the chart menu.
#include "trends_fixture.h"

namespace {

using trendstest::TrendsTest;

TEST_F(TrendsTest, NothingLoadedHandsTheCodeBack) {
  Build(u8"table SUI.DAT KYUNENTOROKU\n");
  const Outcome o = RunChart(0, "enter");
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "ZOVI.EXE");
  EXPECT_EQ(ui::ChartSelection(), 0);
}

}  // namespace
