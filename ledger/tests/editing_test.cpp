// Keystroke scripts through the editing loop: typing an asset in, changing
// it, the move checks, scrolling, the keyed opening value, the menu.
#include <sqlite3.h>

#include <algorithm>

#include "db/tables.h"
#include "ledger/menu.h"
#include "ledger_fixture.h"
#include "ui/menutable.h"

namespace {

using ledgertest::LedgerTest;
using ledgertest::kThreeAssets;
using ledgertest::Layout;
using platform::Sj;

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + "\n";
  return s;
}

class LedgerEditingTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kThreeAssets);
  }

  static ledger::AssetSlot& Slot(int s) { return ledger::Ledger().page[s]; }
  static int CurrentSlot() { return ledger::Ledger().currentSlot; }
  std::vector<int> PageNumbers() {
    std::vector<int> n;
    for (int s = 1; s <= 5; ++s) n.push_back(Slot(s).record.I16(db::genka::NO));
    return n;
  }
  bool ScreenShows(const char8_t* text) {
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(U(text)) != std::string::npos) return true;
    return false;
  }
  std::string GenkaRow(int no) {
    for (const std::string& r : Rows("GENKA", "NOIDX"))
      if (r.rfind("NO=" + std::to_string(no) + " ", 0) == 0) return r;
    return "";
  }
  // The totals kept by subtracting and adding rows equal the totals of a
  // fresh walk over the table.
  void ExpectTotalsConsistent() {
    const ledger::LedgerTotals kept = ledger::Ledger().totals;
    ledger::LedgerTotalsCompute();
    EXPECT_EQ(kept, ledger::Ledger().totals);
  }
};

// The asset typed into the first empty row, up to its use share.
const std::string kTypeAnAsset = platform::U8(
    u8"down\ndown\ndown\n"
    u8"enter\n"                  // number: nothing typed
    u8"down\ndown\nenter\n"      // kind: 機械
    u8"text 耕運機\nenter\n"
    u8"text 500000\nenter\n"
    u8"text 450000\nenter\n"
    u8"down\nenter\n"            // era: 平成
    u8"text 8\nenter\n"          // year
    u8"text 4\nenter\n"          // month
    u8"enter\nenter\nenter\n"    // disposal era, year and month stay empty
    u8"text 7\nenter\n"          // life
    u8"text 100\nenter\n");      // use share

TEST_F(LedgerEditingTest, TypingAnAssetComputesSavesAndTotalsIt) {
  Run(kTypeAnAsset);
  ASSERT_EQ(CurrentSlot(), 4);
  const ledger::AssetSlot& s = Slot(4);
  EXPECT_EQ(s.record.I16(db::genka::NO), 10);
  EXPECT_EQ(s.record.Text(db::genka::SYUR), Sj(u8"機械"));
  EXPECT_EQ(s.row.AnnualDepreciation, db::Money::Yen(63900));
  EXPECT_EQ(s.row.YearDepreciation, db::Money::Yen(47925));
  EXPECT_EQ(GenkaRow(10), U(u8"NO=10 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=500000 SYOK=450000 TAI=7 SYUTN=\"平 8.\" "
                             u8"SYUTT=4 SENY=100 SYOUKYAKU=47925"));
  EXPECT_NE(std::find(Rows("KISYUTYOBOKAKAKU").begin(), Rows("KISYUTYOBOKAKAKU").end(), "NO=10 KISYU=500000"),
            Rows("KISYUTYOBOKAKAKU").end());
  EXPECT_EQ(platform::TextRowSjis(15),
            Layout({{1, u8" 10"}, {4, u8"機械"}, {20, u8"   500000"}, {29, u8"平 8."}, {34, u8" 4"}, {36, u8" 0.750"},
                    {43, u8"0.142"}, {48, u8"     63900"}, {59, u8" 9"}, {62, u8"   47925"}, {70, u8"   452075"}}));
  EXPECT_EQ(platform::TextRowSjis(16).substr(0, 48), Layout({{4, u8"耕運機"}, {20, u8"   450000"}, {38, u8" 7"},
                                                             {44, u8"100"}}).substr(0, 48));
  // A closing balance: the input waits on the keyed opening value.
  EXPECT_EQ(ledger::CurrentLine(), 17);
  EXPECT_EQ(ledger::CurrentColumn(), 57);
  // The totals line took the new row in.
  EXPECT_EQ(Cells(21, 20, 9), "  4100000");
  ExpectTotalsConsistent();
}

