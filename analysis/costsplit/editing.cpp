/*
 * Runs the operator's dialogue with the cost table. Each round reads one entry at the cursor, then
 * its closing key stores the value, moves the cursor, scrolls, or starts a menu action. The
 * position lives in the shared state as a screen row and column plus the offsets top and off, and
 * Store turns these into an account and a department. Stored cells adjust the totals by
 * difference, while switching or clearing a set computes the shown set again before the page is
 * drawn.
 */
#include "analysis/costsplit/editing.h"

#include <algorithm>

#include "analysis/costsplit/arith.h"
#include "analysis/costsplit/books.h"
#include "analysis/costsplit/costsplit.h"
#include "analysis/costsplit/print.h"
#include "analysis/costsplit/save.h"
#include "analysis/costsplit/screen.h"
#include "analysis/costsplit/simulation.h"
#include "base/number.h"
#include "chart/mouseinput.h"
#include "platform/console.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace costsplit {

namespace {

constexpr int kLeftCost = 50, kLeftRatio = 53, kRightCost = 69, kRightRatio = 72;
// Rows 5 to 21 make the 17 account rows of a page.
constexpr int kFirstRow = 5, kLastRow = 21, kRowsShown = 17;

// Column and width are set together, so that the entry field fits the cell: 8 for a cost, 3 for a
// ratio.
void CursorAt(int col) {
  State().cursorCol = col;
  State().cursorWidth = col == kLeftCost || col == kRightCost ? 8 : 3;
}

int ShownAccounts() { return ShownSet().accounts; }

// The cursor one row down: Return and Down alike, but Return shows the
// totals again and Down, at the last row, drops the keys typed ahead.
void MoveDown(bool isReturn) {
  // Within the page only the row left and the row entered are redrawn; at the bottom the cursor
  // stays and the accounts move under it.
  CostSplitState& g = State();
  if (g.cursorRow < kLastRow) {
    ++g.cursorRow;
    CostTableRowDraw(g.cursorRow - 1);
    CostTableRowDraw(g.cursorRow);
    if (isReturn) CostTotalsDraw();
    return;
  }
  // With 30 accounts top stops at 13, which puts account 30 on row 21. With 17 or fewer it never
  // grows.
  if (ShownAccounts() - kRowsShown > g.top) ++g.top;
  CostTablePageDraw();
  if (!isReturn) platform::ConsoleKeyFlush();
}

void MoveUp() {
  CostSplitState& g = State();
  if (g.cursorRow > kFirstRow) {
    --g.cursorRow;
    CostTableRowDraw(g.cursorRow + 1);
    CostTableRowDraw(g.cursorRow);
    return;
  }
  if (g.top > 0) --g.top;
  CostTablePageDraw();
  platform::ConsoleKeyFlush();
}

// An offset of 4 shows departments 5 and 6, the last pair. At either limit nothing is redrawn.
void OffsetBy(int step) {
  CostSplitState& g = State();
  const int off = std::clamp(g.off + step, 0, 4);
  if (off == g.off) return;
  g.off = off;
  CostTablePageDraw();
}

void MoveRight() {
  switch (State().cursorCol) {
    case kLeftCost: CursorAt(kLeftRatio); break;
    // The current year's costs cannot be typed, so the cursor passes over the cost cells there.
    // From the right ratio the cell stays and the departments shift instead.
    case kLeftRatio: CursorAt(SimulationShown() ? kRightCost : kRightRatio); break;
    case kRightCost: CursorAt(kRightRatio); break;
    default: OffsetBy(1); break;
  }
}

void MoveLeft() {
  switch (State().cursorCol) {
    case kLeftCost: OffsetBy(-1); break;
    case kLeftRatio:
      if (SimulationShown())
        CursorAt(kLeftCost);
      else
        OffsetBy(-1);
      break;
    case kRightCost: CursorAt(kLeftRatio); break;
    default: CursorAt(SimulationShown() ? kRightCost : kLeftRatio); break;
  }
}

// Return on a cell.
void Store(int changed, const std::string& text) {
  const CostSplitState& g = State();
  // Row 5 with top 0 is account 1; row 21 with top 13 is account 30. The cursor may also stand on
  // the total row or below it, hence the range test.
  const int i = g.top + g.cursorRow - 4;
  if (i < 1 || i > ShownAccounts()) return;  // no cell outside the account rows
  const bool leftPair = g.cursorCol == kLeftCost || g.cursorCol == kLeftRatio;
  const int d = g.off + (leftPair ? 1 : 2);
  // CostCellChange writes to the simulation whichever set is shown. This relies on the cursor
  // moves and CursorAfterSwitch keeping the cursor off cost columns in the current year.
  if (g.cursorCol == kLeftCost || g.cursorCol == kRightCost) {
    CostCellChange(i, d, Money::FromDouble(base::Val(text)));
  } else if (changed) {
    // Reached only after typing, so pressing Return down a column of ratios leaves them as they
    // are.
    RatioCellChange(i, d, base::RoundToInt16(base::Val(text)));
  }
}

void Redraw() {
  CostSplitCompute();
  CostTablePageDraw();
}

// The save comes first because the hand-over ends the key loop.
void Leave() {
  CostSplitSave();
  BreakEvenAnalysisRun();
}

// An answer of 0 leaves everything untouched. The clear acts on the set its menu item names, which
// need not be the one shown; Redraw then computes the shown set.
void ClearAsked(const char* question, int col2, void (*clear)()) {
  if (ui::MessageBox(1, question, 10, 10, 13, col2, "", "", "") == 0) return;
  clear();
  Redraw();
}

// The switch must come first, since the cursor correction and the redraw both work on the set that
// is shown afterwards.
void Switch() {
  SimulationSwitch();
  CursorAfterSwitch();
  Redraw();
}

}  // namespace

