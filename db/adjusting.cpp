#include "db/adjusting.h"

#include <algorithm>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"

namespace db {

namespace {

bool HeadingIs(const Record& trofeRow, const std::string& heading) { return trofeRow.Text(trofe::MID) == heading; }

}  // namespace

AdjustingEntryResult AdjustingEntry(int genkinFile, int trofeFile, const AdjustingEntryPlan& plan) {
  AdjustingEntryResult result;
  const std::string heading = base::TrimRight(plan.heading);
  IndexSet(genkinFile, "NOIDX");
  IndexSet(trofeFile, "NOIDX");

  Record row(TableLayout(trofeFile));
  bool exists = false;
  int16_t keptNumber = 0;
  for (MoveFirst(trofeFile); !TableEof(trofeFile); MoveNext(trofeFile)) {
    RecordRetrieve(trofeFile, row);
    if (HeadingIs(row, heading)) {
      exists = true;
      keptNumber = row.I16(trofe::SNO);
      break;
    }
  }

  if (exists) {
    if (!plan.confirmOverwrite || !plan.confirmOverwrite()) return result;
    MoveFirst(trofeFile);
    while (!TableEof(trofeFile)) {
      RecordRetrieve(trofeFile, row);
      if (!HeadingIs(row, heading)) {
        MoveNext(trofeFile);
        continue;
      }
      // A link whose journal line is already gone goes alone.
      SeekEqual(genkinFile, {row.I16(trofe::NO)});
      if (!TableEof(genkinFile)) RecordDelete(genkinFile);
      RecordDelete(trofeFile);  // the next row becomes current
    }
    result.replaced = true;
  }

  int16_t entryNumber = keptNumber;
  if (!exists || !plan.keepEntryNumber) {
    int16_t highest = 0;
    for (MoveFirst(trofeFile); !TableEof(trofeFile); MoveNext(trofeFile)) {
      RecordRetrieve(trofeFile, row);
      highest = std::max(highest, row.I16(trofe::SNO));
    }
    entryNumber = int16_t(highest + 1);
  }

  Record last(TableLayout(genkinFile));
  int16_t lineNumber = plan.firstNumberWhenEmpty;
  MoveLast(genkinFile);
  if (!TableEof(genkinFile)) {
    RecordRetrieve(genkinFile, last);
    lineNumber = int16_t(last.I16(genkin::NO) + 1);
  }

  std::vector<Record> lines = plan.lines ? plan.lines(last) : std::vector<Record>{};
  result.written = true;
  result.entryNumber = entryNumber;
  result.firstLine = lineNumber;
  for (const Record& given : lines) {
    Record line(TableLayout(genkinFile), given.bytes());
    line.SetI16(genkin::NO, lineNumber);
    line.SetI16(genkin::TUK, 12);
    line.SetI16(genkin::HIN, 31);
    line.SetStr(genkin::GAM, kAdjustingBook);
    RecordInsert(genkinFile, line);

    Record link(TableLayout(trofeFile));
    link.SetI16(trofe::NO, lineNumber);
    link.SetI16(trofe::SNO, entryNumber);
    link.SetStr(trofe::MID, heading);
    RecordInsert(trofeFile, link);
    ++lineNumber;
    ++result.lineCount;
  }
  return result;
}

}  // namespace db
