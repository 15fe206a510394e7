// The ledger's arithmetic, in one place: amounts are Money (ten-thousandths of
// a yen in 64 bits); products and quotients that the computation takes through
// floating point are done in 64-bit doubles and come back to Money at the
// nearest ten-thousandth; the useful-life rates are kept as 32-bit floats;
// whole yen are the whole part of x + 0.5; months and the other integer
// stores round to the nearest, halves to even.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/money.h"

namespace ledger {

using db::Money;

// yen(x): add one half and keep the whole part (downward, so -2.5 gives -2).
Money Yen(Money x);
// A float step back into Money: the nearest ten-thousandth, halves away from zero.
Money FromFloat(double yen);
double ToFloat(Money m);
// The product of two amounts (a price and a rate or a percentage), exact to
// the ten-thousandth, halves away from zero.
Money MoneyTimes(Money a, Money b);
// A float stored into a 16-bit integer: nearest, halves to even, kept within
// the range of the integer.
int16_t RoundToInt16(double x);
// The same for months and other counts that stay small.
int RoundHalfEven(double x);
// The numeric value of a text as the programs' VAL reads it: blanks, tabs and
// line feeds are skipped wherever they stand, then an optional sign, digits,
// an optional point and digits; reading stops at the first other byte. A text
// without a number is 0.
double Val(std::string_view text);
// A rate of the useful-life table (a 32-bit float) as Money: .333 becomes
// 0.333 exactly.
Money RateToMoney(float rate);

}  // namespace ledger
