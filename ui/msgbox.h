// Ready-made modal dialogs: the message box and the list pick.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The text holds lines separated by "|"; empty button texts mean none.
// Returns 1 to 3 for the button chosen, 0 when the box cannot open or Esc
// was pressed and no button is named "CANCEL".
int MessageBox(int style, const std::string& text, int row1, int col1, int row2, int col2,
               const std::string& button1, const std::string& button2, const std::string& button3);

// items[1..count] are offered (items[0] is not used, but every entry counts
// for the width). Returns the entry chosen, 0 when cancelled.
int ListPick(const std::vector<std::string>& items, int count, const std::string& title);

// The lines of a message box text: split at each "|" that is a character of
// its own (never the trail byte of a double-byte character).
std::vector<std::string> MessageLines(const std::string& text);

}  // namespace ui
