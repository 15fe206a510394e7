#include "ledger/limits.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/ledger.h"
#include "ledger/storage.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ledger {

namespace {

void KindLimitsWrite(const std::array<std::string, kAssetKinds + 1>& percent) {
  db::Record found(db::kSaisyuLayout);
  for (int k = 1; k <= kAssetKinds; ++k) {
    db::Record entry(db::kSaisyuLayout);
    entry.SetStr(db::saisyu::SAI, percent[k]);
    entry.SetI16(db::saisyu::NO, static_cast<int16_t>(k));
    entry.SetStr(db::saisyu::TOS, "1");
    db::SeekEqual(kFileSaisyu, {static_cast<int16_t>(k)});
    if (db::TableEof(kFileSaisyu))
      db::RecordInsert(kFileSaisyu, entry);
    else
      db::RecordUpdate(kFileSaisyu, entry);
  }
  // Slot k of the table must hold kind k: records left over beside the nine
  // (a second record of a number, a number outside 1-9) go.
  std::set<int> seen;
  db::MoveFirst(kFileSaisyu);
  while (!db::TableEof(kFileSaisyu)) {
    db::RecordRetrieve(kFileSaisyu, found);
    const int no = found.I16(db::saisyu::NO);
    if (no < 1 || no > kAssetKinds || !seen.insert(no).second) {
      db::RecordDelete(kFileSaisyu);
      continue;
    }
    db::MoveNext(kFileSaisyu);
  }
}

}  // namespace

void KindLimitDialog() {
  std::array<std::string, kAssetKinds + 1> percent;
  db::IndexSet(kFileSaisyu, "NOIDX");
  // Field k shows kind k's limit, as the computation reads it. The blanks
  // and zero bytes of an empty or blank SAI are left out, so the field has
  // room to type in (written back, an empty text is blanks again).
  KindLimitTableLoad();
  for (int k = 1; k <= kAssetKinds; ++k) percent[k] = base::TrimField(Ledger().kindLimits[k].Str(db::saisyu::SAI));

  ui::WindowOpen(1, 6, 20, 20, 58, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "償却可能額設定");
  ui::WindowPrintAt(1, 2, "償却可能限度額の設定％を入れてください");
  ui::WindowPrintAt(2, 2, "償却可能限度額＝取得価格×設定％");
  static const char* const labels[] = {"１  　建物",   "２  　機械",   "３　構築物",   "４　  車両", "５  　果樹",
                                       "６　乳用牛", "７　肉用牛", "８　種雄豚", "９　種雌豚"};
  for (int k = 1; k <= kAssetKinds; ++k) ui::WindowPrintAt(3 + k, 6, labels[k - 1]);
  ui::WindowPrintAt(8, 24, "％");
  for (int k = 1; k <= kAssetKinds; ++k) ui::EditFieldOpen(k, percent[k], 3 + k, 19, 0, 6, 3, 2);
  ui::ButtonOpen(1, 2, "確認", 14, 8, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "書込", 14, 22, 0, 0, ui::kButtonPush);

  int focus = 1;
  int field = 0;  // the field being edited, 0 while a button has the focus
  int result = -1;
  while (result < 0) {
    ui::DialogRun(field ? 0 : focus, field);
    const int ev = ui::DialogQuery(0);
    int chosen = 0;
    switch (ev) {
      case ui::event::Button: chosen = ui::DialogQuery(ui::query::Button); break;
      case ui::event::EditField: field = ui::DialogQuery(ui::query::EditField); break;
      case ui::event::Enter:
        if (field == 0) {
          chosen = focus;
        } else if (field < kAssetKinds) {
          ++field;
        } else {
          field = 0;
          ui::ButtonFocusMove(focus, 1);
        }
        break;
      case ui::event::Up:
        if (field > 1) --field;
        break;
      case ui::event::Down:
        if (field && field < kAssetKinds) ++field;
        break;
      case ui::event::Left:
      case ui::event::Right:
        if (field == 0) ui::ButtonFocusMove(focus, 3 - focus);
        break;
      case ui::event::Esc:
      case ui::event::Menu: result = 0; break;
      default: break;
    }
    if (chosen == 1) {
      result = 1;
    } else if (chosen == 2) {
      field = 1;
    }
  }
  if (result == 1) {
    for (int k = 1; k <= kAssetKinds; ++k) percent[k] = ui::EditFieldText(k);
    BooksChanged(SuiDat(), [&] { KindLimitsWrite(percent); });
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
}

void DepartmentCodesShow() {
  std::vector<std::string> items(7);
  const auto& deps = Ledger().departments;
  for (size_t i = 0; i < deps.size() && i < 6; ++i) {
    const db::Record& d = deps[i];
    if (static_cast<int>(Val(d.Str(db::bumon::BUMONO))) == 0) break;
    items[i + 1] = d.Str(db::bumon::BUMONO) + " " + d.Str(db::bumon::BUMONN);
  }
  ui::ListPick(items, 6, "部門コード");
  ui::TextColorSet(7, 0);
}

}  // namespace ledger
