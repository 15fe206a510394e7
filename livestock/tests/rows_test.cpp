// Loading the page: which rows it shows, the numbers of its empty rows, the
// totals before and up to the page, and the nameless rows it deletes; the
// amount text the windows and the print share.
#include <array>
#include <cstdint>

#include "livestock_fixture.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;
using Yen = std::array<int64_t, 6>;  // carried, this year's, stock, feed, matured, carried forward

std::u8string Animal(int no, const char8_t* kind, const std::string& extra = "") {
  return u8"row NO=" + U8(std::to_string(no)) + u8" NAM=\"牛" + U8(std::to_string(no)) + u8"\" GAM=\"" + kind + u8"\" " +
         U8(extra) + u8"\n";
}

std::u8string Herd(int from, int to, const char8_t* kind) {
  std::u8string s;
  for (int n = from; n <= to; ++n) s += Animal(n, kind, "KMOT=" + std::to_string(1000 * n));
  return s;
}

Yen AsYen(const livestock::Totals& t) {
  Yen y{};
  for (int k = 0; k < 6; ++k) y[size_t(k)] = t[size_t(k)].RoundYen();
  return y;
}

struct LoadCase {
  const char* name;
  std::u8string rows;
  int kind;                  // 1 乳用牛, 2 繁殖和牛, 3 種雌豚, 4 種雄豚
  std::vector<int> numbers;  // slots 1-9
  Yen S{}, E{};
  size_t tableRows = 0;      // DORNUI after the load, the empty rows included
  bool wrapTold = false;
};

TEST_F(LivestockTest, LoadingFillsThePageAndTheTotals) {
  const LoadCase cases[] = {
      {"interleaved kinds",
       Animal(1, u8"乳用牛", "KMOT=100") + Animal(2, u8"繁殖和牛", "KMOT=200 SIR=10") + Animal(3, u8"種雌豚", "MOT=7") +
           Animal(4, u8"繁殖和牛", "MOT=300 ONEN=8") + Animal(5, u8"乳用牛") + Animal(6, u8"繁殖和牛", "KSIR=50"),
       2,
       {2, 4, 6, 7, 8, 9, 10, 11, 12},
       // 200 + 50 carried, 10 + 300 this year; NO 4 has matured (ONEN alone decides).
       {250, 310, 300, 10, 300, 260},
       {},
       12},
      {"the first kind in byte order among others",
       Animal(1, u8"乳用牛", "KMOT=100") + Animal(2, u8"繁殖和牛", "KMOT=200 SIR=10") + Animal(3, u8"種雌豚", "MOT=7"),
       3,
       {3, 4, 5, 6, 7, 8, 9, 10, 11},
       {0, 7, 7, 0, 0, 7},
       {},
       11},
      {"no animals of the kind", Herd(31, 40, u8"乳用牛"), 2, {41, 42, 43, 44, 45, 46, 47, 48, 49}, {}, {}, 19},
      {"five animals",
       Herd(10, 14, u8"繁殖和牛"),
       2,
       {10, 11, 12, 13, 14, 15, 16, 17, 18},
       {60000, 0, 0, 0, 0, 60000},
       {},
       9},
      {"nine animals",
       Herd(1, 9, u8"繁殖和牛"),
       2,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {45000, 0, 0, 0, 0, 45000},
       {},
       9},
      {"twenty animals",
       Herd(1, 20, u8"繁殖和牛"),
       2,
       {12, 13, 14, 15, 16, 17, 18, 19, 20},
       // 1 + ... + 20 thousand up to the page; 1 + ... + 11 before it.
       {210000, 0, 0, 0, 0, 210000},
       {66000, 0, 0, 0, 0, 66000},
       20},
      {"numbers near the top",
       Animal(995, u8"繁殖和牛") + Animal(996, u8"繁殖和牛") + Animal(1, u8"乳用牛") + Animal(3, u8"乳用牛"),
       2,
       // 997 and 998, then the lowest numbers no row holds.
       {995, 996, 997, 998, 2, 4, 5, 6, 7},
       {},
       {},
       11,
       true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(u8"table SUI.DAT DORNUI\n" + c.rows);
    ASSERT_EQ(Start(c.kind).end, End::ScriptUsedUp);
    std::vector<int> numbers;
    for (int s = 1; s <= 9; ++s) numbers.push_back(SlotNo(s));
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(AsYen(L().S), c.S);
    EXPECT_EQ(AsYen(L().E), c.E);
    EXPECT_EQ(Rows("DORNUI").size(), c.tableRows);
    EXPECT_EQ(qevtest::ScreenShows(u8"管理Ｎｏが上限に達しました"), c.wrapTold);
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, NamelessRowsGoOnTheWayToTheKindButNotPastIt) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"                          \" GAM=\"種雌豚\" KMOT=5\n"
        u8"row NO=2 GAM=\"乳用牛\" KMOT=999\n"
        u8"row NO=3 NAM=\"さくら\" GAM=\"乳用牛\" KMOT=30\n"
        u8"row NO=4 NAM=\"はな\" GAM=\"繁殖和牛\"\n"
        u8"row NO=5 NAM=\"  \" GAM=\"乳用牛\"\n"
        u8"row NO=6 GAM=\"繁殖和牛\" SIR=8\n");
  Start(1);
  // The unnamed rows of 種雌豚 and 乳用牛 are gone, whatever their amounts;
  // the walk stops at the first named row of 繁殖和牛, so its unnamed row stays.
  std::vector<std::string> rows = Rows("DORNUI", "NOIDX");
  std::vector<std::string> numbers;
  for (const std::string& r : rows) numbers.push_back(r.substr(0, r.find(' ')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"NO=3", "NO=4", "NO=6", "NO=7", "NO=8", "NO=9", "NO=10", "NO=11",
                                               "NO=12", "NO=13", "NO=14"}));
  EXPECT_EQ(rows[2], U(u8"NO=6 SIR=8 GAM=\"繁殖和牛\""));
  EXPECT_EQ(AsYen(L().S), (Yen{30, 0, 0, 0, 0, 30}));
  // The empty rows are cleared records numbered after the highest number.
  EXPECT_EQ(rows[3], "NO=7");
}

