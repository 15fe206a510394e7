// The limits per kind (nine SAISYU rows, never duplicated, the ledger
// recomputed) and the list of department codes.
#include <string>
#include <vector>

#include "db/tables.h"
#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::Sj;
using platform::U8;

// Rows left by older data: numbers 3 and 5 (twice) and one above the nine.
const char8_t* const kOldLimits =
    u8"table SUI.DAT SAISYU\n"
    u8"row SAI=\"80\" NO=3 TOS=\"1\"\n"
    u8"row SAI=\"70\" NO=5 TOS=\"1\"\n"
    u8"row SAI=\"60\" NO=5 TOS=\"1\"\n"
    u8"row SAI=\"50\" NO=12 TOS=\"1\"\n";

const char8_t* const kBuilding =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
    u8"BUM1=100\n"
    u8"row NO=2 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
    u8"BUM1=100\n";

class LimitsTest : public PostingsTest {
 protected:
  void Start(const std::u8string& extra, const std::string& script) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kBuilding + extra);
    Run(script);
  }
};

TEST_F(LimitsTest, TheDialogWritesNineRowsAndTheLedgerIsRecomputed) {
  // "書込" into field 1: 95; fields 2-4 emptied (3 held 80); Enter through
  // 5-9 to "確認" (5 keeps its 70).
  std::string script = std::string(ledgertest::kKindLimitKeys) + "right\nenter\nbs\nbs\ntext 95\nenter\n";
  for (int k = 2; k <= 4; ++k) script += "bs\nbs\nenter\n";
  for (int k = 5; k <= 9; ++k) script += "enter\n";
  script += "enter\n";
  Start(kOldLimits, script);
  std::vector<std::string> want = {U8(u8"SAI=\"95\" NO=1 TOS=\"1\"")};
  for (int k = 2; k <= 9; ++k)
    want.push_back("SAI=\"" + std::string(k == 5 ? "70" : "") + "\" NO=" + std::to_string(k) + " TOS=\"1\"");
  EXPECT_EQ(Rows("SAISYU", "NOIDX"), want);
  // Only the buildings are limited now, to 95 % of their price.
  EXPECT_EQ(ledger::Ledger().kindLimits[1].Str(db::saisyu::SAI), "95");
  EXPECT_EQ(ledger::Ledger().page[1].row.DepreciableLimit, db::Money::Yen(950000));
  EXPECT_EQ(ledger::Ledger().page[2].row.DepreciableLimit, db::Money::Yen(900000));
  EXPECT_EQ(Cells(8, 20, 9), "   950000");
  EXPECT_FALSE(ScreenShows(u8"償却可能額設定"));
}

TEST_F(LimitsTest, FieldsShowEachKindsOwnRowAndEscWritesNothing) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kBuilding + kOldLimits);
  const auto before = Rows("SAISYU", "NOIDX");
  db::FileClose();
  Run(ledgertest::kKindLimitKeys);
  // Window 1 at rows 6-20 from column 20; field k at its row 3 + k, column
  // 19, holding the row numbered k (the first of two in NOIDX order).
  const char* const shown[] = {"", "  ", "  ", "80", "  ", "70", "  ", "  ", "  ", "  "};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(Cells(9 + k - 1, 38, 2), shown[k]) << k;
  TearDown();
  SetUp();
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kBuilding + kOldLimits);
  Run(std::string(ledgertest::kKindLimitKeys) + "right\nenter\nbs\nbs\ntext 33\nesc\n");
  EXPECT_EQ(Rows("SAISYU", "NOIDX"), before);
  EXPECT_FALSE(ScreenShows(u8"償却可能額設定"));
}

TEST_F(LimitsTest, AnEmptyTableGetsNineRows) {
  Start(u8"", std::string(ledgertest::kKindLimitKeys) + "enter\n");
  const auto rows = Rows("SAISYU", "NOIDX");
  ASSERT_EQ(rows.size(), 9u);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(rows[k - 1], "SAI=\"\" NO=" + std::to_string(k) + " TOS=\"1\"");
}

TEST_F(LimitsTest, DepartmentCodesUpToTheFirstWithoutANumber) {
  struct Case {
    const char8_t* departments;
    std::vector<const char8_t*> shown, hidden;
  } cases[] = {
      {ledgertest::kDepartments, {u8" 1 水稲", u8" 2 酪農部門の牛舎", u8" 3 野菜"}, {}},
      {u8"table SUI.DAT BUMON\n"
       u8"row BUMONO=\" 1\" BUMONN=\"水稲\" NO=\" 1\"\n"
       u8"row BUMONO=\" 0\" BUMONN=\"なし\" NO=\" 2\"\n"
       u8"row BUMONO=\" 3\" BUMONN=\"野菜\" NO=\" 3\"\n",
       {u8" 1 水稲"},
       {u8"なし", u8" 3 野菜"}},
  };
  for (const Case& c : cases) {
    Build(std::u8string(c.departments) + ledgertest::kLedgerTables);
    Run("f5\n");
    EXPECT_TRUE(ScreenShows(u8"部門コード"));
    for (const char8_t* t : c.shown) EXPECT_TRUE(ScreenShows(t)) << U8(t);
    for (const char8_t* t : c.hidden) EXPECT_FALSE(ScreenShows(t)) << U8(t);
    TearDown();
    SetUp();
  }
}

}  // namespace
