// The editing loop: the input on one field of the current row, the key that
// ended it (store and recompute on Enter, move on the arrows, scroll at the
// page edges), the choice dialogs and the dispatch of the menu bar.
#pragma once

#include <functional>
#include <string>

#include "ledger/asset.h"

namespace ledger {

enum class LedgerField {
  KNO, SYUR, MEIS, SYUT, SYOK, Limit,
  SYUTNEra, SYUTNYear, SYUTT, HAINEra, HAINYear, HAIT, TAI, SENY, OpeningValue,
  BUM1, BUM2, BUM3, BUM4, BUM5, BUM6, BIKOU,
};

struct EditState {
  LedgerField field = LedgerField::KNO;
  std::string key;   // the key that ended the last input
  std::string text;  // what was typed
  int changed = 0;
  std::string choice;  // the kind or era of a choice dialog
};
EditState& Editing();

// Screen line and column of the current field; whether it is on the shares page.
int CurrentLine();
int CurrentColumn();
bool OnSharesPage();
bool FieldOnSharesPage(LedgerField field);

// Draws the row cursor round slot 1 and runs the loop; never returns.
[[noreturn]] void LedgerMainLoop();
// One round of the loop: the input on the current field, then its key.
void LedgerRound();
// Acts on a key as the loop does after an input.
void LedgerKey(const std::string& key);
// A menu choice.
void LedgerMenuDispatch(int menu, int item);

// Both pages redrawn with the row cursor.
void AmountsPageShow();
void SharesPageShow();
// The page the input is on.
void CurrentPageShow();
// The amounts page, with an input on the shares page moved to KNO so that it
// stays where it can be seen.
void AmountsPageReturn();

// Choice dialogs: key comes back Enter, or Left or Right when the dialog was
// left with them; any other event leaves key and the choice as they were.
void KindChoiceDialog(std::string& key, std::string& kind);
void EraChoiceDialog(std::string& key, std::string& era);
// The base of the current slot as a percentage of its price.
void BaseChoiceDialog();

// The operations of the menu that other modules provide; an empty one makes
// its item do nothing.
struct LedgerOperations {
  std::function<void()> kindTotals;           // menu 1 item 1 (F1)
  std::function<void()> kindTotalsNext;       // Page Down while KindTotalsMode
  std::function<void()> kindTotalsEnd;        // Esc while KindTotalsMode
  std::function<void()> search;               // menu 1 item 2
  std::function<void()> searchEnd;            // Esc while SearchMode
  std::function<void()> assetDelete;          // menu 1 item 3
  std::function<void()> kindLimitDialog;      // menu 2 item 2
  std::function<void()> departmentCodes;      // menu 2 item 4 (F5)
  std::function<void()> depreciationPosting;  // menu 3 item 1
  std::function<void()> disposalPosting;      // menu 3 item 2
  std::function<void()> print;                // menu 4 item 1
  std::function<void()> checks;               // menu 6 item 1
  std::function<void()> simulation;           // menu 7 item 1
};
LedgerOperations& Operations();

// Back to the state before the loop started (tests).
void EditingReset();

}  // namespace ledger
