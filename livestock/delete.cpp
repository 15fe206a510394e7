// Deleting one row by its number, or every row of a kind.
#include <vector>

#include "base/number.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/maintenance.h"
#include "livestock/rows.h"
#include "livestock/screen.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;

// The number typed into the delete window; false when the window was left.
bool NumberAsked(int& no) {
  ui::WindowOpen(3, 6, 15, 11, 55, 0, 7, 0, 7, 6, -1, -1, 0, -1, 1, "削除");
  ui::WindowPrintAt(1, 3, "削除するＮＯをＩＮＰＵＴしてください");
  ui::WindowPrintAt(3, 4, "ＮＯ");
  ui::WindowPrintAt(5, 3, "名前のない行は自動的に削除されます");
  ui::WindowBox(2, 3, 4, 20);
  ui::EditFieldOpen(1, "", 3, 9, 4, 2, 5, 4);
  ui::MouseShow();
  for (;;) {
    ui::DialogRun(0, 1);
    const int ev = ui::DialogQuery(0);
    if (ev == ui::event::Enter) break;
    if (ev == ui::event::Esc || ev == ui::event::CloseBox) {
      ui::WindowClose(3);
      ui::TextColorSet(7, 0);
      return false;
    }
  }
  no = base::RoundHalfEven(base::Val(ui::EditFieldText(1)));
  ui::WindowClose(3);
  return true;
}

bool DeleteConfirmed(int no) {
  ui::WindowOpen(4, 6, 10, 10, 40, 0, 7, 0, 7, 6, 0, 0, 0, -1, 1, "確認");
  ui::WindowPrintAt(1, 5, "Ｎ０");
  ui::WindowPrintAt(1, 10, base::FullWidth(base::Str(no)));
  ui::WindowPrintAt(3, 5, "削除してもよろしいですか");
  ui::ButtonOpen(1, 1, "YES", 5, 6, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "NO", 5, 20, 0, 0, ui::kButtonPush);
  int focus = 1, answer = 0;
  ui::ButtonFocusMove(focus, 1);
  while (answer == 0) {
    ui::DialogRun(focus, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: answer = ui::DialogQuery(ui::query::Button); break;
      case ui::event::Enter: answer = focus; break;
      case ui::event::Right: ui::ButtonFocusMove(focus, 2); break;
      case ui::event::Left: ui::ButtonFocusMove(focus, 1); break;
      default: break;
    }
  }
  ui::WindowClose(4);
  ui::TextColorSet(7, 0);
  ui::MouseShow();
  return answer == 1;
}

void RowDeleteNumbered(int no) {
  LivestockState& g = Livestock();
  int slot = 0;
  for (int s = 1; s <= kPageSlots && !slot; ++s)
    if (g.page[s].record.I16(col::NO) == no) slot = s;
  if (slot) {
    DornuiIndexEnsure("GAMIDX");
    db::SeekEqual(kFileDornui, {g.page[slot].storedKind, int16_t(no)});
  } else {
    DornuiIndexEnsure("NOIDX");
    db::SeekEqual(kFileDornui, {int16_t(no)});
  }
  if (db::TableEof(kFileDornui)) return;
  const db::Record gone = db::RecordRetrieve(kFileDornui);
  db::RecordDelete(kFileDornui);
  if (slot)
    g.page[slot] = EmptySlotInserted(int16_t(no));
  else if (gone.Str(col::GAM) == KindField(g.kind) && no < g.page[1].record.I16(col::NO))
    TotalsSubtract(g.E, RowTotals(gone));
  TotalsFromPage();
  PageDraw();
}

}  // namespace

void LivestockRowDelete() {
  int no = 0;
  if (!NumberAsked(no) || !DeleteConfirmed(no)) return;
  RowDeleteNumbered(no);
}

void LivestockKindDelete() {
  ui::MouseShow();
  std::string saved;
  ui::BoxSave(24, 5, 25, 60, saved);
  ui::TextColorSet(0, 6);
  ui::PrintAt(24, 25, "全行削除します　種類を選んでください");
  std::vector<std::string> items = {""};
  for (int k = 1; k <= 4; ++k) items.push_back(LivestockKinds()[k].gam);
  const int chosen = ui::ListPick(items, 4, "全行削除");
  ui::BoxRestore(24, 5, saved);
  ui::TextColorSet(7, 0);
  if (chosen < 1 || chosen > 4) return;
  const std::string& name = items[size_t(chosen)];
  if (ui::MessageBox(1, name + "を全行削除します", 10, 5, 15, 60, "確認", "取消", "") != 1) return;
  const std::string kind = KindField(name);
  DornuiIndexEnsure("GAMIDX");
  db::SeekGreaterOrEqual(kFileDornui, {kind});
  while (!db::TableEof(kFileDornui) && db::RecordRetrieve(kFileDornui).Str(col::GAM) == kind)
    db::RecordDelete(kFileDornui);
  if (kind != KindField(Livestock().kind)) return;
  RowsLoad();
  PageDraw();
  NumberWrapTell();
}

}  // namespace livestock
