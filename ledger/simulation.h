// The projection of the whole ledger to a later year, and the rule that keeps
// projected figures out of the books: what the ledger stores or posts is
// always computed for the fiscal year.
#pragma once

#include "ledger/asset.h"

namespace ledger {

// The dialog: sets SimulationActive and SimulationYear and writes the title
// line; the caller recomputes and redraws the ledger.
void LedgerSimulate();

// While it lives, elapsed years count to the fiscal year even when the
// simulation is on (the postings' walks).
class FiscalYearFigures {
 public:
  FiscalYearFigures();
  ~FiscalYearFigures();
  FiscalYearFigures(const FiscalYearFigures&) = delete;
  FiscalYearFigures& operator=(const FiscalYearFigures&) = delete;

 private:
  bool saved_;
};

// The slot as the books take it: the slot itself, or while the simulation is
// on, a copy computed for the fiscal year as the start-up registration would
// compute it (SYOUKYAKU of the record, the row's opening book value).
AssetSlot BooksFigures(const AssetSlot& shown);

}  // namespace ledger
