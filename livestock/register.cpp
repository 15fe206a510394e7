// The animals that matured this year written into the asset ledger.
#include <vector>

#include "base/era_year.h"
#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/yearend.h"
#include "ui/button.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;
namespace asset = db::genka;

// Width of the kind field in the asset ledger. 繁殖和牛 takes eight bytes in Shift-JIS and is stored
// there as 繁殖和.
constexpr int kAssetKindBytes = 6;
// The asset ledger keeps 25 bytes of a name.
constexpr int kAssetNameBytes = 25;

// Both the stored column and the searches take the kind from here, so a cut name still finds its
// own rows.
std::string AssetKindOf(int kindIndex) {
  return base::FitField(base::SjisCut(LivestockKinds()[kindIndex].gam, kAssetKindBytes), kAssetKindBytes);
}

// What an animal cost in all: carried and this year's.
Money WholeCost(const db::Record& animal) {
  const RowFigures f = RowFiguresOf(animal);
  // Adds A and B instead of taking M, so the result does not depend on ONEN: 120,000 carried and
  // 80,000 this year give 200,000.
  return f.A + f.B;
}

// The columns a matured animal gives its asset.
void MaturedColumnsSet(db::Record& row, const db::Record& animal, int kindIndex) {
  row.SetStr(asset::SYUR, AssetKindOf(kindIndex));
  row.SetStr(asset::MEIS, animal.Str(col::NAM));
  row.SetAmount(asset::SYUT, WholeCost(animal));
  // ONEN is a year within an era, and the era written with it is fixed as Heisei.
  row.SetStr(asset::SYUTN, base::EraYearText({base::Era::Heisei, animal.I16(col::ONEN)}));
  row.SetI16(asset::SYUTT, animal.I16(col::OTUK));
  row.SetI16(asset::TAI, LivestockKinds()[kindIndex].usefulLife);
}

// Takes the number after the last row in NOIDX order, or 2 for an empty table. It leaves NOIDX
// current, so a later search by kind must set SYURIDX again.
int16_t NextAssetNumber() {
  db::IndexSet(kFileGenka, "NOIDX");
  db::MoveLast(kFileGenka);
  return db::TableEof(kFileGenka) ? 2 : int16_t(db::RecordRetrieve(kFileGenka).I16(asset::NO) + 1);
}

// The asset of the kind with the animal's name: true with its NO.
bool SameNamedAsset(const db::Record& animal, int kindIndex, int16_t& no) {
  // Searches by the shortened kind and compares names through AssetNameKey on both sides. When
  // nothing matches, no keeps the caller's value.
  const std::string kind = AssetKindOf(kindIndex);
  const std::string name = AssetNameKey(animal.Str(col::NAM));
  db::IndexSet(kFileGenka, "SYURIDX");
  db::Record row(db::kGenkaLayoutLong);
  for (db::SeekGreaterOrEqual(kFileGenka, {kind}); !db::TableEof(kFileGenka); db::MoveNext(kFileGenka)) {
    db::RecordRetrieve(kFileGenka, row);
    // SYURIDX keeps a kind's rows together, so the first row of another kind ends the search.
    if (row.Str(asset::SYUR) != kind) return false;
    if (AssetNameKey(row.Str(asset::MEIS)) == name) {
      no = row.I16(asset::NO);
      return true;
    }
  }
  return false;
}

// Inserts a new asset, or overwrites the one of the same kind and name once the operator agrees.
void AssetWrite(const db::Record& animal, int kindIndex) {
  int16_t no = 0;
  if (!SameNamedAsset(animal, kindIndex, no)) {
    db::Record row = MaturedAssetRow(animal, kindIndex);
    row.SetI16(asset::NO, NextAssetNumber());
    db::RecordInsert(kFileGenka, row);
    return;
  }
  // Answer 0, the Esc key, leaves the existing asset as it is.
  if (ui::MessageBox(1,
                     "すでに登録されています　上書きしますか ||"
                     "ＯＫ ー 確認ボタン　　　ＮＯ ー ＥＳＣボタン",
                     15, 5, 20, 65, "", "", "") == 0)
    return;
  db::IndexSet(kFileGenka, "SYURIDX");
  db::SeekEqual(kFileGenka, {AssetKindOf(kindIndex), no});
  if (db::TableEof(kFileGenka)) return;
  // The stored row is read again in full, so its number and the columns MaturedColumnsSet does not
  // touch survive the update.
  db::Record row = db::RecordRetrieve(kFileGenka);
  MaturedColumnsSet(row, animal, kindIndex);
  db::RecordUpdate(kFileGenka, row);
}

