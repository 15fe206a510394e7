// RASTO, the blue-return settlement statements: the breakdown of receipts
// (page 1, F.1), the income statement (page 2, F.2), the balance sheet (page
// 3, F.3) and the owner's drawings and contributions (page 4, F.4) of the
// fiscal year, computed from the year totals per account, the inventory, the
// adjusting entries and the opening balance sheet.
//
// What a reader may rely on:
// - The program reads its six tables under fixed file numbers and writes
//   nothing but the unsold-products mode (bunaomodo), one row in one commit.
// - The statement data lives in one instance (Statements()) from one load
//   (StatementsCompute) to the next. A load clears everything first, the two
//   computed flags included, so a load that stops early leaves no statement
//   of an earlier load behind.
// - Rows are 1-based as the pages number them; nothing is dropped for room:
//   the receipts, the owner's lists and the income statement grow as the
//   books need.
// - A cleared text is empty (never zero bytes) and shows blank.
// - Amounts are exact Money; the inventory value of an item is RYO x TAN
//   plus one half, rounded downward, the control sum of the income statement
//   a 64-bit number of yen rounded per row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/money.h"
#include "db/layout.h"

namespace statements {

using base::Money;

// File numbers every part of the program uses.
constexpr int kFileGenkin = 1;   // TOU.DAT GENKIN, NOIDX
constexpr int kFileGisken = 2;   // SUI.DAT giskenosi, kubidx
constexpr int kFileKyunen = 3;   // SUI.DAT KYUNENTOROKU, KYUIDX or KODIDX
constexpr int kFileMode = 5;     // TOU.DAT bunaomodo, NOIDX
constexpr int kFileNovar = 14;   // TOU.DAT NOVARTAISYAKU, NOIDX
constexpr int kFileTrofe = 15;   // TOU.DAT TROFE, NOIDX

// The line style of the frames' dashed lines.
constexpr uint16_t kDashed = 0x7777;

// The unsold-products mode as bunaomodo keeps it.
constexpr int kModeBlueReturn = 1;
constexpr int kModeAnalysis = 2;

struct ReceiptRow {
  std::string code;  // 3 bytes
  std::string name;  // 12 bytes, blank padded
  Money opening, sales, consumption, closing;
};

// One line of the owner's lists: the KYUNENTOROKU row it copies.
struct OwnerRow {
  std::string code;  // 3 bytes
  std::string name;  // 14 bytes
  Money amount;      // KIN as stored
};

struct IncomeRow {
  std::string label, number, remark;
  Money amount;  // 0 shows blank
};

struct BalanceRow {
  std::string assetLabel, assetRemark, liabilityLabel, liabilityRemark;
  Money assetOpening, assetClosing, liabilityOpening, liabilityClosing;
};

constexpr int kIncomeRowsMin = 70;   // the statement's room before it grows
constexpr int kReceiptRowsMin = 50;
constexpr int kBalanceRows = 50;
constexpr int kBalanceRowsUsed = 26;

struct StatementData {
  int page = 1;
  int cursor = 1, top = 1;  // the highlighted visible row, the row in the first visible row
  int ownerTop = 1;         // the first owner's row shown on page 4
  bool incomeComputed = false, balanceComputed = false;
  float deduction = 0;  // the blue-return special deduction; 0: not loaded

  std::vector<ReceiptRow> receipts;
  Money openingTotal, salesTotal, consumptionTotal, closingTotal;
  Money miscIncome;
  std::vector<OwnerRow> drawings, contributions;
  Money drawingsTotal, contributionsTotal;

  std::vector<IncomeRow> income;  // [0] unused; rows 1 to 48 + extras in use
  int extras = 0;                 // s: expense rows outside the fixed ones
  int64_t controlSum = 0;

  std::array<BalanceRow, kBalanceRows + 1> balance{};  // [0] unused
  Money assetOpeningTotal, assetClosingTotal, liabilityOpeningTotal, liabilityClosingTotal;
  Money economicSurplus, nextYearCapital;

