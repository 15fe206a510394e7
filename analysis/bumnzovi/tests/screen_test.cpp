// The main screen, the comparison table screen at its column offsets, the
// per-unit and composition tables, and the chosen scatter's table.
// Expected cells worked by hand from kFarm (bumnzovi_fixture.h).
#include "bumnzovi_fixture.h"
#include "base/text.h"

namespace {

using bumnzovitest::BumnzoviTest;
using bumnzovitest::kFarm;

// Opens the first menu and picks the fixed comparison; the script then ends with its table on the
// screen, and tests append further keys.
const char* const kFixed = "alt a\nkey s\n";

// Building the data set is left to each test, before its Start, because one of them changes the
// fixture text first.
class ScreenTest : public BumnzoviTest {
 protected:
  static std::string Attrs(int row, int col, int count) { return qevtest::AttrCells(row, col, count); }
  // A row without its trailing blanks.
  static std::string Line(int row) { return base::TrimRight(Row(row)); }
};

TEST_F(ScreenTest, TheMainScreen) {
  Build(kFarm);
  Start();
  EXPECT_EQ(Cells(2, 10, 52), U(u8"部門分析表グラフ     平成 8 年度    農業　太郎      "));
  EXPECT_EQ(Attrs(2, 10, 52), std::string(52, 'M'));  // 0 on 3
  // The title band covers columns 10 to 61; the cells just outside it must keep the other colour.
  EXPECT_EQ(Attrs(2, 9, 1), "w");
  EXPECT_EQ(Attrs(2, 62, 1), "w");
  EXPECT_EQ(Line(25), U(u8"         <メニュ－ = GRPH>　<表印刷 = f・10>　<グラフ印刷 = f・10>"));
  EXPECT_EQ(Line(1), U(u8"  A ﾒﾆｭ1  S ﾒﾆｭ2  G ｸﾞﾗﾌﾀｲﾌﾟ"));
}

TEST_F(ScreenTest, TheFixedTableAtOffsetsZeroAndTwo) {
  Build(kFarm);
  Start(kFixed);
  EXPECT_EQ(Cells(4, 30, 24), U(u8"部門比較（収支、労働）表"));
  EXPECT_EQ(Cells(6, 21, 60), U(u8"    総 合       稲作        野菜        果樹                "));
  EXPECT_EQ(Cells(7, 1, 80), U(u8" 項  目               金　額 ％   金　額 ％   金　額 ％   金　額 ％   金　額 ％ "));
  struct Case {
    int row;
    const char8_t* cells;
  };
  // 限界利益: 400 / 700 is 57.1 %, 300 / 700 42.9 %, -50 / 700 -7.1 %.
  const Case offset0[] = {
      {8, u8"売上高                   1000100      600 60      400 40                            "},
      {9, u8"限界利益                  700100      400 57      300 43      -50 -7                "},
      {10, u8"家族労働費                 90100       50 56       40 44                            "},
      {11, u8"実支出経営費              630100      378 60      252 40      -10 -2                "},
      {12, u8"農業純生産                500100      300 60      200 40                            "},
      {13, u8"                                                                                "},
  };
  // Amount and percentage touch when the percentage has three digits: 1000 and 100 read as
  // 1000100. The blank row 13 proves that the table ends after five items.
  for (const Case& c : offset0) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Line(c.row), base::TrimRight(U(c.cells)));
  }
  // The first run stopped inside the table, so the program is started afresh for the other offset.
  ProgramRestart();
  Start(std::string(kFixed) + "right\nright\nright\n");  // the third stays at 2
  EXPECT_EQ(Cells(6, 21, 60), U((u8"    野菜        果樹" + std::u8string(40, u8' ')).c_str()));
  // The percentages still refer to the farm total, although its column has moved off the screen:
  // 300 / 700 gives 43.
  EXPECT_EQ(Line(9), U(u8"限界利益                  300 43      -50 -7"));
  EXPECT_EQ(Line(25), U(u8"       <←→ =左右移動>  <リターン=グラフ> 　<f･10=印刷>      　　"));
}

TEST_F(ScreenTest, AHeadAtTheLastColumnIsCutBeforeColumn80) {
  std::u8string farm = kFarm;
  // Inserted just before the next table line, the row joins the departments; with the total and
  // three others before it, it becomes the fifth column.
  farm.insert(farm.find(u8"table TOU.DAT"), u8"row BUMONO=\" 4\" BUMONN=\"ABCDEFGHIJKLMNOP\"\n");
  Build(farm);
  Start(kFixed);
  EXPECT_EQ(Cells(6, 73, 8), "ABCDEFGH");
  // A head running past column 80 could spill into the next row, so the start of row 7 is checked
  // as well.
  EXPECT_EQ(Cells(7, 1, 8), U(u8" 項  目 "));
  ProgramRestart();
  Start(std::string(kFixed) + "right\n");
  // One step to the right puts the head at column 61, where 20 bytes are free and all 16 letters
  // fit.
  EXPECT_EQ(Cells(6, 61, 20), "ABCDEFGHIJKLMNOP    ");
}

// The percentages are taken from the per-unit results, 60 of 100 being 60. The hours have no farm
// total, so their percentage cells stay blank beside amounts that are not zero.
TEST_F(ScreenTest, PerUnitAmountsAreValueTimesUnitOverQuantity) {
  Build(kFarm);
  // 1-3, list row 1 (売上高) and row 18 (農業労働時間), confirmed.
  std::string keys = "alt a\nkey f\nenter\n";
  for (int i = 0; i < 16; ++i) keys += "down\n";
  // The first Return here chooses the hours row; Tab then goes to the buttons, where Return
  // confirms.
  Start(keys + "enter\ntab\nenter\n");
  EXPECT_EQ(Cells(4, 30, 16), U(u8"部門単位当比較表"));
  // 売上高 x 面積 / 生産量: total 1000 x 10 / 100 = 100; 稲作 600 x 6 / 60 =
  // 60; 野菜 400 x 2 / 40 = 20; 果樹 no quantity: 0.
  EXPECT_EQ(Line(8), U(u8"売上高                    100100       60 60       20 20"));
  // Hours: 2000 x 6 / 60 = 200 and 1800 x 2 / 40 = 90; no total.
  EXPECT_EQ(Line(9), U(u8"農業労働時間                          200          90"));
}

TEST_F(ScreenTest, ThePieWithNothingChosenShowsAnEmptyTable) {
  Build(kFarm);
  // Tab leaves the list before any row is chosen, so the title's brackets have no item name to
  // hold.
  Start("alt s\nkey a\ntab\nenter\n");
  EXPECT_EQ(Cells(4, 30, 13), U(u8"部門構成表() "));
  EXPECT_EQ(Line(8), "");
}

TEST_F(ScreenTest, TheDefaultScatterTable) {
  Build(kFarm);
  Start("alt s\nkey s\n");
  EXPECT_EQ(Cells(4, 30, 10), U(u8"部門分布表"));
  // The rate is 40 in each column shown, for example 252 / 630, so its share of the farm's rate is
  // 100. 果樹 has no gross income, so its cells are blank.
  EXPECT_EQ(Line(8), U(u8"所得率                     40100       40100       40100"));
  // 1600 / 1500 is 106.7 %, 1400 / 1500 93.3 %.
  EXPECT_EQ(Line(9), U(u8"労働生産性               1500100     1600107     1400 93"));
}

}  // namespace
