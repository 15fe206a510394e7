// The livestock rows in memory: the four kinds, the figures of one animal,
// the page of nine animals, the kind's totals, the filling of the page from
// DORNUI and the saving of a row back into it.
//
// What the rest of the program may rely on:
// - An animal has matured once ONEN is not 0, whatever OTUK holds: its cost
//   is in M (the year's matured value) and S5, never in N and S6.
// - The subtotals S cover the current kind's rows up to and including the
//   page's last row, the brought-forward totals E those before the page, and
//   S = E + the sums over slots 1-9 after every step.
// - Every row on the page exists in DORNUI. A row is found again by its NO
//   and the kind it was last stored under (GAMIDX); a row that is no longer
//   there is inserted again when it is saved.
// - A new row takes LastNumber + 1 up to the wrap point (998 while the page
//   is filled, 999 while it scrolls); past it, or when that number is taken,
//   the lowest number from 1 that no row holds, and the operator is told
//   (NumberWrapTell); with 1-999 all taken, the number after the highest.
// - Loading deletes the nameless rows it passes; its writes and the load
//   itself wait for nothing, so they land with the action that called it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "db/layout.h"
#include "db/money.h"

namespace livestock {

using db::Money;

constexpr int kKindBytes = 10;
constexpr int kNameBytes = 26;
constexpr int kSourceBytes = 12;
constexpr int kPageSlots = 9;

struct LivestockKind {
  const char* gam;         // DORNUI's GAM, without its padding
  const char* heading;     // the year-end entry's MID
  const char* incomeCode;  // the account of the home-bred animals' income
  int16_t usefulLife;      // TAI of the matured animal as an asset
};
// Index 1-4 (index 0 unused): 乳用牛, 繁殖和牛, 種雌豚, 種雄豚.
const std::array<LivestockKind, 5>& LivestockKinds();
// The index of a kind's 10-byte name (or the name without padding), 0 for none.
int LivestockKindIndex(const std::string& gam);
// The 10-byte field of a kind name.
std::string KindField(const std::string& gam);

// A cleared DORNUI record with only its number: an empty row.
db::Record EmptyRow(int16_t no);
bool Matured(const db::Record& r);

struct RowFigures {
  Money A;  // carried: KMOT + KSIR
  Money B;  // this year's: MOT + SIR
  Money M;  // matured: A + B once ONEN is set
  Money N;  // carried forward: A + B while ONEN is 0
};
RowFigures RowFiguresOf(const db::Record& r);

// S1-S6 or E1-E6: carried, this year's, stock cost, feed cost, matured,
// carried forward.
enum Total { kCarried, kThisYear, kStockCost, kFeedCost, kMaturedValue, kCarriedForward, kTotals };
using Totals = std::array<Money, kTotals>;
// The six figures one row adds to the totals.
Totals RowTotals(const db::Record& r);
void TotalsAdd(Totals& into, const Totals& what);
void TotalsSubtract(Totals& from, const Totals& what);

struct Slot {
  db::Record record;
  RowFigures figures;
  std::string storedKind;  // GAM of the row as DORNUI holds it now
};

struct LivestockState {
  std::string kind = std::string(kKindBytes, ' ');  // the current kind; blank until chosen
  std::array<Slot, kPageSlots + 1> page;            // slots 1-9 shown; 0 takes the row pushed out
  Totals S{}, E{};
  int16_t lastNumber = 0;
  bool numberWrapped = false;  // a new row took a freed number since the last NumberWrapTell
};
LivestockState& Livestock();

void RowCompute(int slot);
// Fills the page and the totals for the current kind.
void RowsLoad();
// E := S minus the page's sums; S := E plus the page's sums.
void EarlierTotals();
void TotalsFromPage();
// The page's slot of a screen line of the cursor (6, 8, ..., 22).
int RowSlot(int line);
// Whether a number is held by a row on the page.
bool OnPage(int16_t no);
// The number of a new row (see above); LastNumber follows it.
int16_t NextNumber(int wrapAt);
constexpr int kWrapLoading = 998;
constexpr int kWrapScrolling = 999;
// The message about a freed number, once after the load or scroll that took it.
void NumberWrapTell();
// Makes a DORNUI index current unless it is already.
void DornuiIndexEnsure(const char* index);
// Stores the slot's row under the current kind.
void RowSave(int slot);
// A new empty row inserted into DORNUI.
Slot EmptySlotInserted(int16_t no);

// The page moved by one animal: slots 1-8 take 2-9 and slot 9 the row given.
void PageShiftUp(const Slot& row);
// One animal further down: the next row of the kind after slot 9's, never
// one already on the page, or a new empty row at the kind's end; nothing
// while slot 2 has never been named. The page is drawn again.
void PageScrollDown();
// One animal further up: the row of the kind before slot 1's that is not on
// the page; nothing at the table's start, at a row that was never named or
// at another kind. The page is drawn again.
void PageScrollUp();

// The amount rounded to whole yen, with a comma before every group of three
// digits, "-" in front of a negative amount and "0" for zero, right-aligned
// in width characters. An amount whose comma form is wider than the field
// shows its plain digits when they fit, else fills the field with "*".
std::string LivestockAmountText(Money amount, int width);

// Back to the state before start-up (tests).
void RowsReset();

}  // namespace livestock
