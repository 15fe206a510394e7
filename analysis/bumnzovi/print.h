// The comparison table on the PC-PR201: every item of the table (at most
// 20) with the amounts and percentages of all seven columns, ruled, on B4
// landscape paper, after the operator confirmed the print conditions.
//
// One print is one print job. Esc between two items stops it there: the
// bottom rule and the eject question are left out, the left margin is still
// reset. After the eject question's "no" (or Esc) the paper stays: the next
// print of the run starts on the same sheet without the page set-up.
#pragma once

#include <string>

#include "analysis/bumnzovi/table.h"

namespace bumnzovi {

void ComparisonTablePrint(const Comparison& c, const PercentTable& percents, const std::string& title);

// The percentage as the print writes it: the comma form in four places for
// exactly 100 and for -100 and below, else one decimal in five.
std::string PrintedPercent(Money percent);

}  // namespace bumnzovi
