#include "ledger/search.h"

#include "db/engine.h"
#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/depreciation.h"
#include "ledger/dialog_parts.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/screen.h"
#include "ledger/storage.h"
#include "platform/reset.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_parts.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ledger {

namespace {

struct SearchModule {
  std::string searchText, deleteText;  // kept for the next time the dialog opens
  std::vector<std::string> kinds;
  int shown = -1;  // the kind shown, -1 before the first
};

SearchModule& S() {
  static SearchModule s;
  return s;
}

struct WindowText {
  int row, col;
  const char* text;
};

// The number dialog of the search and the delete; true when "確認" accepted
// it, with the window still open. The typed text is kept either way.
bool NumberDialog(const char* title, const std::vector<WindowText>& texts, int fieldRow, std::string& kept) {
  ui::WindowOpen(1, 6, 25, 14, 57, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, title);
  for (const WindowText& t : texts) ui::WindowPrintAt(t.row, t.col, t.text);
  ui::EditFieldOpen(1, kept, fieldRow, 15, 0, 5, 4, 3);
  ui::ButtonOpen(1, 1, "確認", 7, 5, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "中止", 7, 20, 0, 0, ui::kButtonPush);
  ui::FieldFocus f;
  int result = -1;
  while (result < 0) {
    switch (ui::FieldDialogStep(f)) {
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        if (b == 1 || b == 2) result = b == 1;
        break;
      }
      case ui::event::Enter:
        if (f.inField)
          ui::FieldLeave(f);
        else
          result = f.button == 1;
        break;
      case ui::event::Esc:
      case ui::event::Menu: result = 0; break;
      case ui::event::Up:
        if (!f.inField && f.button == 1) f.inField = true;
        break;
      case ui::event::Left:
      case ui::event::Right:
        if (!f.inField) ui::ButtonFocusMove(f.button, 3 - f.button);
        break;
      default: break;
    }
  }
  kept = ui::EditFieldText(1);
  return result == 1;
}

void LineBlank(int count) {
  ui::TextColorSet(7, 0);
  PutAt(24, 5, std::string(count, ' '));
}

void PageClear() {
  LedgerState& g = Ledger();
  for (int slot = 1; slot <= kPageSlots; ++slot) g.page[slot] = AssetSlot();
  g.totals = LedgerTotals();
}

void SearchEnd() {
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  LineBlank(60);
  LedgerTotalsCompute();
  g.SearchMode = false;
  Editing().field = LedgerField::KNO;
  AmountsPageShow();
}

void KindTotalsEnd() {
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  g.KindTotalsMode = false;
  g.SearchMode = false;
  LineBlank(70);
  LedgerTotalsCompute();
  CurrentPageShow();
}

// The selection window; false when "中止" ended it. "確認", Esc and a
// pending menu choice go on with the kinds ticked.
bool KindSelection() {
  SearchModule& m = S();
  m.kinds.clear();
  m.shown = -1;
  const ui::TickList list{.row1 = 6, .col1 = 25, .row2 = 19, .col2 = 45,
                          .title = "集計選択",
                          .text = "連続選択出来ます", .textRow = 13, .textCol = 2,
                          .ticks = AssetKindNames(), .tickRow = 1, .tickCol = 3,
                          .confirm = "確認", .confirmRow = 11, .confirmCol = 2,
                          .cancel = "中止", .cancelRow = 11, .cancelCol = 12,
                          .escConfirms = true};
  std::vector<bool> ticked;
  const bool confirmed = ui::TickListRun(list, ticked);
  if (confirmed)
    for (int k = 1; k <= kAssetKinds; ++k)
      if (ticked[static_cast<size_t>(k - 1)]) m.kinds.push_back(AssetKinds()[k].name);
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  return confirmed;
}

