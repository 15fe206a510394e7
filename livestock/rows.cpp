/*
 * Holds the current kind's page of nine rows and its totals in one static state, and moves rows
 * between that state and DORNUI. RowsLoad sums the kind into S, puts its last rows on the page,
 * fills the free slots with new rows and derives E. For a changed slot, RowCompute refreshes the
 * figures, TotalsFromPage rebuilds S from E, and RowSave stores the row. The table has one current
 * index, so numbering needs NOIDX and loading or saving needs GAMIDX.
 */
#include "livestock/rows.h"

#include "base/format.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "platform/reset.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace livestock {

namespace {

namespace col = db::dornui;

LivestockState gState;

// Exists only for its initialiser, which hands RowsReset over at start-up, after gState above.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("livestock.rows", platform::ResetLayer::Program, RowsReset);

// Works from the records, not the cached figures, and leaves out slot 0.
Totals PageSums() {
  Totals sums{};
  for (int slot = 1; slot <= kPageSlots; ++slot) TotalsAdd(sums, RowTotals(gState.page[slot].record));
  return sums;
}

// Expects NOIDX to be current, and moves the table's current row.
bool NumberTaken(int no) {
  db::SeekEqual(kFileDornui, {int16_t(no)});
  return !db::TableEof(kFileDornui);
}

int16_t HighestNumber() {
  db::MoveLast(kFileDornui);
  return db::TableEof(kFileDornui) ? 0 : db::RecordRetrieve(kFileDornui).I16(col::NO);
}

}  // namespace

const std::array<LivestockKind, 5>& LivestockKinds() {
  static const std::array<LivestockKind, 5> kinds = {{
      {"", "", "", 0},
      {"乳用牛", "乳牛育", "551", 6},
      {"繁殖和牛", "和牛育", "551", 5},
      {"種雌豚", "雌豚育", "555", 3},
      {"種雄豚", "雄豚育", "555", 3},
  }};
  return kinds;
}

std::string KindField(const std::string& gam) { return base::FitField(gam, kKindBytes); }

// Pads both sides to ten bytes before comparing. The empty entry 0 is not searched, so a blank
// kind gives 0.
int LivestockKindIndex(const std::string& gam) {
  const std::string field = KindField(gam);
  for (int k = 1; k <= 4; ++k)
    if (KindField(LivestockKinds()[k].gam) == field) return k;
  return 0;
}

db::Record EmptyRow(int16_t no) {
  db::Record r(db::kDornuiLayout);
  r.SetI16(col::NO, no);
  return r;
}

bool Matured(const db::Record& r) { return r.I16(col::ONEN) != 0; }

RowFigures RowFiguresOf(const db::Record& r) {
  RowFigures f;
  // With KMOT 100,000, KSIR 20,000 and SIR 80,000, A is 120,000 and B 80,000; the 200,000 goes to
  // M if ONEN is set, else to N.
  f.A = r.Amount(col::KMOT) + r.Amount(col::KSIR);
  f.B = r.Amount(col::MOT) + r.Amount(col::SIR);
  (Matured(r) ? f.M : f.N) = f.A + f.B;
  return f;
}

Totals RowTotals(const db::Record& r) {
  const RowFigures f = RowFiguresOf(r);
  // The order must match the enum Total.
  return {f.A, f.B, r.Amount(col::MOT), r.Amount(col::SIR), f.M, f.N};
}

void TotalsAdd(Totals& into, const Totals& what) {
  for (int k = 0; k < kTotals; ++k) into[k] += what[k];
}

void TotalsSubtract(Totals& from, const Totals& what) {
  for (int k = 0; k < kTotals; ++k) from[k] -= what[k];
}

LivestockState& Livestock() { return gState; }

void RowCompute(int slot) { gState.page[slot].figures = RowFiguresOf(gState.page[slot].record); }

