// VAL, STR$ and the integer stores, each with the cases that tell the rule
// from its near misses. Expected values are worked by hand from the rules.
#include "base/number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

using base::Money;

// Blanks, tabs and line feeds are skipped even between digits, so "1 2" is 12. The first character
// that cannot continue the number ends it: "1.2.3" gives 1.2, and "--5" gives 0 because no digit
// was reached. E and D both start an exponent, in either case; one without digits is dropped, so
// "12E" is 12.
TEST(BaseNumber, ValReadsALeadingNumberAndStops) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {" 5", 5},          {"05", 5},        {"5.", 5},           {" 5.", 5},      {"12", 12},
      {"", 0},            {"  ", 0},        {"-3", -3},          {"1.5", 1.5},    {"1.2.3", 1.2},
      {"1-2", 1},         {"1 2", 12},      {"--5", 0},          {".5", 0.5},     {"123456789", 123456789},
      {"ab", 0},          {"+7", 7},        {"\t1\n2", 12},      {"3x4", 3},      {std::string("5\0" "3", 3), 5},
      {"1E3", 1000},      {"1e3", 1000},    {"1D2", 100},        {"2.5E-1", 0.25}, {"-4d+1", -40},
      {"1 E 3", 1000},    {"12E", 12},      {"1E+", 1},          {"1E3X", 1000},  {"0E400", 0},
      {"1.1", 1.1},
  };
  // This comparison allows a few units in the last place; the limits below are compared exactly.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(base::Val(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(base::Val(std::string(2, '\0')), 0.0);
  // Too large an exponent gives the largest finite double with the text's sign, not infinity; too
  // small a one gives 0.
  EXPECT_EQ(base::Val("1E400"), DBL_MAX);
  EXPECT_EQ(base::Val("-1E400"), -DBL_MAX);
  EXPECT_EQ(base::Val("1E-400"), 0.0);
}

// Str puts a blank or a minus in front, NumberText only the minus. A double of 15 digits is still
// written out, while 1e15 turns to the exponent form, with D for a double and E for a float. At
// the small end .0001 is written out and 0.00001 is not.
TEST(BaseNumber, StrGivesTheSignPlaceAndNoLeadingZero) {
  struct Case {
    // Both are plain texts by the time the table is built, so a failure shows the two strings but
    // not the call.
    std::string got, want;
  };
  const Case cases[] = {
      {base::Str(5), " 5"},
      {base::Str(-3), "-3"},
      {base::Str(0), " 0"},
      {base::Str(int64_t(-123456789012)), "-123456789012"},
      {base::Str(0.75), " .75"},
      {base::Str(-0.5), "-.5"},
      {base::Str(2.75), " 2.75"},
      {base::Str(1.0 / 12), " .0833333333333333"},  // 15 significant digits
      {base::Str(-0.0), " 0"},
      {base::Str(123456789012345.0), " 123456789012345"},
      {base::Str(1e15), " 1D+15"},
      {base::Str(0.0001), " .0001"},
      {base::Str(0.00001), " 1D-05"},
      {base::Str(-2.5e-7), "-2.5D-07"},
      {base::Str(0.1f), " .1"},  // 7 digits for a 32-bit float
      {base::Str(1e7f), " 1E+07"},
      {base::Str(Money::Yen(1234)), " 1234"},
      {base::Str(Money::Raw(-52500)), "-5.25"},
      {base::Str(Money::Raw(1)), " .0001"},
      {base::Str(Money::Raw(-5000)), "-.5"},
      {base::NumberText(5), "5"},
      {base::NumberText(-5), "-5"},
      {base::NumberText(0.083), ".083"},
      {base::NumberText(2.75), "2.75"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values beyond the range,
// infinities included, stop at its nearer end, and NaN gives 0.
TEST(BaseNumber, IntegerStoresTakeHalvesToEvenAndKeepToTheirRange) {
  struct Case {
    double in;
    int32_t out;
  };
  const Case cases[] = {
      {2.5, 2},         {3.5, 4},        {-2.5, -2},      {-3.5, -4},   {2.5000001, 3}, {9.0, 9},
      {0.49, 0},        {0.5, 0},        {1.5, 2},        {-0.5, 0},    {-1.5, -2},     {-0.51, -1},
      {2147483647.4, INT32_MAX},         {1e12, INT32_MAX},             {-1e12, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MAX},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(base::RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(base::RoundToInt16(40000.0), INT16_MAX);
  EXPECT_EQ(base::RoundToInt16(-40000.0), INT16_MIN);
  EXPECT_EQ(base::RoundToInt16(32767.5), INT16_MAX);  // 32768 by the rule, kept within the range
  EXPECT_EQ(base::RoundToInt16(-32768.5), INT16_MIN);
  EXPECT_EQ(base::RoundToInt16(12.5), 12);
  EXPECT_EQ(base::RoundToInt16(1e12), INT16_MAX);
}

TEST(BaseNumber, HexDigits) {
  const std::string digits = "0123456789abcdefABCDEF";
  // Runs parallel to digits: the last six repeat 10 to 15 for the capitals.
  const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(base::HexDigit(digits[i]), values[i]) << digits[i];
  // Most of these lie directly beside the digit and letter ranges, where a bound off by one would
  // show. The length 8 keeps the zero byte in the string.
  for (char c : std::string("gG/:@` \0", 8)) EXPECT_EQ(base::HexDigit(c), -1) << int(c);
}

TEST(BaseMoney, FloatsComeInAtTheNearestTenThousandthAndKeepToTheRange) {
  EXPECT_EQ(Money::FromDouble(0.00005), Money::Raw(1));  // halves away from zero
  EXPECT_EQ(Money::FromDouble(-0.00005), Money::Raw(-1));
  EXPECT_EQ(Money::FromDouble(1234.5), Money::Raw(12345000));
  // The bound: 922 337 203 685 476 yen, whose ten-thousandths a double holds
  // only to a multiple of 1024: 2^63 - 15 360.
  const Money bound = Money::Raw(9223372036854760448);
  // Amounts past the bound are held at it with their sign, where Money::Yen would raise overflow.
  EXPECT_EQ(Money::FromDouble(1e20), bound);
  EXPECT_EQ(Money::FromDouble(-1e20), -bound);
  EXPECT_EQ(Money::FromDouble(std::numeric_limits<double>::infinity()), bound);
  EXPECT_EQ(Money::FromDouble(std::nan("")), Money{});
  // Halves go to the larger number here, so 2.5 gives 3 and -2.5 gives -2, unlike FromDouble
  // above. -2.6 is no half and goes to the nearer -3.
  EXPECT_EQ(Money::Raw(25000).RoundYen(), 3);
  EXPECT_EQ(Money::Raw(-25000).RoundYen(), -2);  // downward for a negative amount
  EXPECT_EQ(Money::Raw(-26000).RoundYen(), -3);
}

}  // namespace
