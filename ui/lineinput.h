// One-line entry straight on the screen, outside dialogs: text typed through
// the input front end and numbers typed right-aligned. Both read keys through
// MenuKey so that shortcuts stay live, and hand the ending key back.
//
// The mouse-aware inputs of the charts (chart/mouseinput.h) are built on
// the same editing: TextInput with its own ending keys (TextInputUntil), and
// the number field's core (NumberEntry: the state of a field being typed and
// what one key does to it and to the screen) in a key loop of their own, so
// a key edits a field the same way in every entry.
#pragma once

#include <string>

namespace ui {

// The field is row, columns col to col + width - 1 (width at most 80 - col).
// changed is 1 when any key changed the field, 0 otherwise. The text holds
// whole characters only: every Shift-JIS double-byte character is taken, one
// that does not fit in the rest of the width beeps and is not stored, and
// Backspace removes the last character whole.
void TextInput(std::string& key, int row, int col, int width, int& changed, std::string& text);
// col is the rightmost column; the field is columns col - width + 1 to col.
void NumberInput(std::string& key, int row, int col, int width, int& changed, std::string& text);

// Whether a key string ends both inputs (Enter, Esc, arrows, End, page keys).
bool LineInputEndKey(const std::string& key);

// A line typed at the cursor, as BASIC's LINE INPUT takes it on the text
// screen: the prompt printed, each typed character echoed after it (wrapping
// and scrolling as Print does), Backspace removing the last character whole
// from the line and the screen, Enter ending the line with a line end. It
// takes the single-byte characters 20h-7Eh and A1h-DFh and double-byte
// characters, which come through the input front end: the front end is on
// while the line is read and off afterwards. A character that would make the
// line longer than maxBytes beeps and is not taken; other keys are ignored.
std::string LineRead(const std::string& prompt, size_t maxBytes = 255);
// The block cursor (scan lines 0 to 15) shown at a cell of the row, the
// column kept within 1-80.
void LineInputCursorAt(int row, int col);

// TextInput with another set of ending keys (besides "menu").
void TextInputUntil(std::string& key, int row, int col, int width, int& changed, std::string& text,
                    bool (*endKey)(const std::string& key));

// A number field being typed: the text grows to the left and its last
// character stands at the right end.
struct NumberEntry {
  int row = 0, right = 0, width = 0;
  std::string text;
  int column = 0;  // where the next character goes
  int changed = 0;
};
// The text window the whole screen, the menu layout recomputed, the text
// empty; width cut so that the field never reaches left of column 1.
NumberEntry NumberEntryStart(int row, int right, int width);
// Digits, "-" and "." are typed while the text is shorter than the width,
// Backspace drops the last character, Delete blanks the whole field. False
// for any other key, which changes nothing.
bool NumberEntryKey(NumberEntry& e, const std::string& key);

}  // namespace ui
