/*
 * Hands the program skeleton a table opener, a first screen and a key loop, which then work on the
 * shared state; the first screen loads that state, computes and draws.
 */
#include "analysis/costsplit/start.h"

#include "analysis/costsplit/arith.h"
#include "analysis/costsplit/books.h"
#include "analysis/costsplit/costsplit.h"
#include "analysis/costsplit/editing.h"
#include "analysis/costsplit/screen.h"
#include "platform/graphics.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace costsplit {

void CostSplitFirstScreen() {
  ui::MouseShow();
  CostTablesIndexSet();
  CostAccountsLoad();
  platform::GraphicsClear();
  ScreenFrameDraw();
  DepartmentsLoad();
  CostSplitState& g = State();
  g.top = g.off = 0;
  // Set before the compute, which works on whichever set the mode shows.
  g.displayMode = kShowCurrent;
  g.cursorRow = 5;
  g.cursorCol = 53;
  g.cursorWidth = 3;
  CostSplitCompute();
  CostTablePageDraw();
}

void CostSplitMain() {
  ui::Program p;
  p.shape.display = ui::DisplayStep::AfterFrontEnd;
  p.menu = CostSplitMenuTable();
  p.open = CostTablesOpen;
  p.firstScreen = CostSplitFirstScreen;
  p.loop = CostSplitLoop;
  ui::ProgramRun(p);
}

}  // namespace costsplit
