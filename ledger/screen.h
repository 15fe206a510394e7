// The ledger screen: the amounts page and the shares page, five assets of
// three lines each between the headings and the total lines, the grid on the
// graphics screen behind them, the row cursor, and the amount texts.
#pragma once

#include <string>

#include "ledger/asset.h"

namespace ledger {

// First screen line of a slot (3 x slot + 3).
int RowScreenLine(int slot);

// The title on line 2, with the year given (the fiscal or the simulated year).
void TitleDraw(int year);

void AmountsPageHeadings();
// Computes what the slots miss, draws the five rows and the total lines.
void AmountsPageDraw();
// One row of the amounts page at its first line; adds the slot into the
// totals and, for Enter, redraws the total lines.
void AmountsRowDraw(const std::string& key, int slot, int line);
void TotalsDraw();

void SharesPageHeadings();
void SharesPageDraw();
// Adds the slot into the totals and draws its shares-page row.
void SharesRowDraw(int slot);

// The row cursor: a box round the slot's three lines, put with exclusive-or
// so that the same operation draws and removes it. RowCursorInit draws the
// outline round slot 1 and keeps its top and left edges.
void RowCursorInit();
void RowCursorShow(int slot);
void RowCursorHide();
int RowCursorSlot();  // 0 while not shown
// Forgets the row cursor (tests).
void ScreenReset();

// The box over the kind or the era field while its choice dialog is open.
enum class HighlightField { Kind, Era };
void FieldHighlight(HighlightField field, int line, bool on);

void LedgerHelpShow();

// An amount for windows and print: whole yen with thousands commas, right
// aligned in the width; 0 is blank. An amount is never cut: one whose commas
// do not fit shows its plain digits, one whose digits do not fit fills the
// width with "*".
std::string AmountText(Money amount, int width);
// A number as the programs print it: a leading blank or "-", the digits and
// a trailing blank.
std::string SignedNumberText(long value);

// Prints at a cell in the current colours; zero bytes show as blanks.
void PutAt(int row, int col, const std::string& text);

}  // namespace ledger
