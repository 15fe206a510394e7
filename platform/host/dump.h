// The text screen as tests and tools read it back.
#pragma once

#include <string>

namespace platform {

// A u8"" literal as a std::string (C++20 makes it char8_t).
inline std::string U8(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// The cells col .. col + count - 1 of a row (1-based) as UTF-8. A
// double-width character appears once, where its left half stands, and
// counts two cells; its right half adds nothing. Blanks are kept.
std::string TextCellsUtf8(int row, int col, int count);
// A whole row, 80 cells, trailing blanks kept.
std::string TextRowUtf8(int row);
// A whole row as the machine's text: single-byte codes as they are, each
// double-width character as its two Shift-JIS bytes once.
std::string TextRowSjis(int row);
// One letter per cell for the row's attributes: the colour as
// k b r m g c y w (0 to 7: black, blue, red, magenta, green, cyan, yellow,
// white), lower case for normal cells, upper case for reversed ones, "." for
// a cell without the visible bit. Always 80 letters.
std::string TextRowAttrs(int row);
// The 25 rows, one line each ending in "\n"; withAttributes adds a second
// block of 25 lines, TextRowAttrs of each row.
std::string TextScreenDump(bool withAttributes);

}  // namespace platform
