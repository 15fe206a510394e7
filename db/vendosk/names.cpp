// The name corrections of a data set upgraded before: old account names in
// the opening balance sheet and the year-end balances, old and retired line
// names in the cash flow.
#include <set>
#include <string>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db/vendosk/upgrade_steps.h"
#include "platform/dos.h"

namespace vendosk {

namespace {

struct Rename {
  const char* code;
  const char* from;
  const char* to;
};
constexpr Rename kAccountRenames[] = {
    {"790", "原価償却費", "減価償却費"},
    {"940", "期間外利息", "期間外利益"},
};

constexpr const char* kCashOld = "現金 貯金";
constexpr const char* kCashNew = "現金 預金";
constexpr const char* kRetiredLines[] = {"減価償却累計取崩", "累計残高", "減価償却積立分"};

constexpr int kFileCashFlow = 2, kFileOpening = 14, kFileBalances = 21;

// Renames the current record's name column when it holds `from`.
template <typename Column>
void RenameIf(int fileNo, db::Record& r, Column name, const char* from, const char* to) {
  if (base::TrimField(r.Str(name)) != from) return;
  r.SetStr(name, to);
  db::RecordUpdate(fileNo, r);
}

}  // namespace

bool TableStored(const std::string& dbPath, const char* table) {
  return !db::StoredLayout(dbPath, table).columns().empty();
}

void Upgrade::NamesCorrect() {
  // One unit: retried from its start, never left half made (a second pass
  // over a cash flow renamed already would keep the doubled cash line). No
  // key is waited for inside it: a wait commits.
  Guarded([this] {
    try {
      NamesCorrectOnce();
    } catch (...) {
      db::Rollback();
      for (int n : {kFileCashFlow, kFileOpening, kFileBalances}) {
        try {
          if (db::TableIsOpen(n)) platform::Close(n);
        } catch (const platform::BasicError&) {
        }
      }
      throw;
    }
  });
}

void Upgrade::NamesCorrectOnce() {
  const std::string sui = path_ + db::kSuiDat, tou = path_ + db::kTouDat;
  if (TableStored(sui, "sikinguri")) {
    using namespace db::sikinguri;
    db::TableOpen(sui, "sikinguri", kFileCashFlow, db::kSikinguriLayout);
    db::IndexSet(kFileCashFlow, "kodidx");
    // A doubled cash line is the one that follows a renamed one in its own
    // section; another section's line of that name keeps its months.
    std::set<int> renamedIn;
    db::MoveFirst(kFileCashFlow);
    while (!db::TableEof(kFileCashFlow)) {
      db::Record r = db::RecordRetrieve(kFileCashFlow);
      const std::string name = base::TrimField(r.Str(KAM));
      const int section = r.I16(NENNO);
      bool drop = name == kCashNew && renamedIn.count(section) > 0;
      for (const char* retired : kRetiredLines) drop = drop || name == retired;
      if (drop) {
        db::RecordDelete(kFileCashFlow);
        continue;
      }
      if (name == kCashOld) {
        r.SetStr(KAM, kCashNew);
        db::RecordUpdate(kFileCashFlow, r);
        renamedIn.insert(section);
      }
      for (const Rename& n : kAccountRenames) RenameIf(kFileCashFlow, r, KAM, n.from, n.to);
      db::MoveNext(kFileCashFlow);
    }
  }

  if (TableStored(tou, "NOVARTAISYAKU")) {
    db::TableOpen(tou, "NOVARTAISYAKU", kFileOpening, db::kNovartaisyakuLayout);
    db::IndexSet(kFileOpening, "noidx");
    for (const Rename& n : kAccountRenames) {
      db::SeekEqual(kFileOpening, {std::string(n.code)});
      if (db::TableEof(kFileOpening)) continue;
      db::Record r = db::RecordRetrieve(kFileOpening);
      RenameIf(kFileOpening, r, db::novartaisyaku::KAM, n.from, n.to);
    }
  }

  if (TableStored(sui, "KYUNENTOROKU")) {
    using namespace db::kyunentoroku;
    db::TableOpen(sui, "KYUNENTOROKU", kFileBalances, db::kKyunentorokuLayout);
    db::IndexSet(kFileBalances, "kodidx");
    // Every year's row of the code, up to the next code.
    for (const Rename& n : kAccountRenames) {
      db::SeekGreaterOrEqual(kFileBalances, {std::string(n.code)});
      while (!db::TableEof(kFileBalances)) {
        db::Record r = db::RecordRetrieve(kFileBalances);
        if (base::TrimField(r.Str(KOD)) != n.code) break;
        RenameIf(kFileBalances, r, KAM, n.from, n.to);
        db::MoveNext(kFileBalances);
      }
    }
  }
  // The first close commits the three tables' changes together.
  for (int n : {kFileCashFlow, kFileOpening, kFileBalances})
    if (db::TableIsOpen(n)) db::FileClose(n);
}

}  // namespace vendosk