void KindNextShow() {
  LedgerState& g = Ledger();
  SearchModule& m = S();
  ui::TextColorSet(7, 0);
  for (int line = 6; line <= 20; ++line) PutAt(line, 1, std::string(80, ' '));
  ui::TextColorSet(0, 4);
  PutAt(24, 5, "集　計　中     ROLLUP - 次の種類の集計  ESC - 終了");
  ui::TextColorSet(7, 0);
  db::IndexSet(kFileGenka, "KESIDX");
  // The next chosen kind that has assets.
  std::string kind;
  for (;;) {
    ++m.shown;
    if (m.shown >= static_cast<int>(m.kinds.size())) {
      KindTotalsEnd();
      return;
    }
    kind = m.kinds[m.shown];
    db::SeekGreaterOrEqual(kFileGenka, {db::PadBlanks(kind, 6)});
    if (!db::TableEof(kFileGenka) && KindText(db::RecordRetrieve(kFileGenka)) == kind) break;
  }

  PageClear();
  AssetSlot& work = g.page[0];
  while (!db::TableEof(kFileGenka)) {
    work = AssetSlot();
    db::RecordRetrieve(kFileGenka, work.record);
    if (KindText(work.record) != kind) break;
    AssetElapsedYears(0);
    if (work.record.Amount(db::genka::SYUT) > Money{}) {
      AssetRateLookup(0);
      AssetDepreciationCompute(0);
    }
    RowTotalsAdd(0);
    PageShiftUp();
    g.page[kPageSlots] = work;
    db::MoveNext(kFileGenka);
  }
  // Fewer than five of the kind: empty rows after them, numbered on from the
  // last asset of the whole ledger.
  bool first = true;
  for (int n = 0; n < kPageSlots && g.page[1].record.I16(db::genka::NO) == 0; ++n) {
    const int16_t no = first ? static_cast<int16_t>(LastAssetNumber() + 1)
                             : static_cast<int16_t>(g.page[kPageSlots].record.I16(db::genka::NO) + 1);
    first = false;
    PageShiftUp();
    SlotEmpty(kPageSlots, no);
  }
  g.page[0] = AssetSlot();
  db::IndexSet(kFileGenka, "KESIDX");
  g.KindTotalsMode = true;
  ui::TextColorSet(7, 0);
  CurrentPageShow();
}

}  // namespace

const std::vector<std::string>& KindTotalsList() { return S().kinds; }

void SearchReset() { S() = SearchModule(); }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.search", platform::ResetLayer::Program, SearchReset);
}  // namespace

void AssetSearch(bool end) {
  LedgerState& g = Ledger();
  if (end) {
    SearchEnd();
    return;
  }
  const bool accepted = NumberDialog("検索", {{2, 3, "検索するＮｏを入力して下さい"}, {4, 10, "Ｎｏ"}}, 4, S().searchText);
  if (!accepted) {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    return;
  }
  const std::string saved = db::IndexCurrent(kFileGenka);
  db::IndexSet(kFileGenka, "NOIDX");
  db::SeekEqual(kFileGenka, {TypedNumber(S().searchText)});
  if (db::TableEof(kFileGenka)) {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    db::IndexSet(kFileGenka, saved);
    return;
  }
  PageClear();
  db::RecordRetrieve(kFileGenka, g.page[1].record);
  g.SearchMode = true;
  ui::WindowClose(1);
  const int16_t last = LastAssetNumber();
  for (int slot = 2; slot <= kPageSlots; ++slot) SlotEmpty(slot, static_cast<int16_t>(last + slot - 1));
  db::IndexSet(kFileGenka, saved);
  AmountsPageReturn();
  ui::TextColorSet(0, 4);
  PutAt(24, 5, "検　索　中      ＥＳＣ - 終了");
  ui::TextColorSet(7, 0);
}

void KindTotalsShow(bool active, bool end) {
  if (end) {
    KindTotalsEnd();
    return;
  }
  if (!active && !KindSelection()) return;
  KindNextShow();
}

void AssetDelete() {
  LedgerState& g = Ledger();
  const bool accepted = NumberDialog(
      "削除", {{1, 3, "現在画面にある"}, {3, 3, "削除するＮｏを入力して下さい"}, {5, 10, "Ｎｏ"}}, 5, S().deleteText);
  if (!accepted) {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    return;
  }
  const std::string typed = S().deleteText;
  const int16_t no = TypedNumber(typed);
  const std::string saved = db::IndexCurrent(kFileGenka);
  db::IndexSet(kFileGenka, "NOIDX");
  db::SeekEqual(kFileGenka, {no});
  int slot = 0;
  if (!db::TableEof(kFileGenka))
    for (int s = 1; s <= kPageSlots; ++s)
      if (g.page[s].record.I16(db::genka::NO) == no) slot = s;
  if (slot == 0) {
    ui::MessageBox(1, "Ｎｏ" + typed + " は 画面にありません", 18, 25, 20, 57, "", "", "");
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    db::IndexSet(kFileGenka, saved);
    return;
  }
  const int answer = ui::MessageBox(1, "Ｎｏ" + SignedNumberText(no) + "を削除します　はい - YES  　いいえ - NO  ", 18,
                                    20, 20, 69, "YES", "NO", "");
  const AssetSlot before = g.page[slot];
  const bool deleted = answer == 1 && BooksChanged(SuiDat(), [&] {
                         db::SeekEqual(kFileGenka, {no});
                         db::RecordDelete(kFileGenka);
                         AssetLimitDelete(no);
                         SlotEmpty(slot, no);
                         AssetRowSave(slot);
                       });
  if (!deleted) g.page[slot] = before;
  if (deleted) {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    const int L = RowScreenLine(slot);
    PutAt(L, 4, std::string(76, ' '));
    PutAt(L + 1, 1, std::string(80, ' '));
    PutAt(L + 2, 1, std::string(80, ' '));
  } else {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
  }
  db::IndexSet(kFileGenka, saved);
}

}  // namespace ledger
