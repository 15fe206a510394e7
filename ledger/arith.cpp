#include "ledger/arith.h"

#include <cmath>
#include <limits>

namespace ledger {

Money Yen(Money x) { return x.RoundedToYen(); }

Money FromFloat(double yen) {
  // Out-of-range values cannot come from amounts a farm keeps; keep them finite.
  constexpr double kMax = double(std::numeric_limits<int64_t>::max() / Money::kScale) - 1.0;
  if (!std::isfinite(yen)) return Money{};
  if (yen > kMax) yen = kMax;
  if (yen < -kMax) yen = -kMax;
  return Money::FromDouble(yen);
}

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

int RoundHalfEven(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::nearbyint(x);
  if (r > double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r < double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

int16_t RoundToInt16(double x) {
  int r = RoundHalfEven(x);
  if (r > INT16_MAX) return INT16_MAX;
  if (r < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(r);
}

double Val(std::string_view text) {
  auto skipped = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && skipped(text[i])) ++i;
  };
  skip();
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Digits gather into a whole number and the point divides once at the end,
  // so "1.1" is the double nearest 1.1.
  double mantissa = 0.0;
  int decimals = 0;
  bool point = false;
  for (;; ++i) {
    skip();
    if (i >= text.size()) break;
    char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10.0 + (c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  double value = decimals ? mantissa / std::pow(10.0, decimals) : mantissa;
  return negative ? -value : value;
}

Money RateToMoney(float rate) { return FromFloat(static_cast<double>(rate)); }

}  // namespace ledger
