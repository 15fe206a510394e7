// Shift-JIS bytes: which byte starts a double-byte character, how long each
// character is, and cuts that never split one.
//
// The one rule every module follows:
// - Lead bytes are 81h-9Fh and E0h-FCh; FDh-FFh are single bytes.
// - Trail bytes are 40h-7Eh and 80h-FCh.
// - A double-byte character is a lead byte followed by a trail byte. A lead
//   byte followed by a byte that cannot be a trail stands alone as a
//   single-byte character, as the screen shows it; so does the byte after it.
// - A lead byte at the very end of a text is still a lead byte (its trail was
//   cut off): its class is 1 and its length 1.
// - Lengths, widths and positions count bytes. A cut to n bytes keeps the
//   first n bytes, one fewer when byte n is the lead byte of a character whose
//   trail byte lies beyond the cut. A text that fits is returned as it is.
//
// Everything here is a pure function of its arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

bool SjisIsLead(uint8_t b);
bool SjisIsTrail(uint8_t b);

// Bytes of the character starting at text[i]: 2 for a lead byte followed by
// a trail byte, else 1.
size_t SjisCharLength(std::string_view text, size_t i);

// The class of the byte at a 1-based position, walking from the start: -1 a
// single-byte character, 1 a lead byte, 2 a trail byte; 0 for a position
// below 1 or beyond the text.
int SjisByteClass(std::string_view text, int position);

// The first width bytes without splitting a double-byte character; "" for a
// width of 0 or less.
std::string SjisCut(std::string_view text, int width);

// count characters from the start-th on (1-based; a double-byte character
// counts as one; a negative count: all the rest), as the programs' MID$ takes
// characters of the machine's text. "" for a start past the end.
std::string SjisMid(std::string_view text, int start, int count = -1);

// The text without a lead byte left alone at its end, as a byte cut (the line
// input's) may leave it.
std::string SjisWholeCharacters(std::string_view text);

// The pieces between single-byte characters that are one of the separators
// (n separators give n + 1 pieces, empty ones included). A trail byte that
// equals a separator (5Ch "\", 7Ch "|") stays inside its character.
std::vector<std::string> SjisSplit(std::string_view text, std::string_view separators);

}  // namespace base
