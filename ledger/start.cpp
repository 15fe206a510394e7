#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/depreciation.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/menu_operations.h"
#include "ledger/screen.h"
#include "ledger/storage.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

namespace {

// Whether a directory search finds the main menu program.
bool MainMenuPresent(const std::string& pattern) {
  try {
    for (const platform::DirEntry& e : platform::DirList(pattern))
      if (e.name == "QEV.EXE") return true;
  } catch (const platform::BasicError&) {
  }
  return false;
}

void WindowText(const std::string& text) {
  ui::WindowLocate(2, 3);
  ui::WindowPrint(1, text);
}

}  // namespace

void LedgerModuleReset() {
  LedgerReset();
  EditingReset();
  ScreenReset();
}

std::string SuiDat() { return ui::DataPath() + db::kSuiDat; }
std::string TouDat() { return ui::DataPath() + db::kTouDat; }

void LedgerErrorHandler(const platform::BasicError& error) {
  try {
    db::FileClose();
  } catch (const platform::BasicError&) {
  }
  if (MainMenuPresent("QEV.EXE")) platform::ProgramChain("QEV.EXE");
  platform::M().session.untrappedError = error.number();
  ui::ProgramEnd(platform::kExitUntrappedError);
}

void LedgerTablesOpen() {
  const std::string sui = SuiDat();
  db::TableOpen(sui, "GENKA", kFileGenka, db::kGenkaLayout);
  db::TableOpen(sui, "SAISYU", kFileSaisyu, db::kSaisyuLayout);
  db::TableOpen(sui, "KISYUTYOBOKAKAKU", kFileKisyu, db::kKisyutyobokakakuLayout);
  db::TableOpen(sui, "kanougendo", kFileKanou, db::kKanougendoLayout);
  for (;;) {
    try {
      db::IndexSet(kFileKanou, "noidx");
      break;
    } catch (const platform::BasicError& e) {
      if (e.number() != platform::kErrIndexNotFound) throw;
      db::IndexCreate(kFileKanou, "noidx", true, {"no"});
    }
  }
}

void KindLimitTableLoad() {
  LedgerState& g = Ledger();
  for (db::Record& r : g.kindLimits) r = db::Record(db::kSaisyuLayout);
  db::MoveFirst(kFileSaisyu);
  for (int n = 1; n <= kAssetKinds && !db::TableEof(kFileSaisyu); ++n) {
    db::RecordRetrieve(kFileSaisyu, g.kindLimits[n]);
    db::MoveNext(kFileSaisyu);
  }
}

void MenuBarDefine() {
  struct Entry {
    int menu, item;
    const char* text;
    int access;
  };
  static const Entry entries[] = {
      {1, 0, "ﾒﾆｭ1", 4},
      {1, 1, "S 集計", 1},
      {1, 2, "K 検索", 1},
      {1, 3, "D 削除", 1},
      {1, 4, "Q 終了", 1},
      {1, 5, "A 出納簿", 1},
      {1, 6, "Z 整理記入", 1},
      {1, 7, "X 決算", 1},
      {1, 8, "V 育成家畜台帳", 1},
      {1, 9, "B 育成果樹台帳", 1},
      {1, 10, "C 仕訳チェック", 1},
      {2, 0, "ﾒﾆｭ2", 4},
      {2, 1, "Z 償却基礎の計算", 1},
      {2, 2, "X 償却可能額の設定（種類別）", 1},
      {2, 3, "S 償却可能額の設定（１項目）", 1},
      {2, 4, "A 部門コード", 1},
      {3, 0, "T ﾃﾝｷ", 1},
      {3, 1, "A 整理記入に減価償却を転記", 1},
      {3, 2, "Z 整理記入に廃用の計算＆転記", 1},
      {4, 0, "P ﾌﾟﾘﾝﾄ", 1},
      {4, 1, "P 印刷", 1},
      {5, 0, "HELP", 1},
      {5, 1, "H 入力のヘルプ", 1},
      {6, 0, "C ﾁｪｯｸ", 1},
      {6, 1, "Z 開始貸借＆総仕訳チェック", 1},
      {7, 0, "S ｼﾐｭﾚｰｼｮﾝ", 1},
      {7, 1, "S シミュレーション", 1},
  };
  for (const Entry& e : entries) ui::MenuItemSet(e.menu, e.item, 1, e.text, e.access);
  ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F1));
  ui::ShortcutSet(2, 4, ui::ExtendedKey(ui::key::F5));
  ui::ShortcutSet(2, 3, ui::ExtendedKey(ui::key::F4));
  ui::MenuColorsSet(14, 12, 12, 8, 3, 3, 12);
  ui::MenuLayout();
  ui::MenuShow();
}

void DepartmentsLoad() {
  LedgerState& g = Ledger();
  g.departments.clear();
  db::TableOpen(SuiDat(), "BUMON", kFileBumon, db::kBumonLayout);
  db::MoveFirst(kFileBumon);
  if (db::TableEof(kFileBumon)) {
    ui::MessageBox(1, "部門別の登録がしてありません。メインメニューでして下さい", 7, 5, 10, 70, "", "", "");
    if (MainMenuPresent("qev.exe")) platform::ProgramChain("qev.exe");
    ui::ProgramEnd(0);
  }
  while (!db::TableEof(kFileBumon) && g.departments.size() < 6) {
    g.departments.push_back(db::RecordRetrieve(kFileBumon));
    db::MoveNext(kFileBumon);
  }
}

