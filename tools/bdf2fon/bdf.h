// BDF bitmap fonts (the X11 text form) as bdf2fon reads them: the font's
// ascent and descent, its point size and copyright, and each glyph's advance
// and dots placed in the font's cell (ascent + descent rows, the advance wide).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bdf2fon {

struct BdfGlyph {
  int encoding = -1;  // -1: not encoded (such glyphs are skipped)
  int advance = 0;    // DWIDTH x
  // One row of the cell per entry, advance dots each, '1' set and '0' clear.
  std::vector<std::string> rows;
};

struct BdfFont {
  int ascent = 0, descent = 0;
  int pointSize = 0;  // POINT_SIZE in tenths of a point, else SIZE
  std::string copyright;
  std::vector<BdfGlyph> glyphs;

  int Height() const { return ascent + descent; }
  // The glyph of an encoding, nullptr when the font has none.
  const BdfGlyph* Find(int encoding) const;
};

// Parses a BDF text. Throws std::runtime_error naming the line on text that is
// not BDF, on a glyph whose bitmap rows do not match its box, and on a font
// without FONT_ASCENT and FONT_DESCENT.
BdfFont BdfParse(const std::string& text);

}  // namespace bdf2fon
