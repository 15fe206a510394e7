// Start-up: the tables, the departments, the registration of opening book
// values, the totals and the first page.
#include <algorithm>

#include "db/tables.h"
#include "ledger_fixture.h"

namespace {

using ledgertest::LedgerTest;
using ledgertest::kThreeAssets;
using platform::Sj;

TEST_F(LedgerTest, EmptyLedgerShowsFiveNumberedEmptyRowsAndNoTotals) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables);
  Outcome o = Run("");
  ASSERT_EQ(o.end, End::ScriptUsedUp);
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(ledger::Ledger().page[s].record.I16(db::genka::NO), s);
    EXPECT_TRUE(ledger::AllZeroBytes(ledger::Ledger().page[s].record.Str(db::genka::MEIS)));
    EXPECT_EQ(Cells(3 * s + 3, 1, 3), "  " + std::to_string(s));
  }
  EXPECT_EQ(ledger::Ledger().totals, ledger::LedgerTotals());
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(Cells(row, 20, 60), std::string(60, ' ')) << row;
  EXPECT_TRUE(Rows("KISYUTYOBOKAKAKU").empty());
  EXPECT_EQ(Cells(2, 10, 42), U(u8"償却資産台帳     平成 8 年度    農業　太郎"));
  // The departments were read and BUMON closed again once the page was drawn.
  EXPECT_EQ(ledger::Ledger().departments.size(), 3u);
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileBumon));
  // The input waits on the number of the first row.
  EXPECT_EQ(ledger::CurrentLine(), 7);
  EXPECT_EQ(ledger::CurrentColumn(), 3);
}

TEST_F(LedgerTest, LastAssetsFillThePageAndEmptyRowsNumberOnFromTheLast) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kThreeAssets);
  Run("");
  const int16_t want[] = {0, 4, 7, 9, 10, 11};
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(ledger::Ledger().page[s].record.I16(db::genka::NO), want[s]) << s;
  EXPECT_EQ(ledger::Ledger().page[3].record.Text(db::genka::MEIS), Sj(u8"軽トラック"));
  EXPECT_TRUE(ledger::AllZeroBytes(ledger::Ledger().page[4].record.Str(db::genka::MEIS)));
}

TEST_F(LedgerTest, OnlyTheLastFiveAssetsAreShownButAllAreTotalled) {
  std::u8string assets = u8"table SUI.DAT GENKA\n";
  for (int n = 1; n <= 8; ++n)
    assets += u8"row NO=" + std::u8string(1, char8_t('0' + n)) +
              u8" SYUR=\"機械\" MEIS=\"機\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"平 8.\" SYUTT=1 SENY=100 BUM1=100\n";
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + assets);
  Run("");
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(ledger::Ledger().page[s].record.I16(db::genka::NO), s + 3);
  EXPECT_EQ(ledger::Ledger().totals.SYUT, db::Money::Yen(800000));
  EXPECT_EQ(ledger::Ledger().totals.YearDepreciation, db::Money::Yen(80000));
  EXPECT_EQ(Cells(21, 20, 9), "   800000");
  EXPECT_EQ(Cells(23, 62, 8), "   80000");
}

TEST_F(LedgerTest, OpeningValuesAreRegisteredAndTheBusinessPartWrittenBack) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kThreeAssets +
        u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
        u8"row NO=4 KISYU=5\n");
  Run("");
  // Fiscal year 8: the building has 2.75 years of 90 000 behind it, the
  // machine one year of 225 000, the vehicle starts this year.
  EXPECT_EQ(Rows("KISYUTYOBOKAKAKU", "NOIDX"),
            (std::vector<std::string>{"NO=4 KISYU=752500", "NO=7 KISYU=1775000", "NO=9 KISYU=600000"}));
  std::vector<std::string> genka = Rows("GENKA", "NOIDX");
  ASSERT_EQ(genka.size(), 3u);
  EXPECT_NE(genka[0].find("SYOUKYAKU=90000"), std::string::npos) << genka[0];
  EXPECT_NE(genka[1].find("SYOUKYAKU=135000"), std::string::npos) << genka[1];  // 60 % of 225 000
  EXPECT_NE(genka[2].find("SYOUKYAKU=27000"), std::string::npos) << genka[2];   // 80 % of 3 months of 135 000
}

