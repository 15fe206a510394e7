// What TENSALO reads from the books, and the deletes of the two clears.
//
// - The summary (file 3) is read in row-number order; a row named "計" is
//   skipped; a row whose fifth and sixth characters are "総生" is the last
//   one read; at most 80 rows are kept, and the last kept is the total row
//   (an empty summary gives no account rows).
// - Current ratios come from the ratio rows NO 1 to 999, in NO order into
//   consecutive positions from 1, whatever their numbers; none without a
//   row NO 1. Simulation ratios are the rows from NO 1001 on.
// - Departments are the first six BUMON records in "BUIDX" order.
#pragma once

namespace costsplit {

// The three tables, opened from DataPath under their numbers unless the
// starting program left them open; one created here gets the catalogue's
// indexes.
void CostTablesOpen();
// Summary on "noidx", departments on "BUIDX" (at the first), ratios on "NOIDX".
void CostTablesIndexSet();
// The current set's rows, account count and ratios.
void CostAccountsLoad();
// The current set's headings: "総 合", then the departments; the simulation
// starts with a copy of them.
void DepartmentsLoad();

// The clears, after the operator confirmed: the set's ratios 0 in memory,
// and its stored rows deleted (the current set's NO 1 to 6n, the
// simulation's from NO 1001 to the end), in one action.
void CurrentRatiosClear();
void SimulationRatiosClear();

}  // namespace costsplit