void OpeningValuesRegister() {
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  ui::WindowOpen(2, 10, 30, 13, 60, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "チェック中");
  WindowText("期首帳簿価格チェック中です");
  bool registering = false;
  db::MoveFirst(kFileGenka);
  AssetSlot& s = g.page[1];
  while (!db::TableEof(kFileGenka)) {
    db::RecordRetrieve(kFileGenka, s.record);
    if (s.record.Amount(db::genka::SYUT) > Money{}) {
      s.row = DepreciationRow();
      const Money stored = s.record.Amount(db::genka::SYOUKYAKU);
      AssetElapsedYears(1);
      AssetRateLookup(1);
      AssetDepreciationCompute(1);
      if (s.record.Amount(db::genka::SYOUKYAKU) != stored) db::RecordUpdate(kFileGenka, s.record);
      const int16_t no = s.record.I16(db::genka::NO);
      db::SeekEqual(kFileKisyu, {no});
      if (!db::TableEof(kFileKisyu)) {
        db::Record k = db::RecordRetrieve(kFileKisyu);
        if (k.Amount(db::kisyutyobokakaku::KISYU) != s.row.OpeningBookValue) {
          if (!registering) {
            ui::WindowOpen(1, 15, 35, 18, 65, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "登録中");
            WindowText("期首帳簿価格を計算登録中です");
            registering = true;
          }
          k.SetAmount(db::kisyutyobokakaku::KISYU, s.row.OpeningBookValue);
          db::RecordUpdate(kFileKisyu, k);
        }
      } else {
        db::Record k(db::kKisyutyobokakakuLayout);
        k.SetI16(db::kisyutyobokakaku::NO, no);
        k.SetAmount(db::kisyutyobokakaku::KISYU, s.row.OpeningBookValue);
        db::RecordInsert(kFileKisyu, k);
      }
    }
    db::MoveNext(kFileGenka);
  }
  if (registering) ui::WindowClose(1);
  ui::WindowClose(2);
  ui::TextColorSet(7, 0);
}

void LedgerTotalsCompute() {
  LedgerState& g = Ledger();
  const std::string savedIndex = db::IndexCurrent(kFileGenka);
  db::IndexSet(kFileGenka, "NOIDX");
  g.totals = LedgerTotals();
  for (int slot = 1; slot <= kPageSlots; ++slot) g.page[slot] = AssetSlot();

  AssetSlot& work = g.page[1];
  db::MoveFirst(kFileGenka);
  while (!db::TableEof(kFileGenka)) {
    db::RecordRetrieve(kFileGenka, work.record);
    if (work.record.IsBlank(db::genka::MEIS)) {
      NamelessAssetDelete(work.record.I16(db::genka::NO));
      continue;
    }
    work.row = DepreciationRow();
    AssetElapsedYears(1);
    if (work.record.Amount(db::genka::SYUT) > Money{}) {
      AssetRateLookup(1);
      AssetDepreciationCompute(1);
    }
    RowTotalsAdd(1);
    db::MoveNext(kFileGenka);
  }

  for (int slot = 1; slot <= kPageSlots; ++slot) g.page[slot] = AssetSlot();
  int read = 0;
  db::MoveLast(kFileGenka);
  while (read < kPageSlots && !db::TableBof(kFileGenka) && !db::TableEof(kFileGenka)) {
    PageShiftDown();
    g.page[1] = AssetSlot();
    db::RecordRetrieve(kFileGenka, g.page[1].record);
    ++read;
    db::MovePrevious(kFileGenka);
  }
  // Empty rows after the last asset, numbered on from it.
  int16_t next = read > 0 ? static_cast<int16_t>(g.page[read].record.I16(db::genka::NO) + 1) : 1;
  for (int slot = read + 1; slot <= kPageSlots; ++slot) SlotEmpty(slot, next++);

  db::IndexSet(kFileGenka, savedIndex);
}

void LedgerStart() {
  ui::LibraryTablesAllocate();
  ui::MenuInit();
  ui::WindowInit();
  ui::MouseShow();
  platform::Cls();
  platform::ScreenModeSet(88);
  platform::GraphicsClear();
  platform::CursorShow(false);

  try {
    LedgerTablesOpen();
  } catch (const platform::BasicError& e) {
    LedgerErrorHandler(e);
  }
  db::IndexSet(kFileGenka, "NOIDX");
  db::IndexSet(kFileSaisyu, "NOIDX");
  db::IndexSet(kFileKisyu, "NOIDX");

  KindLimitTableLoad();
  TitleDraw(FiscalYear());
  MenuBarDefine();
  DepartmentsLoad();
  AmountsPageHeadings();
  OpeningValuesRegister();
  LedgerTotalsCompute();
  AmountsPageDraw();
  LedgerOperationsInstall();
  LedgerMainLoop();
}

}  // namespace ledger
