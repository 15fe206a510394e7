// TENSALO's one screen: the ruled grid on the graphics screen, the title and
// the fixed labels, the table rows 5-21 (17 account rows from top + 1), the
// department headings of row 3 and the totals of rows 22-24.
//
// What a row shows (table row r shows account row i = top + r of the shown
// set): the name, the whole-farm cost and variable amount, and for the two
// departments off + 1 and off + 2 the cost, the ratio and the variable
// amount. Amounts are whole units right-aligned in their pictures, blank
// when zero; a ratio is blank when zero or below; a value too wide for its
// picture fills it with "*". The total row shows its name and costs only,
// the rows after it nothing: cells belong to account rows. The cursor's row
// is shown in reverse.
#pragma once

#include <string>

namespace costsplit {

// The grid, the title row, the help row, the column heads of row 4 and the
// labels of rows 22-24.
void ScreenFrameDraw();
// Rows 3 to 24 for the shown set.
void CostTablePageDraw();
// One table row (screen row 5-21) exactly as the page draws it.
void CostTableRowDraw(int screenRow);
// Rows 22-24.
void CostTotalsDraw();

// The picture text of an amount field: blank when zero, or when zero or
// below with blankNotPositive; "*" when it does not fit.
std::string PictureField(const char* picture, double value, bool blankNotPositive = false);

}  // namespace costsplit
