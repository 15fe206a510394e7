/*
 * Draws the table screen from the shared state and the shown set. ScreenFrameDraw lays down the
 * grid and the fixed labels, CostTablePageDraw fills in headings, rows and totals, and
 * CostTableRowDraw can also redraw one row by itself. Two state values choose what is visible: top
 * shifts the accounts and off the pair of departments. Amounts are printed over the old ones
 * without clearing, so a field has to keep its full width, blanks included.
 */
#include "analysis/costsplit/screen.h"

#include <cstring>

#include "analysis/costsplit/arith.h"
#include "analysis/costsplit/costsplit.h"
#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace costsplit {

namespace {

// The mask repeats the bits 1000, which sets one pixel in four.
constexpr uint16_t kDotted = 0x8888;

const char kCost9[] = "#########";
const char kCost8[] = "########";
const char kRatio3[] = "###";

double Yen(Money m) { return m.ToDouble(); }

std::string HeadingText(const Heading& h) { return h.code + h.name; }

// Text cells measure 8 by 16 pixels, so column c starts at 8(c - 1) and row r at 16(r - 1): column
// 24 at x 184, row 5 at y 64. The fills come before the lines, which they would otherwise cover.
void GridDraw() {
  using platform::Line;
  platform::LineBox(0, 32, 639, 384, 8);
  platform::LineBoxFill(1, 33, 638, 63, 9);
  platform::LineBoxFill(1, 336, 638, 383, 9);
  for (int x : {0, 184, 185, 336, 337, 488, 489, 639}) Line(x, 32, x, 384, 8);
  // These begin at y 48, one text row below the group lines, because row 3 carries a heading that
  // spans its whole group.
  for (int x : {264, 265, 400, 401, 424, 425, 552, 553, 576, 577}) Line(x, 48, x, 384, 8);
  // The dotted lines mark off three digits, 24 pixels, counted from the right edge of an amount.
  // The cost field in columns 43 to 50 ends at x 400, which gives 376 and 352.
  for (int x : {216, 240, 288, 312, 352, 376, 440, 464, 504, 528, 592, 616}) Line(x, 64, x, 384, 5, kDotted);
  // Runs from y 64, the top of row 5, to y 384, the bottom of row 24.
  for (int k = 1; k <= 21; ++k) Line(0, 16 * k + 48, 639, 16 * k + 48, 8);
  Line(192, 64, 624, 64, 8);
  platform::LineBox(1, 32, 638, 385, 14);
  Line(192, 48, 625, 48, 8);
}

}  // namespace

std::string PictureField(const char* picture, double value, bool blankNotPositive) {
  // The blanks are as long as the picture, so an amount that has become zero wipes the digits
  // shown before.
  if (value == 0 || (blankNotPositive && value < 0)) return std::string(std::strlen(picture), ' ');
  return base::UsingField(picture, value);
}

void ScreenFrameDraw() {
  GridDraw();
  ui::TextColorSet(0, 3);
  ui::PrintInRow(2, 10,
                 "経営分析" + std::string(5, ' ') + ui::EraName() + base::Str(ui::FiscalYear()) + " 年度" +
                     std::string(4, ' ') + ui::ManagerName() + std::string(3, ' ') + "固定費、変動費の分解");
  ui::PrintInRow(25, 2, "<ESC=終了> <ﾒﾆｭ=GRPH>");
  ui::TextColorSet(7, 0);
  const std::pair<int, const char*> heads[] = {{1, "　勘　定　科　目"}, {24, " 費　用"},     {32, "     変動費"},
                                               {43, " 費　用"},         {51, " ％  変動費"}, {62, " 費　用"},
                                               {70, " ％  変動費"}};
  for (const auto& [col, text] : heads) ui::PrintInRow(4, col, text);
  ui::PrintInRow(22, 1, "  変　動　費");
  ui::PrintInRow(23, 1, "  固　定　費");
  ui::PrintInRow(24, 1, "  総生産費用: 計");
}

