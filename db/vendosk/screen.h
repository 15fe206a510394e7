// Text at fixed places, as the database tools write it: no windows, no menu
// bar, one key at a time.
//
// What the tools rely on:
// - Text at a cell ends no line: the cursor stays after it.
// - An empty line is one line end at the cursor: within the text window
//   (VIEW PRINT) it scrolls once the cursor stands on the window's last row.
// - Blanking a row prints that many blanks from its column 1 in the current
//   colour.
#pragma once

#include <string>

namespace vendosk {

void At(int row, int col, const std::string& text);
void Blank(int row, int blanks);
void EmptyLine();

// The screen as a fresh program finds it: the whole screen for text, colour
// 7 on 0, every cell blank, the cursor at home and hidden.
void ScreenClear();

}  // namespace vendosk