  std::vector<std::string> codeList;  // [0] unused; built once
};
StatementData& Statements();

// ---- program.cpp: start-up, menu, keys, modes ----

// The program's entry; never returns (it leaves only by a hand-over).
[[noreturn]] void StatementsMain();
// The key loop of the pages after start-up: page keys and menu choices.
[[noreturn]] void StatementsKeyLoop();
// The six tables with their indexes; a bunaomodo without its index gets
// "noidx" (unique, "no") and the setting is tried again. Any other error
// ends the program through the standard handler.
void StatementTablesOpen();
// Window 1, the waiting window; the caller closes it.
void ProgressWindowShow();
// Asks for the unsold-products mode and writes it (Esc writes nothing).
void ProductModeDialog();
void AccountCodeListShow();
// A key of the statement pages (arrows and page keys).
void StatementKey(const std::string& key);
// The unsold-products mode in force: the row's NO, -1 when bunaomodo is empty.
int UnsoldProductModeRead();

// ---- text.cpp: the statements' texts ----

// The amount text of the balance sheet and the print: whole yen (halves away
// from zero) with "," between groups of three, "-" before a negative amount,
// right-aligned in width; an amount that rounds to 0 is two blanks. A text
// wider than the field shows its plain digits when they fit, else the field
// is filled with "*".
std::string StatementAmountText(Money amount, int width);
// The magnitude of an amount.
constexpr Money Abs(Money m) { return m < Money{} ? -m : m; }
// A "#" picture of an amount; blanks for 0 unless zeroShown.
std::string AmountPicture(const char* picture, Money amount, bool zeroShown = false);
// Text at a cell in the current colours.
void At(int row, int col, const std::string& text);
// Colours 7 on 0, text and graphics cleared, the menu bar drawn again.
void PageClear();
// The fiscal year as the screen prints a number: " 8 ".
std::string YearText();
// The footer band of pages 1 to 4 on row 25.
void FooterShow(const std::string& text);

enum class Scroll { Down, Up, PageOn, PageBack };
// Moves the cursor (Down, Up) within the visible rows, and the view at the
// edges or by fifteen rows, its first row kept within 1 and topLimit.
void ListScroll(Scroll how, int visibleRows, int topLimit);

// ---- load.cpp ----

void StatementsCompute();
// The year's rows of KYUNENTOROKU in KYUIDX order: from the first with
// KYUNO >= 1 until the first of another year.
void YearRowsWalk(const std::function<void(const db::Record&)>& each);
// The stored name of a receipts row made to fit its 12 bytes.
std::string ReceiptName(const std::string& storedName);

// ---- receipts.cpp: page 1 ----

void ReceiptsPageShow();
void ReceiptsRowsDraw();
void ReceiptsScrollDown();
void ReceiptsScrollUp();

// ---- income.cpp: page 2 ----

void IncomeStatementCompute();
void IncomePageFrame();
void IncomeRowsDraw();
void IncomeScroll(Scroll how);
void DeductionDialog();
// Row 46 + s and row 7 of the income statement.
Money IncomeBeforeDeduction();
int IncomeRowCount();  // 48 + s

// ---- balance.cpp: page 3 ----

// Menu 1 item 3: the income statement first when its row 7 is zero.
void BalancePageShow();
void BalanceSheetCompute();
void BalanceRowsDraw();
void BalanceScroll(Scroll how);
void AssetRemarksShow();
void LiabilityRemarksShow();

// ---- owner.cpp: page 4 ----

void OwnerAccountsShow();
void OwnerAccountsRowsDraw();
void OwnerScroll(Scroll how);

// ---- print.cpp ----

// Menu 3 item 1: the confirmation, the ready wait, the printing window, the
// job of the page on the screen, the job's end.
void StatementsPrint();
// The job itself: the set-up and the statement(s) of a page; false when Esc
// before a detail line stopped it there.
bool StatementsJobSend(int page);

// Every module of the program back to the state before start-up (tests).
void StatementsReset();

}  // namespace statements
