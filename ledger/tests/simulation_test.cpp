// The simulation: years after and before the fiscal year, the way back, and
// what the ledger stores or posts while it is on (the fiscal year's figures).
#include <string>
#include <vector>

#include "db/tables.h"
#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::U8;

// Fiscal year 8. Bought in April of this year: 9 months this year (9 000),
// a full year (12 000) in a later one.
const char8_t* const kAssets =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=120000 SYOK=120000 TAI=10 SYUTN=\"平 8.\" SYUTT=4 SENY=100 "
    u8"BUM1=100\n"
    u8"row NO=2 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=100 "
    u8"BUM1=100\n"
    u8"row NO=3 SYUR=\"車両\" MEIS=\"軽トラ\" SYUT=500000 SYOK=450000 TAI=10 SYUTN=\"平 3.\" SYUTT=4 SENY=100 "
    u8"BUM1=100\n"
    u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n";

// Enter straight after the simulation keys would choose "現年度", so "up" goes to the year field
// first. The backspaces empty it before the new year is typed.
std::string SimulationTo(int year) {
  return std::string(ledgertest::kSimulationKeys) + "up\nbs\nbs\nbs\ntext " + std::to_string(year) + "\nenter\nenter\n";
}

class SimulationTest : public PostingsTest {
 protected:
  void Start(const std::string& script) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets);
    Run(script);
  }
  // Slots count from 1. The reference is to the live page, so it shows what the last script left
  // there.
  static const ledger::AssetSlot& Slot(int s) { return ledger::Ledger().page[s]; }
  // The space after the number keeps NO=1 from matching NO=10. The result is empty if there is no
  // such row, which makes the checks on its text fail.
  std::string GenkaRow(int no) {
    for (const std::string& r : Rows("GENKA", "NOIDX"))
      if (r.rfind("NO=" + std::to_string(no) + " ", 0) == 0) return r;
    return "";
  }
  // No space follows the number here, because a row whose opening value is 0 is just "NO=n". The
  // numbers must therefore stay single digits.
  std::string OpeningRow(int no) {
    for (const std::string& r : Rows("KISYUTYOBOKAKAKU", "NOIDX"))
      if (r.rfind("NO=" + std::to_string(no), 0) == 0) return r;
    return "";
  }
};

