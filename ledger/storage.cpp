#include "ledger/storage.h"

#include <algorithm>
#include <string>

#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/simulation.h"
#include "platform/errors.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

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
  if (fileNo == kFileKanou) AssetLimitsForget();
  db::SeekEqual(fileNo, {no});
  while (!db::TableEof(fileNo) && db::RecordRetrieve(fileNo).I16(db::genka::NO) == no) db::RecordDelete(fileNo);
}

// Retry (true) or cancel, the books named as in use.
bool InUseRetry(const std::string& books) {
  const int answer = ui::MessageBox(1,
                                    "  帳簿が使用中です | |" + books + " は他のプログラムが使っています | |" +
                                        "再試行　確認ボタン　　中止　ＥＳＣキー",
                                    10, 12, 16, 68, "", "", "");
  ui::TextColorSet(7, 0);
  return answer != 0;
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
  AssetLimitsForget();
  db::Record r(db::kKanougendoLayout);
  r.SetI16(db::kanougendo::NO, no);
  r.SetAmount(db::kanougendo::KANO, limit);
  SaveByNumber(kFileKanou, r, no);
}

void AssetLimitDelete(int16_t no) { DeleteByNumber(kFileKanou, no); }

void OrphanLimitsDelete(std::vector<int16_t> assets) {
  std::sort(assets.begin(), assets.end());
  db::Record r(db::kKanougendoLayout);
  db::MoveFirst(kFileKanou);
  while (!db::TableEof(kFileKanou)) {
    db::RecordRetrieve(kFileKanou, r);
    if (std::binary_search(assets.begin(), assets.end(), r.I16(db::kanougendo::NO))) {
      db::MoveNext(kFileKanou);
      continue;
    }
    AssetLimitsForget();
    db::RecordDelete(kFileKanou);
  }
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

void BooksChangeWhole(const std::string& books, const std::function<void()>& change) {
  for (;;) {
    try {
      db::Commit();
      change();
      db::Commit();
      return;
    } catch (const platform::BasicError& e) {
      db::Rollback();
      AssetLimitsForget();
      if (e.number() != platform::kErrInUse || !InUseRetry(books)) throw;
    }
  }
}

bool BooksChanged(const std::string& books, const std::function<void()>& change) {
  try {
    BooksChangeWhole(books, change);
    return true;
  } catch (const platform::BasicError& e) {
    if (e.number() == platform::kErrInUse) return false;
    if (e.number() != platform::kErrDiskFull) throw;
    ui::MessageBox(1, "ディスクがいっぱいで記録できませんでした| |帳簿は変更前のままです", 10, 15, 14, 65, "", "", "");
    ui::TextColorSet(7, 0);
    return false;
  }
}

}  // namespace ledger