void CostTableRowDraw(int screenRow) {
  const CostSplitState& g = State();
  const DecompositionSet& s = ShownSet();
  const int r = screenRow - 4;
  // Screen row 5 gives r = 1, so with top = 0 it shows account 1, and row 21 shows account 17.
  const int i = g.top + r;
  const int left = g.off + 1, right = g.off + 2;  // the departments shown
  ui::TextColorSet(r == g.cursorRow - 4 ? 0 : 7, r == g.cursorRow - 4 ? 7 : 0);

  const bool account = i >= 1 && i <= s.accounts;
  // The total sits in the row right after the last account and so scrolls with the table.
  const bool total = i == s.accounts + 1;
  // Stands in when i lies outside the set: rows is then not indexed, and the zero amounts turn
  // into blank fields.
  const CostRow blank{std::string(20, ' '), {}};
  const CostRow& row = account || total ? s.rows[size_t(i)] : blank;
  const auto cost = [&](int c, const char* picture) { return PictureField(picture, Yen(row.amount[size_t(c)])); };
  const auto ratio = [&](int d) {
    return account ? PictureField(kRatio3, s.Ratio(s.Position(i, d)), true) : std::string(3, ' ');
  };
  // A department's variable amount is worked out here from cost and ratio, while the whole-farm
  // one is read from accountVariable. The total row has no ratio of its own, hence the blanks.
  const auto variable = [&](int d) {
    return account ? PictureField(kCost8, Term(row.amount[size_t(d + 1)], s.Ratio(s.Position(i, d))))
                   : std::string(8, ' ');
  };

  // A 20-column name without leading blanks plus the seven added ones reaches column 27, so the
  // cost at column 25 has to be printed afterwards.
  ui::PrintInRow(screenRow, 1, base::TrimLeft(base::ZeroBytesAsBlanks(row.name)) + std::string(7, ' '));
  ui::PrintInRow(screenRow, 25, cost(1, kCost9));
  ui::PrintInRow(screenRow, 34,
                 account ? PictureField(kCost9, Yen(s.accountVariable[size_t(i)])) : std::string(9, ' '));
  ui::PrintInRow(screenRow, 43, cost(left + 1, kCost8));
  ui::PrintInRow(screenRow, 51, ratio(left));
  ui::PrintInRow(screenRow, 54, variable(left));
  ui::PrintInRow(screenRow, 62, cost(right + 1, kCost8));
  ui::PrintInRow(screenRow, 70, ratio(right));
  ui::PrintInRow(screenRow, 73, variable(right));
  ui::TextColorSet(7, 0);
}

void CostTotalsDraw() {
  const CostSplitState& g = State();
  const DecompositionSet& s = ShownSet();
  ui::TextColorSet(7, 0);
  const auto field = [](Money m) { return PictureField(kCost8, Yen(m), true); };
  // Amount columns, paired with the screen columns in at. With off = 0 they are 1, 2 and 3: the
  // whole farm, department 1 and department 2.
  const int cols[] = {1, g.off + 2, g.off + 3};
  const int at[] = {35, 54, 73};
  for (int k = 0; k < 3; ++k) {
    const size_t c = size_t(cols[k]);
    ui::PrintInRow(22, at[k], field(s.variableTotal[c]));
    ui::PrintInRow(23, at[k], field(s.fixedTotal[c]));
    ui::PrintInRow(24, at[k], field(s.variableTotal[c] + s.fixedTotal[c]));
  }
  // Row 24 also shows the cost totals under the cost columns; these come from the total row and
  // not from the variable and fixed sums.
  ui::PrintInRow(24, 24, field(s.Total().amount[1]));
  ui::PrintInRow(24, 43, field(s.Total().amount[size_t(g.off + 2)]));
  ui::PrintInRow(24, 62, field(s.Total().amount[size_t(g.off + 3)]));
}

void CostTablePageDraw() {
  const CostSplitState& g = State();
  const DecompositionSet& s = ShownSet();
  ui::TextColorSet(7, 0);
  ui::PrintInRow(3, 26, HeadingText(s.headings[1]));
  // Department d has its heading at d + 1. The right-hand one, off + 3, must not pass 7, so off
  // can go up to 4.
  ui::PrintInRow(3, 45, HeadingText(s.headings[size_t(g.off + 2)]));
  ui::PrintInRow(3, 64, HeadingText(s.headings[size_t(g.off + 3)]));
  for (int row = 5; row <= 21; ++row) CostTableRowDraw(row);
  CostTotalsDraw();
}

}  // namespace costsplit
