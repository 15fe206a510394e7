// The carry-over of the year's costs into the carried costs, every kind.
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/screen.h"
#include "livestock/yearend.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace livestock {

namespace {

namespace col = db::dornui;

}  // namespace

void LivestockCarryOver() {
  ui::MouseHide();
  ui::MouseShow();
  if (ui::MessageBox(1,
                     "繰り越し処理をします|★現在のデータは保護されません"
                     "|年度に関係なく次年度の繰越を前年度に加算します",
                     10, 10, 15, 65, "中止", "確認", "") != 2) {
    ui::TextColorSet(7, 0);
    return;
  }
  db::IndexSet(kFileDornui, "GAMIDX");
  db::Record r(db::kDornuiLayout);
  for (db::MoveFirst(kFileDornui); !db::TableEof(kFileDornui); db::MoveNext(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    if (Matured(r)) {
      r.SetAmount(col::KSIR, Money{});
      r.SetAmount(col::KMOT, Money{});
    } else {
      r.SetAmount(col::KSIR, r.Amount(col::KSIR) + r.Amount(col::SIR));
      r.SetAmount(col::KMOT, r.Amount(col::KMOT) + r.Amount(col::MOT));
    }
    r.SetAmount(col::SIR, Money{});
    r.SetAmount(col::MOT, Money{});
    db::RecordUpdate(kFileDornui, r);
  }
  LinesClear(5, 23);
}

}  // namespace livestock
