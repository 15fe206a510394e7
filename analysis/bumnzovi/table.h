// The comparison table screen: the items of Shown() with their amounts and
// percentages of the farm total, five of the seven columns at a time (Left
// and Right move by one column, offsets 0 to 2), f·10 prints the whole table
// (print.h), Return leaves for the chart; every other key is ignored.
//
// Cells: an amount is rounded to whole yen in nine places, a percentage in
// three; a 0 is blank; one that does not fit its field fills it with "*".
// Each column head stands without trailing blanks and never past column 80.
// The items end at the first blank title.
#pragma once

#include <array>
#include <string>

#include "analysis/bumnzovi/bumnzovi.h"

namespace bumnzovi {

using PercentTable = std::array<std::array<Money, 8>, 23>;

// percent(i, j) = table(i, j) / table(i, 1) x 100 (four decimals) for each
// item before the first blank title whose total is not 0; else 0.
PercentTable PercentsMake(const Comparison& c);

void ComparisonTableShow(const std::string& title);
// The heads and the 16 item rows for the column offset.
void TableCellFormat(const Comparison& c, const PercentTable& percents, int offset);

// The items shown: those before the first blank title, at most 22.
int ItemCount(const Comparison& c);

}  // namespace bumnzovi
