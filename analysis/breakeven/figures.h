// The break-even figures the management diagnosis leaves in BUNKITEN.MMM, as
// the chart reads them at the start of every chart run.
//
// The file is a sequential text file in the current directory: records of
// four items (comma or line separated, as INPUT # reads them): the
// department name, sales S, fixed cost F and break-even sales B. What a
// reader may rely on:
// - Records 1 to 14 fill the table in file order; further records are
//   ignored. Entries not read are ten blanks and zeros.
// - Names are cut to 10 bytes keeping a double-byte character whole and
//   filled with blanks; the amounts are the numeric value (Val) of their
//   items, so an item that is not a number is 0, and one beyond
//   +-kFigureBound yen is kept at that bound (no farm comes near it, and the
//   difference of two such amounts is still an amount).
// - A record cut short by the end of the file keeps what was read; the rest
//   is 0. A read error ends the reading there the same way.
// - Reading never ends the program: a file that cannot be opened counts as
//   missing. File number 1 is closed again afterwards.
#pragma once

#include <array>
#include <string>

#include "base/money.h"

namespace breakeven {

using base::Money;

constexpr int kRecords = 14;
constexpr int kNameBytes = 10;
inline const std::string kFiguresFile = "BUNKITEN.MMM";
constexpr double kFigureBound = 4e14;

struct Department {
  std::string name = std::string(kNameBytes, ' ');
  Money S, F, B;
};

// Entries 1 to kRecords; entry 0 is never used.
using BreakEvenFigures = std::array<Department, kRecords + 1>;

// The figures from kFiguresFile; false (and a blank table) when there is
// no such file.
bool BreakEvenFiguresRead(BreakEvenFigures& figures);

}  // namespace breakeven
