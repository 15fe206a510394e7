/*
 * Does the conversions, products and text forms of amounts that need more than the inline
 * operators. Intermediate values use unsigned or 128-bit integers, so that the extremes of int64
 * can be handled before the result is narrowed. FromDouble and MoneyTimes clamp at a bound, while
 * MoneyParse answers out-of-range text with nullopt.
 */
#include "base/money.h"

#include <cmath>
#include <limits>

#include "base/error.h"

namespace base {

void MoneyOverflow() { Raise(kErrOverflow, "amount out of range"); }

Money Money::FromDouble(double yen) {
  constexpr double kMax = double(std::numeric_limits<int64_t>::max() / kScale) - 1.0;
  // Tested first: comparisons with NaN are false, so it would pass both clamps and reach llround.
  if (std::isnan(yen)) return Money{};
  if (yen > kMax) yen = kMax;
  if (yen < -kMax) yen = -kMax;
  return Money{int64_t(std::llround(yen * double(kScale)))};
}

MoneyWide MoneyProduct(Money a, Money b) {
  __extension__ typedef __int128 Wide;
  const Wide p = Wide(a.raw) * b.raw;
  const Wide half = Money::kScale / 2;
  // Both factors carry the scale, so one division removes the extra: 1.5 times 1.5 is 15000 *
  // 15000 = 225000000, then 22500, or 2.25. Negative products are rounded as magnitudes to mirror
  // positive ones.
  return MoneyWide{p >= 0 ? (p + half) / Money::kScale : -((-p + half) / Money::kScale)};
}

Money MoneyTimes(Money a, Money b) {
  const MoneyWide p = MoneyProduct(a, b);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  return Money::Raw(p.raw > kMax ? kMax : p.raw < -kMax ? -kMax : int64_t(p.raw));
}

std::string MoneyText(Money m) {
  uint64_t mag = m.raw < 0 ? uint64_t(0) - uint64_t(m.raw) : uint64_t(m.raw);
  std::string s = std::to_string(mag / uint64_t(Money::kScale));
  uint64_t frac = mag % uint64_t(Money::kScale);
  if (frac != 0) {
    std::string f = std::to_string(frac);
    // Keeps the zeros after the point: 1.05 leaves 500, padded to "0500" and trimmed to "05".
    f.insert(0, 4 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return m.raw < 0 ? "-" + s : s;
}

std::optional<Money> MoneyParse(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t whole = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + uint64_t(text[i] - '0');
    // Checked at each digit, so the next multiplication by 10 cannot wrap.
    if (whole > uint64_t(INT64_MAX) / uint64_t(Money::kScale)) return std::nullopt;
  }
  uint64_t frac = 0;
  size_t decimals = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
      if (decimals == 4) return std::nullopt;
      frac = frac * 10 + uint64_t(text[i] - '0');
    }
  }
  if (i != text.size() || digits + decimals == 0) return std::nullopt;
  for (size_t d = decimals; d < 4; ++d) frac *= 10;
  // The magnitude may reach 2^63 for a negative amount only.
  const uint64_t magnitude = whole * uint64_t(Money::kScale) + frac;
  if (magnitude > uint64_t(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
  return Money::Raw(negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude));
}

}  // namespace base
