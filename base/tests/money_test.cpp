// Amount arithmetic near the ends of what an amount holds: exact where the
// result fits, overflow (6) where it would not, the amount unchanged then.
// The bounds are INT64_MAX and INT64_MIN ten-thousandths of a yen.
#include "base/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"

namespace {

using base::Money;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The error number a computation raises, 0 when none; the result otherwise.
struct Outcome {
  int error = 0;
  int64_t raw = 0;
};

Outcome Of(const std::function<Money()>& f) {
  try {
    return {0, f().raw};
  } catch (const base::BasicError& e) {
    return {e.number(), 0};
  }
}

TEST(BaseMoney, ArithmeticThatWouldOverflowRaisesOverflow) {
  struct Case {
    const char* what;
    std::function<Money()> f;
    Outcome want;
  };
  const Money max = Money::Raw(kMax), min = Money::Raw(kMin);
  const std::vector<Case> cases = {
      {"the largest amount plus nothing", [&] { return max + Money{}; }, {0, kMax}},
      {"the largest amount plus 1", [&] { return max + Money::Raw(1); }, {6, 0}},
      {"the smallest minus 1", [&] { return min - Money::Raw(1); }, {6, 0}},
      {"the largest minus the smallest", [&] { return max - min; }, {6, 0}},
      {"the smallest negated", [&] { return -min; }, {6, 0}},
      {"the largest negated", [&] { return -max; }, {0, -kMax}},
      {"half the largest twice", [&] { return Money::Raw(kMax / 2) * 2; }, {0, kMax - 1}},
      {"half the largest three times", [&] { return 3 * Money::Raw(kMax / 2); }, {6, 0}},
      {"922 337 203 685 477 yen", [] { return Money::Yen(922337203685477); }, {0, 9223372036854770000}},
      {"922 337 203 685 478 yen", [] { return Money::Yen(922337203685478); }, {6, 0}},
      {"-922 337 203 685 478 yen", [] { return Money::Yen(-922337203685478); }, {6, 0}},
      {"the largest rounded to yen", [&] { return max.RoundedToYen(); }, {6, 0}},
      {"-0.5 yen rounded to yen", [] { return Money::Raw(-5000).RoundedToYen(); }, {0, 0}},
      {"2.5 yen rounded to yen", [] { return Money::Raw(25000).RoundedToYen(); }, {0, 30000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome got = Of(c.f);
    EXPECT_EQ(got.error, c.want.error);
    EXPECT_EQ(got.raw, c.want.raw);
  }
}

// A running total that would pass the bound raises and keeps the total it
// had, so nothing downstream sees a wrapped sum.
TEST(BaseMoney, ATotalThatWouldOverflowKeepsItsValue) {
  Money total = Money::Raw(kMax - 10);
  EXPECT_EQ(Of([&] { return total += Money::Raw(11); }).error, 6);
  EXPECT_EQ(total.raw, kMax - 10);
  EXPECT_EQ(Of([&] { return total -= Money::Raw(kMax); }).raw, -10);
}

TEST(BaseMoney, ProductsOfTwoAmounts) {
  struct Case {
    const char* what;
    Money a, b;
    double product;  // MoneyProduct, in yen
    int64_t times;   // MoneyTimes, ten-thousandths
  };
  const Case cases[] = {
      {"a price and a rate", Money::Yen(900000), Money::Raw(3330), 299700, 2997000000},
      {"0.00005 rounds away from zero", Money::Raw(1), Money::Raw(5000), 0.0001, 1},
      {"and so below zero", Money::Raw(-1), Money::Raw(5000), -0.0001, -1},
      // 10^8 x 4 x 10^7 yen: beyond an amount, exact as a product.
      {"two large amounts", Money::Yen(100000000), Money::Yen(40000000), 4e15, kMax},
      {"and of opposite signs", Money::Yen(-100000000), Money::Yen(40000000), -4e15, -kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(base::MoneyProduct(c.a, c.b).ToDouble(), c.product);
    EXPECT_EQ(base::MoneyTimes(c.a, c.b).raw, c.times);
  }
}

}  // namespace
