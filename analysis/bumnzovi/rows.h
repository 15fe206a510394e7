// The work rows: the analysis summary, the departments and the labour hours
// read once at start into the 29 items per department (bumnzovi.h).
//
// What the rows hold afterwards (KIN(1) the farm total, KIN(k + 1)
// department k):
// - Items 1 to 6, 9, 11 and 17 to 23: the summary rows 60, 61, 62, 85, 86,
//   87, 70, 69, 68, 80 to 84 and 89 whole, or never filled when missing.
// - Items 7, 8, 10 and 16: exact differences of other items (7 = 10 - 4,
//   8 = 5 - 6, 10 = 3 - 9, 16 = 12 - 13 - 14 - 15), under fixed names.
// - Items 12 to 15: the summary rows below NO 101 whose names have "家族",
//   "流動", "固定" or "地 " at characters 5-6 (a double-byte character counts
//   as one), the last such in NO order, named from character 5 on. Rows of
//   101 and above (a saved simulation, its headings and totals) end the walk.
// - Items 24 and 25: the family and farm working hours of ROUDOU per
//   department, as far as ROUDOU has a row for each department 1 to 6 in
//   turn; the farm total stays 0.
// - Items 26 to 29: ratios in percent (four decimals), 0 where the divisor
//   is 0.
// The messages: no summary row 60 (then the main menu is offered), a
// summary without the totals of items 1, 4 or 11, a department without
// labour hours. A missing "noidx" on the summary or ROUDOU is made and set.
#pragma once

#include <string_view>

#include "analysis/bumnzovi/bumnzovi.h"

namespace bumnzovi {

// Opens BUMON, BUNSEKISOUKATU and ROUDOU (they stay open) and reads them.
void DepartmentRowsRead();

// The item of a summary name: 12 to 15 for the four imputed costs, else 0.
int ImputedCostItem(std::string_view name);

}  // namespace bumnzovi
