// The trend table on the text screen: both sides with their totals, five
// columns at a time, each an amount and its percentage of the left total,
// over a ruled frame on the graphics screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "trends.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace trends {

namespace {

constexpr int kFrameColour = 11, kBandColour = 9, kBorderColour = 6;
constexpr int kHeadingColour = 6, kTextColour = 7;
// Text rows are 16 dots high, so row 8 begins at y = 112, the first rule under the heading band.
// The rules and this row have to move together.
constexpr int kFirstShownRow = 8;
constexpr int kHeadsRow = 6;

const char* const kHelpLine = "       <←→ =左右移動>  <リターン=グラフ> 　<f･10=印刷>      　　";

void TextAt(int row, int col, const std::string& text) {
  platform::Locate(row, col);
  platform::Print(text);
}

// The frame follows the text grid. Text cells are 8 dots wide, so x = 160 is column 21, where the
// first amount starts, x + 72 is column 30, where its percentage starts, and the step of 96 dots
// is twelve columns. A column moved in the text code has to move here too.
void FrameDraw() {
  platform::LineBoxFill(1, 81, 639, 111, kBandColour);
  for (int x : {160, 256, 352, 448, 544}) {
    // The double line before each column, and the line between its amount
    // and its percentage.
    platform::Line(x, 80, x, 384, kFrameColour);
    platform::Line(x + 1, 80, x + 1, 384, kFrameColour);
    platform::Line(x + 72, 96, x + 72, 384, kFrameColour);
  }
  platform::Line(160, 96, 639, 96, kFrameColour);
  for (int y = 112; y <= 368; y += 16) platform::Line(0, y, 639, y, kFrameColour);
  // Drawn last so that the border covers the ends of the rules.
  platform::LineBox(0, 80, 639, 384, kBorderColour);
}

bool IsBlankTitle(const std::string& title) { return base::Trim(title).empty(); }

// Rows from first for the side's items (until the first empty title);
// returns how many.
int SideRowsFill(int first, const Titles& titles, const SideRows& side) {
  TrendTableData& tb = Table();
  int n = 0;
  // titles counts from 1, so n + 1 is the next item and goes no further than 6. An item behind an
  // empty title is not copied, even if it has amounts.
  while (n < 6 && !IsBlankTitle(titles[size_t(n + 1)])) {
    ++n;
    tb.TrendRowTitles[size_t(first + n - 1)] = titles[size_t(n)];
    // The loader's data goes by column and then item, the table by row and then column, so the
    // indexes change places.
    for (int c = 1; c <= kColumns; ++c) tb.TrendTable[size_t(first + n - 1)][size_t(c)] = side[size_t(c)][size_t(n)];
  }
  return n;
}

// Plus stops at the bounds of an amount, so a huge column gives the bound instead of wrapping
// round. With count 0 the row still gets its title, and its amounts are zero.
void TotalRowFill(int row, int first, int count, const std::string& heading) {
  TrendTableData& tb = Table();
  tb.TrendRowTitles[size_t(row)] = heading + " 計";
  for (int c = 1; c <= kColumns; ++c) {
    Money sum;
    for (int r = first; r < first + count; ++r) sum = Plus(sum, tb.TrendTable[size_t(r)][size_t(c)]);
    tb.TrendTable[size_t(row)][size_t(c)] = sum;
  }
}

bool HeadingRow(const std::string& title) {
  // Five bytes are two double-byte characters and the blank between them. A total's title begins
  // with the heading of its side, so it takes the heading colour as well.
  const std::string lead = title.substr(0, 5);
  return lead == "貸 方" || lead == "借 方" || lead == "運 用" || lead == "調 達";
}

// The caller must rule out a total of zero. One build hands the quotient straight to the
// formatter, the other first makes it a whole number with PercentRound.
std::string PercentText(Money amount, Money total) {
  const double quotient = amount.ToDouble() / total.ToDouble() * 100;
  if constexpr (kSecondBuild) return base::UsingField("###", quotient);
  return base::UsingField("###", double(PercentRound(float(quotient))));
}

}  // namespace

