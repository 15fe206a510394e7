// RASTO's start-up, tables, menu bar, page keys, the unsold-products mode
// and the account-code list.
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/graphics.h"
#include "platform/reset.h"
#include "statements/statements.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace statements {

namespace {

// The page the menu's mode switch shows again after the new load.
void CurrentPageShow() {
  // The page number is read after the reload, so it has to survive StatementsCompute. The load
  // discards computed results, which is why page 2 goes through its computation and not just a
  // redraw.
  switch (Statements().page) {
    case 2: IncomeStatementCompute(); break;
    case 3: BalancePageShow(); break;
    case 4: OwnerAccountsShow(); break;
    default: ReceiptsPageShow(); break;
  }
}

// The order matters: the dialog commits the mode, the load then runs under it, and the page is
// drawn from the new data. Leaving the dialog with Esc still reloads and redraws.
void ModeSwitch() {
  ProductModeDialog();
  StatementsCompute();
  CurrentPageShow();
}

ui::MenuTable StatementsMenuTable() {
  using ui::ExtendedKey;
  namespace key = ui::key;
  // Item 0 of a menu is its title. StatementKey ignores function keys, so F1 to F4 reach the pages
  // through the key column here.
  return {
      {1, 0, "ﾒﾆｭ1", 4},
      {1, 1, "S 収入金の内訳 F.1", 1, ReceiptsPageShow, ExtendedKey(key::F1)},
      {1, 2, "A 損益計算書 　F.2 ", 1, IncomeStatementCompute, ExtendedKey(key::F2)},
      {1, 3, "D 貸借対照表   F.3", 1, BalancePageShow, ExtendedKey(key::F3)},
      {1, 4, "T 事業主貸借   F.4", 1, OwnerAccountsShow, ExtendedKey(key::F4)},
      {1, 5, "T 青申特別控除額の入力", 1, DeductionDialog},
      {1, 6, "Q 終了", 1, ui::HandOver("QEV.EXE")},
      {1, 7, "X 決算", 1, ui::HandOver("BOLDE.EXE")},
      {1, 8, "A 開始貸借対照表", 1, ui::HandOver("NOVAR.EXE")},
      {1, 9, "C 棚卸資産台帳", 1, ui::HandOver("GISKEN.EXE")},
      {1, 10, "Z 整理記入", 1, ui::HandOver("TROFE.EXE")},
      {2, 0, "ﾒﾆｭ2", 4},
      {2, 1, "A 科目コード", 1, AccountCodeListShow},
      {2, 2, "S 分析、青申モード", 1, ModeSwitch},
      {3, 0, "P ﾌﾟﾘﾝﾄ", 1},
      {3, 1, "P 印刷", 1, StatementsPrint},
  };
}

ui::Program StatementsProgram() {
  ui::Program p;
  p.menu = StatementsMenuTable();
  // The first screen loads the statements from these tables, so they have to be open before it
  // runs.
  p.open = StatementTablesOpen;
  p.firstScreen = [] {
    // The statement frames are graphics lines under the text.
    platform::ScreenModeSet(88);
    // The waiting window is window 1 and stays up during the load; it is closed by that number
    // before page 1 is drawn.
    ProgressWindowShow();
    StatementsCompute();
    ui::WindowClose(1);
    ReceiptsPageShow();
  };
  p.onKey = StatementKey;
  return p;
}

}  // namespace

StatementData& Statements() {
  // Built at the first call, so code running during static initialisation can already use it. The
  // reset assigns into the same object: references to it stay valid, references to its rows do
  // not.
  static StatementData d;
  return d;
}

void StatementsReset() { Statements() = StatementData{}; }

namespace {
// Nothing reads this constant; it exists so that its initialiser registers the reset before main
// starts.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("statements", platform::ResetLayer::Program, StatementsReset);
}  // namespace

namespace {
const ui::Program& TheProgram() {
  // Built once, so start-up and the later key loop work from the same menu table.
  static const ui::Program program = StatementsProgram();
  return program;
}
}  // namespace

void StatementsMain() { ui::ProgramRun(TheProgram()); }

void StatementsKeyLoop() {
  ui::KeyLoop(StatementKey, [](int menu, int item) { ui::MenuDispatch(TheProgram().menu, menu, item); });
}

void StatementTablesOpen() {
  const std::string tou = ui::DataPath() + db::kTouDat, sui = ui::DataPath() + db::kSuiDat;
  db::TableOpen(tou, "NOVARTAISYAKU", kFileNovar, db::kNovartaisyakuLayout);
  db::TableOpen(sui, "KYUNENTOROKU", kFileKyunen, db::kKyunentorokuLayout);
  db::TableOpen(tou, "TROFE", kFileTrofe, db::kTrofeLayout);
  db::TableOpen(tou, "GENKIN", kFileGenkin, db::kGenkinLayout);
  db::TableOpen(sui, "giskenosi", kFileGisken, db::kGiskenosiLayout);
  db::TableOpen(tou, "bunaomodo", kFileMode, db::kBunaomodoLayout);
  db::IndexSet(kFileNovar, "NOIDX");
  db::IndexSet(kFileKyunen, "KYUIDX");
  db::IndexSet(kFileTrofe, "NOIDX");
  db::IndexSet(kFileGenkin, "NOIDX");
  db::IndexSet(kFileGisken, "kubidx");
  db::IndexSetCreating(kFileMode, "bunaomodo", "NOIDX");
}

