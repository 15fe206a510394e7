// Numbering every row anew, 1, 2, ... in kind order.
#include <set>
#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/maintenance.h"
#include "livestock/rows.h"
#include "livestock/screen.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;

// Numbers from here on were left by a renumbering that did not finish.
constexpr int16_t kLeftOver = 2000;

// A row's bytes without its number.
std::string Unnumbered(const db::Record& r) {
  std::string bytes = r.bytes();
  const db::Column& no = db::kDornuiLayout.At(col::NO);
  bytes.replace(no.offset, no.Size(), no.Size(), '\0');
  return bytes;
}

// The rows that stay, in GAMIDX order.
std::vector<db::Record> RowsKept() {
  std::vector<db::Record> all;
  db::IndexSet(kFileDornui, "GAMIDX");
  for (db::MoveFirst(kFileDornui); !db::TableEof(kFileDornui); db::MoveNext(kFileDornui))
    all.push_back(db::RecordRetrieve(kFileDornui));
  std::set<std::string> originals;
  for (const db::Record& r : all)
    if (r.I16(col::NO) < kLeftOver) originals.insert(Unnumbered(r));
  std::vector<db::Record> kept;
  for (const db::Record& r : all) {
    if (r.IsBlank(col::NAM)) continue;
    if (r.I16(col::NO) >= kLeftOver && originals.count(Unnumbered(r))) continue;
    kept.push_back(r);
  }
  return kept;
}

}  // namespace

void LivestockRenumber() {
  if (ui::MessageBox(1, "管理Ｎｏを１番より付け替えます", 10, 20, 13, 51, "", "", "") != 1) return;
  ui::WindowOpen(1, 10, 20, 15, 50, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "Ｎｏ更新中");
  ui::WindowPrintAt(2, 5, "管理Ｎｏの更新中");
  ui::WindowPrintAt(4, 5, "お待ちください");
  std::vector<db::Record> kept = RowsKept();
  if (int(kept.size()) > kRenumberLimit) {
    ui::WindowClose(1);
    ui::MessageBox(1, "行数が１９９９を超えているため|管理Ｎｏの変更はできません", 10, 20, 14, 60, "", "", "");
    ui::TextColorSet(7, 0);
    return;
  }
  // The table is written again whole, in the same change as the reload.
  db::MoveFirst(kFileDornui);
  while (!db::TableEof(kFileDornui)) db::RecordDelete(kFileDornui);
  int16_t no = 0;
  for (db::Record& r : kept) {
    r.SetI16(col::NO, ++no);
    db::RecordInsert(kFileDornui, r);
  }
  ui::WindowClose(1);
  LinesClear(5, 24);
  Livestock().E = {};
  RowsLoad();
  PageDraw();
  NumberWrapTell();
}

}  // namespace livestock
