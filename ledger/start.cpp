#include <array>
#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/depreciation.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/menu.h"
#include "ledger/screen.h"
#include "ledger/storage.h"
#include "platform/session.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

namespace {

void WindowText(const std::string& text) {
  ui::WindowLocate(2, 3);
  ui::WindowPrint(1, text);
}

// The tables are opened with the handler in force that sends the operator
// back to the main menu; after them errors end the program.
ui::Program LedgerProgramMake() {
  ui::Program p;
  p.shape.display = ui::DisplayStep::AfterMouse;
  p.shape.frontEndOff = false;  // off before each numeric entry instead
  p.shape.menuColors = {14, 12, 12, 8, 3, 3, 12};
  p.shape.errorHandOver = "QEV.EXE";
  p.menu = LedgerMenuTable();
  p.open = LedgerTablesOpen;
  p.firstScreen = [] {
    db::IndexSet(kFileGenka, "NOIDX");
    db::IndexSet(kFileSaisyu, "NOIDX");
    db::IndexSet(kFileKisyu, "NOIDX");
    KindLimitTableLoad();
    TitleDraw(FiscalYear());
    DepartmentsLoad();
    AmountsPageHeadings();
    OpeningValuesRegister();
    LedgerTotalsCompute();
    AmountsPageDraw();
  };
  p.loop = LedgerMainLoop;
  return p;
}

ui::Program& LedgerProgram() {
  static ui::Program p = LedgerProgramMake();
  return p;
}

}  // namespace

void LedgerModuleReset() {
  LedgerReset();
  EditingReset();
  ScreenReset();
  LedgerProgram() = LedgerProgramMake();
}

std::string SuiDat() { return ui::DataPath() + db::kSuiDat; }
std::string TouDat() { return ui::DataPath() + db::kTouDat; }

void LedgerTablesOpen() {
  const std::string sui = SuiDat();
  db::TableOpen(sui, "GENKA", kFileGenka, db::kGenkaLayout);
  db::TableOpen(sui, "SAISYU", kFileSaisyu, db::kSaisyuLayout);
  db::TableOpen(sui, "KISYUTYOBOKAKAKU", kFileKisyu, db::kKisyutyobokakakuLayout);
  db::TableOpen(sui, "kanougendo", kFileKanou, db::kKanougendoLayout);
  // Every index the ledger sets is there before it is needed: a missing one
  // is made; one the stored rows cannot take means a damaged file.
  struct Wanted {
    int fileNo;
    const char* table;
    const char* index;
  };
  static const Wanted wanted[] = {{kFileGenka, "GENKA", "KESIDX"},
                                  {kFileGenka, "GENKA", "NOIDX"},
                                  {kFileSaisyu, "SAISYU", "NOIDX"},
                                  {kFileKisyu, "KISYUTYOBOKAKAKU", "NOIDX"},
                                  {kFileKanou, "kanougendo", "noidx"}};
  for (const Wanted& w : wanted) {
    try {
      db::IndexSetCreating(w.fileNo, w.table, w.index);
    } catch (const platform::BasicError& e) {
      if (e.number() != db::kErrDuplicateValue && e.number() != platform::kErrDatabaseDamaged) throw;
      ui::MessageBox(1,
                     "帳簿のファイルが壊れています| |" + sui + " の " + w.table + " に索引 " + w.index +
                         " を作れません| |ファイルを修復して下さい",
                     8, 5, 15, 75, "", "", "");
      platform::Raise(platform::kErrDatabaseDamaged, sui + ": " + w.table + " " + w.index + ": " + e.what());
    }
  }
}

void KindLimitTableLoad() {
  LedgerState& g = Ledger();
  for (db::Record& r : g.kindLimits) r = db::Record(db::kSaisyuLayout);
  // Slot k serves kind k, so it takes the record numbered k wherever that
  // stands; a kind without one has no limit.
  db::Record r(db::kSaisyuLayout);
  std::array<bool, kAssetKinds + 1> taken{};
  for (db::MoveFirst(kFileSaisyu); !db::TableEof(kFileSaisyu); db::MoveNext(kFileSaisyu)) {
    db::RecordRetrieve(kFileSaisyu, r);
    const int k = r.I16(db::saisyu::NO);
    if (k < 1 || k > kAssetKinds || taken[size_t(k)]) continue;
    g.kindLimits[size_t(k)] = r;
    taken[size_t(k)] = true;
  }
}

void DepartmentsLoad() {
  LedgerState& g = Ledger();
  g.departments.clear();
  db::TableOpen(SuiDat(), "BUMON", kFileBumon, db::kBumonLayout);
  db::MoveFirst(kFileBumon);
  if (db::TableEof(kFileBumon)) {
    ui::MessageBox(1, "部門別の登録がしてありません。メインメニューでして下さい", 7, 5, 10, 70, "", "", "");
    if (ui::ProgramFileFound("qev.exe", "QEV.EXE")) platform::ProgramChain("qev.exe");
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
  std::vector<int16_t> assets;
  db::MoveFirst(kFileGenka);
  while (!db::TableEof(kFileGenka)) {
    db::RecordRetrieve(kFileGenka, work.record);
    if (work.record.IsBlank(db::genka::MEIS)) {
      NamelessAssetDelete(work.record.I16(db::genka::NO));
      continue;
    }
    assets.push_back(work.record.I16(db::genka::NO));
    work.row = DepreciationRow();
    AssetElapsedYears(1);
    if (work.record.Amount(db::genka::SYUT) > Money{}) {
      AssetRateLookup(1);
      AssetDepreciationCompute(1);
    }
    RowTotalsAdd(1);
    db::MoveNext(kFileGenka);
  }
  OrphanLimitsDelete(std::move(assets));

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

ui::MenuTable& LedgerMenu() { return LedgerProgram().menu; }

void LedgerStart() { ui::ProgramRun(LedgerProgram()); }

}  // namespace ledger
