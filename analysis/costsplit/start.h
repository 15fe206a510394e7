// The program TENSALO: its start-up on the program skeleton and its entry.
//
// Start: the hand-over block's last word set to 3; the common start with the
// front end off and display mode 88; the summary (3), the departments (6)
// and the ratios (8) used as the starting program left them open, else
// opened; the menu bar; the current set loaded; the grid, the title and the
// first page with the cursor on the first ratio cell, the current year shown.
// No error handler: an engine or disk error ends TENSALO with its number.
#pragma once

namespace costsplit {

[[noreturn]] void CostSplitMain();
// The first screen after the tables are open (tests).
void CostSplitFirstScreen();

}  // namespace costsplit
