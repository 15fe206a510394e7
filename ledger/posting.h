// The year's depreciation posted into the journal as an adjusting entry, and
// what every posting of the ledger shares: the journal tables opened for a
// while, and an entry that lands whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "db/adjusting.h"
#include "db/layout.h"
#include "ledger/asset.h"

namespace ledger {

extern const char* const kDepreciationHeading;  // "減価償"

// The menu item "A 整理記入に減価償却を転記": preview, then the entry on "実行".
void DepreciationEntryPost();

// LedgerTotals over every GENKA record in NOIDX order (nameless ones kept),
// computed for the fiscal year even while the simulation is on.
void PostingTotalsCompute();

// The four lines from the year's depreciation T and household part H.
std::vector<db::Record> DepreciationEntryLines(Money T, Money H, int fiscalYear, const db::Record& lastLine);

// A journal line on a copy of base (which gives BUM and BIK): description,
// account, account name, debit (SYU) and credit (NYU).
db::Record JournalLine(const db::Record& base, const std::string& tek, const std::string& kam,
                       const std::string& kan, Money debit, Money credit);

// GENKIN (file 2) and TROFE (file 3) of TOU.DAT with NOIDX; an engine error is
// shown with its number and gives false with both closed.
bool JournalOpen();
void JournalClose();

// Posts one entry into the open journal: the deletions of an old entry and the
// new lines are committed together, after what came before is committed on
// its own (BooksChangeWhole: a journal in use gives the retry box). An
// engine error rolls the entry back, is shown with its number, and gives
// false.
bool AdjustingEntryPostWhole(const db::AdjustingEntryPlan& plan, db::AdjustingEntryResult& result);

// The box that tells the operator a posting failed and the journal stayed.
void PostingErrorShow(int errorNumber);

// After a posting: NOIDX on GENKA, search and kind totals off, line 24 blank,
// the totals computed again and the page holding the input drawn with the
// row cursor.
void LedgerAfterPosting();

}  // namespace ledger
