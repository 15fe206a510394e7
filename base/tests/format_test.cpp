// PRINT USING pictures and the comma format. The expected texts are worked by
// hand from the rules in base/format.h (and, for the comma format, from the
// print routines' own worked examples).
#include "base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using base::Money;

TEST(BaseUsing, PicturesOfDoubles) {
  struct Case {
    const char* picture;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"###", 12, " 12"},
      {"###", -12, "-12"},  // "-" takes a digit place
      {"##", -12, "%-12"},  // and so no longer fits
      {"##", 2.5, " 3"},    // halves away from zero
      {"##", -2.5, "-3"},
      {"##", 3.5, " 4"},
      {"#", 0, "0"},
      {"##", -0.4, " 0"},  // rounds to zero: no sign
      {"##.###", 3.75, " 3.750"},
      {"#.###", 0.1, "0.100"},
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "-.50"},  // the sign takes the place of the zero
      {"##.##", -0.5, "-0.50"},
      {".##", 0.5, ".50"},
      {".##", -0.5, "%-.50"},
      {".##", 1.5, "%1.50"},
      {"#.#", 0.25, "0.3"},    // an exact half in binary
      {"#.##", 0.125, "0.13"},
      {"#.##", 1.005, "1.00"},  // 1.005 is a little below it in binary
      {"###", 999.5, "%1000"},
      {"#,###", 1234, "1,234"},
      {"##,###", 1234, " 1,234"},
      {"#,###", 12345, "%12,345"},
      {"###,###.##", -1234.567, " -1,234.57"},
      {"#####", 1234, " 1234"},  // no "," in the picture: none in the text
      {"#########", 123456789, "123456789"},
      {"##", NAN, "%NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " of " + std::to_string(c.value));
    EXPECT_EQ(base::Using(c.picture, c.value), c.text);
  }
}

TEST(BaseUsing, PicturesOfAmountsRoundExactly) {
  struct Case {
    const char* picture;
    Money value;
    const char* text;
  };
  const Case cases[] = {
      {"#########", Money::Yen(1234567), "  1234567"},
      {"###", Money::Raw(-25000), " -3"},  // halves away from zero, not the whole-yen rule's -2
      {"###", Money::Raw(25000), "  3"},
      {"###", Money::Raw(-4999), "  0"},
      {"##.##", Money::Raw(12345), " 1.23"},
      {"##.##", Money::Raw(12350), " 1.24"},
      {"#.###", Money::Raw(5), "0.001"},
      {"#.#####", Money::Raw(12345), "1.23450"},
      {"#,###,###", Money::Yen(-1234567), "%-1,234,567"},  // the sign needs a tenth place
      {"##,###,###", Money::Yen(-1234567), "-1,234,567"},
      {"#", Money::Raw(INT64_MIN), "%-922337203685478"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " of " + base::MoneyText(c.value));
    EXPECT_EQ(base::Using(c.picture, c.value), c.text);
  }
}

TEST(BaseUsing, FieldsFillWithStarsRatherThanOverflow) {
  EXPECT_EQ(base::UsingField("##", -12.0), "**");
  EXPECT_EQ(base::UsingField("###", 12.0), " 12");
  EXPECT_EQ(base::UsingField("#########", Money::Yen(10000000000)), "*********");
  EXPECT_EQ(base::UsingField("##.###", 3.75), " 3.750");
  EXPECT_EQ(base::UsingField(".##", -0.5), "***");
  EXPECT_EQ(base::UsingField("####", NAN), "****");
}

Money Yen(double y) { return Money::FromDouble(y); }

