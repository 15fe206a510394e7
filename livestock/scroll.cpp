// Scrolling the page through the current kind's rows in GAMIDX order.
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/screen.h"

namespace livestock {

namespace {

namespace col = db::dornui;

}  // namespace

// Moves the page by one row in either direction. Scrolling down takes the kind's next row not yet
// on the page or, finding none, inserts an empty one; scrolling up does nothing when no earlier
// named row of the kind exists. Both shift the slots before correcting the totals and drawing,
// since E covers rows before the page and S runs up to its last row.
void PageShiftUp(const Slot& row) {
  LivestockState& g = Livestock();
  // Starting at 0 keeps the row that leaves the top in slot 0.
  for (int i = 0; i < kPageSlots; ++i) g.page[i] = g.page[i + 1];
  g.page[kPageSlots] = row;
  RowCompute(kPageSlots);
}

void PageScrollDown() {
  LivestockState& g = Livestock();
  // Slot 2 is about to become the top row, so a nameless one there stops the scroll.
  if (base::AllZeroBytes(g.page[2].record.Str(col::NAM))) return;
  const std::string kind = KindField(g.kind);
  DornuiIndexEnsure("GAMIDX");
  db::SeekGreater(kFileDornui, {kind, g.page[kPageSlots].record.I16(col::NO)});
  db::Record r(db::kDornuiLayout);
  bool found = false;
  while (!found && !db::TableEof(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    if (r.Str(col::GAM) != kind) break;
    found = !OnPage(r.I16(col::NO));
    if (!found) db::MoveNext(kFileDornui);
  }
  PageShiftUp(found ? Slot{r, {}, kind} : EmptySlotInserted(NextNumber(kWrapScrolling)));
  TotalsAdd(g.S, RowTotals(g.page[kPageSlots].record));
  EarlierTotals();
  PageDraw();
  NumberWrapTell();
}

void PageScrollUp() {
  LivestockState& g = Livestock();
  const std::string kind = KindField(g.kind);
  DornuiIndexEnsure("GAMIDX");
  db::SeekGreaterOrEqual(kFileDornui, {kind, g.page[1].record.I16(col::NO)});
  db::MovePrevious(kFileDornui);
  db::Record r(db::kDornuiLayout);
  for (;;) {
    if (db::TableBof(kFileDornui)) return;
    db::RecordRetrieve(kFileDornui, r);
    if (base::AllZeroBytes(r.Str(col::NAM)) || r.Str(col::GAM) != kind) return;
    if (!OnPage(r.I16(col::NO))) break;
    db::MovePrevious(kFileDornui);
  }
  // Runs from the bottom up so that no slot is overwritten before it has been copied.
  for (int i = kPageSlots; i >= 2; --i) g.page[i] = g.page[i - 1];
  g.page[1] = Slot{r, RowFiguresOf(r), kind};
  TotalsSubtract(g.E, RowTotals(r));
  TotalsFromPage();
  PageDraw();
}

}  // namespace livestock
