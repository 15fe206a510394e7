// The character generator: the kanji font-pattern read of the display BIOS
// (INT 18h AH=14h) and the glyphs the window front end draws the text screen
// with. Patterns come from GNU Unifont's Japanese build
// (/usr/share/unifont/unifont_jp.hex, Debian package unifont; a gzip
// compressed copy at the same path plus ".gz" is read as well), looked up
// through the machine's Shift-JIS tables. A code with no glyph is blank;
// full-width characters that Unifont draws 8 dots wide are widened to 16
// (every column doubled), single-byte codes whose glyph is 16 wide are
// narrowed to 8 (pairs of columns merged).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A 16x16 pattern by JIS code (row and cell bytes 21h-7Eh): 16 rows of two
// bytes, left byte first, bit 7 the left dot. Returns false (and a blank
// pattern) when the code has no glyph.
bool KanjiPattern(uint16_t jis, uint8_t out[32]);
// An 8x16 pattern of a single-byte code of the PC-9801 character set (the
// text screen's character codes): 16 rows, bit 7 the left dot.
bool AnkPattern(uint8_t code, uint8_t out[16]);

// INT 18h AH=14h as the programs call it: code 00xxh gives the 8x8 pattern of
// a single-byte code (8 bytes), 80xxh and 29xxh its 8x16 pattern (16 bytes),
// any other code the 16x16 pattern of that JIS code (32 bytes). Returns the
// number of bytes written; the BIOS's size word before the pattern is left to
// a caller that wants it.
int FontRomRead(uint16_t code, uint8_t* out);

// The font file; "" is the default (the environment variable QEV_UNIFONT,
// else the path above). Takes effect at the next read.
void FontRomPathSet(const std::string& path);
// Whether the font file could be read (loads it when not yet loaded).
bool FontRomAvailable();
// Counts font file changes, so that glyph caches know when to start again.
uint32_t FontRomGeneration();

}  // namespace platform
