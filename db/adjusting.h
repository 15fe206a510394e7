// Adjusting entries: the ledgers post a group of GENKIN journal lines into
// the book "整理記入", each with a TROFE row that carries the entry's number
// and heading, so that the statements find the postings again by heading.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/layout.h"

namespace db {

inline constexpr const char* kAdjustingBook = "整理記入";

struct AdjustingEntryPlan {
  // The heading (MID, at most 6 bytes of Shift-JIS).
  std::string heading;
  // The first line's number when the journal is empty: 6 for the asset
  // ledger's postings, 5 for the livestock ledger's.
  int16_t firstNumberWhenEmpty = 6;
  // When an entry of the heading is replaced: keep the number of its first
  // row found (livestock ledger) or draw a new one (asset ledger).
  bool keepEntryNumber = false;
  // Asked once when the heading exists already; false cancels the posting
  // before anything is deleted. The writer shows its own message box.
  std::function<bool()> confirmOverwrite;
  // The lines to write, given the journal's last line after the old entry is
  // gone (a cleared record when the journal is empty), from which writers take
  // BUM and BIK. The lines' TEK, BUM, KAM, KAN, NYU (credit), SYU (debit) and
  // BIK are the writer's; NO, TUK 12, HIN 31 and GAM are set here. No lines
  // writes nothing (an overwrite still removes the old entry).
  std::function<std::vector<Record>(const Record& lastLine)> lines;
};

struct AdjustingEntryResult {
  bool written = false;   // false: cancelled at the overwrite question
  bool replaced = false;  // an entry of the heading was removed first
  int16_t entryNumber = 0;
  int16_t firstLine = 0;  // NO of the first line written
  int lineCount = 0;
};

// Posts into GENKIN and TROFE, both open under the given file numbers (their
// NOIDX becomes current). A new entry number is one above the highest SNO in
// TROFE (1 when it is empty), so no two entries share a number.
AdjustingEntryResult AdjustingEntry(int genkinFile, int trofeFile, const AdjustingEntryPlan& plan);

}  // namespace db
