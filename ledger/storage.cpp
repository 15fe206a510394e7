#include "ledger/storage.h"

#include <string>

#include "db/engine.h"
#include "db/tables.h"
#include "ledger/simulation.h"

namespace ledger {

namespace {

// Runs with NOIDX on GENKA and puts the index in force back afterwards.
template <typename F>
void UnderNumberIndex(F&& f) {
  const std::string saved = db::IndexCurrent(kFileGenka);
  const bool other = !db::NameEquals(saved, "NOIDX");
  if (other) db::IndexSet(kFileGenka, "NOIDX");
  f();
  if (other) db::IndexSet(kFileGenka, saved);
}

void SaveByNumber(int fileNo, const db::Record& record, int16_t no) {
  db::SeekEqual(fileNo, {no});
  if (db::TableEof(fileNo))
    db::RecordInsert(fileNo, record);
  else
    db::RecordUpdate(fileNo, record);
}

void DeleteByNumber(int fileNo, int16_t no) {
  db::SeekEqual(fileNo, {no});
  while (!db::TableEof(fileNo) && db::RecordRetrieve(fileNo).I16(db::genka::NO) == no) db::RecordDelete(fileNo);
}

}  // namespace

void AssetRowSave(int slot) {
  // Projected figures never reach the books.
  const AssetSlot s = BooksFigures(Ledger().page[slot]);
  const int16_t no = s.record.I16(db::genka::NO);
  UnderNumberIndex([&] { SaveByNumber(kFileGenka, s.record, no); });
  db::Record opening(db::kKisyutyobokakakuLayout);
  opening.SetI16(db::kisyutyobokakaku::NO, no);
  opening.SetAmount(db::kisyutyobokakaku::KISYU, s.row.OpeningBookValue);
  SaveByNumber(kFileKisyu, opening, no);
}

void AssetLimitSave(Money limit, int16_t no) {
  db::Record r(db::kKanougendoLayout);
  r.SetI16(db::kanougendo::NO, no);
  r.SetAmount(db::kanougendo::KANO, limit);
  SaveByNumber(kFileKanou, r, no);
}

void NamelessAssetDelete(int16_t no) {
  db::RecordDelete(kFileGenka);
  DeleteByNumber(kFileKanou, no);
  DeleteByNumber(kFileKisyu, no);
}

int16_t LastAssetNumber() {
  int16_t last = 0;
  UnderNumberIndex([&] {
    db::MoveLast(kFileGenka);
    if (!db::TableEof(kFileGenka) && !db::TableBof(kFileGenka))
      last = db::RecordRetrieve(kFileGenka).I16(db::genka::NO);
  });
  return last;
}

}  // namespace ledger
