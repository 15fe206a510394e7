// The description texts of TEKIYOU: read once, picked from a list, registered.
#include <vector>

#include "base/number.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/services.h"
#include "platform/reset.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace livestock {

namespace {

namespace col = db::tekiyou;

// Indexed from 1, with slot 0 unused. Slots are filled in reading order: slot k holds the k-th
// record read, and that record's own number sits in no, which may differ from k.
std::array<Description, kDescriptions + 1> gTable;
std::string gPicked;

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("livestock.descriptions", platform::ResetLayer::Program, DescriptionsReset);

// Whether a TEKIYOU record numbered no holds a text (the table is on NOIDX).
bool NumberHoldsText(int no) {
  db::SeekEqual(kFileTekiyou, {int16_t(no)});
  return !db::TableEof(kFileTekiyou) && !db::RecordRetrieve(kFileTekiyou).IsBlank(col::TEKI);
}

}  // namespace

std::array<Description, kDescriptions + 1>& DescriptionTable() { return gTable; }
std::string& PickedDescription() { return gPicked; }

void DescriptionTableLoad() {
  db::MoveFirst(kFileTekiyou);
  db::Record r(db::kTekiyouLayout);
  for (int k = 1; k <= kDescriptions && !db::TableEof(kFileTekiyou); ++k) {
    db::RecordRetrieve(kFileTekiyou, r);
    gTable[k] = Description{r.I16(col::NO), r.Str(col::TEKI)};
    db::MoveNext(kFileTekiyou);
  }
}

void DescriptionPick() {
  std::vector<std::string> items(kDescriptions + 1);
  for (int k = 1; k <= kDescriptions; ++k) items[k] = base::Str(gTable[k].no) + base::ZeroBytesAsBlanks(gTable[k].text);
  const int chosen = ui::ListPick(items, kDescriptions, "摘　要");
  // A result outside 1 to kDescriptions empties the pick, so PickApply finds it blank and writes
  // nothing.
  gPicked = chosen >= 1 && chosen <= kDescriptions ? gTable[chosen].text : std::string();
  ui::TextColorSet(7, 0);
}

void DescriptionRegister(bool onSourceField, const std::string& source) {
  if (ui::MessageBox(1, "適用コードに登録します  ||", 10, 20, 13, 50, "確認", "中止", "") != 1) {
    ui::TextColorSet(7, 0);
    return;
  }
  // NumberHoldsText and the seek before the write both look up by number, so this index must be
  // current first.
  db::IndexSet(kFileTekiyou, "NOIDX");
  // A number is free only if its slot and its record are both blank. With records 1, 2 and 4 in
  // slots 1 to 3, slot 4 is blank but number 4 holds a text, so the search goes on to 5 instead of
  // overwriting it.
  int i = 1;
  while (i <= kDescriptions && !(base::IsBlank(gTable[i].text) && !NumberHoldsText(i))) ++i;
  if (i > kDescriptions) {
    ui::MessageBox(1, "登録数が２００までです", 13, 13, 15, 40, "", "", "");
    ui::TextColorSet(7, 0);
    return;
  }
  Description& d = gTable[i];
  if (onSourceField) d.text = base::FitField(base::FitField(source, kSourceBytes), kDescriptionBytes);
  d.no = int16_t(i);
  const int answer = ui::MessageBox(
      1, "Ｎｏ" + base::NumberText(i) + " に" + base::TrimField(d.text) + " を登録します", 14, 13, 16, 60, "", "", "");
  if (answer != 1) {
    ui::TextColorSet(7, 0);
    // Blanks the slot again; otherwise the refused text would stay in the pick list and keep the
    // number occupied without being in the table.
    d.text = std::string(kDescriptionBytes, '\0');
    return;
  }
  db::Record r(db::kTekiyouLayout);
  r.SetI16(col::NO, d.no);
  r.SetStr(col::TEKI, d.text);
  // A record with this number can exist with a blank text, since NumberHoldsText lets it through;
  // it is updated rather than inserted a second time.
  db::SeekEqual(kFileTekiyou, {d.no});
  if (!db::TableEof(kFileTekiyou))
    db::RecordUpdate(kFileTekiyou, r);
  else
    db::RecordInsert(kFileTekiyou, r);
}

void DescriptionsReset() {
  gTable = {};
  gPicked.clear();
}

}  // namespace livestock