void ProgressWindowShow() {
  ui::WindowOpen(1, 10, 30, 12, 55, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "ファイル");
  ui::WindowLocate(2, 2);
  ui::WindowPrint(1, "ファイル読み込み計算中");
  ui::TextColorSet(7, 0);
}

int UnsoldProductModeRead() {
  db::MoveFirst(kFileMode);
  // -1 tells an empty table from a stored 0, which the dialog presents as analysis mode.
  if (db::TableEof(kFileMode)) return -1;
  return db::RecordRetrieve(kFileMode).I16(db::bunaomodo::NO);
}

void ProductModeDialog() {
  const int mode = UnsoldProductModeRead();
  std::string text;
  // With no row (-1) or an unknown mode the text stays empty, and the message begins with the
  // general caution.
  if (mode == kModeAnalysis || mode == 0) text = "未販売物棚卸資産の処理は分析モードです||";
  if (mode == kModeBlueReturn) text = "未販売物棚卸資産の処理は青申モードです||";
  text += "未販売生産物の処理の仕方に違いがありますので|モード変更は注意して下さい|";
  text += "分析モード　---  分析||青申モード　---　青申";
  const int answer = ui::MessageBox(1, text, 14, 20, 20, 65, "分析", "青申", "");
  if (answer != 1 && answer != 2) return;
  db::Record row(db::kBunaomodoLayout);
  row.SetI16(db::bunaomodo::NO, int16_t(answer == 1 ? kModeAnalysis : kModeBlueReturn));
  // One row: any row after the first goes before the first is written, so
  // that the unique index never sees the new value twice.
  db::MoveFirst(kFileMode);
  if (db::TableEof(kFileMode)) {
    db::RecordInsert(kFileMode, row);
  } else {
    // The loop never moves by itself; it relies on a deletion leaving the table at the following
    // row. With rows 1 and 2 and analysis (2) chosen, row 2 goes first and only then does 1 become
    // 2.
    db::MoveNext(kFileMode);
    while (!db::TableEof(kFileMode)) db::RecordDelete(kFileMode);
    // The deletions end past the last row, so the position must return to the remaining row before
    // the update.
    db::MoveFirst(kFileMode);
    db::RecordUpdate(kFileMode, row);
  }
  db::Commit();
}

void AccountCodeListShow() {
  std::vector<std::string>& list = Statements().codeList;
  // A cleared list has size 0 and one without codes size 1, so both are read again; a filled list
  // is reused until the data is cleared. Element 0 is a placeholder that makes the entries
  // 1-based.
  if (list.size() < 2) {
    list.assign(1, "");
    db::MoveFirst(kFileNovar);
    while (!db::TableEof(kFileNovar)) {
      const db::Record r = db::RecordRetrieve(kFileNovar);
      const std::string code = base::ZeroBytesAsBlanks(r.Str(db::novartaisyaku::KOD));
      if (!base::IsBlank(code)) list.push_back(code + " " + base::ZeroBytesAsBlanks(r.Str(db::novartaisyaku::KAM)));
      db::MoveNext(kFileNovar);
    }
  }
  // The count leaves out the placeholder: three codes make a list of four and pass 3.
  ui::ListPick(list, int(list.size()) - 1, "科目コード");
  ui::TextColorSet(7, 0);
}

void StatementKey(const std::string& key) {
  // Page keys arrive as two bytes, the first of them zero; other input is ignored.
  if (key.size() != 2 || key[0] != '\0') return;
  const uint8_t code = uint8_t(key[1]);
  const int page = Statements().page;
  Scroll how;
  switch (code) {
    case ui::key::Down: how = Scroll::Down; break;
    case ui::key::Up: how = Scroll::Up; break;
    // Page Up moves on to later rows and Page Down goes back, the reverse of the usual sense.
    case ui::key::PageUp: how = Scroll::PageOn; break;
    case ui::key::PageDown: how = Scroll::PageBack; break;
    // Left and Right open the remark windows of the balance sheet and return at once; each path
    // that reaches the second switch has set how.
    case ui::key::Left:
      if (page == 3) AssetRemarksShow();
      return;
    case ui::key::Right:
      if (page == 3) LiabilityRemarksShow();
      return;
    default: return;
  }
  switch (page) {
    // Pages 1 and 4 scroll by single rows only, so the page keys do nothing there.
    case 1:
      if (how == Scroll::Down) ReceiptsScrollDown();
      if (how == Scroll::Up) ReceiptsScrollUp();
      break;
    case 2: IncomeScroll(how); break;
    case 3: BalanceScroll(how); break;
    case 4:
      if (how == Scroll::Down || how == Scroll::Up) OwnerScroll(how);
      break;
    default: break;
  }
}

}  // namespace statements
