// The ledger's menu operations beyond the editing loop, put into the loop's
// dispatch.
#pragma once

namespace ledger {

// Fills Operations() with the postings, checks, search, kind totals, delete,
// kind limits, department codes and simulation.
void LedgerOperationsInstall();

}  // namespace ledger
