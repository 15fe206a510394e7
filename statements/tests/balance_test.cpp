// The balance sheet (F.3): the fixed rows of both passes, the extra rows,
// the three tests and the next year's capital.
#include "statements_fixture.h"

namespace {

using platform::Sj;
using rastotest::kBooks;
using rastotest::RastoTest;
using rastotest::YearRow;

// Right-aligns digits in the nine cells of an amount. The text must not exceed nine characters, or
// the unsigned subtraction wraps and the string cannot be built.
std::string Nine(const char* digits) { return std::string(9 - std::string(digits).size(), ' ') + digits; }
// F.3 screen row: the asset label (20 cells) and its two amounts.
std::string AssetSide(int row) { return qevtest::Cells(row, 3, 38); }
// The padding is counted on the Sj text because a full-width character takes three bytes in UTF-8
// but two cells on the screen. Label and amounts make 20 + 9 + 9 = 38 cells, the width AssetSide
// reads.
std::string Asset(const char8_t* label, const char* opening, const char* closing) {
  return reinterpret_cast<const char*>(label) + std::string(20 - Sj(label).size(), ' ') + Nine(opening) + Nine(closing);
}
std::string LiabilitySide(int row) { return qevtest::Cells(row, 42, 38); }

const char8_t* const kSurplusMessage = u8"青申の貸借対照表と精算書の貸借対照表が合いません";
const char8_t* const kTotalsMessage = u8"期首または期末の資産と負債・資本の合計が違います";
const char8_t* const kTooMany = u8"指定以外の勘定科目の数が多すぎて記載できません";

std::u8string Replace(std::u8string text, const std::u8string& from, const std::u8string& to) {
  // Changes the first match only. The searched text must be present: otherwise find returns npos
  // and replace throws, so a case cannot quietly run on unchanged books.
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST_F(RastoTest, SavingsAddUpAndTheFixedTermDepositHasItsRow) {
  // The opening savings are debit less credit: 100 + 200 + (500 - 100) = 700. At the year end 1000
  // + 2000 + 4000 = 7000. Account 014 appears only in the opening and 013 only at the year end, so
  // both passes must feed the same row.
  Build(std::u8string(kBooks) +
        u8"table TOU.DAT NOVARTAISYAKU\n"
        u8"row KOD=\"010\" KAR=100 KAM=\"普通貯金\"\n"
        u8"row KOD=\"011\" KAR=200 KAM=\"普通２\"\n"
        u8"row KOD=\"014\" KAR=500 KAS=100 KAM=\"３貯金\"\n"
        u8"row KOD=\"012\" KAR=800 KAM=\"定期貯金\"\n"
        u8"table SUI.DAT KYUNENTOROKU\n" +
        YearRow(10, u8"010", u8"普通貯金", u8"1000") + YearRow(11, u8"011", u8"普通２", u8"2000") +
        YearRow(12, u8"013", u8"普通３", u8"4000") + YearRow(13, u8"012", u8"定期貯金", u8"8000"));
  ASSERT_EQ(Run("f3 enter enter enter enter").end, End::ScriptUsedUp);
  EXPECT_EQ(AssetSide(7), Asset(u8"普　通　貯　金", "700", "7000"));
  EXPECT_EQ(AssetSide(8), Asset(u8"定　期　貯　金", "800", "8000"));
}

TEST_F(RastoTest, ExtraAccountsKeepTheirRowsWhateverTheOrder) {
  // Four asset accounts outside the fixed rows in the opening balance sheet
  // and a liability; at the year end three of them again, in another order.
  Build(std::u8string(kBooks) +
        u8"table TOU.DAT NOVARTAISYAKU\n"
        u8"row KOD=\"030\" KAR=1000 KAM=\"株式\"\n"
        u8"row KOD=\"040\" KAR=2000 KAM=\"出資金\"\n"
        u8"row KOD=\"050\" KAR=3000 KAS=500 KAM=\"保証金\"\n"
        u8"row KOD=\"060\" KAR=4000 KAM=\"敷金\"\n"
        u8"row KOD=\"250\" KAS=900 KAM=\"預り保証金\"\n"
        u8"row KOD=\"070\" KAM=\"空の科目\"\n"
        u8"table SUI.DAT KYUNENTOROKU\n" +
        YearRow(10, u8"050", u8"保証金", u8"3500") + YearRow(11, u8"030", u8"株式", u8"1500") +
        YearRow(12, u8"040", u8"出資金", u8"2500") + YearRow(13, u8"250", u8"預り保証金", u8"-800") +
        YearRow(14, u8"980", u8"家計費", u8"6000") + YearRow(15, u8"980", u8"家計費", u8"7000", 1, 7));
  // No Enter follows, so the message is still on the screen when it is looked for.
  ASSERT_EQ(Run("f3").end, End::ScriptUsedUp);
  // The fourth asset, once, in the opening pass.
  EXPECT_TRUE(Shows(kTooMany));
  ASSERT_EQ(RunAgain("f3 enter enter enter enter").end, End::ScriptUsedUp);
  // The liability is stored as -800 at the year end and shown as 800; the opening 900 comes from
  // the credit column.
  EXPECT_EQ(LiabilitySide(17), U(u8"預り保証金") + std::string(10, ' ') + Nine("900") + Nine("800"));
  // Rows 16 to 32: the extras 23-25 at screen rows 13-15, 事業主貸 at 16.
  Continue("pgup");
  // The year end lists 050 before 030 and 040, yet each closing amount must land beside its own
  // opening amount. Filling the rows by order of arrival would put 3500 beside 株式. For 保証金 the
  // opening is 3000 - 500 = 2500.
  EXPECT_EQ(AssetSide(13), Asset(u8"株式", "1000", "1500"));
  EXPECT_EQ(AssetSide(14), Asset(u8"出資金", "2000", "2500"));
  EXPECT_EQ(AssetSide(15), Asset(u8"保証金", "2500", "3500"));
  // Only the drawing of this year.
  EXPECT_EQ(AssetSide(16), Asset(u8"事　業　主　貸", "", "6000"));
}

TEST_F(RastoTest, TheThreeTests) {
  struct Case {
    const char* name;
    std::u8string books;
    bool surplus, totals;
  };
  // Each altered case moves one figure of the balanced books, by one or two yen, so a single
  // comparison fails. The opening and closing totals are separate tests that share one message.
  const Case cases[] = {
      {"balanced", kBooks, false, false},
      {"another surplus", Replace(kBooks, u8"KIN=750000", u8"KIN=750001"), true, false},
      {"closing totals differ", Replace(kBooks, u8"KIN=850000", u8"KIN=850001"), false, true},
      {"opening totals differ", Replace(kBooks, u8"KAR=100000", u8"KAR=100002"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(c.books);
    ASSERT_EQ(Run("f3").end, End::ScriptUsedUp);
    EXPECT_EQ(Shows(kSurplusMessage), c.surplus);
    // A message waits for Enter and hides what follows, so the script is run again with one more
    // Enter to get past it.
    if (c.surplus) RunAgain("f3 enter");
    EXPECT_EQ(Shows(kTotalsMessage), c.totals);
    if (c.totals) RunAgain("f3 enter enter");
    // The page appears in every case: a failed comparison warns but does not withhold the sheet.
    EXPECT_TRUE(Shows(u8"（青申）　貸　借　対　照　表"));
  }
}

TEST_F(RastoTest, NextYearsCapitalInItsField) {
  struct Case {
    const char* name;
    std::u8string books;
    const char* text;
  };
  // 100 000 capital + 750 000 income, less drawings.
  const Case cases[] = {
      {"as the books give it", kBooks, "    850,000"},
      {"zero: two blanks", std::u8string(kBooks) + u8"table SUI.DAT KYUNENTOROKU\n" +
                                YearRow(10, u8"980", u8"家計費", u8"850000"),
       "  "},
      {"wider than the field: plain digits", Replace(Replace(kBooks, u8"KAS=100000", u8"KAS=1000000000"),
                                                     u8"KIN=-100000", u8"KIN=-1000000000"),
       " 1000750000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(c.books);
    ASSERT_EQ(Run("f3 enter enter enter").end, End::ScriptUsedUp);
    const std::string row = Row(24);
    const std::string label = U(u8"（事業主借＋元入金＋青申特別控除前所得－事業主貸）＝");
    const std::string after = row.substr(row.find(label) + label.size());
    // The rest of the row is the 11-cell field and one more cell, 12 in all: the two-blank text is
    // followed by ten further blanks.
    EXPECT_EQ(after, c.text + std::string(11 - std::string(c.text).size() + 1, ' '));
  }
}

TEST_F(RastoTest, RemarkWindowsShowTheVisibleRowsRemarks) {
  Build(kBooks);
  ASSERT_EQ(Run("f3 left").end, End::ScriptUsedUp);
  // The window's inside starts at row 5, column 43.
  EXPECT_EQ(Cells(6, 44, 22), U(u8"000                   "));
  EXPECT_EQ(Cells(7, 44, 22), U(u8"010+011+013+014       "));
  EXPECT_EQ(Cells(22, 44, 22), U(u8"140                   "));
  // Enter closes the asset window before Right opens the other one, so the asset remarks must be
  // gone.
  ASSERT_EQ(RunAgain("f3 left enter right").end, End::ScriptUsedUp);
  EXPECT_FALSE(Shows(u8"010+011+013+014"));
  // Right-aligned in 22 cells from column 6 of the window.
  EXPECT_EQ(Cells(6, 15, 22), U(u8"    この欄は使用しない"));
  EXPECT_EQ(Cells(15, 15, 22), U(u8"                   310"));
  // Esc closes the remark window as well, leaving the sheet without its text.
  ASSERT_EQ(RunAgain("f3 left enter right esc").end, End::ScriptUsedUp);
  EXPECT_FALSE(Shows(u8"この欄は使用しない"));
}

}  // namespace