TEST(NumberCommaFormat, Table) {
  struct Case {
    Money value;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {Money::Yen(1234567), 12, "   1,234,567"},
      {Yen(-1234.5), 8, "  -1,235"},
      {Money::Yen(0), 4, "    "},
      {Yen(-0.3), 4, "  - "},  // rounds to 0: a lone minus and the blank of "0"
      {Yen(-0.5), 4, "  -1"},  // halves away from zero
      {Yen(0.4999), 3, "   "},
      {Yen(0.5), 3, "  1"},
      {Yen(999999999.4), 11, "999,999,999"},
      {Yen(999999999.5), 11, "           "},  // ten digits: no digits
      {Yen(-1e10), 6, "     -"},
      {Money::Yen(7), 1, "7"},
      {Money::Yen(12), 5, "   12"},
      {Money::Yen(999), 5, "  999"},
      {Money::Yen(1000), 5, "1,000"},
      {Money::Yen(-1000), 5, "-1,000"},  // wider than the field: all digits kept
      {Money::Yen(123456), 0, "123,456"},
      {Money::Raw(INT64_MIN), 3, "  -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::MoneyText(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(base::NumberCommaFormat(c.value, c.width), c.text);
  }
}

// The field form never loses a digit: the comma form where it fits, the
// plain digits where they do, else stars; within the field it is the comma
// format's text.
TEST(NumberCommaField, Table) {
  struct Case {
    Money value;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {Money::Yen(12000000), 9, " 12000000"},    // "12,000,000" is ten wide
      {Money::Yen(-1234567), 9, " -1234567"},
      {Money::Yen(-1234567), 10, "-1,234,567"},
      {Money::Yen(1234567), 12, "   1,234,567"},
      {Money::Yen(1000000000), 13, "1,000,000,000"},  // ten digits keep their commas
      {Money::Yen(1000000000), 12, "  1000000000"},
      {Money::Yen(1000000000), 9, "*********"},
      {Money::Yen(-100000), 6, "******"},       // "-100000" is seven wide
      {Money::Yen(0), 4, "    "},
      {Yen(-0.3), 4, "  - "},
      {Yen(2.5), 2, " 3"},
      {Money::Yen(123456), 4, "****"},
      {Money::Yen(123456), 6, "123456"},
      {Money::Yen(7), 0, ""},
      {Money::Raw(INT64_MIN), 3, "***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::MoneyText(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(base::NumberCommaField(c.value, c.width), c.text);
  }
}

// Worked by hand from the rule: 12.34, 0.04, 1 234.5 and 99.96 are the
// department table's own examples, 0.15 the half that goes up.
TEST(DecimalText, Table) {
  struct Case {
    Money value;
    int width = 5;
    int decimals = 1;
    std::string text;
  };
  const Case cases[] = {
      {.value = Yen(12.34), .text = " 12.3"},
      {.value = Yen(0.04), .text = " "},  // reads as 0: one blank, not a field
      {.value = Yen(-0.04), .text = " "},
      {.value = Yen(1234.5), .text = "?"},  // "1,234.5" is seven wide
      {.value = Yen(1234.5), .width = 7, .text = "1,234.5"},
      {.value = Yen(99.96), .text = "100.0"},
      {.value = Yen(0.15), .text = "   .2"},
      {.value = Yen(0.5), .width = 4, .text = "  .5"},
      {.value = Yen(-1.25), .width = 4, .text = "-1.3"},  // the half goes up on the magnitude
      {.value = Yen(-12.5), .width = 4, .text = "?"},
      {.value = Yen(-99.5), .width = 6, .text = " -99.5"},
      {.value = Yen(0), .width = 4, .text = " "},
      {.value = Yen(-150), .width = 6, .text = "-150.0"},
      {.value = Yen(7.25), .width = 6, .decimals = 2, .text = "  7.25"},
      {.value = Yen(0.004), .width = 6, .decimals = 2, .text = " "},
      {.value = Yen(0.1234), .width = 8, .decimals = 6, .text = " .123400"},
      {.value = Yen(2.5), .width = 3, .decimals = 0, .text = "  3"},
      {.value = Yen(1234567), .width = 9, .decimals = 0, .text = "1,234,567"},
      {.value = Yen(12), .width = 0, .text = "?"},
      {.value = Money::Raw(INT64_MIN), .width = 4, .text = "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::MoneyText(c.value) + " in " + std::to_string(c.width) + "." + std::to_string(c.decimals));
    EXPECT_EQ(base::DecimalText(c.value, c.width, c.decimals), c.text);
  }
}

}  // namespace
