// ZOVI1 and ZOVI1B, the statement trend and cash-flow charts: the balance
// sheet and the profit and loss year by year from the year-end registrations
// (KYUNENTOROKU), the cash flow month by month from sikinguri, each as a
// two-sided table of amounts and percentages of the left total (five columns
// at a time), a print of the whole table and a stacked bar graph.
//
// What a reader may rely on:
// - One chart per run: the start decodes ChartSelection (1-12, +100 a flag
//   that is removed on entry and put back on leaving), one loader fills the
//   shared data below, the table screen runs until Return, the graph until
//   Return or Esc, and the run ends by handing over to ZOVI.EXE with
//   ChartSelection as it arrived. Nothing is written to the books.
// - Both builds are the same sources; kSecondBuild (the ZOVI1B build) is
//   the one flag of their differences: its loaders leave the tables as they
//   find them and the start draws the table frame after whichever loader ran
//   (also when none did), the table shows the plain percentage, the graph
//   stacks every side in item order, the print fills columns 1-7 only.
// - A table or index the books lack counts as no rows: the loader's message
//   and nothing created. Any other engine error ends the program through the
//   skeleton's standard handler (status 1).
// - Stored rows are shown or ignored, never trusted: a section outside 1-13
//   has no column, a code outside the classification counts nowhere, an
//   amount too wide for its cells shows as "*" in those cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/money.h"

namespace trends {

using base::Money;

#ifdef QEV_TRENDS_SECOND_BUILD
inline constexpr bool kSecondBuild = true;
#else
inline constexpr bool kSecondBuild = false;
#endif

constexpr int kColumns = 13;   // years or months 1-12 and the adjusting column
constexpr int kItems = 15;     // item rows a side may hold
constexpr int kTitles = 13;    // titles 0-13 a side
constexpr int kTableRows = 22;
constexpr int kShownRows = 17;  // table rows on screen rows 8-24
constexpr int kShownColumns = 5;
constexpr int kOffsetMax = kColumns - kShownColumns;
constexpr int kFileNo = 2;

enum ChartKind { kNothingLoaded = 0, kBalanceSheet = 1, kProfitAndLoss = 2, kCashFlow = 3 };

// Amounts by [column 1-13][item 1-15]; index 0 is not used.
using SideRows = std::array<std::array<Money, kItems + 1>, kColumns + 1>;
using Titles = std::array<std::string, kTitles + 1>;

// What a loader fills; the table, the print and the graph read it.
struct TrendData {
  SideRows TrendLeftRows{};   // debit, income or sources
  SideRows TrendRightRows{};  // credit, costs or uses
  Titles TrendLeftTitles, TrendRightTitles;  // a side's items end at the first empty title
  std::array<std::string, kColumns + 1> TrendColumnHeads;
  int TrendColumnCount = 0;
  int TrendChartKind = kNothingLoaded;
  std::string TrendChartTitle, TrendColumnLabel, TrendAmountLabel;
  int TrendMonthlyFlag = 0;                     // -1 after the cash-flow loader
  std::array<int, 3> TrendColorPair{};          // 1: the graph's background, 2: its panels
  int CashFlowPlanFlag = 0;                     // -1 the plan lines
  int ChartSelectionMarker = 0;                 // -1 when the code arrived with 100 added
};
TrendData& Trend();

// The table as the screen and the print show it: rows 1-22 by columns 1-13.
using TableGrid = std::array<std::array<Money, kColumns + 1>, kTableRows + 1>;
struct TrendTableData {
  TableGrid TrendTable{};
  std::array<std::string, kTableRows + 1> TrendRowTitles;
  int TrendTotalRow = 0;      // the left total, the base of every percentage
  int TrendRowCount = 0;      // rows the frame filled: 13, 15 or 17 (5 with nothing loaded)
  int TrendColumnOffset = 0;  // columns scrolled off to the left, 0-8
  TableGrid TrendPercents{};  // made for the print
};
TrendTableData& Table();

// Sums of stored amounts: as Money adds them, but kept at the bounds of an
// amount (about 9.2 x 10^14 yen) rather than wrapping, since a stored row may
// hold any amount; such a sum shows as "*" like any amount too wide.
Money Plus(Money a, Money b);
Money Minus(Money a, Money b);
Money Magnitude(Money a);

// ---- Start and end (program.cpp) ----

// The whole run; never returns (it ends by the hand-over to ZOVI.EXE).
[[noreturn]] void StatementChartMain();
// ChartSelection decoded and the chart loaded: the flag taken off, the
// tiles built, the loader and colours of the code (any code but 1-12 loads
// nothing); ZOVI1B then draws the table frame.
void ChartLoad();
// Text colours 7 on 0, the screen cleared, the flag put back, ZOVI.EXE.
[[noreturn]] void StatementChartEnd();

// ---- Loaders (load.cpp) ----

void BalanceTrendLoad();
void ProfitTrendLoad();
// planFlag 0 the management (actual) lines, -1 the plan lines.
void CashFlowTrendLoad(int planFlag);

// ---- Table screen (table.cpp) ----

// Builds the table rows from the loaded sides and draws the frame.
void StatementTableFrame();
// The heads and cells of the five columns from TrendColumnOffset + 1.
void StatementTableValues();
// The whole part of p + 0.5 (downward); beyond -99 to 999 rounded to tens.
int16_t PercentRound(float p);
// The table screen's labels, help line and key loop; Return goes to the
// graph (when a chart is loaded) and then to the end. Never returns.
[[noreturn]] void StatementTableScreen();
// The percentages of the print: every filled row against the left total.
void TrendPercentsMake();

// ---- Graph (graph.cpp) ----

using Tile = std::string;
const std::array<Tile, 13>& TrendFillTiles();  // tiles 1-12
void FillTilesBuild();
// s := 1, 2, 5 or 10 for d = 1, 2, 3-5, 6-10; any other d leaves s alone.
void GraphScaleRound(float d, float& s);
int LegendTextSize(int characters);

// The amount axis of a graph whose largest column sum is M.
struct GraphScale {
  Money M;
  float u = 0;     // tick unit in yen; 0 when M is 0
  int e = 0;       // display exponent of the unit text
  double k = 0;    // pixels per yen; 0 when M is 0
};
GraphScale GraphScaleFor(Money m);
struct AxisTick {
  int y = 0;           // world units above the zero line
  std::string label;   // the value in units of 10^e, as STR$ of a 32-bit float
};
std::vector<AxisTick> AxisTicks(const GraphScale& scale);
// The largest magnitude of the column sums of both sides, columns 1 to
// TrendColumnCount.
Money GraphLargestSum();
// The floor offset: the most negative item 1 of columns 1-6 in pixels,
// 0 or below, never below -32 768.
int GraphFloor(const GraphScale& scale);

// Draws the loaded chart and waits for Return or Esc (f·10 prints the
// screen).
void StatementGraphDraw();

// ---- Print (print.cpp) ----

// The whole table, all thirteen columns, on the PC-PR201.
void StatementTablePrint();

}  // namespace trends