TEST_F(SimulationTest, YearsAfterAndBeforeTheFiscalYear) {
  // The fiscal year itself is accepted and turns the simulation on with unchanged figures; year 7
  // is refused and leaves it off. Both ways out of a running simulation, enter and esc, must
  // restore the title and the figures.
  struct Case {
    std::string script;
    bool on;
    int title;
    double elapsed;  // of the vehicle bought in April of Heisei 3
  } cases[] = {
      {SimulationTo(10), true, 10, 7.75},
      {SimulationTo(8), true, 8, 5.75},
      {SimulationTo(7), false, 8, 5.75},
      // "現年度" goes back to the fiscal year.
      {SimulationTo(12) + ledgertest::kSimulationKeys + "enter\n", false, 8, 5.75},
      {SimulationTo(12) + ledgertest::kSimulationKeys + "esc\n", false, 8, 5.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    EXPECT_EQ(ledger::Ledger().SimulationActive, c.on);
    EXPECT_EQ(CellsLike(2, 10, U8(u8"償却資産台帳     平成 ") + std::to_string(c.title) + U8(u8" 年度")),
              U8(u8"償却資産台帳     平成 ") + std::to_string(c.title) + U8(u8" 年度"));
    // April to December of year 3 is 0.75, and years 4 to 8 add 5, which makes 5.75. Year 10 adds
    // two more.
    EXPECT_DOUBLE_EQ(Slot(3).row.ElapsedYears, c.elapsed);
    EXPECT_FALSE(ScreenShows(u8"現年度より大きい年を入力して下さい"));
    // Each case needs a fresh ledger, so the fixture is taken down and set up by hand. The SetUp
    // after the last case is matched by the test framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(SimulationTest, FromTheSharesPageTheInputComesBackToTheAmountsPage) {
  // Fourteen steps right from the number field lead over to the shares page.
  std::string toShares;
  for (int i = 0; i < 14; ++i) toShares += "right\n";
  Start(toShares);
  ASSERT_TRUE(ledger::OnSharesPage());
  Continue(SimulationTo(10));
  ASSERT_TRUE(ledger::Ledger().SimulationActive);
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::KNO);
  EXPECT_EQ(CellsLike(3, 20, U8(u8"取得価格")), U8(u8"取得価格"));
  EXPECT_EQ(Cells(6, 20, 9), "   120000");
  EXPECT_DOUBLE_EQ(Slot(3).row.ElapsedYears, 7.75);
  // No key moves the cursor first, so the 5 lands in whatever field has the input.
  Continue("text 5\nenter\n");
  EXPECT_EQ(Slot(1).record.I16(db::genka::KNO), 5) << "the next input is the number field of the amounts page";
}

TEST_F(SimulationTest, APostingDuringTheSimulationTakesTheFiscalYearsFigures) {
  Start(SimulationTo(10) + ledgertest::kDepreciationPostingKeys + "enter\n");
  ASSERT_TRUE(ledger::Ledger().SimulationActive);
  // Year 10 is a full year for the machine, 12 000, against 9 000 for its nine months in year 8.
  // The two figures differ, so the posting below shows which of them was used.
  EXPECT_EQ(Slot(1).row.YearDepreciation, db::Money::Yen(12000)) << "the screen shows the projection";
  const auto genkin = Journal("GENKIN");
  ASSERT_EQ(genkin.size(), 4u);
  // 9 000 + 1 001 + 45 000: the fiscal year's depreciation of the three.
  EXPECT_NE(genkin[0].find(U8(u8"TEK=\"8年分減価償却費\"")), std::string::npos);
  // The same sum stands as SYU in the first entry and as NYU in the second. With the machine's
  // projected 12 000 it would be 58 001.
  EXPECT_NE(genkin[0].find("SYU=55001"), std::string::npos) << genkin[0];
  EXPECT_NE(genkin[1].find("NYU=55001"), std::string::npos) << genkin[1];
}

TEST_F(SimulationTest, ARowSavedDuringTheSimulationKeepsTheFiscalYearsFigures) {
  Start("");
  // The rows are taken before the simulation starts, as the fiscal year's figures to compare with
  // afterwards.
  const std::string stored = GenkaRow(1);
  const std::string opening = OpeningRow(1);
  ASSERT_NE(stored.find("SYOUKYAKU=9000"), std::string::npos) << stored;
  ASSERT_EQ(opening, "NO=1 KISYU=120000");
  Continue(SimulationTo(10) + "text 5\nenter\n");
  ASSERT_TRUE(ledger::Ledger().SimulationActive);
  EXPECT_EQ(Slot(1).record.I16(db::genka::KNO), 5);
  // 120 000 less 9 000 for year 8 and 12 000 for year 9. Saving the slot as shown would store this
  // value and a depreciation of 12 000.
  EXPECT_EQ(Slot(1).row.OpeningBookValue, db::Money::Yen(99000)) << "the screen shows the projection";
  const std::string saved = GenkaRow(1);
  EXPECT_NE(saved.find("KNO=5"), std::string::npos) << saved;
  EXPECT_NE(saved.find("SYOUKYAKU=9000"), std::string::npos) << saved;
  // The opening row must be the same text as before, although the number field of the same asset
  // was saved.
  EXPECT_EQ(OpeningRow(1), opening);
}

TEST_F(SimulationTest, AnOpeningValueKeyedDuringTheSimulationIsTheFiscalYears) {
  // The building: in year 8 an automatic opening value of 7 997; keyed 8 000
  // makes SYOS 3 (in year 10 it would have been 2 005).
  std::string keys = SimulationTo(10) + "down\n";
  // Thirteen steps right from the number field reach the opening value, still on the amounts page.
  for (int i = 0; i < 13; ++i) keys += "right\n";
  keys += "text 8000\nenter\n";
  Start(keys);
  ASSERT_TRUE(ledger::Ledger().SimulationActive);
  ASSERT_EQ(ledger::Editing().field, ledger::LedgerField::OpeningValue);
  // SYOS is the keyed value less the automatic one. Year 8 opens at 11 000 - 3 x 1 001 = 7 997, so
  // 8 000 gives 3; year 10 would open at 11 000 - 5 x 1 001 = 5 995. Matching the end of the row
  // also rules out a longer number such as 30.
  EXPECT_TRUE(GenkaRow(2).ends_with(" SYOS=3")) << GenkaRow(2);
  EXPECT_EQ(OpeningRow(2), "NO=2 KISYU=8000");
}

TEST_F(SimulationTest, ADisposalDuringTheSimulationTakesTheFiscalYearsFigures) {
  // This test builds its own ledger, since the shared assets include none with a disposal date.
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT GENKA\n"
        u8"row NO=3 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=1000000 TAI=10 SYUTN=\"平 2.\" SYUTT=1 "
        u8"SENY=100 HAIN=\"平 8.\" BUM1=100\n"
        u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n");
  Run(SimulationTo(10) + ledgertest::kDisposalPostingKeys + "enter\ndown\nenter\n");
  ASSERT_TRUE(ledger::Ledger().SimulationActive);
  const auto genkin = Journal("GENKIN");
  // An assertion, because the entries are indexed below.
  ASSERT_EQ(genkin.size(), 4u);
  // 600 000 to the end of year 7 (800 000 to the end of year 9).
  EXPECT_NE(genkin[2].find("SYU=600000"), std::string::npos) << genkin[2];
  // The rest of the price, 1 000 000 - 600 000. At 100 000 a year, year 10 would have left 200
  // 000.
  EXPECT_NE(genkin[3].find("SYU=400000"), std::string::npos) << genkin[3];
}

}  // namespace
