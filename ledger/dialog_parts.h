// Small pieces the ledger's dialogs share: text at a cell of the current
// window, the focus on push buttons and on an edit field over them, and the
// number a typed text stands for.
#pragma once

#include <cstdint>
#include <string>

namespace ledger {

// Text at a cell of the current window, in its colours; zero bytes of a
// never-written field show as blanks.
void WindowAt(int row, int col, const std::string& text);
// Moves the focus from one button of the current window to another; a
// focused push button is shown as the default one.
void ButtonFocusMove(int& focus, int to);

// Where the input of a dialog with one edit field over push buttons is: on
// the field, or on a button.
struct FieldFocus {
  bool inField = true;
  int button = 1;
};
// Runs the dialog once at the focus and gives its event. A click on the field
// enters it; Down leaves it for the first button.
int FieldDialogStep(FieldFocus& f);
// The input leaves the field for the first button.
void FieldLeave(FieldFocus& f);
// The whole number a typed text stands for (VAL, halves to even).
int16_t TypedNumber(const std::string& text);

}  // namespace ledger
