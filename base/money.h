// Amounts: an 8-byte signed fixed-point value with four decimals (yen times
// 10 000 in 64 bits), as every table and computation of the books keeps them.
//
// What a caller may rely on:
// - Sums, differences, negations, products by an integer and Yen are exact;
//   a result beyond what an amount holds (about 9.2 x 10^14 yen) raises
//   overflow (6, base/error.h) as BASIC does, instead of wrapping.
// - Whole yen (RoundYen): add one half and take the whole part, downward for
//   either sign: 2.5 becomes 3, -2.5 becomes -2, -2.6 becomes -3.
// - From a float (FromDouble): the nearest ten-thousandth, halves away from
//   zero. A value beyond what an amount holds (about 9.2 x 10^14 yen) is kept
//   at that bound, and a value that is not a number gives 0: the programs'
//   BASIC would stop with error 6 (Overflow) there, and no farm's books come
//   near it.
// - Products of two amounts (MoneyProduct) are exact to the ten-thousandth,
//   halves away from zero, in 128 bits: the product of two amounts of 30
//   million yen and more is beyond an amount, but not beyond the product.
//   MoneyTimes keeps such a product at the bounds of an amount.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Raises overflow (6).
[[noreturn]] void MoneyOverflow();

struct Money {
  static constexpr int64_t kScale = 10000;  // ten-thousandths of a yen

  int64_t raw = 0;

  static constexpr Money Raw(int64_t tenThousandths) { return Money{tenThousandths}; }
  static constexpr Money Yen(int64_t yen) { return Money::Raw(yen) * kScale; }
  static Money FromDouble(double yen);
  double ToDouble() const { return double(raw) / double(kScale); }

  constexpr int64_t RoundYen() const {
    int64_t x = (*this + Raw(kScale / 2)).raw;
    int64_t q = x / kScale;
    if (x % kScale != 0 && x < 0) --q;
    return q;
  }
  constexpr Money RoundedToYen() const { return Yen(RoundYen()); }

  constexpr Money operator-() const { return Money{0} - *this; }
  constexpr Money& operator+=(Money o) { return *this = *this + o; }
  constexpr Money& operator-=(Money o) { return *this = *this - o; }
  friend constexpr Money operator+(Money a, Money b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a.raw, b.raw, &r)) MoneyOverflow();
    return Money{r};
  }
  friend constexpr Money operator-(Money a, Money b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a.raw, b.raw, &r)) MoneyOverflow();
    return Money{r};
  }
  friend constexpr Money operator*(Money a, int64_t n) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a.raw, n, &r)) MoneyOverflow();
    return Money{r};
  }
  friend constexpr Money operator*(int64_t n, Money a) { return a * n; }
  friend constexpr auto operator<=>(Money a, Money b) = default;
  friend constexpr bool operator==(Money a, Money b) = default;
};

// The product of two amounts, in ten-thousandths of a yen.
struct MoneyWide {
  __extension__ __int128 raw = 0;
  double ToDouble() const { return double(raw) / double(Money::kScale); }
};
MoneyWide MoneyProduct(Money a, Money b);
Money MoneyTimes(Money a, Money b);

// "1234", "-5.25", "0.0001": the shortest exact text of an amount.
std::string MoneyText(Money m);
// The inverse of MoneyText: an optional sign, digits, at most four decimals.
std::optional<Money> MoneyParse(std::string_view text);

}  // namespace base
