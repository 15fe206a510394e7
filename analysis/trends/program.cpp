// The run of a trend chart: the start without a menu bar, the chart code,
// the loader, the table screen and the hand-over back to the chart menu.
#include "platform/session.h"
#include "platform/text.h"
#include "trends.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace trends {

namespace {

constexpr int kFlag = 100;

struct ChartCode {
  void (*load)(int planFlag);
  int colour1, colour2;
  int planFlag;
};

void Balance(int) { BalanceTrendLoad(); }
void Profit(int) { ProfitTrendLoad(); }

// Codes 1-12: three colourings of each chart.
const ChartCode kCodes[12] = {
    {Balance, 0, 0, 0},
    {Balance, 9, 0, 0},
    {Balance, 9, 10, 0},
    {Profit, 0, 0, 0},
    {Profit, 9, 0, 0},
    {Profit, 9, 10, 0},
    {CashFlowTrendLoad, 0, 0, 0},
    {CashFlowTrendLoad, 9, 0, 0},
    {CashFlowTrendLoad, 9, 10, 0},
    {CashFlowTrendLoad, 0, 0, -1},
    {CashFlowTrendLoad, 9, 0, -1},
    {CashFlowTrendLoad, 9, 10, -1},
};

}  // namespace

void ChartLoad() {
  TrendData& t = Trend();
  int code = ui::ChartSelection();
  if (code >= kFlag) {
    t.ChartSelectionMarker = -1;
    code -= kFlag;
    ui::ChartSelectionSet(code);
  }
  FillTilesBuild();
  t.CashFlowPlanFlag = 0;
  if (code >= 1 && code <= 12) {
    const ChartCode& c = kCodes[code - 1];
    t.TrendColorPair[1] = c.colour1;
    t.TrendColorPair[2] = c.colour2;
    t.CashFlowPlanFlag = c.planFlag;
    c.load(c.planFlag);
  }
  if constexpr (kSecondBuild) StatementTableFrame();
}

void StatementChartEnd() {
  ui::TextColorSet(7, 0);
  platform::Cls();
  if (Trend().ChartSelectionMarker == -1) ui::ChartSelectionSet(ui::ChartSelection() + kFlag);
  platform::ProgramChain("ZOVI.EXE");
}

void StatementChartMain() {
  ui::Program p;
  p.shape.mouse = ui::MouseStart::ResetThenHide;
  p.shape.display = ui::DisplayStep::BeforeMenuInit;
  p.shape.menuBar = false;
  p.firstScreen = ChartLoad;
  p.loop = StatementTableScreen;
  ui::ProgramRun(p);
}

}  // namespace trends