// Records without a name go at start with their limit and opening value, and
// so do limits whose asset is missing.
TEST_F(LedgerTest, NamelessRecordsGoAtStartWithTheirLimitAndOpeningValue) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kThreeAssets +
        u8"row NO=10 SYUR=\"建物\" MEIS=\"   \" SYUT=500000 SYOK=450000 TAI=10 SYUTN=\"平 8.\" SYUTT=4\n"
        u8"row NO=11\n"
        u8"table SUI.DAT kanougendo\n"
        u8"row NO=10 KANO=400000\n"
        u8"row NO=4 KANO=950000\n"
        u8"row NO=12 KANO=300000\n"  // keyed on a row that never got a name
        u8"row NO=30 KANO=0\n"
        u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
        u8"row NO=10 KISYU=500000\n");
  Run("");
  EXPECT_EQ(Rows("GENKA", "NOIDX").size(), 3u);
  EXPECT_EQ(Rows("kanougendo", "noidx"), (std::vector<std::string>{"NO=4 KANO=950000"}));
  std::vector<std::string> opening = Rows("KISYUTYOBOKAKAKU", "NOIDX");
  for (const std::string& r : opening) EXPECT_EQ(r.find("NO=10 "), std::string::npos) << r;
  // The empty rows take the freed numbers.
  EXPECT_EQ(ledger::Ledger().page[4].record.I16(db::genka::NO), 10);
  EXPECT_EQ(ledger::Ledger().page[5].record.I16(db::genka::NO), 11);
  // The building's own limit is in force.
  EXPECT_EQ(ledger::Ledger().page[1].row.DepreciableLimit, db::Money::Yen(950000));
}

TEST_F(LedgerTest, MissingLimitIndexIsCreatedAndStartUpGoesOn) {
  Build(std::u8string(ledgertest::kDepartments) +
        u8"table SUI.DAT GENKA\n"
        u8"table SUI.DAT SAISYU\n"
        u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
        u8"table SUI.DAT kanougendo\n"
        u8"index none\n"
        u8"row NO=4 KANO=950000\n" +
        std::u8string(kThreeAssets));
  Outcome o = Run("");
  ASSERT_EQ(o.end, End::ScriptUsedUp);
  std::vector<db::IndexDef> idx = db::StoredIndexes(std::string(ledgertest::kDataPath) + "SUI.DAT", "kanougendo");
  ASSERT_EQ(idx.size(), 1u);
  EXPECT_TRUE(db::NameEquals(idx[0].name, "noidx"));
  EXPECT_TRUE(idx[0].unique);
  ASSERT_EQ(idx[0].columns.size(), 1u);
  EXPECT_TRUE(db::NameEquals(idx[0].columns[0], "no"));
  EXPECT_EQ(ledger::Ledger().page[1].row.DepreciableLimit, db::Money::Yen(950000));
}

// Every index the ledger sets is made when the file lacks it, as the
// catalogue defines it; the next start finds it.
TEST_F(LedgerTest, MissingIndexesOfTheLedgersTablesAreCreated) {
  Build(std::u8string(ledgertest::kDepartments) +
        u8"table SUI.DAT SAISYU\nindex none\n"
        u8"table SUI.DAT KISYUTYOBOKAKAKU\nindex none\n"
        u8"table SUI.DAT kanougendo\n"
        u8"table SUI.DAT GENKA\nindex none\n" +
        std::u8string(kThreeAssets).substr(std::u8string(u8"table SUI.DAT GENKA\n").size()));
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ledger::LedgerModuleReset();
    db::EngineReset();
    Outcome o = Run("");
    ASSERT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_EQ(ledger::Ledger().page[3].record.I16(db::genka::NO), 9);
  }
  const std::string sui = std::string(ledgertest::kDataPath) + "SUI.DAT";
  for (const char* table : {"GENKA", "SAISYU", "KISYUTYOBOKAKAKU"}) {
    SCOPED_TRACE(table);
    std::vector<std::string> names;
    for (const db::IndexDef& i : db::StoredIndexes(sui, table)) names.push_back(db::NameUpper(i.name));
    std::sort(names.begin(), names.end());
    const std::vector<std::string> want =
        std::string(table) == "GENKA" ? std::vector<std::string>{"KESIDX", "NOIDX"} : std::vector<std::string>{"NOIDX"};
    EXPECT_EQ(names, want);
  }
  for (const db::IndexDef& i : db::StoredIndexes(sui, "KISYUTYOBOKAKAKU")) EXPECT_TRUE(i.unique);
}

