// Page 1, the breakdown of receipts ("収入金額の内訳").
#include <algorithm>

#include "base/text.h"
#include "platform/draw.h"
#include "statements/statements.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace statements {

namespace {

// The rows take screen rows 4 to 21 (r + 3); the totals follow on row 22. Frame draws one line
// under each, so a change here needs new coordinates there.
constexpr int kVisibleRows = 18;

// The last first row of the view: the last row in use (at least the page's
// fifty) can always be brought onto the screen.
int TopLimit() {
  // With up to 50 receipts the limit is 50 - 18 + 1 = 33, showing rows 33 to 50; with 60 it is 43.
  const int rows = std::max(kReceiptRowsMin, int(Statements().receipts.size()));
  return std::max(1, rows - kVisibleRows + 1);
}

void Frame() {
  platform::LineBox(47, 31, 609, 355, 6);
  platform::LineBox(48, 32, 608, 354, 9);
  platform::Line(48, 48, 608, 48, 6);
  platform::LineBoxFill(49, 33, 607, 47, 9);
  platform::LineBoxFill(49, 337, 607, 353, 9);
  for (int x : {80, 224, 320, 416, 512, 608}) platform::Line(x, 32, x, 354, 8);
  // Each dashed pair stands 48 and 24 units left of its amount column's right edge, marking off
  // groups of three digits: 320 - 48 = 272 and 320 - 24 = 296.
  for (int x : {272, 296, 368, 392, 464, 488, 560, 584}) platform::Line(x, 48, x, 354, 10, kDashed);
  for (int y = 64; y <= 336; y += 16) platform::Line(48, y, 608, y, 8);
}

// This band frames the miscellaneous income on row 24; the column totals on row 22 lie in the
// filled strip at the bottom of Frame.
void TotalsBand() {
  platform::LineBoxFill(48, 368, 321, 384, 9);
  platform::LineBox(47, 367, 609, 383, 6);
  for (int x : {80, 224, 320}) platform::Line(x, 368, x, 384, 8);
  for (int x : {272, 296}) platform::Line(x, 368, x, 384, 10, kDashed);
}

}  // namespace

void ReceiptsPageShow() {
  StatementData& d = Statements();
  PageClear();
  ui::TextColorSet(0, 3);
  At(2, 10, "（青申） 収入金額の内訳  " + ui::EraName() + YearText() + "年度  " + ui::ManagerName());
  ui::TextColorSet(7, 0);
  // StatementKey routes the arrows by this number, so it must be set whenever the page is shown.
  d.page = 1;
  Frame();
  At(3, 7, "ｺｰﾄﾞ     区  　分　  　期首棚卸額 　販売金額  事業家事消費 期末棚卸額");
  At(22, 16, "合　　　計");
  TotalsBand();
  FooterShow("  <ﾒﾆｭｳ=GRPH><収入金の内訳=f.1><損益計算=f.2><貸借対称表=f.3><事業主借貸=f.4>   ");
  // The page opens at its first row each time; both values must be set before the rows are drawn.
  d.cursor = 1;
  d.top = 1;
  ReceiptsRowsDraw();
}

void ReceiptsRowsDraw() {
  const StatementData& d = Statements();
  constexpr const char* kAmount = "###########";
  for (int r = 1; r <= kVisibleRows; ++r) {
    // Row numbers are 1-based: with top 33, visible row 18 is receipt 50, element 49.
    const size_t i = size_t(r + d.top - 1);
    if (r == d.cursor)
      ui::TextColorSet(0, 7);
    else
      ui::TextColorSet(7, 0);
    if (i <= d.receipts.size()) {
      const ReceiptRow& row = d.receipts[i - 1];
      At(r + 3, 7, " " + base::FitField(row.code, 3) + base::FitField(row.name, 12));
      At(r + 3, 30, AmountPicture(kAmount, row.opening));
      At(r + 3, 42, AmountPicture(kAmount, row.sales));
      At(r + 3, 54, AmountPicture(kAmount, row.consumption));
      At(r + 3, 66, AmountPicture(kAmount, row.closing));
    } else {
      // Scrolling redraws without clearing, so unused rows are overwritten with blanks as wide as
      // the fields: 1 + 3 + 12 = 16 for code and name, 11 for an amount. The cursor's colours show
      // on an empty row too.
      At(r + 3, 7, std::string(16, ' '));
      for (int col : {30, 42, 54, 66}) At(r + 3, col, std::string(11, ' '));
    }
  }
  ui::TextColorSet(7, 0);
  At(22, 30, AmountPicture(kAmount, d.openingTotal, true));
  At(22, 42, AmountPicture(kAmount, d.salesTotal, true));
  At(22, 54, AmountPicture(kAmount, d.consumptionTotal, true));
  At(22, 66, AmountPicture(kAmount, d.closingTotal, true));
  At(24, 8, "580");
  At(24, 14, "雑収入合計");
  At(24, 30, AmountPicture(kAmount, d.miscIncome, true));
}

void ReceiptsScrollDown() {
  ListScroll(Scroll::Down, kVisibleRows, TopLimit());
  ReceiptsRowsDraw();
}

void ReceiptsScrollUp() {
  ListScroll(Scroll::Up, kVisibleRows, TopLimit());
  ReceiptsRowsDraw();
}

}  // namespace statements
