// ZOVIG, the break-even chart: a menu bar whose main item draws the
// break-even chart of a department the management diagnosis left in
// BUNKITEN.MMM (f·1), a colour style for the chart, a note on the hard copy
// (f·10 on the chart), and the hand-overs to the package's other programs.
// It reads no field of the hand-over block and ends only by a hand-over.
#pragma once

#include "ui/menutable.h"

namespace breakeven {

// The program: started as every chart program starts, then its menu loop.
[[noreturn]] void BreakEvenChartMain();

// One chart run: the figures read, the dialog, the chart and its keys;
// back to the menu loop at its end.
void BreakEvenChartSession();

ui::MenuTable BreakEvenMenuTable();

}  // namespace breakeven
