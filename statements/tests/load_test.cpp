// The settlement load as the receipts page (F.1) and the owner's page (F.4)
// show it: the unsold-products mode, the inventory, the consumption entries,
// the miscellaneous income and the owner's lists.
#include "statements_fixture.h"

namespace {

using platform::Sj;
using rastotest::kBooks;
using rastotest::RastoTest;
using rastotest::YearRow;

// A UTF-8 text padded to a width of cells (a full-width character is two).
std::string Pad(const char8_t* text, int cells) {
  const std::string sj = Sj(text);
  return reinterpret_cast<const char*>(text) + std::string(size_t(cells) - sj.size(), ' ');
}

// F.1 from column 8: the code, the 12-byte name, then the four amounts of 11
// places at columns 30, 42, 54 and 66 ("" blank).
std::string ReceiptsLine(const char* code, const char8_t* name, const char* opening, const char* sales,
                         const char* consumption, const char* closing) {
  auto field = [](const char* n) { return std::string(11 - std::string(n).size(), ' ') + n; };
  return code + Pad(name, 12) + std::string(7, ' ') + field(opening) + " " + field(sales) + " " + field(consumption) +
         " " + field(closing);
}

std::string Line(int row) { return qevtest::Cells(row, 8, 69); }

TEST_F(RastoTest, UnsoldProductsModeDecidesWhereTheOpeningStockGoes) {
  // 30 bags at 15 000 in store on 1 January, 24 on 31 December.
  const std::u8string stock =
      u8"table SUI.DAT giskenosi\n"
      u8"row NO=1 NEN=8 KOD=\"500\" KUB=1 HIN=\"米\" RYO=30 TAN=15000\n"
      u8"row NO=2 NEN=9 KOD=\"500\" KUB=1 HIN=\"米\" RYO=24 TAN=15000\n";
  const std::u8string product = u8"table SUI.DAT KYUNENTOROKU\n" + YearRow(7, u8"131", u8"農産物", u8"360000");
  struct Case {
    const char* name;
    const char8_t* mode;  // bunaomodo rows
    bool with131;
    const char8_t* notice;  // nullptr: no box
    const char* sales;
    const char* consumption;
  };
  // Sales 1 000 000 less the closing 360 000; the opening 450 000 to sales
  // in blue-return mode, to consumption otherwise.
  const Case cases[] = {
      {"blue-return", u8"row NO=1\n", true, u8"未販売物棚卸資産の処理は青申モードです", "1090000", ""},
      {"analysis", u8"row NO=2\n", true, u8"未販売物棚卸資産の処理は分析モードです", "640000", "450000"},
      {"0 is analysis", u8"row NO=0\n", true, u8"未販売物棚卸資産の処理は分析モードです", "640000", "450000"},
      {"no mode chosen", u8"", true, nullptr, "640000", "450000"},
      {"no 131 row: analysis whatever the mode", u8"row NO=1\n", false, nullptr, "640000", "450000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(std::u8string(kBooks) + stock + (c.with131 ? product : u8"") + u8"table TOU.DAT bunaomodo\n" + c.mode);
    ASSERT_EQ(Run("").end, End::ScriptUsedUp);
    if (c.notice) {
      EXPECT_TRUE(Shows(c.notice));
      ASSERT_EQ(RunAgain("enter").end, End::ScriptUsedUp);
    }
    EXPECT_FALSE(Shows(u8"未販売物棚卸資産"));
    EXPECT_EQ(Line(4), ReceiptsLine("500", u8"米", "450000", c.sales, c.consumption, "360000"));
  }
}

TEST_F(RastoTest, AnUnsoldEntryPostedOnTheDebitSideOfSalesIsTold) {
  const std::u8string entry =
      u8"table TOU.DAT GENKIN\n"
      u8"row NO=1 TUK=12 HIN=31 KAM=\"131\" NYU=450000 GAM=\"整理記入\"\n"
      u8"row NO=2 TUK=12 HIN=31 KAM=\"500\" SYU=450000 GAM=\"整理記入\"\n"
      u8"row NO=3 TUK=12 HIN=31 KAM=\"131\" SYU=300000 GAM=\"整理記入\"\n"
      u8"row NO=4 TUK=12 HIN=31 KAM=\"500\" NYU=300000 GAM=\"整理記入\"\n"
      u8"table TOU.DAT TROFE\n";
  struct Case {
    const char* name;
    const char8_t* trofe;
    bool told;
  };
  const Case cases[] = {
      {"the opening reversed on the debit side of sales", u8"row NO=3 SNO=1 MID=\"未販売\"\nrow NO=1 SNO=1 MID=\"未販売\"\n",
       true},
      {"only the closing, sales credited: no notice", u8"row NO=3 SNO=1 MID=\"未販売\"\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(std::u8string(kBooks) + entry + c.trofe + u8"table TOU.DAT bunaomodo\nrow NO=2\ntable SUI.DAT KYUNENTOROKU\n" +
          YearRow(7, u8"131", u8"農産物", u8"300000"));
    Run("");
    EXPECT_EQ(Shows(u8"整理記入では青申モードで仕訳"), c.told);
    EXPECT_TRUE(Shows(u8"未販売物棚卸資産の処理は分析モードです"));
    ASSERT_EQ(RunAgain("enter").end, End::ScriptUsedUp);
    EXPECT_TRUE(Shows(u8"（青申） 収入金額の内訳"));
  }
}

TEST_F(RastoTest, InventoryTakesProductsOfItsOwnReceiptsRowsOnly) {
  Build(std::u8string(kBooks) +
        u8"table SUI.DAT giskenosi\n"
        // Two items of rice each year: 10 x 1 000.5 = 10 005 and 3 x 333.5 =
        // 1 000.5, which adds one half and rounds down to 1 001.
        u8"row NO=1 NEN=8 KOD=\"500\" KUB=1 HIN=\"コシヒカリ\" RYO=10 TAN=1000.5\n"
        u8"row NO=2 NEN=8 KOD=\"500\" KUB=1 HIN=\"くず米\" RYO=3 TAN=333.5\n"
        u8"row NO=3 NEN=9 KOD=\"500\" KUB=1 HIN=\"コシヒカリ\" RYO=20 TAN=1000\n"
        u8"row NO=4 NEN=9 KOD=\"500\" KUB=1 HIN=\"くず米\" RYO=0.5 TAN=3\n"
        // Not products, not a receipts code, no receipts row, another year.
        u8"row NO=5 NEN=8 KOD=\"500\" KUB=2 HIN=\"肥料\" RYO=1 TAN=99999\n"
        u8"row NO=6 NEN=8 KOD=\"600\" KUB=1 HIN=\"種\" RYO=1 TAN=77777\n"
        u8"row NO=7 NEN=8 KOD=\"510\" KUB=1 HIN=\"野菜\" RYO=1 TAN=55555\n"
        u8"row NO=8 NEN=7 KOD=\"500\" KUB=1 HIN=\"古米\" RYO=1 TAN=44444\n");
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  // Opening 10 005 + 1 001 = 11 006 (to consumption: analysis); closing
  // 20 000 + 2 = 20 002 out of sales: 1 000 000 - 20 002 = 979 998.
  EXPECT_EQ(Line(4), ReceiptsLine("500", u8"米", "11006", "979998", "11006", "20002"));
  EXPECT_EQ(Cells(22, 30, 47), "      11006      979998       11006       20002");
}

TEST_F(RastoTest, ConsumptionEntriesMoveSalesAndAnUnknownAccountGetsARowOfItsOwn) {
  Build(std::u8string(kBooks) +
        u8"table SUI.DAT KYUNENTOROKU\n" + YearRow(7, u8"578", u8"その他", u8"-80000") +
        u8"table TOU.DAT GENKIN\n"
        u8"row NO=10 KAM=\"500\" KAN=\"米\" NYU=60000 GAM=\"整理記入\"\n"
        u8"row NO=11 KAM=\"510\" KAN=\"野菜の消費\" NYU=7000 GAM=\"整理記入\"\n"
        u8"row NO=12 KAM=\"579\" KAN=\"その他\" NYU=5000 GAM=\"整理記入\"\n"
        u8"row NO=13 KAM=\"578\" KAN=\"その他\" NYU=4000 GAM=\"整理記入\"\n"
        u8"row NO=14 KAM=\"500\" KAN=\"米\" NYU=999 GAM=\"整理記入\"\n"
        u8"table TOU.DAT TROFE\n"
        u8"row NO=10 SNO=1 MID=\"家事消\"\n"
        u8"row NO=11 SNO=2 MID=\"経営仕\"\n"
        u8"row NO=12 SNO=3 MID=\"事業消\"\n"
        u8"row NO=13 SNO=3 MID=\"和牛育\"\n"
        u8"row NO=14 SNO=4 MID=\"減価償\"\n"   // not a consumption heading
        u8"row NO=15 SNO=5 MID=\"家事消\"\n");  // its journal line is gone
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"科目の検索に失敗しました。最後行に家事消費を記載します"));
  ASSERT_EQ(RunAgain("enter").end, End::ScriptUsedUp);
  EXPECT_EQ(Line(4), ReceiptsLine("500", u8"米", "", "940000", "60000", ""));
  EXPECT_EQ(Line(5), ReceiptsLine("578", u8"その他", "", "76000", "4000", ""));
  // 510 has no year total: a row of its own, sales negative as the books say.
  EXPECT_EQ(Line(6), ReceiptsLine("510", u8"野菜の消費", "", "-7000", "7000", ""));
  EXPECT_EQ(Cells(22, 42, 23), "    1009000       71000");
}

