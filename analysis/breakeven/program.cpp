/*
 * Runs the menu program and, from its chart item, one chart session at a time. A session reads the
 * figures into the shared state, lets the dialog pick a record and the plan's values, builds a run
 * from them, draws it and passes it to the key loop. Each early return leads back to the menu,
 * which the caller restores.
 */
#include "analysis/breakeven/program.h"

#include "analysis/breakeven/chart.h"
#include "analysis/breakeven/dialog.h"
#include "analysis/breakeven/panels.h"
#include "analysis/breakeven/state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace breakeven {

namespace {

// No old chart stays under the menu bar.
void ScreensClear() {
  ui::TextColorSet(7, 0);
  platform::Cls();
  platform::GraphicsClear();
}

void ChartFromMenu() {
  ScreensClear();
  ui::MenuDisable();
  BreakEvenChartSession();
  // The session can return with its chart still on the screen, so both screens are cleared before
  // the menu is shown again.
  ScreensClear();
  ui::MenuShow();
  ui::MenuEnable();
}

void HardCopyNote() {
  ui::MessageBox(1,
                 "グラフのプリントが出来ます | |      プリント条件 | |ＮＥＣ　ＰＣーＰＲ２０１系 用紙 Ｂ５　縦 左づめ | |"
                 "プリンターをセットした状態で | | グラフを描画し Ｆ１０ キーを押す",
                 6, 15, 19, 63, "", "", "");
}

}  // namespace

void BreakEvenChartSession() {
  platform::CursorShow(false);
  ProgramState& s = State();
  if (!BreakEvenFiguresRead(s.figures)) {
    ui::MessageBox(1, "損益分岐点のデータがありません | |経営診断の損益分岐点でグラフを選択して下さい", 10, 15, 16, 63,
                   "", "", "");
    return;
  }
  ChartChoice c;
  const bool confirmed = ChartDialog(s.figures, c);
  ui::TextColorSet(7, 0);
  if (!confirmed) return;
  ChartRun run = ChartRunOf(s.figures[size_t(c.record)], c.K, c.dF, c.MR);
  platform::CloseAll();
  platform::ScreenModeSet(88);
  // A chart that cannot be drawn gets no key loop: a plan's fixed cost of 2,400,000 on a 1,700,000
  // scale needs 474 dots, but the box has 336.
  if (ChartDraw(run)) ChartKeys(run);
}

ui::MenuTable BreakEvenMenuTable() {
  return {
      {1, 0, "M ﾒﾆｭｳ ", 1},
      {1, 1, "Z: 損益分岐点図  -F1", 1, ChartFromMenu, ui::ExtendedKey(ui::key::F1)},
      {1, 2, "X: 損益分岐点分析", 1, ui::HandOver("LUMPA.EXE")},
      {1, 3, "A: 決　算", 1, ui::HandOver("BOLDE.EXE")},
      {1, 4, "S: 経営分析１", 1, ui::HandOver("TEPLOR.EXE")},
      {1, 5, "Q: 終  了", 1, ui::HandOver("QEV.EXE")},
      {2, 0, "C ｶﾗｰｽﾀｲﾙ", 1},
      {2, 1, "C: カラー", 1, ChartColorDialog},
      {4, 0, "HPRINT", 1},
      {4, 1, "Z: ハードプリント -F10", 1, HardCopyNote},
  };
}

void BreakEvenChartMain() {
  ui::Program p;
  p.shape.display = ui::DisplayStep::BeforeMenuInit;
  p.menu = BreakEvenMenuTable();
  ui::ProgramRun(p);
}

}  // namespace breakeven
