// RASTO as a whole: the four pages of the demo farm and its remark windows
// (golden screens, the figures checked by hand below), scroll limits, the
// keys of each page, the mode dialog, the tables' indexes and the hand-over.
#include <filesystem>

#include "db/fixture.h"
#include "statements_fixture.h"
#include "testing/golden.h"

namespace {

using platform::Sj;
using rastotest::kBooks;
using rastotest::RastoTest;
using rastotest::YearRow;
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

// The bytes are taken over one by one without conversion, so the fixture has to be UTF-8 already.
std::u8string DemoFarm() {
  const std::string text = qevtest::FileBytes(fs::path(__FILE__).parent_path() / "../../demo/farm.fixture");
  return std::u8string(text.begin(), text.end());
}

// Decimal digits and the minus sign are ASCII, so copying each char to a char8_t gives valid
// UTF-8.
std::u8string N(int v) {
  const std::string s = std::to_string(v);
  return std::u8string(s.begin(), s.end());
}

TEST_F(RastoTest, DemoFarmPagesTieAndShowAsTheyShould) {
  Build(DemoFarm());
  // The only box of the load is the unsold-products mode.
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"未販売物棚卸資産の処理は青申モードです"));
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"f1", "enter"},           {"f2", "enter f2"},           {"f3", "enter f3"},
      {"f4", "enter f4"},        {"f3_assets", "enter f3 left"}, {"f3_liabilities", "enter f3 right"},
      {"f3_scrolled", "enter f3 pgup"},
  };
  // Each run loads the books afresh and meets the mode box again, hence the leading "enter" in
  // every key list. The two texts that must be absent are the two wordings of the notice that
  // figures are not exact.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunAgain(c.keys).end, End::ScriptUsedUp);
    EXPECT_FALSE(Shows(u8"正確ではありません"));
    EXPECT_FALSE(Shows(u8"正確ではない"));
    qevtest::ExpectGoldenText(kGolden / (std::string("demo_") + c.name + ".txt"), Screen());
  }
  // By hand from the fixture: sales 1 850 000 + 60 000 consumed + the
  // stock 450 000 at both ends, 920 000, 410 000, 380 000; expenses 730 000;
  // income 3 685 000 - 730 000 = 2 955 000; capital 16 220 000 + 403 200 +
  // 2 955 000 - 660 000 = 18 918 200.
  RunAgain("enter");
  // The sales total is 1 850 000 + 920 000 + 410 000 + 380 000 = 3 560 000. The 60 000 consumed
  // stands in its own column, and equal stocks at both ends leave sales unchanged.
  EXPECT_EQ(Cells(22, 30, 47), "     450000     3560000       60000      450000");
  RunAgain("enter f3");
  // The same pair of totals has to stand under the assets and under the liabilities; that is the
  // proof that the sheet balances.
  EXPECT_EQ(Cells(23, 23, 18), " 23170000 26528200");
  EXPECT_EQ(Cells(23, 60, 20), "   23170000 26528200");
  EXPECT_NE(Row(24).find("18,918,200"), std::string::npos);
  // PgUp moves the statement on towards its last rows, not back.
  RunAgain("enter f2 pgup pgup");
  EXPECT_EQ(Cells(20, 37, 12), "     2955000");
  EXPECT_EQ(Cells(22, 37, 12), "     2405000");
}

TEST_F(RastoTest, ScrollingReachesTheLastRowAndNoFurther) {
  // Fifty-two receipts rows and twenty-two extra expense rows (70 in all).
  std::u8string rows = u8"table SUI.DAT KYUNENTOROKU\n";
  // With i below 52 the remainder never wraps, so the codes run from 501 to 552 without a gap.
  // Together with the 500 row of the basic books that makes 53 rows. Receipts are given as
  // negative year totals, the expenses below as positive ones.
  for (int i = 0; i < 52; ++i) {
    const std::u8string code = N(501 + i % 78);
    rows += YearRow(10 + i, code.c_str(), (u8"品目" + N(i + 1)).c_str(), (u8"-" + N(1000 + i)).c_str());
  }
  for (int i = 0; i < 22; ++i) {
    const std::u8string code = N(871 + i);
    rows += YearRow(100 + i, code.c_str(), (u8"経費" + N(i + 1)).c_str(), N(10 + i).c_str());
  }
  Build(std::u8string(kBooks) + rows);
  std::string down;
  // Sixty presses are more than the 53 rows need, so the last ones push against the end of the
  // list.
  for (int i = 0; i < 60; ++i) down += "down ";
  ASSERT_EQ(Run(down).end, End::ScriptUsedUp);
  // Row 53 (the last, 552) on the last visible row, the cursor on it.
  EXPECT_EQ(Cells(21, 8, 3), "552");
  // Screen rows 4 to 21 hold 18 lines, so with 552 at the bottom the top one is 552 - 17 = 535.
  EXPECT_EQ(Cells(4, 8, 3), "535");
  EXPECT_NE(qevtest::AttrCells(21, 8, 1), qevtest::AttrCells(20, 8, 1));
  // The income statement: row 70 (所得金額) on the last row after 15 rows on, four times.
  ASSERT_EQ(RunAgain("enter f2 pgup pgup pgup pgup pgup " + down).end, End::ScriptUsedUp);
  EXPECT_NE(Row(23).find(U(u8"所 得 金 額")), std::string::npos);
  EXPECT_NE(Row(23).find("48"), std::string::npos);
}