TEST_F(RastoTest, MiscellaneousIncomeFrom580AndFrom940OfSectionOne) {
  struct Case {
    const char* name;
    std::u8string rows;
    const char8_t* message;  // nullptr: none
    const char* misc;
  };
  // kBooks' 580 row is replaced in each case.
  const Case cases[] = {
      {"580 of section 1", YearRow(5, u8"580", u8"雑収入", u8"-50000"), nullptr, "50000"},
      {"580 only in section 2", YearRow(5, u8"580", u8"雑収入", u8"-50000", 2, 7),
       u8"580　雑収入が見つかりません 。よく確認して下さい", "0"},
      {"940 adds", YearRow(5, u8"580", u8"雑収入", u8"-50000") + YearRow(7, u8"940", u8"期間外利益", u8"-3000"),
       u8"940 期間外利益は雑収入に繰り入れます", "53000"},
      {"940 of zero adds nothing", YearRow(5, u8"580", u8"雑収入", u8"-50000") + YearRow(7, u8"940", u8"期間外利益", u8"0"),
       nullptr, "50000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    std::u8string books = kBooks;
    const size_t at = books.find(u8"row KYUNO=1 NO=5");
    books.erase(at, books.find(u8"\n", at) + 1 - at);
    Build(books + u8"table SUI.DAT KYUNENTOROKU\n" + c.rows);
    Run("");
    if (c.message) {
      EXPECT_TRUE(Shows(c.message));
      RunAgain("enter");
    }
    EXPECT_EQ(Cells(24, 30, 11), std::string(11 - std::string(c.misc).size(), ' ') + c.misc);
  }
}

TEST_F(RastoTest, OwnersListsTakeEveryOwnersAccountButNotTheirZerosOr930And950) {
  std::u8string rows = u8"table SUI.DAT KYUNENTOROKU\n";
  for (int i = 0; i < 11; ++i) {
    const std::string code = std::to_string(980 + i);
    const std::string kin = std::to_string(1000 * (i + 1));
    rows += YearRow(10 + i, reinterpret_cast<const char8_t*>(code.c_str()), u8"家計費",
                    reinterpret_cast<const char8_t*>(kin.c_str()));
  }
  rows += YearRow(30, u8"901", u8"給料収入", u8"-400000") + YearRow(31, u8"920", u8"租税", u8"0") +
          YearRow(32, u8"930", u8"支払利息", u8"-7000") + YearRow(33, u8"950", u8"期間外損", u8"8000") +
          YearRow(34, u8"940", u8"期間外利益", u8"-9") + YearRow(35, u8"960", u8"処分益", u8"-1000");
  Build(std::u8string(kBooks) + rows);
  ASSERT_EQ(Run("enter f4").end, End::ScriptUsedUp);
  EXPECT_EQ(Cells(5, 8, 65), "980 " + Pad(u8"家計費", 14) + "          1000 901 " + Pad(u8"給料収入", 14) +
                                 "        400000");
  EXPECT_EQ(Cells(6, 41, 32), "960 " + Pad(u8"処分益", 14) + "          1000");
  EXPECT_EQ(Cells(7, 41, 32), std::string(32, ' '));
  EXPECT_EQ(Cells(14, 8, 32), "989 " + Pad(u8"家計費", 14) + "         10000");
  // 1 000 + 2 000 + ... + 11 000; the eleventh row is counted.
  EXPECT_EQ(Cells(15, 30, 10), "     66000");
  EXPECT_EQ(Cells(15, 63, 10), "    401000");
  // Down brings the eleventh drawing onto the page; once more does nothing.
  Continue("down down");
  EXPECT_EQ(Cells(14, 8, 32), "990 " + Pad(u8"家計費", 14) + "         11000");
  EXPECT_EQ(Cells(5, 8, 32), "981 " + Pad(u8"家計費", 14) + "          2000");
  EXPECT_EQ(Cells(5, 41, 32), "960 " + Pad(u8"処分益", 14) + "          1000");
}

TEST_F(RastoTest, WithoutSalesTheLoadStopsAfterItsMessage) {
  std::u8string books = kBooks;
  const size_t at = books.find(u8"row KYUNO=1 NO=4");
  books.erase(at, books.find(u8"\n", at) + 1 - at);
  Build(books + u8"table SUI.DAT giskenosi\nrow NO=1 NEN=9 KOD=\"500\" KUB=1 RYO=1 TAN=1\n");
  Run("");
  EXPECT_TRUE(Shows(u8"精算表の登録がしてありません。決算で行って下さい"));
  RunAgain("enter");
  EXPECT_EQ(Cells(4, 8, 69), std::string(69, ' '));
  // Nothing after the message was loaded: no 580 search, no totals.
  EXPECT_EQ(Cells(24, 30, 11), "          0");
}

}  // namespace
