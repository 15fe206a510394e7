// The editing loop: the input on one field of the current row, the key that
// ended it (store and recompute on Enter, move on the arrows, scroll at the
// page edges), the choice dialogs and the dispatch of the menu bar.
#pragma once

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
// Acts on a key as the loop does after an input; "menu" dispatches the
// pending choice from the menu table.
void LedgerKey(const std::string& key);
// Moves the input to a field, drawing the other page first when the field
// lies on it.
void FieldGoTo(LedgerField field);
// The computation of a slot after a change on the amounts page.
void RowRecompute(int slot);
// The slot's row drawn again on the page in force.
void RowRedraw(int slot);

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

// Back to the state before the loop started (tests).
void EditingReset();

}  // namespace ledger