// Rows are laid out from 1: left heading, n items, total, blank row, right heading, m items,
// total. With n = m = 4 the left total is row 6, the right heading row 8 and the right total row
// 13. This must run before StatementTableValues, which reads TrendTotalRow and the rows filled
// here.
void StatementTableFrame() {
  const TrendData& t = Trend();
  TrendTableData& tb = Table();
  ui::TextColorSet(7, 0);
  platform::Cls();
  platform::ViewReset();
  platform::WindowReset();
  TextAt(4, 30, t.TrendChartTitle + "表");
  FrameDraw();

  const bool cashFlow = t.TrendChartKind == kCashFlow;
  const bool loaded = t.TrendChartKind != kNothingLoaded;
  if (loaded) tb.TrendRowTitles[1] = cashFlow ? "調 達" : "借 方";
  const int n = SideRowsFill(2, t.TrendLeftTitles, t.TrendLeftRows);
  tb.TrendTotalRow = n + 2;
  TotalRowFill(tb.TrendTotalRow, 2, n, tb.TrendRowTitles[1]);
  tb.TrendRowTitles[size_t(n + 3)].clear();
  tb.TrendTable[size_t(n + 3)] = {};
  if (loaded) tb.TrendRowTitles[size_t(n + 4)] = cashFlow ? "運 用" : "貸 方";
  const int m = SideRowsFill(n + 5, t.TrendRightTitles, t.TrendRightRows);
  TotalRowFill(n + m + 5, n + 5, m, tb.TrendRowTitles[size_t(n + 4)]);
  tb.TrendRowCount = n + m + 5;

  for (int col = 23; col <= 71; col += 12) TextAt(7, col, "金　額　％");
}

// Repaints text only, so scrolling leaves the frame alone. A zero amount or an absent percentage
// is printed as blanks of full width, because it has to wipe what the previous offset left in the
// cell.
void StatementTableValues() {
  const TrendData& t = Trend();
  const TrendTableData& tb = Table();
  for (int k = 1; k <= kShownColumns; ++k) {
    const int col = 25 + 12 * (k - 1);
    TextAt(kHeadsRow, col, std::string(7, ' '));
    TextAt(kHeadsRow, col, t.TrendColumnHeads[size_t(tb.TrendColumnOffset + k)]);
  }
  for (int r = 1; r <= kShownRows; ++r) {
    const int row = kFirstShownRow + r - 1;
    const std::string& title = tb.TrendRowTitles[size_t(r)];
    ui::TextColorSet(HeadingRow(title) ? kHeadingColour : kTextColour, 0);
    TextAt(row, 1, title);
    for (int k = 1; k <= kShownColumns; ++k) {
      const size_t c = size_t(tb.TrendColumnOffset + k);
      const Money amount = tb.TrendTable[size_t(r)][c];
      const Money total = tb.TrendTable[size_t(tb.TrendTotalRow)][c];
      TextAt(row, 21 + 12 * (k - 1), amount.raw == 0 ? std::string(9, ' ') : base::UsingField("#########", amount));
      TextAt(row, 30 + 12 * (k - 1),
             total.raw != 0 && amount.raw != 0 ? PercentText(amount, total) : std::string(3, ' '));
    }
  }
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2. Past 999 or below -99 the result is to the nearest
// ten, so 1234 gives 1230. That step starts again from p, not from r: 1004.6 gives 1000, where
// rounding 1005 again would give 1010.
int16_t PercentRound(float p) {
  float r = std::floor(p + 0.5f);
  if (r > 999 || r < -99) r = std::floor(p / 10 + 0.5f) * 10;
  return base::RoundToInt16(r);
}

void TrendPercentsMake() {
  TrendTableData& tb = Table();
  // Cleared first, because cells with a zero amount or total are skipped below and would keep the
  // percentages of an earlier call.
  tb.TrendPercents = {};
  const int rows = std::max(15, tb.TrendRowCount);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      const Money amount = tb.TrendTable[size_t(r)][size_t(c)];
      const Money total = tb.TrendTable[size_t(tb.TrendTotalRow)][size_t(c)];
      if (total.raw != 0 && amount.raw != 0)
        tb.TrendPercents[size_t(r)][size_t(c)] = Money::FromDouble(amount.ToDouble() / total.ToDouble() * 100);
    }
}

void StatementTableScreen() {
  const TrendData& t = Trend();
  TrendTableData& tb = Table();
  TextAt(6, 2, t.TrendColumnLabel);
  TextAt(7, 2, "項目");
  tb.TrendColumnOffset = 0;
  StatementTableValues();
  ui::TextColorSet(0, 3);
  TextAt(25, 1, kHelpLine);
  ui::TextColorSet(7, 0);
  platform::CursorShow(false);
  // The loop has no exit of its own: it ends only when a call made in it does not come back.
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == ui::ExtendedKey(ui::key::Left)) {
      if (tb.TrendColumnOffset > 0) --tb.TrendColumnOffset;
      StatementTableValues();
    } else if (k == ui::ExtendedKey(ui::key::Right)) {
      if (tb.TrendColumnOffset < kOffsetMax) ++tb.TrendColumnOffset;
      StatementTableValues();
    } else if (k == std::string(1, ui::key::Enter)) {
      // With nothing loaded there is no graph to draw, so Return goes straight to the end of the
      // chart.
      if (t.TrendChartKind != kNothingLoaded) {
        platform::Cls();
        platform::GraphicsClear();
        StatementGraphDraw();
      }
      StatementChartEnd();
    } else if (k == ui::ExtendedKey(ui::key::F10)) {
      TrendPercentsMake();
      StatementTablePrint();
    }
  }
}

}  // namespace trends
