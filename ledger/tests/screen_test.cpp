// The ledger screen from a screen dump: headings, the slots' fields with
// their pictures, the split name and remark, the subtotals, the grid and the
// row cursor; and the amount texts of windows and print.
#include "ledger_fixture.h"

namespace {

using ledgertest::LedgerTest;
using ledgertest::Layout;

std::string Screen(int row) { return platform::TextRowSjis(row); }

// A building with a name and a remark that break inside a double-byte
// character, and a disposed vehicle of the Showa era.
const char8_t* const kTwoAssets =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 KNO=12 SYUR=\"建物\" MEIS=\"1号鉄骨牛舎兼堆肥舎建屋\" SYUT=1234567 SYOK=1111110 TAI=10 "
    u8"SYUTN=\"平 5.\" SYUTT=4 SENY=60 BIKOU=\"xy備考欄の文字数の試験をします\" BUM1=60 BUM2=40\n"
    u8"row NO=2 SYUR=\"車両\" MEIS=\"軽トラ\" SYUT=800000 SYOK=720000 TAI=4 SYUTN=\"昭63.\" SYUTT=12 SENY=100 "
    u8"HAIN=\"平 7.\" HAIT=3 BUM3=100\n";

class LedgerScreenTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kTwoAssets);
  }
};

TEST_F(LedgerScreenTest, AmountsPageHeadingsRowsAndSubtotals) {
  Run("");
  const std::string want[] = {
      Layout({{1, u8"No"}, {5, u8"種 類"}, {20, u8"取得価格"}, {29, u8"取年月"}, {36, u8"経年数"}, {42, u8"償却率"},
              {48, u8"年間償却額"}, {58, u8" 8  年度償却額"}}),
      Layout({{1, u8"個ｺ"}, {5, u8"名 称"}, {20, u8"償却基礎"}, {29, u8"廃年月"}, {36, u8"耐年数"}, {42, u8"専用割"},
              {48, u8"前年末済高"}, {58, u8"月数"}, {62, u8"償却額"}, {70, u8"期末残高"}}),
      Layout({{1, u8"No"}, {20, u8"償却可能"}, {48, u8"期首帳簿額"}, {62, u8"事,家,計"}}),
      // The building: 3.75 years in fiscal year 8, 60 % for the business.
      Layout({{1, u8"  1"}, {4, u8"建物"}, {20, u8"  1234567"}, {29, u8"平 5."}, {34, u8" 4"}, {36, u8" 3.750"},
              {43, u8"0.100"}, {48, u8"    111111"}, {59, u8"12"}, {62, u8"   66667"}, {70, u8"   817901"}}),
      Layout({{1, u8" 12"}, {4, u8"1号鉄骨牛舎兼堆"}, {20, u8"  1111110"}, {38, u8"10"}, {44, u8" 60"},
              {48, u8"    305555"}, {62, u8"   44444"}}),
      Layout({{4, u8"肥舎建屋"}, {20, u8"  1111110"}, {48, u8"    929012"}, {62, u8"  111111"}}),
      // The vehicle, disposed last year: an opening value shown, nothing else.
      Layout({{1, u8"  2"}, {4, u8"車両"}, {20, u8"   800000"}, {29, u8"昭63."}, {34, u8"12"}, {36, u8" 8.083"},
              {43, u8"0.250"}, {48, u8"    180000"}}),
      Layout({{4, u8"軽トラ"}, {20, u8"   720000"}, {29, u8"平 7."}, {34, u8" 3"}, {38, u8" 4"}, {44, u8"100"},
              {48, u8"    720000"}}),
      Layout({{20, u8"   720000"}, {48, u8"     80000"}}),
      Layout({{1, u8"  3"}}),
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Screen(3 + i), want[i]) << "row " << 3 + i;
  EXPECT_EQ(Screen(13), Layout({}));
  EXPECT_EQ(Screen(15), Layout({{1, u8"  4"}}));
  EXPECT_EQ(Screen(18), Layout({{1, u8"  5"}}));
  EXPECT_EQ(Screen(21), Layout({{20, u8"  2034567"}, {48, u8"    291111"}, {62, u8"   66667"}, {70, u8"   817901"}}));
  EXPECT_EQ(Screen(22), Layout({{20, u8"  1831110"}, {48, u8"   1025555"}, {62, u8"   44444"}}));
  EXPECT_EQ(Screen(23), Layout({{6, u8"小　　計"}, {20, u8"  1831110"}, {48, u8"   1009012"}, {62, u8"  111111"}}));
}

TEST_F(LedgerScreenTest, SharesPageShowsDepartmentsSharesAndTheRemark) {
  std::string rights;
  for (int i = 0; i < 14; ++i) rights += "right\n";
  Run(rights);
  ASSERT_TRUE(ledger::OnSharesPage());
  EXPECT_EQ(Screen(3), Layout({{1, u8"No"}, {5, u8"種  類"}, {22, u8"  部門別の振り分け （％）"}}));
  EXPECT_EQ(Screen(4), Layout({{1, u8"個ｺ"}, {5, u8"名  称"}, {20, u8"1水稲"}, {31, u8"3野菜"},
                               {53, u8"     備        考"}}));
  EXPECT_EQ(Screen(5), Layout({{1, u8"No"}, {20, u8"2酪農部門"}, {53, u8"   (半角２７文字まで)"}}));
  EXPECT_EQ(Screen(6), Layout({{1, u8"  1"}, {4, u8"建物"}, {24, u8" 60"}, {35, u8"  0"}, {46, u8"  0"},
                               {53, u8"xy備考欄の文字数の試験をし"}}));
  EXPECT_EQ(Screen(7), Layout({{1, u8" 12"}, {4, u8"1号鉄骨牛舎兼堆"}, {24, u8" 40"}, {35, u8"  0"}, {46, u8"  0"},
                               {53, u8"ます"}}));
  EXPECT_EQ(Screen(8), Layout({{4, u8"肥舎建屋"}}));
  EXPECT_EQ(Screen(9), Layout({{1, u8"  2"}, {4, u8"車両"}, {24, u8"  0"}, {35, u8"100"}, {46, u8"  0"}}));
  // An empty row shows no shares.
  EXPECT_EQ(Screen(12), Layout({{1, u8"  3"}}));
  EXPECT_EQ(Screen(13), Layout({}));
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(Screen(row), Layout({})) << row;
}