// A run that ends while a message box waits shows the box; the box itself
// is answered within the script of a run that goes on.
TEST_F(LedgerEditingTest, SharesThatDoNotAddUpShowTheMessage) {
  Run(kTypeAnAsset + "down\n");
  EXPECT_TRUE(ScreenShows(u8"部門振り分けの％を必ず１００％にして下さい"));
}

TEST_F(LedgerEditingTest, DepartmentSharesMustAddUpToOneHundredBeforeTheRowIsLeft) {
  Run(kTypeAnAsset + "down\nenter\nright\ntext 30\nenter\ntext 30\nenter\ntext 30\nenter\ndown\nenter\n");
  EXPECT_EQ(CurrentSlot(), 4);
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::BUM4);
  Continue("left\ntext 40\nenter\ndown\n");
  EXPECT_EQ(CurrentSlot(), 5);
  EXPECT_TRUE(ledger::OnSharesPage());
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::BUM4);
  EXPECT_NE(GenkaRow(10).find("BUM1=30 BUM2=30 BUM3=40"), std::string::npos) << GenkaRow(10);
  ExpectTotalsConsistent();
}

TEST_F(LedgerEditingTest, PriceWithoutLifeShowsTheMessage) {
  Run("down\ndown\ndown\nright\nright\nright\ntext 300000\nenter\nup\n");
  EXPECT_TRUE(ScreenShows(u8"耐用年数を必ず入力してから移動して下さい"));
}

TEST_F(LedgerEditingTest, PriceWithoutLifeBlocksUpAndDownButNotRight) {
  Run("down\ndown\ndown\nright\nright\nright\ntext 300000\nenter\nup\nenter\ndown\nenter\n");
  EXPECT_EQ(CurrentSlot(), 4);
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::SYOK);
  Continue("right\nright\n");
  EXPECT_EQ(CurrentSlot(), 4);
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::SYUTNYear);
}

TEST_F(LedgerEditingTest, ChangingTheLifeRecomputesTheRowAndItsOpeningValue) {
  // Right along the row to the life; the choice dialogs pass Right on.
  Run(Repeat("right", 11) + "text 8\nenter\n");
  const ledger::DepreciationRow& d = Slot(1).row;
  EXPECT_EQ(d.Rate, db::Money::FromDouble(0.125));
  EXPECT_EQ(d.AnnualDepreciation, db::Money::Yen(112500));
  EXPECT_EQ(d.AccumulatedToLastYear, db::Money::Yen(309375));
  EXPECT_EQ(d.OpeningBookValue, db::Money::Yen(690625));
  EXPECT_EQ(d.ClosingBalance, db::Money::Yen(578125));
  EXPECT_NE(GenkaRow(4).find("TAI=8 "), std::string::npos);
  std::vector<std::string> opening = Rows("KISYUTYOBOKAKAKU", "NOIDX");
  EXPECT_NE(std::find(opening.begin(), opening.end(), "NO=4 KISYU=690625"), opening.end());
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::SENY);
  EXPECT_EQ(Cells(7, 38, 2), " 8");
  ExpectTotalsConsistent();
}

TEST_F(LedgerEditingTest, ScrollingPastTheLastRowBringsNumberedEmptyRows) {
  Run(Repeat("down", 5));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{7, 9, 10, 11, 12}));
  EXPECT_EQ(Cells(18, 1, 3), " 12");
  EXPECT_EQ(Cells(6, 1, 3), "  7");
  Continue("down");
  EXPECT_EQ(PageNumbers(), (std::vector<int>{9, 10, 11, 12, 13}));
  // With an empty row in slot 2 the page goes no further.
  Continue("down");
  EXPECT_EQ(PageNumbers(), (std::vector<int>{9, 10, 11, 12, 13}));
  EXPECT_EQ(CurrentSlot(), 5);
  Continue(Repeat("up", 5));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{7, 9, 10, 11, 12}));
  Continue(Repeat("up", 3));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{4, 7, 9, 10, 11}));
  EXPECT_EQ(CurrentSlot(), 1);
  EXPECT_EQ(Cells(6, 1, 3), "  4");
  // Nothing before the first asset; the totals never moved.
  ExpectTotalsConsistent();
}