// An index the stored rows cannot take (two opening values of one asset
// under the unique NOIDX) is a damaged file: a box names it, and the error
// end is told before the main menu takes over.
TEST_F(LedgerTest, AnIndexTheRowsCannotTakeIsADamagedFile) {
  Build(std::u8string(ledgertest::kDepartments) +
        u8"table SUI.DAT GENKA\n"
        u8"table SUI.DAT SAISYU\n"
        u8"table SUI.DAT kanougendo\n"
        u8"table SUI.DAT KISYUTYOBOKAKAKU\nindex none\n"
        u8"row NO=4 KISYU=1\n"
        u8"row NO=4 KISYU=2\n");
  ProgramFile("QEV.EXE");
  bool boxed = false;
  platform::IdleHookAdd([&] {
    boxed = boxed || qevtest::ScreenShows(U(u8"C:\\DATA\\SUI.DAT の KISYUTYOBOKAKAKU に索引 NOIDX を作れません"));
  });
  Outcome o = Run("enter");
  EXPECT_TRUE(boxed);
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
  EXPECT_EQ(platform::M().session.untrappedError, platform::kErrDatabaseDamaged);
  EXPECT_TRUE(qevtest::ScreenShows("Error 88"));
  // Nothing was written into the file it refused.
  EXPECT_EQ(Rows("KISYUTYOBOKAKAKU").size(), 2u);
}

TEST_F(LedgerTest, WithoutDepartmentsTheLedgerSendsTheOperatorToTheMainMenu) {
  Build(std::u8string(u8"table SUI.DAT BUMON\n") + ledgertest::kLedgerTables + kThreeAssets);
  Outcome waiting = Run("");
  EXPECT_EQ(waiting.end, End::ScriptUsedUp);
  bool shown = false;
  for (int row = 7; row <= 10; ++row)
    shown = shown || Row(row).find(U(u8"部門別の登録がしてありません。メインメニューでして下さい")) != std::string::npos;
  EXPECT_TRUE(shown) << platform::TextScreenDump(false);

  // With the main menu there, the box's button hands over to it.
  ledger::LedgerModuleReset();
  db::EngineReset();
  ProgramFile("QEV.EXE");
  Outcome chained = Run("enter");
  EXPECT_EQ(chained.end, End::Chain);
  EXPECT_EQ(chained.chained, "QEV.EXE");
}

TEST_F(LedgerTest, WithoutDepartmentsOrMainMenuTheProgramEnds) {
  Build(std::u8string(u8"table SUI.DAT BUMON\n") + ledgertest::kLedgerTables);
  Outcome o = Run("enter");
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, 0);
}

TEST_F(LedgerTest, TableThatCannotBeOpenedEndsInTheMainMenuOrTheProgramEnds) {
  Build(std::u8string(ledgertest::kDepartments) +
        u8"table SUI.DAT GENKA columns NO:i16 FOO:s3\n"
        u8"row NO=1 FOO=\"abc\"\n");
  Outcome ended = Run("");
  EXPECT_EQ(ended.end, End::ProgramEnd);
  EXPECT_EQ(ended.status, platform::kExitUntrappedError);
  EXPECT_NE(platform::M().session.untrappedError, 0);

  ledger::LedgerModuleReset();
  db::EngineReset();
  ProgramFile("QEV.EXE");
  Outcome chained = Run("");
  EXPECT_EQ(chained.end, End::Chain);
  EXPECT_EQ(chained.chained, "QEV.EXE");
}

