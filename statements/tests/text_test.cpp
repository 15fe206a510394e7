// The statements' own texts: the amount text of the balance sheet and the
// print, and the receipts names fitted to their field.
#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "statements/statements.h"

namespace {

using base::Money;
using platform::Sj;

// One assertion checks the whole table, so each row must spell out its blanks exactly: the text is
// right-aligned in the width, except for amounts that round to no digit.
TEST(StatementAmountText, AsTheShareFormatWithTwoBlanksForNoDigitAndNothingCut) {
  // Expected texts by hand: whole yen halves away from zero, groups of three.
  struct Case {
    const char* name;
    Money amount;
    int width;
    const char* want;
  };
  // By hand: -1234.5 rounds to -1,235, six characters, so width 11 leaves five blanks before it.
  // 1000000000 needs 13 characters with commas: it fills width 13, but at width 11 it falls back
  // to ten plain digits after one blank.
  const Case cases[] = {
      {"zero", Money{}, 13, "  "},
      {"below a half", Money::FromDouble(0.4), 13, "  "},
      {"a negative below a half has no digit", Money::FromDouble(-0.3), 13, "  "},
      {"a half rounds up", Money::FromDouble(0.5), 13, "            1"},
      {"negative with a half", Money::FromDouble(-1234.5), 11, "     -1,235"},
      {"nine digits", Money::FromDouble(999999999.4), 13, "  999,999,999"},
      {"ten digits keep their commas", Money::Yen(1000000000), 13, "1,000,000,000"},
      {"negative ten digits", Money::Yen(-1000000000), 14, "-1,000,000,000"},
      {"too wide for commas: the plain digits", Money::Yen(1000000000), 11, " 1000000000"},
      {"too wide even plain: stars", Money::Yen(123456789012), 11, "***********"},
      {"a width below two still gives two blanks for zero", Money{}, 1, "  "},
  };
  for (const Case& c : cases) {
    // Puts the case's name into a failure message, which otherwise points at the same line for
    // every row.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statements::StatementAmountText(c.amount, c.width), c.want);
  }
}

TEST(ReceiptName, LosesItsEndingsAndFitsTwelveBytes) {
  struct Case {
    const char* name;
    const char8_t* stored;
    const char8_t* want;
  };
  // Lengths count Shift-JIS bytes, two for each kanji or kana here: 子牛育成販売代 is 14 bytes and loses
  // 代 to fit 12, while 販売代 is 6 and is padded with six blanks.
  const Case cases[] = {
      {"収入 goes", u8"米収入", u8"米          "},
      {"代金 goes", u8"牛代金", u8"牛          "},
      {"a 14-byte name ending in 代 loses it", u8"子牛育成販売代", u8"子牛育成販売"},
      {"a short name ending in 代 keeps it", u8"販売代", u8"販売代      "},
      {"other names are cut to 12 bytes", u8"野菜と果実の販売", u8"野菜と果実の"},
      {"trailing blanks first", u8"米収入      ", u8"米          "},
      {"a name without those endings stays", u8"ABC", u8"ABC         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statements::ReceiptName(Sj(c.stored)), Sj(c.want));
  }
}

}  // namespace