TEST_F(LivestockTest, AnAnimalMaturedWithoutItsMonthCountsAsMaturedOnThePageToo) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"もも\" GAM=\"乳用牛\" KMOT=1000 KSIR=200 MOT=30 SIR=4 ONEN=8\n"
        u8"row NO=2 NAM=\"すず\" GAM=\"乳用牛\" KMOT=500\n");
  Start(1);
  EXPECT_EQ(L().page[1].figures.M, db::Money::Yen(1234));
  EXPECT_EQ(L().page[1].figures.N, db::Money());
  EXPECT_EQ(AsYen(L().S), (Yen{1700, 34, 30, 4, 1234, 500}));
  // Line 6: A, MOT, SIR, B, M and N; N left empty.
  EXPECT_EQ(Cells(6, 39, 42), "   1200     30      4     34   1234       ");
}

TEST(LivestockAmountText, WholeYenWithCommas) {
  struct Case {
    const char* name;
    db::Money amount;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {"zero", db::Money(), 9, "        0"},
      {"below half a yen rounds to zero", db::Money::FromDouble(0.4), 5, "    0"},
      {"a half yen rounds up", db::Money::FromDouble(2.5), 5, "    3"},
      {"a negative half rounds toward zero", db::Money::FromDouble(-2.5), 5, "   -2"},
      {"thousands", db::Money::Yen(1234567), 10, " 1,234,567"},
      {"negative", db::Money::Yen(-45000), 10, "   -45,000"},
      {"eight digits fill ten", db::Money::Yen(12345678), 10, "12,345,678"},
      {"eight digits in nine: the plain digits", db::Money::Yen(12345678), 9, " 12345678"},
      {"nine digits in ten: the plain digits", db::Money::Yen(-123456789), 10, "-123456789"},
      {"ten digits do not fit nine", db::Money::Yen(1234567890), 9, "*********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(livestock::LivestockAmountText(c.amount, c.width), c.text);
  }
}

}  // namespace
