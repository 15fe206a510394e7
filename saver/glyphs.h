// The characters the cats spell: each a 16x16 dot pattern from the font ROM,
// one byte a dot (1 set, 0 clear), indexed [column][row][character].
//
// A half-width character (any byte that is no Shift-JIS lead byte) takes its
// 8x16 pattern (code 2900h + the byte) in columns 4-11; a lead byte and the
// byte after it are one double-width character, its 16x16 pattern by JIS
// code, blank when the pair is no JIS character. A lead byte alone at the end
// of the text is dropped.
#pragma once

#include <cstdint>
#include <string>

namespace saver {

constexpr int kGlyphSlots = 33;
constexpr int kGlyphCharacters = 16;

using GlyphGrid = uint8_t[16][16][kGlyphSlots];
GlyphGrid& Glyphs();

// The number of characters (0 for an empty text), or -1 for more than 16.
int TextGlyphsBuild(const std::string& text);

}  // namespace saver
