// Leaving TENSALO: the results written back, then the hand-over to the
// break-even analysis LUMPA.EXE with the tables still open.
//
// Written (every row saved by key: updated when its number is there,
// inserted otherwise), all in one action with no wait between the first
// write and the last, so the books keep all of it or none:
// - ratios NO 1 to 7n - 1 from the current positions (n its account rows);
// - summary rows 85 "変動費" and 87 "固定費": the current variable and fixed
//   totals;
// - when the simulation has m > 0 rows: rows 101 to 100 + m as they stand,
//   101 + m "総生産費用" with its total row, the rows after it below 150
//   deleted, 160 "主産物価格" with the main-product sales, 185 and 187 with
//   the simulation's totals, 201-207 its headings (code, then name) with the
//   display mode in column 1, and ratios NO 1001 to 1000 + 6m with every
//   ratio row after them deleted.
// Records written have 0 in the first, unused amount. With no current
// account rows nothing is written.
#pragma once

namespace costsplit {

void CostSplitSave();
// Starts LUMPA.EXE when the current directory holds it; otherwise a box
// says so and returns here on Esc (any other answer looks again).
void BreakEvenAnalysisRun();

}  // namespace costsplit
