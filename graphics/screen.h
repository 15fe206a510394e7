// Text and screen steps the graphics programs' screens are made of.
#pragma once

#include <string>

namespace graphics {

// Colours, then the text at a cell (Locate and Print).
void TextAt(int row, int column, const std::string& text);
void TextAt(int row, int column, int foreground, int background, const std::string& text);
// A number right-aligned in three columns, as the lists number entries.
std::string EntryNumber(int n);
// "Clear the screen": the text screen and the graphics drawing page.
void ScreenClear();
// The screen after a started program: display mode 88, page 0 drawn and
// shown, the standard palette with entry 14 the dark colour value 3
// (green 0, red 0, blue 3), the text screen on.
void ScreenRestore();
// The same in another display mode with both pages set to one page.
void ScreenRestore(int mode, int page);
// The key row's label: six bytes at a column in a colour pair.
void KeyLabel(int column, int foreground, int background, const std::string& label);

}  // namespace graphics
