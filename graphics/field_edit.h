// The one-row text field of the graphics programs (picture changer and
// launcher): the text edited in place on the screen, keys read until one
// of the ending keys.
//
// What callers may rely on:
// - The text is Shift-JIS; widths and positions count bytes. A character
//   is taken only when it fits whole within the field's length: single-byte
//   characters 20h-7Eh and the half-width kana A1h-DFh, and every valid
//   double-byte character; the double quote never (the list files quote
//   their fields). A key that cannot be taken still counts as a change.
// - Typing into an empty text blanks the field first; each accepted
//   character is appended and the text printed from the field's start.
// - Backspace and Delete remove the text's whole last character.
// - A text longer than the field takes no more characters but can be
//   shortened; it prints up to column 80.
// - The ending keys (Inkey form) are returned: Enter, ESC, the four
//   arrows, End, Page Down, Page Up and F10. Every other key is ignored.
// - When 80 - column is below length, length becomes 80 - column (the
//   caller's variable too).
// - The cursor is a visible block (scan lines 0-15) at column + position,
//   at most column 80, in the caller's colours.
#pragma once

#include <string>

namespace graphics {

struct FieldEditResult {
  std::string key;       // the ending key
  bool changed = false;  // a character or a deletion was typed
};

FieldEditResult FieldEdit(int row, int column, int& length, std::string& text);

// Inkey forms of the keys the graphics programs name.
namespace key {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Space = " ";
inline const std::string Backspace = "\b";
inline const std::string Up = std::string("\0H", 2);
inline const std::string Down = std::string("\0P", 2);
inline const std::string Left = std::string("\0K", 2);
inline const std::string Right = std::string("\0M", 2);
inline const std::string End = std::string("\0O", 2);
inline const std::string PageUp = std::string("\0I", 2);
inline const std::string PageDown = std::string("\0Q", 2);
inline const std::string Delete = std::string("\0S", 2);
// F1-F10: "\0" and 3Bh-44h.
std::string F(int n);
}  // namespace key

}  // namespace graphics
