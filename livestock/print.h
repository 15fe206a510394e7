// The printed livestock ledger (育成家畜台帳) of the kinds the operator ticks,
// on a PC-PR201 printer, B4.
//
// - Every amount is rounded to whole yen before it is printed and added, so
//   that every column adds up; an animal has matured once ONEN is set.
// - A page closes after 45 lines with its foot and a form feed, also after
//   the last animal; the grand total follows on a page of its own then.
// - Esc stops the printing at once; every end of the printout ends the job.
#pragma once

#include <string>
#include <vector>

namespace livestock {

void LivestockPrintDialog();
// The ledger of the kinds given (10-byte names, empty for a kind not ticked).
void LivestockLedgerPrint(const std::vector<std::string>& kinds);

}  // namespace livestock
