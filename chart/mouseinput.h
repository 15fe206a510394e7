// Mouse-aware line input: the one-line entries of programs that edit numbers
// in place on a text screen and must also end an entry on a click (the cost
// decomposition's ratio and cost cells). Keys are read through MenuKey, so a
// pending menu choice ends the entry with "menu"; the editing of a key is
// that of NumberInput and TextInput (ui/lineinput.h, their cores).
//
// What a caller may rely on:
// - NumberInputMouse: the field ends at column (its right end) and reaches
//   width cells to the left, never left of column 1; it starts empty and the
//   text grows to the left. The cursor stands where the next character goes.
//   It ends with the key on Enter, Esc, Tab, the arrows, End, the page keys
//   and f·1 to f·5; with "menu" on a menu choice; and at once, with the key
//   of that poll (normally none), while the left button is down. The column
//   the caller gave is never moved: every return leaves the caller's cursor
//   in its cell column.
// - The mouse values are those of the last MouseRead, 0 when no mouse is
//   there (left -1 while the button is down).
// - TextInputMouse is TextInput (the front end on while it runs, the old
//   cells back at the end unless Delete emptied the field), ending on the
//   keys of TextInput and also on f·1 to f·5 and the key code 31h.
#pragma once

#include <string>

namespace chart {

struct MouseValues {
  int row = 0, column = 0, left = 0;
};

void NumberInputMouse(std::string& key, int row, int column, int width, int& changed, std::string& text,
                      MouseValues& mouse);
void TextInputMouse(std::string& key, int row, int column, int width, int& changed, std::string& text);

// The keys that end NumberInputMouse (besides "menu" and the mouse).
bool NumberInputMouseEndKey(const std::string& key);

}  // namespace chart
