#include "ledger/arith.h"

#include <limits>

namespace ledger {

Money Yen(Money x) { return x.RoundedToYen(); }

Money FromFloat(double yen) { return Money::FromDouble(yen); }

double ToFloat(Money m) { return m.ToDouble(); }

// The product of two amounts needs more than 64 bits before it is scaled back.
__extension__ typedef __int128 Wide;

Money MoneyTimes(Money a, Money b) {
  Wide p = static_cast<Wide>(a.raw) * b.raw;
  const Wide half = Money::kScale / 2;
  Wide q = p >= 0 ? (p + half) / Money::kScale : -((-p + half) / Money::kScale);
  constexpr Wide kMax = std::numeric_limits<int64_t>::max();
  if (q > kMax) q = kMax;
  if (q < -kMax) q = -kMax;
  return Money::Raw(static_cast<int64_t>(q));
}

Money RateToMoney(float rate) { return FromFloat(static_cast<double>(rate)); }

}  // namespace ledger
