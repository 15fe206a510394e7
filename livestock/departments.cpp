// The department of each livestock kind, kept as the k-th IBUMON record.
#include <array>

#include "base/number.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/services.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::ibumon;
namespace ev = ui::event;

constexpr int kKinds = 4;

void DepartmentsSave() {
  std::array<int16_t, kKinds + 1> bum{};
  for (int k = 1; k <= kKinds; ++k) bum[k] = int16_t(base::RoundHalfEven(base::Val(ui::EditFieldText(k))));
  db::MoveFirst(kFileIbumon);
  db::Record r(db::kIbumonLayout);
  for (int k = 1; k <= kKinds; ++k) {
    r.SetI16(col::NO, int16_t(k));
    r.SetI16(col::BUM, bum[k]);
    if (!db::TableEof(kFileIbumon)) {
      db::RecordUpdate(kFileIbumon, r);
      db::MoveNext(kFileIbumon);
    } else {
      db::RecordInsert(kFileIbumon, r);
    }
  }
}

// BUM of the first four records in the table's own order; 0 past its end.
std::array<int16_t, kKinds + 1> DepartmentsRead() {
  std::array<int16_t, kKinds + 1> bum{};
  db::MoveFirst(kFileIbumon);
  for (int k = 1; k <= kKinds && !db::TableEof(kFileIbumon); ++k) {
    bum[size_t(k)] = db::RecordRetrieve(kFileIbumon).I16(col::BUM);
    db::MoveNext(kFileIbumon);
  }
  return bum;
}

}  // namespace

int16_t KindDepartment(int kindIndex) {
  return kindIndex >= 1 && kindIndex <= kKinds ? DepartmentsRead()[size_t(kindIndex)] : 0;
}

void KindDepartmentDialog() {
  const std::array<int16_t, kKinds + 1> bum = DepartmentsRead();
  ui::WindowOpen(2, 8, 20, 16, 45, 0, 7, 2, 7, 5, 0, -1, 0, 0, 1, "部門登録");
  ui::WindowPrintAt(1, 4, "種類");
  ui::WindowPrintAt(1, 12, "部門Ｎｏ");
  ui::WindowPrintAt(3, 2, "乳用牛");
  ui::WindowPrintAt(4, 2, "繁殖和牛");
  ui::WindowPrintAt(5, 2, "種雌豚");
  ui::WindowPrintAt(6, 2, "種雄豚");
  for (int k = 1; k <= kKinds; ++k) ui::EditFieldOpen(k, base::Str(bum[k]), k + 2, 12, 4, 2, 4, 3);
  ui::ButtonOpen(1, 1, "確認", 9, 4, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "登録", 9, 17, 0, 0, ui::kButtonPush);
  ui::FepControl("SAVE");
  ui::FepControl("OFF");
  ui::MouseShow();

  int button = 1, field = 0;
  bool save = false;
  for (bool done = false; !done;) {
    ui::DialogRun(field ? 0 : button, field);
    switch (ui::DialogQuery(0)) {
      case ev::Button:
        if (ui::DialogQuery(ui::query::Button) == 1)
          save = done = true;
        else
          field = 1;
        break;
      case ev::EditField: field = ui::DialogQuery(ui::query::EditField); break;
      case ev::CloseBox:
      case ev::Esc:
      case ev::Menu: done = true; break;
      case ev::Enter:
        if (field == 0 && button == 1)
          save = done = true;
        else if (field == 0)
          field = 1;
        else if (field == kKinds) {
          field = 0;
          ui::ButtonFocusMove(button, 1);
        } else {
          ++field;
        }
        break;
      case ev::Up:
        if (field >= 2) --field;
        break;
      case ev::Down:
        if (field >= 1 && field < kKinds) ++field;
        break;
      case ev::Left:
        if (field == 0 && button == 2) ui::ButtonFocusMove(button, 1);
        break;
      case ev::Right:
        if (field == 0 && button == 1) ui::ButtonFocusMove(button, 2);
        break;
      default: break;
    }
  }
  ui::FepControl("LOAD");
  if (save) DepartmentsSave();
  ui::WindowClose(2);
  ui::TextColorSet(7, 0);
  ui::MouseShow();
  if (save) db::MoveFirst(kFileIbumon);
}

}  // namespace livestock
