// Deleting rows and kinds, and numbering the rows anew.
//
// - A row deleted off the page that belongs to the current kind and lies
//   before the page leaves the brought-forward totals as well.
// - Deleting the current kind loads and draws the page again.
// - Renumbering is one change of the whole table: the nameless rows go, a
//   row numbered 2000 or more that an interrupted renumbering left beside
//   its original goes, and the rest are numbered 1, 2, ... in GAMIDX order.
//   More than 1 999 named rows are refused with nothing changed.
#pragma once

namespace livestock {

void LivestockRowDelete();
void LivestockKindDelete();
void LivestockRenumber();

// The row-number limit of renumbering.
constexpr int kRenumberLimit = 1999;

}  // namespace livestock
