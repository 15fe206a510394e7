/*
 * Puts the ledger program together and starts it: the tables to open, the menu with its actions,
 * the first screen and the edit loop are handed to ui::ProgramRun as one Program object. The
 * tables have to be open before the first screen, which reads the descriptions, asks for a kind
 * and only then loads and draws that kind's rows. Menu actions either work on the loaded page or
 * hand over to another program. WriteAnswered is the question loop used by windows that ask before
 * writing.
 */
#include "livestock/livestock.h"

#include "db/engine.h"
#include "db/tables.h"
#include "livestock/editing.h"
#include "livestock/maintenance.h"
#include "livestock/print.h"
#include "livestock/rows.h"
#include "livestock/screen.h"
#include "livestock/services.h"
#include "livestock/yearend.h"
#include "platform/reset.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace livestock {

namespace {

// The input front end goes off before the program is left.
std::function<void()> HandOver(const std::string& name) {
  // The name is captured by value because the returned function runs long after the parameter is
  // gone.
  return [name] {
    ui::FepControl("OFF");
    ui::HandOverTo(name);
  };
}

void CarryOverFromMenu() {
  LivestockCarryOver();
  // The page in memory dates from before the carry-over, so it is loaded again before it is drawn.
  RowsLoad();
  PageDraw();
  NumberWrapTell();
}

// Each row gives the menu, the item, the text, a state, the action and an optional shortcut; item
// 0 is the menu's title. A shortcut appears twice, in the text and as the key value, so both must
// change together.
ui::MenuTable LivestockMenuTable() {
  const std::string f1 = ui::ExtendedKey(ui::key::F1), f3 = ui::ExtendedKey(ui::key::F3),
                    f4 = ui::ExtendedKey(ui::key::F4), f5 = ui::ExtendedKey(ui::key::F5);
  return {
      {1, 0, "M ﾒﾆｭｳ"},
      {1, 1, "R: 種類       :F1", 1, KindChange, f1},
      {1, 2, "S: 削除       :F3", 1, LivestockRowDelete, f3},
      {1, 3, "K: 全行削除 ", 1, LivestockKindDelete},
      {1, 4, "Q: 終了   ", 1, HandOver("QEV.EXE")},
      {1, 6, "B: 部門別入力 ", 1, KindDepartmentDialog},
      {1, 7, "A: ドライブ空き容量 ", 1, DataDriveSpaceShow},
      {1, 8, "Z: 整理記入 ", 1, HandOver("TROFE.EXE")},
      {1, 9, "G: 減価償却", 1, HandOver("VARD2.EXE")},
      {1, 10, "C: 仕訳チェック", 1, HandOver("FESTO.EXE")},
      {2, 0, "H ﾎｳｺｳ"},
      {2, 1, "H: 入力方向     ", 1, InputDirectionDialog},
      {3, 0, "K ｸﾘｺｼ"},
      {3, 1, "K:繰越処理 ", 1, CarryOverFromMenu},
      {4, 0, "P ﾌﾟﾘﾝﾄ"},
      {4, 1, "I: 印刷 ", 1, LivestockPrintDialog},
      {5, 0, "T ﾃﾝｷ"},
      {5, 1, "S: 整理記入 ", 1, LivestockEntryPost},
      {5, 2, "G: 減価償却 ", 1, LivestockAssetRegister},
      {6, 0, "K ｺｰﾄﾞ"},
      {6, 1, "Z: コード入力　:F5", 1, DescriptionPick, f5},
      {6, 2, "A: コード登録  :F4", 1,
       [] {
         // Looked up when the item is chosen, not when the table is built, so it is the animal
         // under the cursor at that moment. The source is the stored one, since text typed without
         // Enter has been dropped by then.
         const db::Record& r = Livestock().page[RowSlot(Editing().line)].record;
         DescriptionRegister(OnSourceField(), r.Str(db::dornui::KNYU));
       },
       f4},
      {7, 0, "N Noﾍﾝｺｳ"},
      {7, 1, "N: 管理Ｎｏの変更 ", 1, LivestockRenumber},
  };
}

ui::Program LivestockProgramMake() {
  ui::Program p;
  p.shape.display = ui::DisplayStep::AfterFrontEnd;
  p.menu = LivestockMenuTable();
  p.open = LivestockTablesOpen;
  p.firstScreen = [] {
    // The descriptions are needed from the first input on, because a number typed into the
    // purchase source is looked up in them.
    DescriptionTableLoad();
    FrameDraw();
    TitleLineDraw();
    HeadingsDraw();
    // Rows are loaded for the current kind, so one must be chosen before RowsLoad.
    KindDialogAtStart();
    RowsLoad();
    PageDraw();
    NumberWrapTell();
  };
  p.loop = EditLoop;
  return p;
}

ui::Program& LivestockProgram() {
  // Built on first use, so it does not depend on the order in which static objects are set up. A
  // reset assigns into this same object, which keeps references to its menu valid.
  static ui::Program p = LivestockProgramMake();
  return p;
}

void ProgramReset() { LivestockProgram() = LivestockProgramMake(); }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("livestock.program", platform::ResetLayer::Program, ProgramReset);

}  // namespace

