// The income statement (F.2): its rows, the extra expense rows, the control
// sum, the special deduction from TOKU.DET, the default or the dialog.
#include "statements_fixture.h"

namespace {

using platform::Sj;
using rastotest::kBooks;
using rastotest::RastoTest;
using rastotest::YearRow;

// Screen row r of F.2 from column 11: label (23), number (3), amount (12),
// a blank and the remark.
std::string IncomeLine(const char8_t* label, const char* number, const char* amount, const char8_t* remark) {
  // Pads by the length of the Sj text, which matches screen cells where the UTF-8 length does not.
  // A text wider than its field would make the unsigned count wrap.
  auto pad = [](const char8_t* t, size_t cells) {
    return reinterpret_cast<const char*>(t) + std::string(cells - Sj(t).size(), ' ');
  };
  const std::string a = amount;
  std::string n = number;
  n.resize(3, ' ');
  // The parts add up to 23 + 3 + 12 + 1 + 21 = 60 cells, the width Line reads, so a comparison
  // covers the whole statement line.
  return pad(label, 23) + n + std::string(12 - a.size(), ' ') + a + " " + pad(remark, 21);
}
std::string Line(int row) { return qevtest::Cells(row, 11, 60); }
// The amount begins after label and number: 11 + 23 + 3 = 37.
std::string AmountAt(int row) { return qevtest::Cells(row, 37, 12); }
// An empty text gives twelve blanks, which is how a zero amount looks on this page.
std::string Yen(const char* digits) { return std::string(12 - std::string(digits).size(), ' ') + digits; }

// The books with the feed account set to another amount.
std::u8string WithFeed(const char8_t* feed) {
  std::u8string books = kBooks;
  const std::u8string old = u8"KIN=300000";
  books.replace(books.find(old), old.size(), u8"KIN=" + std::u8string(feed));
  return books;
}

TEST_F(RastoTest, IncomeStatementOfTheFixedRows) {
  // The expected figures follow from these books: 1,000,000 + 50,000 = 1,050,000 receipts, less
  // 300,000 feed is 750,000, less the default deduction of 550,000 is 200,000.
  Build(kBooks);
  ASSERT_EQ(Run("f2").end, End::ScriptUsedUp);
  EXPECT_FALSE(Shows(u8"この表は正確ではない場合もあります"));
  EXPECT_EQ(Cells(2, 5, 58), U(u8"平成 8 年 自 １月１日　至 １２月３１日    農業　太郎      "));
  EXPECT_EQ(Line(5), IncomeLine(u8"販売金額", " 1", "1000000", u8"収入金額の内訳より"));
  EXPECT_EQ(Line(6), IncomeLine(u8"家事事業消費金額", " 2", "", u8"  同上"));
  EXPECT_EQ(Line(7), IncomeLine(u8"雑 収 入", " 3", "50000", u8"580 940簿記の科目"));
  EXPECT_EQ(Line(8), IncomeLine(u8"　小 　計", " 4", "1050000", u8""));
  EXPECT_EQ(Line(11), IncomeLine(u8"　　計", " 7", "1050000", u8""));
  EXPECT_EQ(Line(16), IncomeLine(u8"飼  料  費", "12", "300000", u8"660～669"));
  // 15 rows on, twice: rows 31 to 49.
  Continue("pgup pgup");
  EXPECT_EQ(Line(5), IncomeLine(u8" 小　　計", "31", "300000", u8""));
  EXPECT_EQ(Line(10), IncomeLine(u8"差 引 金 額", "36", "750000", u8""));
  EXPECT_EQ(Line(20), IncomeLine(u8"青色特別控除前の所得", "46", "750000", u8""));
  EXPECT_EQ(Line(21), IncomeLine(u8"青色申告特別控除額", "47", "550000", u8""));
  EXPECT_EQ(Line(22), IncomeLine(u8"所 得 金 額", "48", "200000", u8""));
  // Without extra rows the statement ends at row 48, on screen row 22, so the next line must be
  // blank.
  EXPECT_EQ(Line(23), std::string(60, ' '));
}

TEST_F(RastoTest, DeductionWithinZeroAndTheIncomeBeforeIt) {
  struct Case {
    const char* name;
    const char8_t* feed;
    const char* before;
    const char* deduction;
    const char* income;
  };
  // The default 550 000 against incomes of 300 000, -5 000 and 800 000.
  const Case cases[] = {
      {"below the default", u8"750000", "300000", "300000", ""},
      {"a loss", u8"1055000", "-5000", "", "-5000"},
      {"above the default", u8"250000", "800000", "550000", "250000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(WithFeed(c.feed));
    ASSERT_EQ(Run("f2 pgup pgup").end, End::ScriptUsedUp);
    EXPECT_EQ(AmountAt(20), Yen(c.before));
    EXPECT_EQ(AmountAt(21), Yen(c.deduction));
    EXPECT_EQ(AmountAt(22), Yen(c.income));
  }
}

TEST_F(RastoTest, DeductionFileReadAsANumberItem) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    const char* deduction;
  };
  // The income before the deduction is 750,000 here, so none of these values is cut by it. A file
  // without a number gives 0, shown blank, whereas a missing file gives the default.
  const Case cases[] = {
      {"no file: the default", nullptr, "550000"},
      {"a line", "300000\r\n", "300000"},
      {"a comma ends the number", "650,000\r\n", "650"},
      {"a blank ends it", " 120000 yen\r\n", "120000"},
      {"an exponent", "1E5", "100000"},
      {"no number", "abc\r\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(kBooks);
    // The pointer is tested, not the text: the empty case still creates a file, which differs from
    // having none.
    if (c.file) QevFile("TOKU.DET", c.file);
    ASSERT_EQ(Run("f2 pgup pgup").end, End::ScriptUsedUp);
    EXPECT_EQ(AmountAt(21), Yen(c.deduction));
  }
}

TEST_F(RastoTest, ExtraExpenseRowsAreNumberedFrom291AgainAtEveryComputation) {
  Build(std::u8string(kBooks) + u8"table SUI.DAT KYUNENTOROKU\n" + YearRow(7, u8"680", u8"小農具", u8"10000") +
        YearRow(8, u8"860", u8"研究費", u8"20000") + YearRow(9, u8"870", u8"交際費", u8"30000") +
        YearRow(10, u8"850", u8"雑費", u8"4000"));
  // F.2, then the mode dialog left with Esc: the statements are loaded and
  // F.2 computed again.
  ASSERT_EQ(Run("f2 alt 1 right down down enter esc pgup").end, End::ScriptUsedUp);
  EXPECT_FALSE(Shows(u8"この表は正確ではない場合もあります"));
  // Rows 16 to 34 on the screen: the extras at 30-32, 雑費 at 33.
  EXPECT_EQ(Line(19), IncomeLine(u8"小農具", "291", "10000", u8"680"));
  EXPECT_EQ(Line(20), IncomeLine(u8"研究費", "292", "20000", u8"860"));
  EXPECT_EQ(Line(21), IncomeLine(u8"交際費", "293", "30000", u8"870"));
  // Three extra rows push this one from row 30 to row 33, but its printed number stays 30. The
  // subtotal below is 300,000 + 10,000 + 20,000 + 30,000 + 4,000 = 364,000.
  EXPECT_EQ(Line(22), IncomeLine(u8" 雑    費", "30", "4000", u8"850"));
  EXPECT_EQ(Line(23), IncomeLine(u8" 小　　計", "31", "364000", u8""));
  // Rows 46 to 64: the income before the deduction moved to row 49,
  // 1 050 000 - 364 000.
  Continue("pgup pgup");
  EXPECT_EQ(Line(8), IncomeLine(u8"青色特別控除前の所得", "46", "686000", u8""));
  // 686,000 less the default 550,000 leaves 136,000.
  EXPECT_EQ(Line(10), IncomeLine(u8"所 得 金 額", "48", "136000", u8""));
}

TEST_F(RastoTest, ReplacedRowsAdditionsAnd950) {
  // Repeated account 810 replaces its row, while 600 and 610 add up in theirs: 1,000 + 2,000 =
  // 3,000. The control sum counts 10,000 + 20,000 for 810 against the 20,000 shown, and that
  // difference of 10,000 raises the warning.
  Build(std::u8string(kBooks) + u8"table SUI.DAT KYUNENTOROKU\n" + YearRow(7, u8"810", u8"租税公課", u8"10000") +
        YearRow(8, u8"810", u8"租税公課", u8"20000") + YearRow(9, u8"600", u8"種苗費", u8"1000") +
        YearRow(10, u8"610", u8"苗代", u8"2000") + YearRow(11, u8"950", u8"期間外損", u8"5000"));
  ASSERT_EQ(Run("f2").end, End::ScriptUsedUp);
  // Row 8 holds the later 810 row only, the control sum both: a warning.
  EXPECT_TRUE(Shows(u8"この表は正確ではない場合もあります"));
  // The warning covers the page until Enter, so the rows are read in a second run.
  ASSERT_EQ(RunAgain("f2 enter").end, End::ScriptUsedUp);
  EXPECT_EQ(Line(12), IncomeLine(u8"租 税 公 課", " 8", "20000", u8"810"));
  EXPECT_EQ(Line(13), IncomeLine(u8"種  苗  費", " 9", "3000", u8"600+610"));
  Continue("pgup");
  EXPECT_EQ(Line(18), IncomeLine(u8"期間外損", "29", "5000", u8"950"));
}

TEST_F(RastoTest, ControlSumPastTwoToTheThirtyFirst) {
  std::u8string books = kBooks;
  const std::u8string old = u8"KIN=-1000000";
  // Sales are stored negative and shown positive. 3,000,000,000 exceeds 2,147,483,647, so a 32-bit
  // control sum would wrap and raise the warning falsely.
  books.replace(books.find(old), old.size(), u8"KIN=-3000000000");
  Build(books);
  ASSERT_EQ(Run("f2").end, End::ScriptUsedUp);
  EXPECT_FALSE(Shows(u8"この表は正確ではない場合もあります"));
  EXPECT_EQ(AmountAt(5), Yen("3000000000"));
}

TEST_F(RastoTest, DeductionDialogChangesTheStatementOnTheScreen) {
  // Menu 1 (GRPH and 1 open it on no item), item 5; seven Backspaces over
  // " 550000".
  const std::string open = "f2 pgup pgup alt 1 down down down down down enter bs bs bs bs bs bs bs ";
  struct Case {
    const char* name;
    std::string keys;
    bool dialogShown;
    const char* deduction;
    int beeps;
  };
  const Case cases[] = {
      // Confirmed on F.2: the page is computed and drawn again at once.
      {"confirmed", open + "text 300000\nenter enter pgup pgup", false, "300000", 0},
      {"Tab to the button and Enter", open + "text 300000\ntab enter pgup pgup", false, "300000", 0},
      {"a negative amount beeps and keeps the dialog", open + "text -5\nenter enter", true, nullptr, 1},
      {"Esc keeps the deduction", open + "text 300000\nesc f2 pgup pgup", false, "550000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(kBooks);
    // The counter is read just before the run and compared by difference, so beeps from earlier
    // cases do not count.
    const uint32_t beeps = platform::BeepCount();
    ASSERT_EQ(Run(c.keys).end, End::ScriptUsedUp);
    EXPECT_EQ(Shows(u8"青申特別控除額の変更"), c.dialogShown);
    EXPECT_EQ(platform::BeepCount() - beeps, uint32_t(c.beeps));
    // The rejected amount leaves the dialog open over the page, so that case has no deduction to
    // compare.
    if (c.deduction) {
      EXPECT_EQ(AmountAt(21), Yen(c.deduction));
    }
  }
}

}  // namespace
