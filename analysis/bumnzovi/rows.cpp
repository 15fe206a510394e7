/*
 * Reads the department names, the analysis summary and the labour hours from the database into
 * Work(), then derives further items from them. DepartmentRowsRead runs the steps in a fixed
 * order, because differences and ratios use items that earlier steps have filled. Summary rows are
 * found by number, apart from the imputed costs, which are recognised by their names. Missing data
 * is told in a message and leaves the items as they were.
 */
#include "analysis/bumnzovi/rows.h"

#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ui/msgbox.h"
#include "ui/shell.h"

namespace bumnzovi {

namespace {

namespace col = db::bunsekisoukatu;

constexpr int kFirstSimulationNo = 101;

WorkRow& Item(int i) { return Work().rows[size_t(i)]; }

// Eight amounts are copied, but the calculations here start at index 1, the farm total.
WorkRow FromRecord(const db::Record& r) {
  WorkRow w;
  w.name = r.Str(col::KAMOKU);
  w.no = r.I16(col::NO);
  for (int k = 0; k < 8; ++k) w.kin[size_t(k)] = r.Amount(col::KIN, k);
  return w;
}

// The summary row of that NO into the item; false (the item left alone)
// when there is none.
bool Fetch(int no, WorkRow& into) {
  db::SeekEqual(kFileSummary, {int16_t(no)});
  // A failed seek shows as end of table, so this test must come straight after it.
  if (db::TableEof(kFileSummary)) return false;
  into = FromRecord(db::RecordRetrieve(kFileSummary));
  return true;
}

// For items without a summary row of their own, hence number 0. The name is fitted to the length
// of a stored one, and the amounts are left alone.
void Named(int i, const std::string& name) {
  Item(i).name = base::FitField(name, kNameBytes);
  Item(i).no = 0;
}

// item := a - b - c - ... over the seven columns.
void Difference(int item, int a, std::initializer_list<int> minus) {
  WorkRow& w = Item(item);
  for (int k = 1; k <= kColumns; ++k) {
    Money m = Item(a).kin[size_t(k)];
    for (int b : minus) m -= Item(b).kin[size_t(k)];
    w.kin[size_t(k)] = m;
  }
}

void NamesRead() {
  WorkRows& w = Work();
  db::MoveFirst(kFileBumon);
  for (int taken = 0; taken < 7 && !db::TableBof(kFileBumon) && !db::TableEof(kFileBumon); ++taken) {
    // Zero bytes become blanks so that DepartmentsCount can recognise an unused name.
    w.names[size_t(2 + taken)] = base::ZeroBytesAsBlanks(db::RecordRetrieve(kFileBumon).Str(db::bumon::BUMONN));
    db::MoveNext(kFileBumon);
  }
  w.names[1] = "総 合";
}

void NoSummaryTell() {
  ui::MessageBox(1, "分析総括のデータがありません | |生産費計算書等の分析をして下さい", 10, 10, 14, 45, "", "", "");
  ui::HandOverTo("QEV.EXE");
}

void ImputedCostsWalk() {
  db::MoveFirst(kFileSummary);
  while (!db::TableEof(kFileSummary) && !db::TableBof(kFileSummary)) {
    const db::Record r = db::RecordRetrieve(kFileSummary);
    if (r.I16(col::NO) >= kFirstSimulationNo) break;
    const std::string name = r.Str(col::KAMOKU);
    if (const int item = ImputedCostItem(name)) {
      // The whole row is replaced, so a later row of the same kind wins over an earlier one.
      Item(item) = FromRecord(r);
      // Drops the four characters before the part that was matched.
      Item(item).name = base::FitField(base::SjisMid(name, 5), kNameBytes);
    }
    db::MoveNext(kFileSummary);
  }
}

void SummaryRead() {
  // The index must be set before the first seek, and the walk relies on its order as well.
  db::IndexSetCreating(kFileSummary, "BUNSEKISOUKATU", "noidx");
  db::SeekEqual(kFileSummary, {int16_t(60)});
  if (db::TableEof(kFileSummary)) NoSummaryTell();
  const int first[] = {60, 61, 62, 85, 86, 87};
  for (int i = 1; i <= 6; ++i) Fetch(first[i - 1], Item(i));
  Named(8, "分岐点分析利益");
  Difference(8, 5, {6});
  Fetch(70, Item(9));
  Named(10, "実支出経営費");
  Difference(10, 3, {9});
  Named(7, "実支出固定費");
  // Comes after item 10, which it subtracts from, though its number is lower.
  Difference(7, 10, {4});
  Fetch(69, Item(11));
  ImputedCostsWalk();
  Named(16, "農企業利潤");
  // Must follow ImputedCostsWalk, which fills items 12 to 15.
  Difference(16, 12, {13, 14, 15});
  const int later[] = {68, 80, 81, 82, 83, 84, 89};
  for (int i = 17; i <= 23; ++i) Fetch(later[i - 17], Item(i));
  // Looks at the farm total alone; the message does not stop the program.
  if (Item(1).kin[1] == Money{} || Item(4).kin[1] == Money{} || Item(11).kin[1] == Money{})
    ui::MessageBox(1,
                   "総括データは生産費計算書、生産性分析、損益分岐点分析の | |"
                   "データを集積したものです。各分析を実行して下さい",
                   8, 10, 13, 68, "", "", "");
}

void LabourRead() {
  db::IndexSetCreating(kFileRoudou, "ROUDOU", "noidx");
  Named(24, "家族労働時間");
  Named(25, "農業労働時間");
  for (int k = 1; k <= kDepartmentsMax; ++k) {
    db::SeekEqual(kFileRoudou, {int16_t(k)});
    if (db::TableEof(kFileRoudou)) {
      ui::MessageBox(1, " 労働時間が入力してありません　||　生産性分析で入力して下さい", 10, 30, 15, 60, "", "", "");
      // The first department without a row ends the reading, and the later ones keep their hours
      // unset.
      break;
    }
    const db::Record r = db::RecordRetrieve(kFileRoudou);
    Item(24).kin[size_t(k + 1)] = Money::Yen(r.I32(db::roudou::ROU));
    Item(25).kin[size_t(k + 1)] = Money::Yen(r.I32(db::roudou::NOR));
  }
}

// The whole must not be 0, which RatiosMake checks first. 300 of 1200 gives 25.
Money Percent(Money part, Money whole) { return Money::FromDouble(part.ToDouble() / whole.ToDouble() * 100); }

void RatiosMake() {
  Named(26, "所得率");
  Named(27, "限界利益率");
  Named(28, "固定比率");
  Named(29, "利益率");
  for (size_t k = 1; k <= kColumns; ++k) {
    if (Item(3).kin[k] != Money{}) Item(26).kin[k] = Percent(Item(9).kin[k], Item(3).kin[k]);
    const Money sales = Item(1).kin[k];
    // Skips only the three ratios on item 1; item 26 has a divisor of its own and is done already.
    if (sales == Money{}) continue;
    Item(27).kin[k] = Percent(Item(5).kin[k], sales);
    Item(28).kin[k] = Percent(Item(6).kin[k], sales);
    Item(29).kin[k] = Percent(Item(8).kin[k], sales);
  }
}

void DepartmentsCount() {
  WorkRows& w = Work();
  w.departmentCount = 0;
  // The limit is tested before the name is read. Counting ends at the first blank name, so a name
  // after a gap is not counted.
  while (w.departmentCount < kDepartmentsMax && !base::IsBlank(w.names[size_t(2 + w.departmentCount)]))
    ++w.departmentCount;
}

}  // namespace

// Exactly two characters are compared, so 地 counts only with a blank after it; 地代 at that place
// gives 0.
int ImputedCostItem(std::string_view name) {
  const std::string at5 = base::SjisMid(name, 5, 2);
  if (at5 == "家族") return 12;
  if (at5 == "流動") return 13;
  if (at5 == "固定") return 14;
  if (at5 == "地 ") return 15;
  return 0;
}

void DepartmentRowsRead() {
  const std::string sui = ui::DataPath() + db::kSuiDat, tou = ui::DataPath() + db::kTouDat;
  db::TableOpen(sui, "BUMON", kFileBumon, db::kBumonLayout);
  db::TableOpen(tou, "BUNSEKISOUKATU", kFileSummary, db::kBunsekisoukatuLayout);
  db::TableOpen(sui, "ROUDOU", kFileRoudou, db::kRoudouLayout);
  NamesRead();
  SummaryRead();
  LabourRead();
  RatiosMake();
  DepartmentsCount();
  // The quantity and the unit that the per-unit comparison divides and multiplies by.
  Fetch(50, Work().units[1]);
  Fetch(51, Work().units[2]);
}

}  // namespace bumnzovi