TEST_F(LedgerEditingTest, ScrollingBackDownBringsTheStoredRows) {
  std::u8string more = u8"table SUI.DAT GENKA\n";
  for (int n = 10; n <= 14; ++n)
    more += u8"row NO=" + std::u8string(reinterpret_cast<const char8_t*>(std::to_string(n).c_str())) +
            u8" SYUR=\"機械\" MEIS=\"機\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"平 8.\" SYUTT=1 SENY=100 BUM1=100\n";
  Build(more);
  Run("up\nup\n");
  EXPECT_EQ(PageNumbers(), (std::vector<int>{7, 9, 10, 11, 12}));
  Continue(Repeat("down", 6));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(Slot(5).record.Text(db::genka::MEIS), Sj(u8"機"));
  EXPECT_EQ(Cells(18, 1, 3), " 14");
  EXPECT_EQ(Cells(18, 48, 10), "     10000");
}

TEST_F(LedgerEditingTest, EraAndYearFields) {
  // Year of acquisition typed as one digit: era, blank, digit, point.
  Run(Repeat("right", 6) + "text 3\nenter\n");
  EXPECT_EQ(Slot(1).record.Str(db::genka::SYUTN), Sj(u8"平 3."));
  EXPECT_DOUBLE_EQ(Slot(1).row.ElapsedYears, 5.75);
  // Disposal: 平成 7, then the year deleted leaves the era alone.
  Continue("right\ndown\nenter\ntext 7\nenter\n");
  EXPECT_EQ(Slot(1).record.Str(db::genka::HAIN), Sj(u8"平 7."));
  EXPECT_EQ(Slot(1).row.OpeningBookValue, db::Money{});
  EXPECT_EQ(Slot(1).row.YearDepreciation, db::Money{});
  Continue("left\ndel\nenter\n");
  EXPECT_EQ(Slot(1).record.Str(db::genka::HAIN), Sj(u8"平   "));
  EXPECT_EQ(Slot(1).row.YearDepreciation, db::Money::Yen(90000));
  // 削除 in the era dialog blanks the era: no elapsed years, no figures.
  Continue("left\nleft\nleft\nleft\nleft\ndown\ndown\ndown\nenter\n");
  EXPECT_EQ(Slot(1).record.Str(db::genka::SYUTN), Sj(u8"   3."));
  EXPECT_EQ(Slot(1).row.ElapsedYears, 0.0);
  EXPECT_EQ(Slot(1).row.YearDepreciation, db::Money{});
  EXPECT_EQ(Slot(1).row.ClosingBalance, db::Money{});
  EXPECT_NE(GenkaRow(4).find("SYUTN=\"   3.\""), std::string::npos) << GenkaRow(4);
  ExpectTotalsConsistent();
}

TEST_F(LedgerEditingTest, KeyedOpeningValueAndBackToAutomatic) {
  Run(Repeat("right", 13) + "text 760000\nenter\n");
  EXPECT_EQ(Slot(1).record.Amount(db::genka::SYOS), db::Money::Yen(7500));
  EXPECT_EQ(Slot(1).row.OpeningBookValue, db::Money::Yen(760000));
  EXPECT_EQ(Slot(1).row.AutomaticOpeningValue, db::Money::Yen(752500));
  EXPECT_EQ(Cells(8, 48, 10), "    760000");
  std::vector<std::string> opening = Rows("KISYUTYOBOKAKAKU", "NOIDX");
  EXPECT_NE(std::find(opening.begin(), opening.end(), "NO=4 KISYU=760000"), opening.end());
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::OpeningValue);
  Continue("text 0\nenter\n");
  EXPECT_EQ(Slot(1).record.Amount(db::genka::SYOS), db::Money{});
  EXPECT_EQ(Slot(1).row.OpeningBookValue, db::Money::Yen(752500));
  ExpectTotalsConsistent();
}

TEST_F(LedgerEditingTest, RemarkKeepsItsDoubleByteCharactersWhole) {
  // 28 bytes typed into 27: the input keeps the first byte of the last
  // kanji, the remark does not.
  Run(Repeat("right", 20) + U(u8"text ab一二三四五六七八九十百千万\nenter\n"));
  EXPECT_EQ(Slot(1).record.Text(db::genka::BIKOU), Sj(u8"ab一二三四五六七八九十百千"));
  EXPECT_NE(GenkaRow(4).find(U(u8"BIKOU=\"ab一二三四五六七八九十百千\"")), std::string::npos) << GenkaRow(4);
  // Enter on the remark goes back to the amounts page.
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::KNO);
  EXPECT_EQ(Cells(3, 20, 8), U(u8"取得価格"));
}

