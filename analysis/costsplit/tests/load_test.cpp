// What TENSALO reads when it starts: the summary's rows up to its total, the
// departments, the positional ratios, and the tables it opens itself.
#include "costsplit_fixture.h"

namespace {

using costsplittest::CostSplitTest;
using costsplittest::Ratios;
using costsplittest::SummaryRow;

class LoadTest : public CostSplitTest {};

TEST_F(LoadTest, TheSubtotalIsSkippedAndTheTotalRowIsTheLastRead) {
  Build(costsplittest::kDepartments + costsplittest::SmallSummary());
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  const costsplit::DecompositionSet& s = G().current;
  ASSERT_EQ(s.accounts, 3);
  EXPECT_EQ(s.rows[1].name, base::FitField(platform::Sj(u8"肥料費"), 20));
  EXPECT_EQ(s.rows[2].name, base::FitField(platform::Sj(u8"農薬費"), 20));
  EXPECT_EQ(s.Total().name, base::FitField(platform::Sj(u8"    総生産費用"), 20));
  EXPECT_EQ(s.Total().amount[1], base::Money::Yen(145345));
  EXPECT_EQ(s.rows[5].amount[1], base::Money{}) << "row 60 after the total is not read";
  EXPECT_EQ(ui::HandOverLastWord(), 3);
}

TEST_F(LoadTest, RowsAndDepartmentsStopAtTheirLimits) {
  // 85 accounts and a total: the first 80 rows are kept, the 80th as the
  // total row. Eight departments, stored out of code order: the first six
  // by code.
  std::u8string bumon = u8"table SUI.DAT BUMON\n";
  for (int code : {8, 3, 1, 7, 2, 5, 4, 6})
    bumon += u8"row BUMONO=\" " + costsplittest::N(code) + u8"\" BUMONN=\"部門" + costsplittest::N(code) + u8"\"\n";
  Build(bumon + costsplittest::ManyAccounts(85));
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  const costsplit::DecompositionSet& s = G().current;
  EXPECT_EQ(s.accounts, 79);
  EXPECT_EQ(base::TrimRight(s.Total().name), platform::Sj(u8"科目80"));
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(s.headings[size_t(k)].code, " " + std::to_string(k - 1)) << k;
  EXPECT_EQ(Cells(3, 45, 8), U(u8" 1部門1 "));
}

TEST_F(LoadTest, RatiosArePositional) {
  struct Case {
    const char* name;
    std::u8string ratios;
    std::vector<int> positions;  // 1, 2, ... as loaded
  } const cases[] = {
      // Rows of a year with two accounts read with three now land unchanged.
      {"as stored", Ratios({{1, 11}, {2, 12}, {3, 13}, {13, 23}}), {11, 12, 13, 23, 0}},
      {"gaps close up", Ratios({{1, 5}, {7, 6}, {300, 7}, {999, 8}, {1000, 9}, {1001, 10}}), {5, 6, 7, 8, 0}},
      {"no row 1", Ratios({{2, 5}, {3, 6}}), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(costsplittest::kDepartments + costsplittest::SmallSummary() + c.ratios);
    ASSERT_EQ(Run("").end, End::ScriptUsedUp);
    for (size_t p = 0; p < c.positions.size(); ++p)
      EXPECT_EQ(G().current.Ratio(int(p + 1)), c.positions[p]) << "position " << p + 1;
    db::EngineReset();
    ProgramRestart();
    std::filesystem::remove_all(dir_ / "DATA");
    std::filesystem::create_directories(dir_ / "DATA");
  }
}

TEST_F(LoadTest, RatiosPastThreeHundredSurviveASaveAndAReload) {
  // Sixty accounts: the save writes positions 1 to 419, department 6 of the
  // last account is position 360.
  std::string ratios = "table SUI.DAT VariableRatio\n";
  for (int p = 1; p <= 419; ++p)
    ratios += "row NO=" + std::to_string(p) + " RATIO=" + std::to_string(p % 97 + 1) + "\n";
  Build(costsplittest::kDepartments + costsplittest::ManyAccounts(60) + std::u8string(ratios.begin(), ratios.end()));
  ProgramFile("LUMPA.EXE");
  ASSERT_EQ(Run("esc").end, End::Chain);
  EXPECT_EQ(RatioRows().size(), 419u);
  db::EngineReset();
  ProgramRestart();
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  for (int p = 1; p <= 419; ++p) ASSERT_EQ(G().current.Ratio(p), p % 97 + 1) << p;
  EXPECT_EQ(G().current.Ratio(420), 0);
}

TEST_F(LoadTest, AnEmptySummaryShowsAnEmptyTableAndSavesNothing) {
  Build(std::u8string(costsplittest::kDepartments) + u8"table TOU.DAT BUNSEKISOUKATU\n" + Ratios({{1, 50}}));
  ProgramFile("LUMPA.EXE");
  ASSERT_EQ(Run("text 30\nenter\n").end, End::ScriptUsedUp);
  EXPECT_EQ(G().current.accounts, 0);
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(Cells(row, 1, 80), std::string(80, ' ')) << row;
  ASSERT_EQ(Continue("esc").end, End::Chain);
  EXPECT_EQ(SummaryRows(), std::vector<std::string>{});
  EXPECT_EQ(RatioRows(), std::vector<std::string>{"NO=1 RATIO=50"});
}

TEST_F(LoadTest, MissingTablesAreMadeWithTheCatalogueIndexes) {
  Build(costsplittest::SmallSummary());
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  EXPECT_EQ(G().current.accounts, 3);
  const std::string sui = std::string(costsplittest::kDataPath) + db::kSuiDat;
  for (const char* table : {"BUMON", "VariableRatio"}) {
    const std::vector<db::IndexDef> made = db::StoredIndexes(sui, table);
    ASSERT_EQ(made.size(), 1u) << table;
    EXPECT_EQ(made[0].name, db::TableDefFind(table)->indexes[0].name) << table;
  }
}

TEST_F(LoadTest, TablesTheStartingProgramLeftOpenAreUsed) {
  // The caller's summary (in another directory) is file 3; the data
  // directory's own summary is not read.
  std::filesystem::create_directories(dir_ / "OTHER");
  ProgramTest::Build(u8"table TOU.DAT BUNSEKISOUKATU\n" + SummaryRow(1, u8"他の科目", {7, 7, 0, 0, 0, 0, 0}) +
                         SummaryRow(2, u8"    総生産費用", {7, 7, 0, 0, 0, 0, 0}),
                     "C:\\OTHER\\");
  Build(costsplittest::kDepartments + costsplittest::SmallSummary());
  db::TableOpen("C:\\OTHER\\TOU.DAT", "BUNSEKISOUKATU", costsplit::kFileSummary, db::kBunsekisoukatuLayout);
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  EXPECT_EQ(G().current.accounts, 1);
  EXPECT_EQ(Cells(5, 1, 8), U(u8"他の科目"));
}

}  // namespace
