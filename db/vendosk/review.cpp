// The review of account 014, the third savings book: the opening balance
// sheet must name it "３貯金", and journal lines on 014 written before the
// book existed are shown under their books for the operator to check.
#include <string>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db/vendosk/screen.h"
#include "db/vendosk/upgrade_steps.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace vendosk {

namespace {

// The numbers under which the two tables are open; every call of the walk passes them, and they
// must differ because both tables are open at once.
constexpr int kFileJournal = 1, kFileOpening = 14;

struct BookPlace {
  const char* book;
  int row, col;
};
// Screen cell for each book, found by the trimmed GAM of a journal line. A name missing here moves
// no cursor, so its text lands wherever the last print ended.
constexpr BookPlace kBookPlaces[] = {
    {"現金出納簿", 17, 1}, {"経済出納簿", 17, 15}, {"普通１出納", 17, 30}, {"普通２出納", 17, 45},
    {"整理記入", 17, 60},  {"買掛", 18, 1},        {"売掛", 18, 15},
};

}  // namespace

// Walks the opening balance first, then the journal. A 014 row named "３貯金" in the opening balance
// settles the matter: the files are closed and the journal is not read.
void Upgrade::Review014() {
  const std::string tou = path_ + db::kTouDat;
  const auto stored = [&](const char* table) { return Guarded([&] { return TableStored(tou, table); }); };
  const bool hasJournal = stored("GENKIN"), hasOpening = stored("NOVARTAISYAKU");
  if (hasJournal) {
    Guarded([&] { db::TableOpen(tou, "GENKIN", kFileJournal, db::kGenkinLayout); }, "GENKIN");
    Guarded([] { db::IndexSet(kFileJournal, "noidx"); });
  }
  if (hasOpening) {
    Guarded([&] { db::TableOpen(tou, "NOVARTAISYAKU", kFileOpening, db::kNovartaisyakuLayout); }, "NOVARTAISYAKU");
    Guarded([] { db::IndexSet(kFileOpening, "noidx"); });
  }

  // The two findings stay apart because the opening balance gets a mark of its own at the end,
  // while either one selects the warning.
  bool openingUses = false, journalUses = false;
  if (hasOpening) {
    using namespace db::novartaisyaku;
    Guarded([] { db::MoveFirst(kFileOpening); });
    // The walk goes on after a 014 row with another name, so two such rows mean two notices and
    // two key waits, and a later "３貯金" still returns early.
    while (!Guarded([] { return db::TableEof(kFileOpening); })) {
      const db::Record r = Guarded([] { return db::RecordRetrieve(kFileOpening); });
      if (base::TrimField(r.Str(KOD)) == "014") {
        const std::string name = base::TrimField(r.Str(KAM));
        if (name == "３貯金") {
          Guarded([] { db::FileClose(); });
          return;
        }
        At(13, 5, "０４１のバージョンより普通３貯金出納簿(014)が追加されました");
        At(14, 5, "勘定科目014を仕分け（含 整理記入）に記帳されている場合３貯金出納簿に");
        At(15, 5, "記帳変更が必要です　　　仕分けをチェックします");
        At(17, 1, "開始貸借対称表に科目コード014に普通３貯金以外の " + name + "の");
        At(18, 1, "科目が使用されておりますが、他のコードに変更して下さい");
        At(19, 1, "なにかキーを押して下さい");
        ui::KeyWait();
        // Rows 13 to 15 stay up as the heading; 17 and 18 are needed for the book names below.
        for (int row = 17; row <= 19; ++row) Blank(row, 77);
        openingUses = true;
      }
      Guarded([] { db::MoveNext(kFileOpening); });
    }
  }

  if (hasJournal) {
    using namespace db::genkin;
    Guarded([] { db::MoveFirst(kFileJournal); });
    while (!Guarded([] { return db::TableEof(kFileJournal); })) {
      const db::Record r = Guarded([] { return db::RecordRetrieve(kFileJournal); });
      if (base::TrimField(r.Str(KAM)) == "014") {
        const std::string book = base::TrimField(r.Str(GAM));
        // Lines of the same book print over the same cell, so a book with 20 lines on 014 still
        // shows once.
        for (const BookPlace& p : kBookPlaces)
          if (book == p.book) platform::Locate(p.row, p.col);
        platform::Print(base::ZeroBytesAsBlanks(r.Str(GAM)));
        journalUses = true;
      }
      Guarded([] { db::MoveNext(kFileJournal); });
    }
  }

  // Column 30 of row 18 is the free place after 売掛 at column 15.
  if (openingUses) At(18, 30, "開始貸借");
  At(19, 1, openingUses || journalUses ? "に　014　があります。必ずチェック修正して下さい" : "科目014　は使用されていませんでした");
  At(20, 1, "なにかキーを押して下さい");
  ui::KeyWait();
  for (int row = 13; row <= 20; ++row) Blank(row, 77);
  Guarded([] { db::FileClose(); });
}

}  // namespace vendosk