TEST_F(LedgerEditingTest, OwnLimitThroughTheShortcut) {
  Run("f4\ntext 800000\nenter\n");
  EXPECT_EQ(Rows("kanougendo", "noidx"), (std::vector<std::string>{"NO=4 KANO=800000"}));
  EXPECT_EQ(Slot(1).row.DepreciableLimit, db::Money::Yen(800000));
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::SYUT);
  EXPECT_EQ(Cells(8, 20, 9), "   800000");
  ExpectTotalsConsistent();
}

// A limit keyed on an empty row stays while the row is being filled in and
// goes when the row is left without a name, so that no later asset of the
// number inherits it.
TEST_F(LedgerEditingTest, ALimitOnARowLeftWithoutANameGoesWithIt) {
  Run(platform::U8(u8"down\ndown\ndown\nf4\ntext 500000\nenter\nleft\ntext 井戸\nenter\n"));
  EXPECT_EQ(Rows("kanougendo", "noidx"), (std::vector<std::string>{"NO=10 KANO=500000"}));
  EXPECT_NE(GenkaRow(10).find(U(u8"MEIS=\"井戸\"")), std::string::npos);

  TearDown();
  SetUp();
  Run("down\ndown\ndown\nf4\ntext 500000\nenter\n");
  EXPECT_EQ(Rows("kanougendo", "noidx"), (std::vector<std::string>{"NO=10 KANO=500000"}));
  Continue("down\nup\nright\nright\ntext 800000\nenter\n");
  EXPECT_TRUE(Rows("kanougendo", "noidx").empty());
  // The price typed into the row later is limited by nothing but its base.
  EXPECT_EQ(Slot(4).row.DepreciableLimit, db::Money{});
}

TEST_F(LedgerEditingTest, BaseChoiceRecomputesWithoutSaving) {
  Run("grph\nkey 2\nkey z\nenter\n");
  EXPECT_EQ(Slot(1).record.Amount(db::genka::SYOK), db::Money::Yen(950000));
  EXPECT_EQ(Slot(1).row.AnnualDepreciation, db::Money::Yen(95000));
  EXPECT_NE(GenkaRow(4).find("SYOK=900000 "), std::string::npos);
  // The next save stores it.
  Continue("text 5\nenter\n");
  EXPECT_NE(GenkaRow(4).find("SYOK=950000 "), std::string::npos);
}

TEST_F(LedgerEditingTest, MenuHandsOverThroughFileCheck) {
  // A program that is not there: the box, Esc, and the ledger goes on.
  Run("grph\nkey 1\nkey a\n");
  EXPECT_TRUE(ScreenShows(u8"ファイルがありません"));
  EXPECT_TRUE(ScreenShows(u8"PELMA.EXE"));
  ledger::LedgerModuleReset();
  db::EngineReset();
  Run("grph\nkey 1\nkey a\nesc\ndown\n");
  EXPECT_FALSE(ScreenShows(u8"ファイルがありません"));
  EXPECT_EQ(CurrentSlot(), 2);
  // The main menu is there: files closed, the hand-over.
  ProgramFile("QEV.EXE");
  Outcome o = Continue("grph\nkey 1\nkey q\n");
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenka));
}

TEST_F(LedgerEditingTest, MenuItemsAndShortcutsReachTheirOperations) {
  Run("");
  int kindTotals = 0, checks = 0;
  ui::MenuEntryFind(ledger::LedgerMenu(), 1, 1)->handler = [&] { ++kindTotals; };
  ui::MenuEntryFind(ledger::LedgerMenu(), 6, 1)->handler = [&] { ++checks; };
  Continue("f1\ngrph\nkey c\nkey z\n");
  EXPECT_EQ(kindTotals, 1);
  EXPECT_EQ(checks, 1);
  // The ledger goes on with its page and the input where they were.
  EXPECT_EQ(Cells(6, 1, 3), "  4");
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::KNO);
}