TEST_F(RastoTest, KeysActOnlyWhereThePageHasThem) {
  Build(kBooks);
  struct Case {
    const char* name;
    const char* keys;
    const char8_t* shown;  // nullptr: the page as drawn
  };
  const Case cases[] = {
      {"PgUp on page 1", "pgup", nullptr},
      {"left on page 1", "left", nullptr},
      {"right on page 2", "f2 right", nullptr},
      {"Up and Down on page 4 with few rows", "f4 down up", nullptr},
      {"left on page 3", "f3 left", u8"備考"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunAgain(std::string(c.keys)).end, End::ScriptUsedUp);
    // Screen() is copied before the second run draws over it.
    const std::string with = Screen();
    // The same keys without the last one give the page to compare with: "f2 right" becomes "f2 ".
    // A single key such as "pgup" has no space, so rfind gives npos, adding 1 wraps to 0, and the
    // script is empty.
    ASSERT_EQ(RunAgain(std::string(c.keys).substr(0, std::string(c.keys).rfind(' ') + 1)).end, End::ScriptUsedUp);
    if (c.shown)
      EXPECT_NE(with.find(U(c.shown)), std::string::npos);
    else
      EXPECT_EQ(with, Screen());
  }
}

TEST_F(RastoTest, ModeDialogWritesExactlyOneRow) {
  struct Case {
    const char* name;
    const char8_t* rows;
    const char* answer;
    std::vector<std::string> want;
  };
  // The dialog opens with the analysis answer selected, whatever mode is stored: a plain Enter
  // writes NO=2, and Right then Enter writes NO=1.
  const std::string menu = "alt 1 right down down enter ";
  const Case cases[] = {
      {"empty, blue-return", u8"", "right enter", {"NO=1"}},
      {"an update to analysis", u8"row NO=1\n", "enter", {"NO=2"}},
      {"two rows become one", u8"row NO=1\nrow NO=2\n", "enter", {"NO=2"}},
      {"Esc writes nothing", u8"row NO=1\nrow NO=2\n", "esc", {"NO=1", "NO=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(std::u8string(kBooks) + u8"table TOU.DAT bunaomodo\n" + c.rows);
    // These books have no 131 year total, so no mode notice comes up at the load to take the first
    // menu key.
    ASSERT_EQ(Run(menu + c.answer).end, End::ScriptUsedUp);
    EXPECT_EQ(Rows(db::kTouDat, "bunaomodo"), c.want);
    // The statements were loaded again and the page drawn.
    EXPECT_TRUE(Shows(u8"（青申） 収入金額の内訳"));
  }
}

TEST_F(RastoTest, ModeDialogTellsTheModeInForce) {
  Build(std::u8string(kBooks) + u8"table TOU.DAT bunaomodo\nrow NO=2\n");
  // The script stops while the dialog is open, so the mode line and both buttons can be read from
  // the screen.
  ASSERT_EQ(Run("alt 1 right down down enter").end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"分析モード　---  分析"));
  EXPECT_TRUE(Shows(u8"< 分析 >"));
  EXPECT_TRUE(Shows(u8"< 青申 >"));
}

TEST_F(RastoTest, AMissingModeIndexIsMadeAnyOtherEndsTheProgram) {
  // "index none" builds the table without its index. For the mode table the program makes a unique
  // one called noidx and goes on to the page.
  Build(std::u8string(kBooks) + u8"table TOU.DAT bunaomodo\nindex none\nrow NO=1\n");
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  const std::vector<db::IndexDef> indexes = db::StoredIndexes(std::string(rastotest::kDataPath) + db::kTouDat, "bunaomodo");
  ASSERT_EQ(indexes.size(), 1u);
  EXPECT_EQ(indexes[0].name, "noidx");
  EXPECT_TRUE(indexes[0].unique);

  Fresh();
  std::u8string books = kBooks;
  const std::u8string trofe = u8"table TOU.DAT TROFE\n";
  // The directive goes directly after the TROFE heading. If kBooks lost that heading, find would
  // give npos and replace would throw, so the case cannot quietly test unchanged books.
  books.replace(books.find(trofe), trofe.size(), trofe + u8"index none\n");
  Build(books);
  const Outcome o = Run("");
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, 1);
}

TEST_F(RastoTest, HandOverWaitsForItsFileAndCancelStaysInTheProgram) {
  Build(kBooks);
  // Menu 1, item 6 (Q 終了): QEV.EXE is not there; Esc gives up.
  const std::string quit = "alt 1 down down down down down down enter ";
  ASSERT_EQ(Run(quit).end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"ファイルがありません"));
  // After Esc, F4 has to bring up the owner's page: the program is still running and takes keys.
  ASSERT_EQ(RunAgain(quit + "esc f4").end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"事業主貸借の内訳"));
  // One byte is enough as content; the outcome reports the hand-over and the file's name.
  QevFile("QEV.EXE", "x");
  const Outcome o = RunAgain(quit);
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
}

TEST_F(RastoTest, AccountCodeListTakesEveryAccount) {
  std::u8string novar = u8"table TOU.DAT NOVARTAISYAKU\n";
  // The codes run from 100 to 239, the last with i = 139. Their opening amounts are zero, and they
  // must be listed all the same.
  for (int i = 0; i < 140; ++i) novar += u8"row KOD=\"" + N(100 + i) + u8"\" KAR=0 KAM=\"科目" + N(i) + u8"\"\n";
  Build(std::u8string(kBooks) + novar);
  std::string keys = "alt 1 right down enter ";
  // More presses than added accounts, so the cursor comes to rest on the last one and brings it
  // into view.
  for (int i = 0; i < 150; ++i) keys += "down ";
  ASSERT_EQ(Run(keys).end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"239 科目139"));
}

}  // namespace
