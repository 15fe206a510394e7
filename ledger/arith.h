// The ledger's arithmetic, in one place: amounts are Money (ten-thousandths of
// a yen in 64 bits); products and quotients that the computation takes through
// floating point are done in 64-bit doubles and come back to Money at the
// nearest ten-thousandth; the useful-life rates are kept as 32-bit floats;
// whole yen are the whole part of x + 0.5; months and the other integer
// stores round to the nearest, halves to even; typed and stored texts are
// read as VAL reads them. The rules themselves are base/money.h and
// base/number.h.
#pragma once

#include <cstdint>

#include "base/number.h"
#include "db/money.h"

namespace ledger {

using base::MoneyTimes;
using base::RoundHalfEven;
using base::RoundToInt16;
using base::Val;
using db::Money;

// yen(x): add one half and keep the whole part (downward, so -2.5 gives -2).
Money Yen(Money x);
// A float step back into Money: the nearest ten-thousandth, halves away from zero.
Money FromFloat(double yen);
double ToFloat(Money m);
// A rate of the useful-life table (a 32-bit float) as Money: .333 becomes
// 0.333 exactly.
Money RateToMoney(float rate);

}  // namespace ledger
