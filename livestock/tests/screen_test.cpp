// The screen: line 2, the headings, an animal's two lines, the empty rows,
// the totals, the frame on the graphics plane.
#include "livestock_fixture.h"
#include "platform/graphics.h"
#include "platform/host/dump.h"

namespace {

using livestocktest::LivestockTest;

// The two animals cover opposite cases: number 1 carries costs in and matures this year, so its
// sum stands under M. Number 7 is still being raised, so its sum stands in the last column
// instead.
TEST_F(LivestockTest, TheScreenShowsHeadingsAnimalsAndTotals) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"去年の子\" GAM=\"乳用牛\" KNEN=7 KTUK=11 KNYU=\"農協\" SNEN=7 STUK=10 KSIR=12000 KMOT=150000 "
        u8"MOT=0 SIR=48000 ONEN=8 OTUK=9\n"
        u8"row NO=7 NAM=\"ホルスタインの雌子牛１２\" GAM=\"乳用牛\" KNYU=\"自家\" SNEN=8 STUK=2 MOT=80000 SIR=6500.5\n");
  // A different end would mean the program is no longer waiting at its page, so the row checks
  // below would compare the wrong screen.
  ASSERT_EQ(Start(1).end, End::ScriptUsedUp);
  const std::string blank(80, ' ');
  EXPECT_EQ(Row(2), U(u8"育成家畜  乳用牛") + std::string(9, ' ') + U(u8"平成 8 年度    農業　太郎") + std::string(30, ' '));
  EXPECT_EQ(Row(3), U(u8"No    名　　称 購入年月   生年月繰越飼    計  素畜費 飼料費  計   年内成 次繰越 "));
  EXPECT_EQ(Row(4), U(u8"               購入先     終年月素畜費") + std::string(42, ' '));
  // Nothing before the page: zeros, shown as 0.
  EXPECT_EQ(Row(5), std::string(38, ' ') + "      0      0      0      0      0      0");
  // A = 12 000 + 150 000, B = 48 000, matured in year 8: M = 210 000.
  EXPECT_EQ(Row(6), U(u8"  1去年の子") + std::string(6, ' ') + "7 " + U(u8"年 11 月") + " 710  12000 162000" +
                         std::string(9, ' ') + "48000  48000 210000" + std::string(7, ' '));
  // The animal's second line holds the source, the maturity year and month (8 and 9) and the
  // carried stock cost KMOT.
  EXPECT_EQ(Row(7), U(u8"               農協         8 9 150000") + std::string(42, ' '));
  // Half a yen shows rounded; the second piece of the name is its next 12 bytes.
  EXPECT_EQ(Row(8), U(u8"  7ホルスタイン    年    月 8 2                80000   6501  86501         86501"));
  EXPECT_EQ(Row(9), U(u8"   の雌子牛１２自家") + std::string(61, ' '));
  // The empty rows: their numbers, 年 and 月, no zeros.
  EXPECT_EQ(Row(10), "  8" + std::string(16, ' ') + U(u8"年    月") + std::string(53, ' '));
  // An empty slot's second line has nothing at all, not even the unit characters.
  EXPECT_EQ(Row(11), blank);
  // Numbering goes on from the last animal: 7 is followed by 8 at row 10, and with two rows a
  // slot, row 22 gets 8 + 6 = 14.
  EXPECT_EQ(Row(22), " 14" + std::string(16, ' ') + U(u8"年    月") + std::string(53, ' '));
  // Totals are rounded after adding: 48 000 + 6 500.5 = 54 500.5 shows as 54501, and with 80 000
  // it gives 134501.
  EXPECT_EQ(Row(24), U(u8"         小   計") + std::string(22, ' ') +
                         " 162000  80000  54501 134501 210000  86501");
  EXPECT_EQ(qevtest::AttrCells(2, 1, 4), qevtest::AttrCells(2, 30, 4)) << "line 2 in one colour";
  EXPECT_NE(qevtest::AttrCells(2, 1, 1), qevtest::AttrCells(3, 1, 1));
}

// An empty table is enough here, since the frame does not depend on the animals.
TEST_F(LivestockTest, TheFrameHasItsColoursAndLineStyles) {
  Build(u8"");
  Start(2);
  using qevtest::RawDot;
  struct Dot {
    const char* what;
    int x, y, colour;
  };
  const Dot dots[] = {
      {"the heading band", 100, 40, 9},
      {"the band's top line", 100, 32, 8},
      {"the left edge", 0, 200, 8},
      {"the outline box inside it", 1, 200, 14},
      {"the outline box's bottom", 300, 383, 14},
      {"a column line of the whole height", 416, 376, 8},
      {"a column line that stops above line 24", 120, 376, 0},
      {"a heading divider", 214, 40, 8},
      {"below the heading divider", 214, 100, 0},
      {"a dotted line's dot", 615, 68, 5},
      {"a dotted line's gap", 615, 66, 0},
      {"a solid row line", 300, 112, 8},
      {"a dashed row line's dash", 6, 96, 8},
      {"a dashed row line's gap", 8, 96, 0},
      {"the line under the headings", 300, 65, 8},
      {"the last line", 300, 384, 8},
      {"below the frame", 300, 390, 0},
  };
  for (const Dot& d : dots) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(RawDot(0, d.x, d.y), d.colour);
  }
  EXPECT_EQ(platform::ScreenMode(), 88);
}

}  // namespace
