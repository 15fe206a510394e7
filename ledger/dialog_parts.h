// Small pieces the ledger's dialogs share: text at a cell of the current
// window, the focus on push buttons, and the number a typed text stands for.
#pragma once

#include <cstdint>
#include <string>

namespace ledger {

// Zero bytes of a never-written field show as blanks.
std::string Printable(std::string text);
// Text at a cell of the current window, in its colours.
void WindowAt(int row, int col, const std::string& text);
// Moves the focus from one button of the current window to another; a
// focused push button is shown as the default one.
void ButtonFocusMove(int& focus, int to);
// The whole number a typed text stands for (VAL, halves to even).
int16_t TypedNumber(const std::string& text);

}  // namespace ledger
