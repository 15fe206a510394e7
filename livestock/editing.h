// The edit loop: the cursor on one animal (its first line, 6-22) and one of
// its twelve fields, the input on that field, the key that ended it and the
// menu choices.
//
// - Enter stores a changed field at once (the row is saved) and moves on;
//   Enter without a change writes nothing. A number that is not one number,
//   a year outside 0-99 or a month outside 0-12 stores nothing: a beep, the
//   old value shown again, the cursor stays. An empty number stores 0.
// - A field typed into but left without Enter shows its stored value again.
// - Typing 1-200 into the purchase source stores that description.
#pragma once

#include <string>

namespace livestock {

struct EditState {
  int line = 6;
  int field = 1;
  int direction = 1;  // 1 horizontal, 2 vertical
  std::string key;    // the key that ended the last input
  std::string text;
  int changed = 0;
};
EditState& Editing();

// The loop's entry; never returns.
[[noreturn]] void EditLoop();
// One round: the input on the current field, then its key.
void EditRound();
// Whether the cursor is on the purchase source.
bool OnSourceField();

void InputDirectionDialog();
// The kind dialog: the kind chosen, or unchanged on Esc or a menu choice
// (returns whether a kind was chosen). At start-up it asks until one is.
bool KindDialog();
void KindDialogAtStart();
// Menu 1, item 1: another kind loaded and drawn.
void KindChange();

// Back to the state before the loop started (tests).
void EditingReset();

}  // namespace livestock