TEST_F(LedgerScreenTest, GridAndRowCursorOnTheGraphicsScreen) {
  Run("");
  EXPECT_EQ(platform::Point(300, 40), 9);    // heading band
  EXPECT_EQ(platform::Point(300, 330), 9);   // total band
  EXPECT_EQ(platform::Point(24, 200), 8);    // solid vertical
  EXPECT_EQ(platform::Point(488, 40), 9);    // 488 starts below the first heading line
  EXPECT_EQ(platform::Point(488, 200), 8);
  EXPECT_EQ(platform::Point(176, 100), 4);   // dotted 8888h from y 80: every fourth dot
  EXPECT_EQ(platform::Point(176, 101), 0);
  EXPECT_EQ(platform::Point(300, 96), 0);    // dotted 7777h at y 96: every fourth dot is left out
  EXPECT_EQ(platform::Point(301, 96), 8);
  EXPECT_EQ(platform::Point(300, 176), 8);   // solid line between slots 2 and 3
  // The cursor round slot 1, then round slot 2 with slot 1 back as it was.
  EXPECT_EQ(platform::Point(300, 81), 3);
  EXPECT_EQ(platform::Point(623, 100), 3);
  Continue("down");
  EXPECT_EQ(platform::Point(300, 81), 0);
  EXPECT_EQ(platform::Point(623, 100), 0);
  EXPECT_EQ(platform::Point(300, 129), 3);
  EXPECT_EQ(platform::Point(1, 150), 3);
  EXPECT_EQ(ledger::RowCursorSlot(), 2);
  // On the shares page the grid changes and the cursor follows.
  std::string rights;
  for (int i = 0; i < 14; ++i) rights += "right\n";
  Continue(rights);
  EXPECT_EQ(platform::Point(224, 200), 0);  // an amounts-page vertical is gone
  EXPECT_EQ(platform::Point(416, 200), 8);
  EXPECT_EQ(platform::Point(300, 129), 3);
}

TEST_F(LedgerScreenTest, HelpBoxShowsTheInputNotes) {
  Run("grph\nkey h\nkey h\n");
  bool found = false;
  for (int row = 3; row <= 24; ++row) found = found || Row(row).find(U(u8"入力について")) != std::string::npos;
  EXPECT_TRUE(found) << platform::TextScreenDump(false);
}

TEST_F(LedgerScreenTest, HelpBoxClosedLeavesThePageAsItWas) {
  Run("grph\nkey h\nkey h\nenter\n");
  EXPECT_EQ(Screen(6), Layout({{1, u8"  1"}, {4, u8"建物"}, {20, u8"  1234567"}, {29, u8"平 5."}, {34, u8" 4"},
                               {36, u8" 3.750"}, {43, u8"0.100"}, {48, u8"    111111"}, {59, u8"12"},
                               {62, u8"   66667"}, {70, u8"   817901"}}));
}

// The amount pictures round as PRINT USING does: half a yen away from zero,
// for a negative amount too (-2.5 shows -3, not the whole-yen rule's -2).
TEST_F(LedgerTest, AmountPicturesRoundHalvesAwayFromZero) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT GENKA\n"
        u8"row NO=1 SYUR=\"建物\" MEIS=\"返品\" SYOK=-2.5 BUM1=100\n");
  Run("");
  EXPECT_EQ(Screen(7), Layout({{4, u8"返品"}, {20, u8"       -3"}}));
  EXPECT_EQ(Screen(22).substr(19, 9), "       -3");  // the base total
}

TEST(LedgerAmountText, CommasBlanksSignsAndNeverACut) {
  using ledger::AmountText;
  using db::Money;
  struct Case {
    double amount;
    int width;
    const char* text;
  } cases[] = {
      {1234567, 12, "   1,234,567"}, {0, 9, "         "},      {-1500, 8, "  -1,500"},
      {1000000000, 12, "  1000000000"}, {999999999, 11, "999,999,999"}, {7, 3, "  7"},
      {12, 3, " 12"},             {999, 3, "999"},            {1000, 5, "1,000"},
      {0.4, 3, "   "},            {2.5, 2, " 3"},             {123456, 4, "****"},
      // Never cut: the plain digits where the commas do not fit.
      {12000000, 9, " 12000000"}, {-1234567, 9, " -1234567"}, {1000000000, 9, "*********"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountText(Money::FromDouble(c.amount), c.width), c.text) << c.amount;
  EXPECT_EQ(ledger::SignedNumberText(8), " 8 ");
  EXPECT_EQ(ledger::SignedNumberText(-3), "-3 ");
}

}  // namespace