// The file name is appended as it stands, so the data path must already end in its separator.
std::string SuiDat() { return ui::DataPath() + db::kSuiDat; }
std::string TouDat() { return ui::DataPath() + db::kTouDat; }

void LivestockTablesOpen() {
  const std::string sui = SuiDat();
  db::TableOpen(sui, "DORNUI", kFileDornui, db::kDornuiLayout);
  db::TableOpen(sui, "BUMON", kFileBumon, db::kBumonLayout);
  db::TableOpen(sui, "KAMOKU", kFileKamoku, db::kKamokuLayout);
  db::TableOpen(sui, "TEKIYOU", kFileTekiyou, db::kTekiyouLayout);
  db::TableOpen(sui, "IBUMON", kFileIbumon, db::kIbumonLayout);
  for (int f : {kFileDornui, kFileBumon, kFileKamoku, kFileTekiyou, kFileIbumon}) db::MoveFirst(f);
  // Posting and printing move DORNUI to GAMIDX later, so code that needs number order cannot count
  // on this setting.
  db::IndexSet(kFileKamoku, "NOIDX");
  db::IndexSet(kFileDornui, "NOIDX");
}

ui::MenuTable& LivestockMenu() { return LivestockProgram().menu; }

void LivestockMenuDefine() {
  ui::MenuTableDefine(LivestockMenu());
  ui::MenuBarFinish(LivestockProgram().shape.menuColors);
}

bool WriteAnswered(bool vertical) {
  const int toFirst = vertical ? ui::event::Up : ui::event::Left;
  const int toSecond = vertical ? ui::event::Down : ui::event::Right;
  int focus = 1;
  ui::ButtonFocusMove(focus, 1);
  for (;;) {
    ui::DialogRun(focus, 0);
    const int ev = ui::DialogQuery(0);
    if (ev == ui::event::Button) {
      const int b = ui::DialogQuery(ui::query::Button);
      // Other button numbers are ignored and the question stays open.
      if (b == 1 || b == 2) return b == 1;
    } else if (ev == ui::event::Enter) {
      return focus == 1;
    } else if (ev == ui::event::Esc) {
      return false;
    } else if (ev == toFirst || ev == toSecond) {
      ui::ButtonFocusMove(focus, ev == toFirst ? 1 : 2);
    } else if (ev == ui::event::Menu) {
      // The choice is read off without being run; the loop then asks again with the focus
      // unchanged.
      ui::MenuQuery(0);
      LivestockMenuDefine();
    }
  }
}

void LivestockLedgerStart() { ui::ProgramRun(LivestockProgram()); }

}  // namespace livestock
