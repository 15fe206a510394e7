// Numbers read from and written as text the way the programs' BASIC does it
// (VAL, STR$), and the rounding of a float stored into an integer.
//
// What a caller may rely on:
// - Val reads a leading number and stops: blanks, tabs and line feeds are
//   skipped wherever they stand; then an optional sign, digits, an optional
//   point and digits, and an optional exponent (E or D in either case, an
//   optional sign, digits; a letter without digits after it ends the number).
//   Reading stops at the first other byte, a zero byte included. A text
//   without a number is 0. "&H" and "&O" forms are not read. A value beyond
//   the range of a double is kept at its largest finite value.
// - Str gives a leading blank for a number that is not negative and "-" for a
//   negative one, then the digits: no leading zero before the point (" .75"),
//   no trailing zeros after it, no point for a whole number. A double shows up
//   to 15 significant digits and a 32-bit float up to 7; beyond them, or below
//   0.0001, the form is mantissa, "D" (double) or "E" (float), a signed
//   exponent of at least two digits (" 1D+15"). An amount shows its exact
//   value, up to four decimals.
// - NumberText is Str without the leading blank of a non-negative number.
// - A float stored into an integer rounds to the nearest, halves to even.
//   A value beyond the integer's range is kept at its end and a value that
//   is not a number gives 0 (BASIC would stop with error 6, Overflow; the
//   books keep nothing near those ranges).
//
// Everything here is a pure function of its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/money.h"

namespace base {

double Val(std::string_view text);

std::string Str(double value);
std::string Str(float value);
std::string Str(int value);
std::string Str(int64_t value);
std::string Str(Money value);

template <typename T>
std::string NumberText(T value) {
  std::string s = Str(value);
  return s[0] == ' ' ? s.substr(1) : s;
}

// The value of a hexadecimal digit (either case); -1 for any other byte.
int HexDigit(char c);

// A store into a 32-bit integer.
int32_t RoundHalfEven(double value);
// A store into a 16-bit integer.
int16_t RoundToInt16(double value);

}  // namespace base
