// The work rows read at start: the summary rows, the differences, the
// imputed costs found by the characters of their names, the labour hours,
// the ratios, the departments, and the messages of an incomplete summary.
// The expected figures are worked by hand from kFarm (bumnzovi_fixture.h).
#include "analysis/bumnzovi/rows.h"
#include "base/text.h"
#include "bumnzovi_fixture.h"
#include "db/engine.h"

namespace {

using bumnzovi::Money;
using bumnzovitest::BumnzoviTest;
using bumnzovitest::kFarm;

Money Yen(double y) { return Money::FromDouble(y); }

class RowsTest : public BumnzoviTest {};

TEST_F(RowsTest, TheItemsOfTheSummary) {
  Build(kFarm);
  Start();  // the main screen waits for a key
  struct Case {
    int item;
    const char* name;
    double total, d1, d2, d3;
  };
  const Case cases[] = {
      {1, "売上高", 1000, 600, 400, 0},
      {4, "変動費", 300, 200, 100, 50},
      {5, "限界利益", 700, 400, 300, -50},
      {6, "固定費", 250, 150, 100, 20},
      {7, "実支出固定費", 330, 178, 152, -60},    // 10 - 4
      {8, "分岐点分析利益", 450, 250, 200, -70},  // 5 - 6
      {9, "農業所得", 420, 252, 168, 10},
      {10, "実支出経営費", 630, 378, 252, -10},   // 3 - 9
      {11, "農業純生産", 500, 300, 200, 0},
      {12, "家族労働費", 90, 50, 40, 0},          // full-width "（２０）" is four characters
      {13, "流動資本利子", 10, 6, 4, 0},
      {14, "固定費の見積", 30, 18, 12, 0},        // the later of two "固定" rows
      {15, "地 代", 15, 9, 6, 0},                 // "地" and a blank; "(25)地代" is not it
      {16, "農企業利潤", 35, 17, 18, 0},          // 12 - 13 - 14 - 15
      {17, "家族労働報酬", 222, 111, 111, 0},
      {19, "労働生産性", 1500, 1600, 1400, 0},
      {24, "家族労働時間", 0, 1500, 1200, 400},   // no farm total
      {25, "農業労働時間", 0, 2000, 1800, 900},
      {26, "所得率", 40, 40, 40, 0},              // department 3 has no 粗収益
      {27, "限界利益率", 70, 66.6667, 75, 0},     // department 3 has no 売上高
      {28, "固定比率", 25, 25, 25, 0},
      {29, "利益率", 45, 41.6667, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    const bumnzovi::WorkRow& r = Item(c.item);
    EXPECT_EQ(base::TrimField(r.name), c.name);
    EXPECT_EQ(r.name.size(), 20u);
    EXPECT_EQ(r.kin[1], Yen(c.total));
    EXPECT_EQ(r.kin[2], Yen(c.d1));
    EXPECT_EQ(r.kin[3], Yen(c.d2));
    EXPECT_EQ(r.kin[4], Yen(c.d3));
  }
  // The summary rows keep their numbers, the derived ones have 0.
  EXPECT_EQ(Item(1).no, 60);
  EXPECT_EQ(Item(12).no, 17);
  EXPECT_EQ(Item(7).no, 0);
  // Rows the summary lacks (80, 82 to 84, 89) stay never filled.
  for (int i : {18, 20, 21, 22, 23}) EXPECT_TRUE(bumnzovi::NeverFilled(Item(i))) << i;
  EXPECT_TRUE(bumnzovi::NeverFilled(Item(0)));
  EXPECT_TRUE(bumnzovi::NeverFilled(Item(30)));
  const bumnzovi::WorkRows& w = bumnzovi::Work();
  EXPECT_EQ(w.departmentCount, 3);
  EXPECT_EQ(base::TrimField(w.names[1]), "総 合");
  EXPECT_EQ(base::TrimField(w.names[4]), "果樹");
  EXPECT_EQ(w.units[1].kin[2], Yen(60));
  EXPECT_EQ(w.units[2].kin[3], Yen(2));
  EXPECT_FALSE(Shows(u8"労働時間が入力してありません"));
  EXPECT_FALSE(Shows(u8"総括データは"));
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
}

TEST_F(RowsTest, ImputedCostNamesByTheirFifthAndSixthCharacters) {
  struct Case {
    const char* name;
    int item;
  };
  const Case cases[] = {
      {"(20)家族労働費", 12}, {"（２０）家族労働費", 12}, {"    流動資本利子", 13}, {"(9)　固定費", 14},
      {"(24)地 代", 15},      {"(25)地代", 0},            {"家族労働費", 0},        {"(2)家族", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bumnzovi::ImputedCostItem(c.name), c.item);
  }
}

TEST_F(RowsTest, LabourHoursStopAtTheFirstMissingDepartmentWithOneMessage) {
  std::u8string farm = kFarm;
  farm = farm.substr(0, farm.find(u8"table SUI.DAT ROUDOU"));
  Build(farm + u8"table SUI.DAT ROUDOU\nrow NO=1 NOR=2000 ROU=1500\nrow NO=2 NOR=1800 ROU=1200\n"
               u8"row NO=4 NOR=700 ROU=600\n");
  Start();
  EXPECT_TRUE(Shows(u8"労働時間が入力してありません"));
  EXPECT_EQ(Item(24).kin[2], Money::Yen(1500));
  EXPECT_EQ(Item(25).kin[3], Money::Yen(1800));
  EXPECT_EQ(Item(24).kin[4], Money{});
  EXPECT_EQ(Item(25).kin[5], Money{});  // department 4 is past the stop
  // One Return takes the one message away: the main screen follows.
  ProgramRestart();
  Start("enter\n");
  EXPECT_FALSE(Shows(u8"労働時間が入力してありません"));
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
}

TEST_F(RowsTest, DepartmentsEndAtTheFirstBlankName) {
  Build(u8"table SUI.DAT BUMON\n"
        u8"row BUMONO=\" 1\" BUMONN=\"A\"\n"
        u8"row BUMONO=\" 2\" BUMONN=\"  \"\n"
        u8"row BUMONO=\" 3\" BUMONN=\"C\"\n"
        u8"table TOU.DAT BUNSEKISOUKATU\n"
        u8"row KAMOKU=\"売上高\" NO=60 KIN=0,10,10\n"
        u8"row KAMOKU=\"変動費\" NO=85 KIN=0,5,5\n"
        u8"row KAMOKU=\"農業純生産\" NO=69 KIN=0,4,4\n"
        u8"table SUI.DAT ROUDOU\nrow NO=1\nrow NO=2\nrow NO=3\nrow NO=4\nrow NO=5\nrow NO=6\n");
  Start();
  const bumnzovi::WorkRows& w = bumnzovi::Work();
  EXPECT_EQ(w.departmentCount, 1);
  EXPECT_EQ(base::TrimField(w.names[4]), "C");  // read, but never shown
}

TEST_F(RowsTest, AnIncompleteSummaryIsToldAndReadingGoesOn) {
  Build(u8"table SUI.DAT BUMON\nrow BUMONN=\"稲作\"\n"
        u8"table TOU.DAT BUNSEKISOUKATU\n"
        u8"row KAMOKU=\"売上高\" NO=60 KIN=0,1000,1000\n"
        u8"row KAMOKU=\"農業所得\" NO=70 KIN=0,300,300\n"
        u8"table SUI.DAT ROUDOU\nrow NO=1\nrow NO=2\nrow NO=3\nrow NO=4\nrow NO=5\nrow NO=6\n");
  Start();
  EXPECT_TRUE(Shows(u8"総括データは生産費計算書、生産性分析、損益分岐点分析の"));
  EXPECT_TRUE(Shows(u8"データを集積したものです。各分析を実行して下さい"));
  EXPECT_EQ(Item(9).kin[1], Money::Yen(300));
  ProgramRestart();
  Start("enter\n");
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
}

TEST_F(RowsTest, NoSummaryRow60OffersTheMainMenu) {
  Build(u8"table SUI.DAT BUMON\nrow BUMONN=\"稲作\"\ntable TOU.DAT BUNSEKISOUKATU\n"
        u8"row KAMOKU=\"変動費\" NO=85 KIN=0,5,5\n"
        u8"table SUI.DAT ROUDOU\nrow NO=1\nrow NO=2\nrow NO=3\nrow NO=4\nrow NO=5\nrow NO=6\n");
  Start();
  EXPECT_TRUE(Shows(u8"分析総括のデータがありません"));
  ProgramFile("QEV.EXE");
  ProgramRestart();
  const Outcome o = Start("enter\n");
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
}

TEST_F(RowsTest, NoSummaryAtAllRunsOnZerosWhenTheMainMenuIsNotThere) {
  Build(u8"table SUI.DAT BUMON\nrow BUMONN=\"稲作\"\n");
  // The box, the file check given up with Esc, the incomplete-summary box,
  // the labour box: then the main screen, every item zero.
  const Outcome o = Start("enter\nwait 10\nesc\nwait 10\nenter\nenter\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
  for (int i = 1; i <= 29; ++i)
    for (int k = 1; k <= 7; ++k) ASSERT_EQ(Item(i).kin[size_t(k)], Money{}) << i << " " << k;
  // What the open made (the tables and their indexes), nothing else.
  EXPECT_EQ(Dump("C:\\DATA\\TOU.DAT", "BUNSEKISOUKATU"), "table TOU.DAT BUNSEKISOUKATU\nindex NOIDX unique NO\n");
  EXPECT_EQ(Rows("C:\\DATA\\SUI.DAT", "ROUDOU").size(), 0u);
}

TEST_F(RowsTest, AMissingNoidxIsMadeAndSet) {
  std::u8string farm = kFarm;
  const size_t summary = farm.find(u8"table TOU.DAT BUNSEKISOUKATU\n") + 29;
  farm.insert(summary, u8"index none\n");
  farm.insert(farm.find(u8"table SUI.DAT ROUDOU\n") + 21, u8"index none\n");
  Build(farm);
  Start();
  EXPECT_EQ(Item(1).kin[1], Money::Yen(1000));
  EXPECT_EQ(Item(14).kin[1], Money::Yen(30));  // the walk in NO order
  EXPECT_EQ(Item(25).kin[4], Money::Yen(900));
  EXPECT_NE(Dump("C:\\DATA\\TOU.DAT", "BUNSEKISOUKATU").find("index NOIDX unique NO"), std::string::npos);
  EXPECT_NE(Dump("C:\\DATA\\SUI.DAT", "ROUDOU").find("index NOIDX unique NO"), std::string::npos);
}

}  // namespace
