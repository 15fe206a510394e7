// MELKA's start: the opening screen and its wait, the list screen, and the
// quit item's hand-over.
#include "cover_fixture.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "ui/menu.h"

namespace {

using covertest::CoverTest;
using covertest::U;

TEST_F(CoverTest, OpeningScreenWaitsForAKeyWithTheMenuDisabledAndThePointerHidden) {
  // GRPH during the wait opens nothing.
  const Outcome o = Run([] { cover::CoverToolStart(); }, "grph\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(qevtest::CellsLike(6, 10, U(u8"ＱＥＶ 農業簿記 　表紙　作成ツール  Ver.041")),
            U(u8"ＱＥＶ 農業簿記 　表紙　作成ツール  Ver.041"));
  EXPECT_EQ(qevtest::CellsLike(8, 13, U(u8"(1) 始めに干支（１２支）を選択してください")),
            U(u8"(1) 始めに干支（１２支）を選択してください"));
  EXPECT_EQ(qevtest::CellsLike(14, 13, U(u8"(4) 表紙作成実行します")), U(u8"(4) 表紙作成実行します"));
  EXPECT_EQ(qevtest::Cells(20, 50, 11), "Hit any key");
  EXPECT_NE(qevtest::Row(1).find(U(u8"A ﾒﾆｭ")), std::string::npos);
  EXPECT_NE(qevtest::Row(1).find(U(u8"S ｻｸｾｲ")), std::string::npos);
  EXPECT_FALSE(qevtest::ScreenShows(U(u8"１２子")));
  EXPECT_NE(platform::M().mouse.showLevel, 0);
  EXPECT_EQ(platform::ScreenMode(), 88);
}

TEST_F(CoverTest, AfterTheKeyTheListShowsEntriesOneToTwentyInItsFrame) {
  Start("");
  EXPECT_FALSE(qevtest::ScreenShows("Hit any key"));
  EXPECT_EQ(qevtest::CellsLike(3, 18, U(u8"順位  ☆印     　　　　帳 表、グ ラ フ")),
            U(u8"順位  ☆印     　　　　帳 表、グ ラ フ"));
  const std::string help = U(u8"    <ﾒﾆｭｳ=GRPH>  <ｶｰｿﾙ=↑↓ ROLLUP ROLLDOWN>  <☆印=ﾘﾀｰﾝ>");
  const int helpCells = int(covertest::Sj(u8"    <ﾒﾆｭｳ=GRPH>  <ｶｰｿﾙ=↑↓ ROLLUP ROLLDOWN>  <☆印=ﾘﾀｰﾝ>").size());
  EXPECT_EQ(qevtest::Row(25), help + std::string(80 - helpCells, ' '));
  EXPECT_EQ(qevtest::AttrCells(25, 80, 1), qevtest::AttrCells(25, 1, 1));  // reversed to the end
  EXPECT_EQ(qevtest::CellsLike(4, 18, U(u8"No 1 ［  ］ 総勘定元帳")), U(u8"No 1 ［  ］ 総勘定元帳"));
  EXPECT_EQ(qevtest::Cells(23, 18, 54), U(u8"No20 ［  ］ 固定資本利子の部門別配賦表") + std::string(16, ' '));
  EXPECT_EQ(qevtest::Cells(24, 1, 80), std::string(80, ' '));
  // The cursor stands on the first mark; the pointer is shown again.
  EXPECT_EQ(platform::CursorRow(), 4);
  EXPECT_EQ(platform::CursorCol(), 25);
  EXPECT_TRUE(platform::M().text.cursorVisible);
  EXPECT_EQ(platform::M().mouse.showLevel, 0);
  // The frame: the heading's band in colour 1, the outline and the rule under
  // the heading and left of the names in 2, dotted lines between the rows.
  EXPECT_EQ(qevtest::RawDot(0, 300, 40), 1);
  EXPECT_EQ(qevtest::RawDot(0, 128, 200), 2);
  EXPECT_EQ(qevtest::RawDot(0, 600, 368), 2);
  EXPECT_EQ(qevtest::RawDot(0, 176, 300), 2);
  EXPECT_EQ(qevtest::RawDot(0, 300, 48), 2);
  EXPECT_EQ(qevtest::Art(0, 128, 64, 16, 1)[0], "a..aa..aa..aa..a");
  EXPECT_EQ(qevtest::Art(0, 128, 352, 16, 1)[0], "a..aa..aa..aa..a");
  EXPECT_EQ(qevtest::RawDot(0, 300, 368 + 16), 0);
  EXPECT_EQ(qevtest::DotsOutside(0, 128, 32, 600 - 128 + 1, 368 - 32 + 1), 0);
}

TEST_F(CoverTest, QuitHandsOverToTheMainMenu) {
  ProgramFile("QEV.EXE");
  const Outcome o = Start(covertest::kQuitKeys);
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
}

TEST_F(CoverTest, QuitWithoutTheMainMenuGoesOnWhenTheOperatorGivesUp) {
  const Outcome o = Start(std::string(covertest::kQuitKeys) + "esc\nenter\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  // The key loop goes on: Enter marked the first entry.
  EXPECT_EQ(C().marks[1], cover::kMarked);
}

}  // namespace