void RowsLoad() {
  LivestockState& g = gState;
  for (Slot& s : g.page) s = Slot{EmptyRow(0), {}, std::string(kKindBytes, '\0')};
  g.S = {};
  g.E = {};
  const std::string kind = KindField(g.kind);

  db::IndexSet(kFileDornui, "GAMIDX");
  db::MoveFirst(kFileDornui);
  db::Record r(db::kDornuiLayout);
  while (!db::TableEof(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    // No MoveNext after the deletion: the loop relies on the next row becoming current.
    if (r.IsBlank(col::NAM)) {
      db::RecordDelete(kFileDornui);
      continue;
    }
    // Smaller kinds are passed over without being summed; the first greater one ends the walk.
    const std::string gam = r.Str(col::GAM);
    if (gam == kind)
      TotalsAdd(g.S, RowTotals(r));
    else if (gam > kind)
      break;
    db::MoveNext(kFileDornui);
  }

  // The kind's last rows, oldest at the top.
  int taken = 0;
  // The walk stopped just past the kind's last row, so one step back reaches it.
  db::MovePrevious(kFileDornui);
  while (taken < kPageSlots && !db::TableBof(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    if (r.Str(col::GAM) != kind) break;
    // Rows arrive last first, so each pushes the others down: of twelve rows, slots 1-9 end up
    // with the fourth to the twelfth.
    for (int i = kPageSlots; i >= 2; --i) g.page[i] = g.page[i - 1];
    g.page[1] = Slot{r, RowFiguresOf(r), kind};
    ++taken;
    db::MovePrevious(kFileDornui);
  }

  db::IndexSet(kFileDornui, "NOIDX");
  g.lastNumber = HighestNumber();
  // Each new row is inserted before the next number is sought, so no number is given twice.
  for (int slot = taken + 1; slot <= kPageSlots; ++slot) g.page[slot] = EmptySlotInserted(NextNumber(kWrapLoading));
  EarlierTotals();
  // A wrapped number may have left lastNumber low; this sets it back to the highest.
  g.lastNumber = HighestNumber();
}

// Needs S to cover the page as it stands: S 500 and a page of 300 give E 200. If the page then
// grows to 350, TotalsFromPage makes S 550.
void EarlierTotals() {
  gState.E = gState.S;
  TotalsSubtract(gState.E, PageSums());
}

void TotalsFromPage() {
  gState.S = gState.E;
  TotalsAdd(gState.S, PageSums());
}

// Integer division gives both lines of a slot the same result: 6 and 7 give 1, 22 gives 9.
int RowSlot(int line) { return (line - 4) / 2; }

bool OnPage(int16_t no) {
  for (int slot = 1; slot <= kPageSlots; ++slot)
    if (gState.page[slot].record.I16(col::NO) == no) return true;
  return false;
}

int16_t NextNumber(int wrapAt) {
  LivestockState& g = gState;
  // The caller's index is put back at the end, but not its row position.
  const std::string index = db::IndexCurrent(kFileDornui);
  DornuiIndexEnsure("NOIDX");
  int next = g.lastNumber + 1;
  if (g.lastNumber >= wrapAt || NumberTaken(next)) {
    g.numberWrapped = true;
    next = 1;
    while (next <= kWrapScrolling && NumberTaken(next)) ++next;
    // The search stops at 1000 when 1-999 are all taken.
    if (next > kWrapScrolling) next = HighestNumber() + 1;
  }
  db::IndexSet(kFileDornui, index);
  g.lastNumber = int16_t(next);
  return g.lastNumber;
}

void NumberWrapTell() {
  if (!gState.numberWrapped) return;
  gState.numberWrapped = false;
  ui::MessageBox(1, "管理Ｎｏが上限に達しました|空いている番号を使います　管理Ｎｏの変更で付け替えてください", 10, 8, 14,
                 72, "", "", "");
  ui::TextColorSet(7, 0);
}

Slot EmptySlotInserted(int16_t no) {
  // The zero-byte storedKind lets RowSave find this row before it has a kind.
  Slot s{EmptyRow(no), {}, std::string(kKindBytes, '\0')};
  db::RecordInsert(kFileDornui, s.record);
  return s;
}

void DornuiIndexEnsure(const char* index) {
  if (!db::NameEquals(db::IndexCurrent(kFileDornui), index)) db::IndexSet(kFileDornui, index);
}

void RowSave(int slot) {
  Slot& s = gState.page[slot];
  s.record.SetStr(col::GAM, gState.kind);
  DornuiIndexEnsure("GAMIDX");
  // Seeks under the old kind, since the stored row still carries it; storedKind may change only
  // afterwards.
  db::SeekEqual(kFileDornui, {s.storedKind, s.record.I16(col::NO)});
  if (db::TableEof(kFileDornui))
    db::RecordInsert(kFileDornui, s.record);
  else
    db::RecordUpdate(kFileDornui, s.record);
  s.storedKind = KindField(gState.kind);
}

std::string LivestockAmountText(Money amount, int width) {
  const Money yen = amount.RoundedToYen();
  // Zero is tested after rounding, so a fraction that rounds away also shows "0".
  return yen == Money{} ? base::AlignRight("0", width) : base::NumberCommaField(yen, width);
}

void RowsReset() { gState = LivestockState(); }

}  // namespace livestock
