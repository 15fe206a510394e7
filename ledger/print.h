// The printed ledger: the choice of asset kinds, and the ruled table of the
// chosen assets in KESIDX order on a PC-PR201-series printer (B4 landscape),
// with a two-line subtotal after each kind, sums carried from page to page
// and the grand total.
#pragma once

#include <array>
#include <string>

#include "ledger/asset.h"

namespace ledger {

// The nine kinds in the order of AssetKinds: a kind's name when chosen, else
// empty. An asset prints when its trimmed SYUR equals one of them, so assets
// without a kind print whenever some kind is not chosen.
std::array<std::string, kAssetKinds>& PrintKinds();

// The sums of a totals block: SYUT, AccumulatedToLastYear, OpeningBookValue,
// BusinessPart, household part, YearDepreciation, ClosingBalance.
using PrintSums = std::array<Money, 7>;

// Menu "P ﾌﾟﾘﾝﾄ" item "P 印刷": the kind choice, then LedgerPrint, then every
// window closed, colours 7 on 0 and the text cursor put back.
void PrintDialog();
// Prints the chosen kinds. The printer job ends when it returns, whether the
// table was finished or the operator stopped it; the index of GENKA in force
// before is set again.
void LedgerPrint();
// A kind's subtotal or a carried sum: " * kind 計 *", " * kind次項へ繰越 *"
// when count is 42 or more, " * kind前項より繰越 *" when it is 0; count grows
// by 2. atEnd: the table has no record after this block.
void PrintTotalsBlock(const std::string& label, const PrintSums& sums, int& count, bool atEnd);
// Every printed piece: single-byte characters as they are, each double-byte
// character as ESC "K", its JIS bytes, ESC "H".
void PrinterMixedTextSend(const std::string& text);

// Forgets the chosen kinds (tests).
void LedgerPrintReset();

}  // namespace ledger