// A row save that fails keeps neither half of it. A full disk is told and
// the ledger goes on with the row as the books hold it; an error nobody
// traps ends the ledger with its number.
TEST_F(LedgerTest, AFailedRowSaveKeepsTheBooksAsTheyWere) {
  struct Case {
    int number;
    bool goesOn;
  } cases[] = {{platform::kErrDiskFull, true}, {platform::kErrDiskMedia, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    TearDown();
    SetUp();
    // The opening values are registered already, so the row save of a new
    // asset is the first insert: GENKA, then KISYUTYOBOKAKAKU, which fails.
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kThreeAssets +
          u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
          u8"row NO=4 KISYU=752500\n"
          u8"row NO=7 KISYU=1775000\n"
          u8"row NO=9 KISYU=600000\n");
    const std::vector<std::string> opening = Rows("KISYUTYOBOKAKAKU", "NOIDX");
    platform::FaultInject("RecordInsert", 2, c.number);
    ProgramFile("QEV.EXE");  // the main menu is not where an error in the loop goes
    bool told = false;
    platform::IdleHookAdd([&] { told = told || qevtest::ScreenShows(U(u8"ディスクがいっぱいで記録できませんでした")); });
    Outcome o = Run("down\ndown\ndown\nenter\ndown\ndown\nenter\nenter\n");  // slot 4: its kind 機械
    platform::FaultClear();
    if (c.goesOn) {
      EXPECT_EQ(o.end, End::ScriptUsedUp);
      EXPECT_TRUE(told);
      EXPECT_EQ(platform::M().session.untrappedError, 0);
      // The row is what the books hold, the input still on its kind.
      EXPECT_TRUE(ledger::Ledger().page[4].record.IsBlank(db::genka::SYUR));
      EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::SYUR);
      EXPECT_EQ(Cells(15, 4, 6), "      ");
    } else {
      EXPECT_EQ(o.end, End::ProgramEnd);
      EXPECT_EQ(o.status, platform::kExitUntrappedError);
      EXPECT_EQ(platform::M().session.untrappedError, c.number);
      EXPECT_TRUE(qevtest::ScreenShows("Error " + std::to_string(c.number)));
    }
    std::vector<std::string> genka = Rows("GENKA", "NOIDX");
    ASSERT_EQ(genka.size(), 3u);
    for (const std::string& r : genka) EXPECT_EQ(r.rfind("NO=10 ", 0), std::string::npos) << r;
    EXPECT_EQ(Rows("KISYUTYOBOKAKAKU", "NOIDX"), opening);
  }
}

TEST_F(LedgerTest, KindLimitsAreReadIntoTheirSlots) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT SAISYU\n"
        u8"row SAI=\"95\" NO=1 TOS=\"1\"\n"
        u8"row SAI=\"  \" NO=2 TOS=\"1\"\n" +
        std::u8string(kThreeAssets));
  Run("");
  EXPECT_EQ(ledger::Ledger().kindLimits[1].Str(db::saisyu::SAI), "95");
  EXPECT_EQ(ledger::Ledger().kindLimits[2].I16(db::saisyu::NO), 2);
  EXPECT_TRUE(ledger::AllZeroBytes(ledger::Ledger().kindLimits[3].bytes()));
  // The building is limited to 95 % of its price, the machine keeps its base.
  EXPECT_EQ(ledger::Ledger().page[1].row.DepreciableLimit, db::Money::Yen(950000));
  EXPECT_EQ(ledger::Ledger().page[2].row.DepreciableLimit, db::Money::Yen(1800000));
}

// Slot k holds the row numbered k wherever it stands: the fruit trees' row
// alone limits the fruit trees, and the building keeps its base.
TEST_F(LedgerTest, KindLimitsGoToTheSlotOfTheirNumber) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT SAISYU\n"
        u8"row SAI=\"50\" NO=5 TOS=\"1\"\n"
        u8"row SAI=\"70\" NO=12 TOS=\"1\"\n" +
        std::u8string(kThreeAssets) +
        u8"row NO=10 SYUR=\"果樹\" MEIS=\"りんご\" SYUT=800000 SYOK=720000 TAI=20 SYUTN=\"平 3.\" SYUTT=5 "
        u8"SENY=100 BUM1=100\n");
  Run("");
  for (int k = 1; k <= 9; ++k)
    EXPECT_EQ(ledger::AllZeroBytes(ledger::Ledger().kindLimits[k].bytes()), k != 5) << k;
  EXPECT_EQ(ledger::Ledger().kindLimits[5].Str(db::saisyu::SAI), "50");
  EXPECT_EQ(ledger::Ledger().page[1].row.DepreciableLimit, db::Money::Yen(900000));  // the building
  EXPECT_EQ(ledger::Ledger().page[4].row.DepreciableLimit, db::Money::Yen(400000));  // 50 % of the trees' price
}

}  // namespace
