// The ledger's reconciliation with the books: the opening amounts of the
// fixed-asset accounts and of the accumulated depreciation against the
// opening balance sheet, then the year's movements against the journal.
#pragma once

#include <array>
#include <string>

#include "ledger/asset.h"

namespace ledger {

// The sums over the assets that the checks compare (groups 1-6 are the
// accounts 141-146).
struct CheckSums {
  std::array<Money, 7> inUse{}, atStart{}, disposed{};  // SYUT per group, index 1-6
  Money accAll, bizAll, closingAll, depAll, householdAll;
  // What the disposal postings take off 310, in the whole yen they write.
  Money accDisposedPosted;
};

// The group of an asset kind: 1 建物, 2 構築物, 3 車両, 4 機械, 6 果樹, 5 the
// animals and any other kind.
int CheckGroupOf(const std::string& syur);
// One result line: both amounts and whether they agree.
std::string CheckResultLine(Money x, Money z, const std::string& name, bool equal);

// The menu item "Z 開始貸借＆総仕訳チェック".
void LedgerCheckRun();

// The warning about assets disposed of in earlier years is shown once per
// program run; this forgets that it was (tests).
void ChecksReset();

}  // namespace ledger