void CursorAfterSwitch() {
  CostSplitState& g = State();
  if (!SimulationShown() && g.cursorCol == kLeftCost) CursorAt(kLeftRatio);
  if (!SimulationShown() && g.cursorCol == kRightCost) CursorAt(kRightRatio);
  // Going from 79 accounts at top 62 to a set of 30 brings top down to 13; a set of 10 gives 0, as
  // the inner max stops a negative top.
  g.top = std::min(g.top, std::max(0, ShownAccounts() - kRowsShown));
}

ui::MenuTable CostSplitMenuTable() {
  return {
      {1, 0, "MENU1"},
      {1, 1, "Q: 終 了  :ESC", 1, Leave},
      {1, 2, "S: 変動比率全部削除", 1,
       [] { ClearAsked("現年度の全ての変動比率を０％にします", 47, CurrentRatiosClear); }},
      {2, 0, "S ｼﾐｭﾚｰｼｮﾝ"},
      {2, 1, "A: ｼﾐｭﾚｰｼｮﾝ切替", 1, Switch},
      {2, 2, "S: 変動比率全部削除", 1,
       [] { ClearAsked("シミュレーションの全ての変動比率を０％にします", 60, SimulationRatiosClear); }},
      {3, 0, "PRINT"},
      {3, 1, "P: 印刷  ", 1, CostTablePrint},
  };
}

void CostSplitRound() {
  CostSplitState& g = State();
  ui::MenuEnable();
  ui::MouseShow();
  platform::CursorShow(true);
  ui::TextColorSet(0, 7);
  std::string key, text;
  int changed = 0;
  chart::MouseValues mouse;
  chart::NumberInputMouse(key, g.cursorRow, g.cursorCol, g.cursorWidth, changed, text, mouse);
  ui::TextColorSet(7, 0);

  // Return is handled before the redraw below, because its text must reach Store and MoveDown
  // draws the row anyway.
  if (key == "\r") {
    Store(changed, text);
    MoveDown(true);
    return;
  }
  // The typed digits were not stored, so the row is drawn again from the set's own values.
  if (changed) CostTableRowDraw(g.cursorRow);
  if (key == "menu") {
    static const ui::MenuTable table = CostSplitMenuTable();
    // The print runs whatever the item of its menu.
    const int menu = ui::MenuQuery(0);
    const int item = ui::MenuQuery(1);
    ui::MenuDispatch(table, menu, menu == 3 ? 1 : item);
  } else if (key == ui::ExtendedKey(ui::key::Down)) {
    MoveDown(false);
  } else if (key == ui::ExtendedKey(ui::key::Up)) {
    MoveUp();
  } else if (key == "\t") {
    // 3 - off swaps 0 and 3. At offsets 1, 2 and 4 Tab does nothing.
    if (g.off == 0 || g.off == 3) {
      g.off = 3 - g.off;
      CostTablePageDraw();
    }
  } else if (key == ui::ExtendedKey(ui::key::Right)) {
    MoveRight();
  } else if (key == ui::ExtendedKey(ui::key::Left)) {
    MoveLeft();
  } else if (key == "\x1b") {
    Leave();
  }
}

void CostSplitLoop() {
  for (;;) CostSplitRound();
}

}  // namespace costsplit
