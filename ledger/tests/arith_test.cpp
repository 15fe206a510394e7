// The arithmetic rules of the ledger, each with the cases that tell a right
// rule from its near misses.
#include <gtest/gtest.h>

#include <string>

#include "ledger/arith.h"
#include "ledger/asset.h"

namespace {

using ledger::Money;

Money Yen(double v) { return Money::FromDouble(v); }

TEST(LedgerArith, YenAddsOneHalfAndKeepsTheWholePart) {
  struct Case {
    double in, out;
  } cases[] = {{2.5, 3}, {2.4999, 2}, {67500.0, 67500}, {0.5, 1}, {-2.5, -2}, {-2.6, -3}, {-0.4, 0}};
  for (const Case& c : cases) EXPECT_EQ(ledger::Yen(Yen(c.in)), Yen(c.out)) << c.in;
}

TEST(LedgerArith, FloatStepsComeBackAtTheNearestTenThousandth) {
  EXPECT_EQ(ledger::FromFloat(0.75 * 90000.0), Yen(67500));
  EXPECT_EQ(ledger::FromFloat(1.0 / 3.0), Money::Raw(3333));
  EXPECT_EQ(ledger::FromFloat(2.0 / 3.0), Money::Raw(6667));
  EXPECT_EQ(ledger::FromFloat(0.00005), Money::Raw(1));  // halves away from zero
  EXPECT_EQ(ledger::FromFloat(-0.00005), Money::Raw(-1));
}

TEST(LedgerArith, MoneyProductIsExactToTheTenThousandth) {
  EXPECT_EQ(ledger::MoneyTimes(Yen(900000), Yen(0.1)), Yen(90000));
  EXPECT_EQ(ledger::MoneyTimes(Yen(900000), Yen(0.333)), Yen(299700));
  EXPECT_EQ(ledger::MoneyTimes(Yen(123457), Money::Raw(9500)), Money::Raw(1172841500));  // 117 284.15
  EXPECT_EQ(ledger::MoneyTimes(Money::Raw(1), Money::Raw(5000)), Money::Raw(1));         // 0.00005 rounds up
  EXPECT_EQ(ledger::MoneyTimes(Money::Raw(-1), Money::Raw(5000)), Money::Raw(-1));
  // Beyond 64 bits before scaling: 10^12 yen times 0.5.
  EXPECT_EQ(ledger::MoneyTimes(Yen(1e12), Yen(0.5)), Yen(5e11));
}

TEST(LedgerArith, RoundingToIntegersTakesHalvesToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.5000001, 3}, {9.0, 9}, {0.49, 0}};
  for (const Case& c : cases) EXPECT_EQ(ledger::RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(ledger::RoundToInt16(40000.0), INT16_MAX);
  EXPECT_EQ(ledger::RoundToInt16(-40000.0), INT16_MIN);
}

TEST(LedgerArith, ValReadsAsTheProgramsRead) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{" 5", 5},     {"05", 5},     {"5.", 5},        {" 5.", 5},  {"12", 12},   {"", 0},
               {"  ", 0},     {"-3", -3},    {"1.5", 1.5},     {"1.2.3", 1.2}, {"1-2", 1}, {"1 2", 12},
               {"--5", 0},    {".5", 0.5},   {"123456789", 123456789}, {"ab", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ledger::Val(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ledger::Val(std::string("\0\0", 2)), 0.0);
}

TEST(LedgerArith, UsefulLifeRatesBecomeExactAmounts) {
  struct Case {
    int life;
    bool found;
    int64_t raw;
  } cases[] = {{2, true, 5000},   {3, true, 3330},  {10, true, 1000}, {12, true, 830}, {40, true, 250},
               {41, false, 0},    {45, true, 230},  {65, true, 160},  {66, false, 0},  {1, false, 0},
               {0, false, 0},     {38, true, 270},  {37, true, 270}};
  for (const Case& c : cases) {
    Money rate = Money::Raw(-7);
    EXPECT_EQ(ledger::RateOfLife(c.life, rate), c.found) << c.life;
    EXPECT_EQ(rate, c.found ? Money::Raw(c.raw) : Money::Raw(-7)) << c.life;
  }
}

}  // namespace
