// The outline font the printed pages are drawn with: a free Japanese font
// of the system (IPA Gothic as Debian packages it, fonts-ipafont-gothic), or
// the file QEV_PRINT_FONT names. Its glyphs are drawn to fill the box a
// character takes on the paper: a kanji's em square, half of it for a
// single-byte character, stretched to the box's width and height.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Where the font comes from, in order: QEV_PRINT_FONT, then the system's
// IPA Gothic files.
std::string PrintFontPath();
// Whether the font could be loaded; "" when it was, else why not.
const std::string& PrintFontError();
// The font's revision as its own head table gives it (16.16 fixed point),
// 0 without a font: golden pictures are only comparable for one revision.
uint32_t PrintFontRevision();

// Draws character c into the box (x, y, width, height) in dots, calling
// ink(x, y) for each dot it inks; half: a single-byte character, which
// takes half of the em. False when there is no font or no glyph for c.
bool PrintFontDraw(char32_t c, bool half, int x, int y, int width, int height,
                   const std::function<void(int, int)>& ink);

}  // namespace platform
