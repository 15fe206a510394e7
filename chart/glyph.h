// The glyph painters under the font module: they plot single dots with
// platform::Pset in the caller's physical coordinates (the caller has the
// world mapping off) and keep their state in module variables: the advance
// step from one dot to the next along the text (and eight of them from one
// column strip to the next), the row step, the colour and the current bitmap
// font's table parameters.
//
// Start values: advance (1, 0), row (0, 1), colour 7, table (118, 0, 0, 0, 0).
#pragma once

#include <cstdint>
#include <span>

namespace chart {

void GlyphDirectionSet(int ax, int ay, int rx, int ry);
void GlyphColorSet(int colour);
void GlyphTableSet(int headerSize, int height, int first, int last, int defaultChar);

// One character of the current bitmap font, whose character table (the font
// resource from its header's end on) is table, with its top-left dot at
// (x, y); returns its width. A code outside first..last draws the default
// character. Only the dots of each strip's own width are plotted. A table
// entry or glyph outside table draws nothing and gives 0.
int GlyphDraw(std::span<const uint8_t> table, int code, int x, int y);

// The character generator's 16x16 pattern of a JIS code scaled to size x size
// with its top-left dot at (x, y), by the accumulator steps of the painter:
// sizes up to 16 merge rows and columns, larger sizes repeat them (covering
// size dots up to 31, then size - 1). Returns size.
int KanjiGlyphDraw(uint16_t jis, int size, int x, int y);

// Codes 80h-FFh through the translation table; others unchanged.
uint8_t CharTranslate(uint8_t code);

// The built-in 8x8 font: a font resource laid out as those of a font file
// (3198 bytes, face "ROM"), made at first use from the font ROM's 8x8
// patterns of codes 0-255 and made again when the font ROM changes. The
// bytes stay at the same address for the life of the program.
std::span<const uint8_t> BuiltinFontAddress();

// Back to the start values (tests, program start).
void GlyphReset();

}  // namespace chart
