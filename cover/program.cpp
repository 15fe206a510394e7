// MELKA's start-up, menu bar, key loop and list keys.
#include <algorithm>
#include <string>

#include "base/number.h"
#include "cover/cover.h"
#include "cover/print.h"
#include "cover/screen.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/menutable.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace cover {

namespace {

CoverState gCover;

void PrintWhenChosen() {
  // Without a chosen picture the menu item does nothing, so a sign has to be picked first.
  if (Cover().pictureChosen) CoverPrint();
}

ui::MenuTable CoverMenuTable() {
  return {
      {1, 0, "A ﾒﾆｭ"},
      {1, 1, "A:１２子", 1, ZodiacChoose},
      {1, 2, "D: 会計年度", 1, CoverYearDialog},
      {1, 3, "Q: 終了", 1, ui::HandOver("QEV.EXE")},
      {2, 0, "S ｻｸｾｲ"},
      {2, 1, "S: 表紙作成実行", 1, PrintWhenChosen},
  };
}

void FirstScreen() {
  // GRPH must open nothing during the key wait, so the menu goes off before it and comes back
  // after the screen is cleared.
  ui::MenuDisable();
  ui::MouseHide();
  OpeningScreenDraw();
  ui::KeyWait();
  platform::Cls();
  ui::MenuShow();
  ui::MenuEnable();
  // Hidden only while the opening screen waits.
  ui::MouseShow();
  ListScreenDraw();
  CoverState& c = Cover();
  c.eraText = ui::EraName();
  c.yearText = base::NumberText(ui::FiscalYear());
  c.rowCursor = 1;
  c.listOffset = 0;
  CoverListPageDraw();
}

ui::Program& CoverProgram();

// The module loop, with the cursor put back on the mark before every key.
[[noreturn]] void KeyLoop() {
  const ui::MenuTable& menu = CoverProgram().menu;
  for (;;) {
    // List row 1 is text row 4. The mark starts at column 25: 18, plus 5 cells of number and
    // blank, plus 2 for the bracket.
    platform::Locate(Cover().rowCursor + 3, 25);
    platform::CursorShow(true);
    std::string k;
    while (k.empty()) k = ui::MenuKey();
    if (k == "menu")
      ui::MenuChoiceRun(menu);
    else
      CoverListKey(k);
  }
}

ui::Program CoverProgramMake() {
  ui::Program p;
  // Display mode 88 comes first; the pointer stays as the menu's start leaves it.
  p.shape.display = ui::DisplayStep::BeforeMenuInit;
  p.shape.mouse = ui::MouseStart::None;
  p.menu = CoverMenuTable();
  p.firstScreen = FirstScreen;
  p.loop = KeyLoop;
  return p;
}

ui::Program& CoverProgram() {
  // Built on first use; CoverReset assigns over the same object, so the key loop's reference to
  // its menu stays valid.
  static ui::Program p = CoverProgramMake();
  return p;
}

void Down(CoverState& c) {
  // The cursor goes to the last row before the view scrolls: 19 downs from the top reach row 20,
  // the 20th makes the offset 1.
  if (c.rowCursor < kCoverRows)
    ++c.rowCursor;
  else if (c.listOffset < kCoverOffsetMax)
    ++c.listOffset;
}

void CoverReset() {
  gCover = CoverState{};
  // Two NULs fill the mark's two cells and differ from kMarked, so the first Enter on an entry
  // marks it. Entries count from 1.
  for (int k = 1; k <= kCoverEntries; ++k) gCover.marks[k] = std::string(2, '\0');
  CoverProgram() = CoverProgramMake();
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("cover.program", platform::ResetLayer::Program, CoverReset);

}  // namespace

CoverState& Cover() { return gCover; }

void CoverListKey(const std::string& key) {
  CoverState& c = Cover();
  if (key == ui::ExtendedKey(ui::key::Down)) {
    Down(c);
  } else if (key == ui::ExtendedKey(ui::key::Up)) {
    if (c.rowCursor > 1)
      --c.rowCursor;
    else if (c.listOffset > 0)
      --c.listOffset;
  } else if (key == ui::ExtendedKey(ui::key::PageDown)) {
    // The cursor row stays as it is. From offset 50 the sum 70 is cut to 60, which keeps the last
    // page full.
    c.listOffset = std::min(c.listOffset + kCoverRows, kCoverOffsetMax);
  } else if (key == ui::ExtendedKey(ui::key::PageUp)) {
    c.listOffset = std::max(c.listOffset - kCoverRows, 0);
  } else if (key == std::string(1, ui::key::Enter)) {
    // Offset 60 and row 20 give entry 80, the last. The entry is settled before Down moves on.
    std::string& mark = c.marks[c.listOffset + c.rowCursor];
    mark = mark == kMarked ? kUnmarked : kMarked;
    Down(c);
  } else {
    return;
  }
  CoverListPageDraw();
}

void CoverToolStart() {
  CoverReset();
  ui::ProgramRun(CoverProgram());
}

}  // namespace cover
