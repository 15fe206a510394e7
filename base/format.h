// Numbers in fixed fields: BASIC's PRINT USING "#" pictures and the shared
// comma format for amounts.
//
// A picture holds "#" digit places, at most one "." and "," before the point;
// its width is its length. What Using gives:
// - The value rounded to the picture's decimals, halves away from zero (an
//   amount is rounded exactly, a double from its binary value).
// - Right-aligned in the width, filled with blanks on the left.
// - "-" in front of a negative value; it takes one of the digit places. A
//   value that rounds to zero has no sign.
// - A "0" before the point when the value is below 1 and a digit place is
//   free for it ("#.##" of 0.5 is "0.50", of -0.5 "-.50"); ".##" has none.
// - "," between groups of three whole digits only when the picture has a ","
//   before its point; each "," is a place of the width like a "#".
// - A value that does not fit: "%" followed by all of its text, so the result
//   is longer than the picture (BASIC's overflow form).
// UsingField keeps the result inside the picture: a value that does not fit
// fills the whole field with "*".
//
// Everything here is a pure function of its arguments.
#pragma once

#include <string>
#include <string_view>

#include "base/money.h"

namespace base {

std::string Using(std::string_view picture, double value);
std::string Using(std::string_view picture, Money value);
std::string UsingField(std::string_view picture, double value);
std::string UsingField(std::string_view picture, Money value);

// Digits with "," between groups of three from the right ("1234567" gives
// "1,234,567").
std::string WithCommas(const std::string& digits);

// The amount in whole yen as the print routines and the screens show it:
// the absolute value plus 0.5, whole part; "," between groups of three for
// four to nine digits; "0" as one blank; ten or more digits as no digits at
// all; "-" in front of a negative amount (also of one that rounds to 0);
// right-aligned in width characters. A text longer than width is returned
// whole rather than losing digits.
std::string NumberCommaFormat(Money value, int width);
// The same amount kept inside a field of width characters, never shown cut
// or blanked: the comma form when it fits (with commas past nine digits
// too), else the plain digits with their sign when they fit, else width
// "*". "" for a width of 0 or less.
std::string NumberCommaField(Money value, int width);

// A percentage with decimals, as the analysis tables print it: the magnitude
// times 10^decimals plus 0.5, whole part; its last decimals digits are the
// fraction, the digits before them the whole part with "," between groups of
// three, empty below 1 (0.5 with one decimal is ".5"); "-" in front of a
// negative value. A text that reads as 0 (0.04 with one decimal) is one
// blank, one longer than width is "?", any other is right-aligned in width
// characters. Decimals below 0 count as 0.
std::string DecimalText(Money value, int width, int decimals);

}  // namespace base