// Impossible values are refused where they are typed: the message, the
// field keeps its old value on the screen and in the books, and the input
// stays on it. The first row is the building NO=4 (month 4, share 100, all
// of it department 1's).
TEST_F(LedgerEditingTest, ImpossibleValuesAreRefusedWhereTheyAreTyped) {
  using F = ledger::LedgerField;
  struct Case {
    const char* what;
    int rights;  // from the number of the first row
    F field;
    const char* typed;
    const char8_t* message;  // nullptr: taken
    const char8_t* stored;   // what the GENKA row then holds
  } cases[] = {
      {"month 14", 7, F::SYUTT, "14", u8"月は１から１２までを入力して下さい", u8"SYUTT=4 "},
      {"month 0", 7, F::SYUTT, "0", u8"月は１から１２までを入力して下さい", u8"SYUTT=4 "},
      {"month 12", 7, F::SYUTT, "12", nullptr, u8"SYUTT=12 "},
      {"disposal month 13", 10, F::HAIT, "13", u8"月は１から１２までを入力して下さい", u8"SENY=100 BUM1=100"},
      {"share 150", 12, F::SENY, "150", u8"割合は０から１００までを入力して下さい", u8"SENY=100 "},
      {"share -1", 12, F::SENY, "-1", u8"割合は０から１００までを入力して下さい", u8"SENY=100 "},
      {"share 60", 12, F::SENY, "60", nullptr, u8"SENY=60 "},
      {"department 150", 14, F::BUM1, "150", u8"割合は０から１００までを入力して下さい", u8"BUM1=100"},
      {"department -50", 15, F::BUM2, "-50", u8"割合は０から１００までを入力して下さい", u8"BUM1=100"},
      {"year 0", 6, F::SYUTNYear, "0", u8"年は１から９９までを入力して下さい", u8"SYUTN=\"平 5.\""},
      {"year -5", 6, F::SYUTNYear, "-5", u8"年は１から９９までを入力して下さい", u8"SYUTN=\"平 5.\""},
      {"year 5.", 6, F::SYUTNYear, "5.", u8"年は１から９９までを入力して下さい", u8"SYUTN=\"平 5.\""},
      {"year 7", 6, F::SYUTNYear, "7", nullptr, u8"SYUTN=\"平 7.\""},
      {"disposal year 0", 9, F::HAINYear, "00", u8"年は１から９９までを入力して下さい", u8"SENY=100 BUM1=100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    bool told = false;
    const std::string message = c.message ? U(c.message) : "";
    platform::IdleHookAdd([&] { told = told || (!message.empty() && qevtest::ScreenShows(message)); });
    Run(Repeat("right", c.rights) + "text " + c.typed + "\nenter\n" + (c.message ? "enter\n" : ""));
    EXPECT_EQ(told, c.message != nullptr);
    EXPECT_NE(GenkaRow(4).find(U(c.stored)), std::string::npos) << GenkaRow(4);
    if (c.message) {
      EXPECT_EQ(ledger::Editing().field, c.field);
      ExpectTotalsConsistent();
    }
  }
}

// Books another process holds locked (an open sqlite3 transaction) are in
// use, not write-protected: the retry-or-cancel box names them; a retry once
// the lock is gone saves the change, a cancel leaves the books and the row
// as they were.
TEST_F(LedgerEditingTest, BooksInUseAskToRetryOrCancel) {
  struct Case {
    const char* what;
    bool released;     // the other process ends its transaction while the box is up
    const char* answer;
    const char* life;  // what the books then hold
  } cases[] = {{"retry", true, "enter", "TAI=8 "}, {"cancel", false, "esc", "TAI=10 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Run("");  // the opening values registered, nothing pending
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Host("DATA/SUI.DAT").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool asked = false;
    platform::IdleHookAdd([&] {
      if (asked || !qevtest::ScreenShows(U(u8"帳簿が使用中です"))) return;
      asked = true;
      EXPECT_TRUE(qevtest::ScreenShows(U(u8"C:\\DATA\\SUI.DAT は他のプログラムが使っています")));
      if (c.released) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    // Right along the first row to its life, 8 in place of 10.
    Outcome o = Continue(Repeat("right", 11) + "text 8\nenter\n" + c.answer + "\n");
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_TRUE(asked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(GenkaRow(4).find(c.life), std::string::npos) << GenkaRow(4);
    EXPECT_EQ(Slot(1).record.I16(db::genka::TAI), c.released ? 8 : 10);
    EXPECT_EQ(ledger::Editing().field, c.released ? ledger::LedgerField::SENY : ledger::LedgerField::TAI);
    ExpectTotalsConsistent();
  }
}

}  // namespace
