// The posting of assets disposed of in the fiscal year: each one's cash-book
// line undone, the asset taken off its account and off the accumulated
// depreciation, and the gain or loss booked, as one adjusting entry per asset.
#pragma once

#include <string>
#include <vector>

#include "db/layout.h"
#include "ledger/asset.h"

namespace ledger {

// What the entry of one disposed asset books.
struct DisposalFigures {
  std::string account;      // the asset account of the kind, empty for another kind
  std::string accountName;
  Money price;              // yen(SYUT), taken off the asset account
  Money accumulated;        // taken off 310: yen(SYUT) - B, so that the entry balances
  Money gain, loss;         // whole yen
  std::string resultText;   // "固定資産処分益　　" or "固定資産処分損　　"
  std::string resultAccount;  // "960" or "970"
};

// From the cash line (cleared when none was named) and the asset computed
// for the fiscal year. A cash line with both a receipt and a payment counts
// what it leaves: the receipt less the payment.
DisposalFigures DisposalFiguresOf(const db::Record& cashLine, const AssetSlot& asset);

// The four lines on the journal's last line (which gives BUM).
std::vector<db::Record> DisposalEntryLines(const DisposalFigures& f, const db::Record& cashLine,
                                           const AssetSlot& asset, const db::Record& lastLine);

// "処" + the kind's character + the running number of the kind in the walk,
// at most 6 bytes; the two breeding-pig kinds, which share their first
// character, take their second ("処雄1", "処雌1").
std::string DisposalHeading(const std::string& syur, int n);

// The menu item "Z 整理記入に廃用の計算＆転記".
void DisposalEntryDialog();
// The preview rows of the open window from the cash line and slot 1.
void DisposalPreviewBuild(const db::Record& cashLine);
// Writes the entry of slot 1 under the heading (files 2 and 3 open); false
// when nothing was written.
bool DisposalEntryWrite(const std::string& heading, const db::Record& cashLine);
void DisposalHelpShow();

}  // namespace ledger