// Fixed-width fields let each animal overwrite the one shown before it, as the window is not
// cleared in between.
void AnimalShow(const db::Record& animal, const std::string& kind) {
  ui::WindowPrintAt(3, 7, base::AlignLeft(base::Str(animal.I16(col::NO)), 7));
  ui::WindowPrintAt(7, 3, kind);
  ui::WindowPrintAt(7, 10, base::FitField(base::ZeroBytesAsBlanks(animal.Str(col::NAM)), kNameBytes));
  ui::WindowPrintAt(7, 37, LivestockAmountText(WholeCost(animal), 9));
  ui::WindowPrintAt(7, 50,
                    base::AlignLeft("平成" + base::Str(animal.I16(col::ONEN)) + "." + base::Str(animal.I16(col::OTUK)),
                                    12));
}

}  // namespace

// Reduces a name to what both ledgers can hold. Thirteen two-byte characters fill 26 bytes; the
// first 25 hold twelve characters and a lone lead byte, which is dropped. Names that differ only
// beyond that point count as the same.
std::string AssetNameKey(const std::string& name) {
  // A 25-byte copy may end in the lead byte of a character it cut in two.
  return base::TrimField(base::SjisWholeCharacters(name.substr(0, kAssetNameBytes)));
}

// Leaves NO unset; AssetWrite numbers the row just before inserting it.
db::Record MaturedAssetRow(const db::Record& animal, int kindIndex) {
  db::Record row(db::kGenkaLayoutLong);
  MaturedColumnsSet(row, animal, kindIndex);
  return row;
}

void LivestockAssetRegister() {
  const int year = ui::FiscalYear();
  // This check comes before the table and window are opened, so the early return has nothing to
  // close.
  if (year < 1 || year > 99) {
    ui::MessageBox(1, "年度が２桁を超えるため書き込めません", 10, 15, 13, 65, "", "", "");
    ui::TextColorSet(7, 0);
    return;
  }
  const std::string kind = KindField(Livestock().kind);
  const int kindIndex = LivestockKindIndex(kind);
  db::TableOpen(SuiDat(), "GENKA", kFileGenka, db::kGenkaLayoutLong);
  ui::WindowOpen(1, 6, 10, 19, 73, 0, 7, 0, 7, 2, 0, 0, 0, 0, 1, "償却台帳書込み");
  ui::ButtonOpen(1, 1, "書込", 12, 20, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "中止", 12, 40, 0, 0, ui::kButtonPush);
  ui::WindowPrintAt(1, 3, base::ZeroBytesAsBlanks(ui::EraName()) + base::Str(year) + "年度　成熟した" + kind + "は");
  ui::WindowPrintAt(3, 3, "No");
  ui::WindowPrintAt(5, 3, "種類　　　名称　　　　　　　　　  取得価格　　取得年月　");
  ui::WindowPrintAt(9, 3, "以外の明細は減価償却資産台帳でＩＮＰＵＴしください");

  // The year's animals are gathered first, so the walk through DORNUI is over before the first
  // question.
  std::vector<db::Record> matured;
  DornuiIndexEnsure("GAMIDX");
  db::Record r(db::kDornuiLayout);
  for (db::SeekGreaterOrEqual(kFileDornui, {kind}); !db::TableEof(kFileDornui); db::MoveNext(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    if (r.Str(col::GAM) != kind) break;
    if (r.I16(col::ONEN) == year) matured.push_back(r);
  }
  // Index 0 means a blank or unknown kind, which has no asset kind or useful life to write.
  if (kindIndex != 0)
    for (const db::Record& animal : matured) {
      AnimalShow(animal, kind);
      // A refusal ends the whole run: the remaining animals are not offered, and those already
      // handled are not undone here.
      if (!WriteAnswered(false)) break;
      AssetWrite(animal, kindIndex);
    }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  db::FileClose(kFileGenka);
}

}  // namespace livestock
