// Text fields as the programs keep them: trims, fixed-width fields, the zero
// bytes of a never-written field, and ASCII upper and lower case.
//
// What a caller may rely on:
// - Texts are Shift-JIS byte strings; widths count bytes. Every cut keeps a
//   double-byte character whole (base/sjis.h), so a field may end one byte
//   short of its width before its padding.
// - A "blank" is the byte 20h only. The trims take blanks and nothing else
//   (BASIC's LTRIM$ and RTRIM$).
// - A text field that was never written holds zero bytes. It shows as blanks
//   and compares as blank text: ZeroBytesAsBlanks before display, TrimField
//   before a comparison, IsBlank for "empty or blank".
// - A fixed field of n bytes (a "&" field, an LSET into a record) is the text
//   left-aligned, cut at n and filled with blanks to exactly n bytes.
// - Upper case changes only the ASCII letters a-z of single-byte characters,
//   lower case only A-Z; the trail byte of a double-byte character is never
//   touched.
//
// Everything here is a pure function of its arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
// Trim that also takes the full-width blank (8140h) at either end, whole
// characters only (typed paths).
std::string TrimWithFullWidth(std::string_view text);

// Every zero byte replaced by a blank.
std::string ZeroBytesAsBlanks(std::string_view text);
// True for an empty text too.
bool AllZeroBytes(std::string_view text);
// Every byte a blank or a zero byte (an empty text too).
bool IsBlank(std::string_view text);
// A stored text field as it shows and compares: zero bytes as blanks, without
// trailing blanks.
std::string TrimField(std::string_view text);
// The text up to its first zero byte (the whole text without one).
std::string BeforeZeroByte(std::string_view text);

// The fixed field of exactly width bytes: cut keeping double-byte characters
// whole, then filled with blanks. "" for a width of 0 or less.
std::string FitField(std::string_view text, int width);
// The text left- or right-aligned in a field of width bytes, filled with
// blanks; a text that is already as long stays as it is (never cut).
std::string AlignLeft(std::string_view text, int width);
std::string AlignRight(std::string_view text, int width);

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string AsciiUpper(std::string_view text);
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
std::string AsciiLower(std::string_view text);

// The full-width form of a text: each single-byte character of the machine's
// set that has one (the blank, ASCII marks, digits and letters, the yen sign
// at 5Ch, the overline at 7Eh, the kana and their marks A1h-DFh, each kana
// on its own: a voiced mark stays a character of its own) becomes its
// double-byte character ('"' and '\'' the closing quotes); double-byte
// characters and single bytes without a form (control codes, 7Fh-A0h,
// E0h-FFh) stay as they are.
std::string FullWidth(std::string_view text);
// The full-width Shift-JIS code of a single-byte character, 0 for none.
uint16_t FullWidthOf(uint8_t code);

}  // namespace base
