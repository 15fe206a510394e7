// Three operations of the first menu that change what the page shows or
// remove an asset: the search by number, the kind totals shown kind by kind,
// and the delete of an asset on the page.
#pragma once

#include <string>
#include <vector>

namespace ledger {

// end: Esc while SearchMode ends the search; otherwise the number dialog.
void AssetSearch(bool end);
// end: Esc while KindTotalsMode ends the mode; otherwise, with active false
// the selection and the first chosen kind, with active true the next kind.
void KindTotalsShow(bool active, bool end);
void AssetDelete();

// The kinds chosen for the kind totals, in button order (tests).
const std::vector<std::string>& KindTotalsList();
// Forgets the kept numbers and the chosen kinds (tests).
void SearchReset();

}  // namespace ledger
