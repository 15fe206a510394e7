#include "ledger/arith.h"

namespace ledger {

Money Yen(Money x) { return x.RoundedToYen(); }

Money FromFloat(double yen) { return Money::FromDouble(yen); }

double ToFloat(Money m) { return m.ToDouble(); }

Money RateToMoney(float rate) { return FromFloat(static_cast<double>(rate)); }

}  // namespace ledger
