// The decomposition arithmetic: a whole set computed, one changed cell
// carried into the totals by its difference, and the ratios of a set cleared
// in memory. Nothing here touches the screen or the tables.
//
// - A term is cost x ratio / 100 as a 64-bit float; an account's whole-farm
//   variable amount is the terms of departments 1-3 added as floats and
//   rounded once to an amount, plus the terms of departments 4-6 each
//   rounded; a department's variable total adds its terms each rounded.
//   Amounts from floats round to the nearest ten-thousandth, halves away
//   from zero.
// - A fixed total is the column's total-row amount less its variable total.
//   The current set's total row is the one read from the summary; the
//   simulation's is the sum of its account rows, made anew by each compute.
// - A changed cell moves the totals by the change's own term; nothing else
//   is recomputed.
#pragma once

#include "analysis/costsplit/costsplit.h"

namespace costsplit {

// cost x ratio / 100.
double Term(Money cost, int ratio);

// The set DisplayMode selects: the current set when the current year is
// shown, else the simulation.
void CostSplitCompute();
// One set computed; derived: its whole-farm column follows its departments
// (the current set's always does).
void SetCompute(DecompositionSet& s, bool isSimulation, bool derived);

// A typed ratio for account row i and department d of the shown set.
void RatioCellChange(int i, int d, int16_t ratio);
// A typed cost for account row i and department d of the simulation.
void CostCellChange(int i, int d, Money cost);

// Every ratio 0 and the set computed again (all of it fixed).
void SetRatiosClear(DecompositionSet& s, bool isSimulation);

}  // namespace costsplit
