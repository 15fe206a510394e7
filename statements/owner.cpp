// Page 4, the owner's drawings and contributions ("事業主貸借の内訳").
#include <algorithm>

#include "base/text.h"
#include "platform/draw.h"
#include "statements/statements.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace statements {

namespace {

constexpr int kVisibleRows = 10;

// Goes by the longer list, as both scroll together: 14 rows give 14 - 10 + 1 = 5, and ten or fewer
// give 1.
int TopLimit() {
  const StatementData& d = Statements();
  const int rows = int(std::max(d.drawings.size(), d.contributions.size()));
  return std::max(1, rows - kVisibleRows + 1);
}

void Frame() {
  platform::LineBox(47, 31, 577, 241, 6);
  platform::LineBox(48, 32, 576, 240, 9);
  platform::Line(48, 64, 576, 64, 6);
  platform::LineBoxFill(49, 33, 575, 63, 9);
  platform::LineBoxFill(49, 225, 575, 239, 9);
  platform::Line(48, 48, 576, 48, 6);
  for (int x : {80, 224, 344, 488}) platform::Line(x, 48, x, 240, 8);
  // Three digits are 24 pixels wide, so these lines split the amounts, whose columns end at 312
  // and 576, into groups of three.
  for (int x : {264, 288, 528, 552}) platform::Line(x, 64, x, 240, 13, kDashed);
  platform::Line(312, 32, 312, 240, 6);
  for (int y = 80; y <= 224; y += 16) platform::Line(48, y, 575, y, 8);
}

// One side of a row: code, name and amount, blank when zero or beyond the
// list (the whole width, so that a scrolled row leaves nothing behind).
std::string Side(const std::vector<OwnerRow>& rows, size_t i) {
  if (i >= rows.size()) return std::string(3 + 1 + 14 + 14, ' ');
  const OwnerRow& r = rows[i];
  // Contributions are stored as negative amounts; the heading already tells the side, so the sign
  // is dropped.
  return base::FitField(r.code, 3) + " " + base::FitField(r.name, 14) + AmountPicture("##############", Abs(r.amount));
}

}  // namespace

// Draws the fixed parts and the totals once and starts the lists at their top. Page 4 makes
// StatementsPrint choose the job that prints the receipts and the owner's accounts together.
void OwnerAccountsShow() {
  StatementData& d = Statements();
  PageClear();
  d.page = 4;
  ui::TextColorSet(0, 3);
  At(2, 10, "（青申） 事業主貸借の内訳  " + ui::EraName() + YearText() + "年度  " + ui::ManagerName());
  ui::TextColorSet(7, 0);
  Frame();
  At(3, 12, "事　業　主　貸                    事　業　主　借");
  At(4, 7, "ｺｰﾄﾞ　科　　目　       金　　額   ｺｰﾄﾞ  科　　目       金　額");
  At(15, 14, "合　　計　　　　　　　　　　　　　合　　計");
  FooterShow("  <ﾒﾆｭｳ=GRPH><収入金の内訳=f.1><損益計算書=f.2><貸借対称表=f.3><事業主借貸=f.4> ");
  d.ownerTop = 1;
  OwnerAccountsRowsDraw();
  if (d.drawingsTotal != Money{}) At(15, 30, AmountPicture("##########", d.drawingsTotal));
  if (d.contributionsTotal != Money{}) At(15, 63, AmountPicture("##########", d.contributionsTotal));
  platform::LineBox(24, 272, 600, 352, 6);
  At(18, 5, "申告書において");
  At(19, 7, "900～909,950 事業外収益　不動産、配当、雑 等の所得になります");
  At(20, 7, "901 給料収入　　　　給与所得");
  At(21, 7, "910 受取利子      　利子所得");
  At(22, 7, "960,970 固定資産処分益　総合課税の譲渡所得（大家畜では事業所得もある）");
}

void OwnerAccountsRowsDraw() {
  const StatementData& d = Statements();
  for (int r = 1; r <= kVisibleRows; ++r) {
    // The lists count from 0 while ownerTop and r count from 1, hence the 2.
    const size_t i = size_t(r + d.ownerTop - 2);
    At(r + 4, 8, Side(d.drawings, i) + " " + Side(d.contributions, i));
  }
}

// Moves one row at a time and stays between 1 and TopLimit; any other scroll value only redraws.
void OwnerScroll(Scroll how) {
  StatementData& d = Statements();
  if (how == Scroll::Down && d.ownerTop < TopLimit()) ++d.ownerTop;
  if (how == Scroll::Up && d.ownerTop > 1) --d.ownerTop;
  OwnerAccountsRowsDraw();
}

}  // namespace statements
