// Text on the chart as the break-even chart writes it: every label and value
// at a fixed position, which the drawing leaves as it was (the font module's
// routines move their position to the end of the text).
#pragma once

#include <string>

namespace breakeven {

// chart::KanjiTextDraw from (x, y); returns the width drawn.
int KanjiTextDraw(float x, float y, const std::string& text, int size);
// chart::FontTextDraw from (x, y) in the current font; returns the width.
int FontTextDraw(float x, float y, const std::string& text);

}  // namespace breakeven
