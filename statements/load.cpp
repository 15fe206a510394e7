// The settlement load: what the four statements share, from the year totals,
// the inventory, the adjusting entries and the unsold-products mode.
#include <algorithm>
#include <functional>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "statements/statements.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace statements {

namespace {

namespace ky = db::kyunentoroku;

// The headings of the consumption and livestock-transfer entries.
constexpr const char* kTransferHeadings[] = {"家事消", "家計仕", "経営仕", "事業消",
                                             "乳牛育", "和牛育", "雌豚育", "雄豚育"};

int CodeValue(const std::string& code) { return int(base::Val(code)); }

// The three codes left out belong to the income statement, where 930, 940 and 950 feed rows 23, 3
// and 29.
bool OwnersAccount(int v) { return v >= 900 && v <= 999 && v != 930 && v != 940 && v != 950; }

// The last character of a text, kept whole.
std::string LastCharacter(const std::string& text) {
  // Walks from the front, because the second byte of a Shift-JIS character can look like a
  // character of its own when read from the end. An empty text gives an empty string.
  size_t last = 0;
  for (size_t i = 0; i < text.size(); i += base::SjisCharLength(text, i)) last = i;
  return text.substr(last);
}

// Compares whole characters from the end backwards, so a tail cannot match half of a two-byte
// character. A text shorter than the tail runs empty and fails.
bool EndsWithCharacters(const std::string& text, const std::string& tail) {
  std::string rest = text;
  for (size_t t = tail.size(); t > 0;) {
    const std::string last = LastCharacter(rest);
    if (last.empty() || last.size() > t || tail.compare(t - last.size(), last.size(), last) != 0) return false;
    t -= last.size();
    rest.resize(rest.size() - last.size());
  }
  return true;
}

// RYO x TAN plus one half, downward, exactly.
__extension__ using Wide = __int128;

Money InventoryValue(Money quantity, Money price) {
  const Wide product = Wide(quantity.raw) * price.raw;  // yen times 10^8
  const Wide scale = Wide(Money::kScale) * Money::kScale;
  const Wide x = product + scale / 2;
  Wide yen = x / scale;
  if (x % scale != 0 && x < 0) --yen;
  return Money::Yen(int64_t(yen));
}

// Whether an unsold-products entry was posted in the blue-return manner:
// its 131 line followed by a sales line on the debit side.
bool UnsoldPostedBlueReturn() {
  db::MoveFirst(kFileTrofe);
  while (!db::TableEof(kFileTrofe)) {
    const db::Record t = db::RecordRetrieve(kFileTrofe);
    if (base::TrimField(t.Str(db::trofe::MID)) == "未販売") {
      db::SeekEqual(kFileGenkin, {t.I16(db::trofe::NO)});
      if (!db::TableEof(kFileGenkin) &&
          base::TrimField(db::RecordRetrieve(kFileGenkin).Str(db::genkin::KAM)) == "131") {
        db::MoveNext(kFileGenkin);
        if (!db::TableEof(kFileGenkin)) {
          const db::Record next = db::RecordRetrieve(kFileGenkin);
          const int v = CodeValue(next.Str(db::genkin::KAM));
          if (v >= 500 && v < 600 && next.Amount(db::genkin::SYU) > Money{}) return true;
        }
      }
    }
    db::MoveNext(kFileTrofe);
  }
  return false;
}

std::string ModeText(int mode) {
  return mode == kModeBlueReturn ? "未販売物棚卸資産の処理は青申モードです" : "未販売物棚卸資産の処理は分析モードです";
}

// At the 131 row: tells the mode in force and returns it (analysis when
// bunaomodo is empty).
int UnsoldProductsTest() {
  std::string notice = UnsoldPostedBlueReturn() ? "整理記入では青申モードで仕訳||" : "";
  const int mode = UnsoldProductModeRead();
  if (mode < 0) return kModeAnalysis;
  ui::MessageBox(1, notice + ModeText(mode), 14, 20, 18, 65, "", "", "");
  return mode == kModeBlueReturn ? kModeBlueReturn : kModeAnalysis;
}

// The pointer goes into the receipts list and is good only until a row is added. Null when no row
// has exactly this code.
ReceiptRow* ReceiptOf(const std::string& code) {
  for (ReceiptRow& r : Statements().receipts)
    if (r.code == code) return &r;
  return nullptr;
}

// Changes rows and totals together, so that the totals remain the sums of the rows. Row 7 of the
// income statement subtracts the opening and adds the closing inventory, which cancels the changes
// to sales and consumption made here: a closing value of 100 takes 100 from sales and comes back
// in row 7.
void InventoryAdd(int mode) {
  StatementData& d = Statements();
  const int year = ui::FiscalYear();
  db::MoveFirst(kFileGisken);
  while (!db::TableEof(kFileGisken)) {
    const db::Record g = db::RecordRetrieve(kFileGisken);
    // Moved on before the tests, so that a continue cannot read the same record forever.
    db::MoveNext(kFileGisken);
    const std::string code = g.Str(db::giskenosi::KOD);
    if (g.I16(db::giskenosi::KUB) != 1 || code < "500" || code >= "600") continue;
    ReceiptRow* row = ReceiptOf(code);
    if (!row) continue;
    const Money v = InventoryValue(g.Amount(db::giskenosi::RYO), g.Amount(db::giskenosi::TAN));
    const int nen = g.I16(db::giskenosi::NEN);
    // In fiscal year 5, stock of year 5 is the opening inventory and stock of year 6 the closing
    // one; other years are ignored.
    if (nen == year) {
      row->opening += v;
      d.openingTotal += v;
      if (mode == kModeBlueReturn) {
        row->sales += v;
        d.salesTotal += v;
      } else {
        row->consumption += v;
        d.consumptionTotal += v;
      }
    } else if (nen == year + 1) {
      row->closing += v;
      d.closingTotal += v;
      row->sales -= v;
      d.salesTotal -= v;
    }
  }
}

bool TransferHeading(const std::string& mid) {
  const std::string m = base::TrimField(mid);
  return std::any_of(std::begin(kTransferHeadings), std::end(kTransferHeadings),
                     [&](const char* h) { return m == h; });
}

// Moves each transferred amount from sales to consumption and keeps their sum: sales of 1,000 with
// a transfer of 200 become 800 and 200.
void TransfersTake() {
  StatementData& d = Statements();
  db::MoveFirst(kFileTrofe);
  while (!db::TableEof(kFileTrofe)) {
    const db::Record t = db::RecordRetrieve(kFileTrofe);
    db::MoveNext(kFileTrofe);
    if (!TransferHeading(t.Str(db::trofe::MID))) continue;
    db::SeekEqual(kFileGenkin, {t.I16(db::trofe::NO)});
    if (db::TableEof(kFileGenkin)) continue;
    const db::Record line = db::RecordRetrieve(kFileGenkin);
    const std::string code = base::FitField(base::ZeroBytesAsBlanks(line.Str(db::genkin::KAM)), 3);
    const int v = CodeValue(code);
    if (v < 500 || v >= 579) continue;
    const Money nyu = line.Amount(db::genkin::NYU);
    ReceiptRow* row = ReceiptOf(code);
    if (!row) {
      ui::MessageBox(1, "科目の検索に失敗しました。最後行に家事消費を記載します", 10, 5, 13, 65, "", "", "");
      // The new row starts at zero, so its sales become the negative of its consumption and the
      // totals still agree with the rows.
      d.receipts.push_back({code, base::FitField(base::ZeroBytesAsBlanks(line.Str(db::genkin::KAN)), 12), {}, {}, {},
                            {}});
      row = &d.receipts.back();
    }
    row->consumption += nyu;
    row->sales -= nyu;
    d.consumptionTotal += nyu;
    d.salesTotal -= nyu;
  }
}

// A seek lands on the first key not below the one asked for, so the record found is checked again
// for its code and KYUNO 1. The file is switched to another index, so this must not be called
// within YearRowsWalk.
void MiscIncomeRead() {
  StatementData& d = Statements();
  db::IndexSet(kFileKyunen, "KODIDX");
  db::SeekGreaterOrEqual(kFileKyunen, {std::string("580"), int16_t(1)});
  bool found = false;
  if (!db::TableEof(kFileKyunen)) {
    const db::Record r = db::RecordRetrieve(kFileKyunen);
    if (r.I16(ky::KYUNO) == 1 && r.Str(ky::KOD) == "580") {
      d.miscIncome = Abs(r.Amount(ky::KIN));
      found = true;
    }
  }
  if (!found) ui::MessageBox(1, "580　雑収入が見つかりません 。よく確認して下さい", 10, 5, 13, 62, "", "", "");
  db::SeekGreaterOrEqual(kFileKyunen, {std::string("940")});
  if (!db::TableEof(kFileKyunen)) {
    const db::Record r = db::RecordRetrieve(kFileKyunen);
    const Money kin = Abs(r.Amount(ky::KIN));
    if (r.I16(ky::KYUNO) == 1 && r.Str(ky::KOD) == "940" && kin > Money{}) {
      d.miscIncome += kin;
      ui::MessageBox(1, "940 期間外利益は雑収入に繰り入れます", 10, 5, 13, 62, "", "", "");
    }
  }
}

}  // namespace

// Stops at the first row of another year, so the year's rows must come first and together in this
// index. The index is set on each call because MiscIncomeRead leaves a different one in force. The
// function passed in must leave the position in this file alone.
void YearRowsWalk(const std::function<void(const db::Record&)>& each) {
  db::IndexSet(kFileKyunen, "KYUIDX");
  db::SeekGreaterOrEqual(kFileKyunen, {int16_t(1)});
  const int year = ui::FiscalYear();
  while (!db::TableEof(kFileKyunen)) {
    const db::Record r = db::RecordRetrieve(kFileKyunen);
    if (r.I16(ky::NEN) != year) break;
    each(r);
    db::MoveNext(kFileKyunen);
  }
}

std::string ReceiptName(const std::string& storedName) {
  std::string name = base::TrimRight(base::ZeroBytesAsBlanks(storedName));
  // Each of these characters takes two bytes, so four bytes come off: 米収入 becomes 米, filled up to
  // 12 bytes. Trailing blanks are removed first, or the ending would not be found.
  if (EndsWithCharacters(name, "収入") || EndsWithCharacters(name, "代金"))
    name.resize(name.size() - 4);
  else if (EndsWithCharacters(name, "代"))
    name = base::SjisCut(name, 12);
  return base::FitField(name, 12);
}

void StatementsCompute() {
  StatementData& d = Statements();
  const float deduction = d.deduction;
  const std::vector<std::string> codeList = std::move(d.codeList);
  const int page = d.page;
  // Clearing everything keeps a second load from adding to the old totals; only the deduction, the
  // code list and the page are carried over.
  d = StatementData{};
  d.deduction = deduction;
  d.codeList = codeList;
  d.page = page;

  int mode = kModeAnalysis;
  YearRowsWalk([&](const db::Record& r) {
    const std::string code = r.Str(ky::KOD);
    const int v = CodeValue(code);
    const Money kin = r.Amount(ky::KIN);
    if (v == 131) {
      mode = UnsoldProductsTest();
    } else if (v >= 500 && v <= 579) {
      d.receipts.push_back({code, ReceiptName(r.Str(ky::KAM)), {}, Abs(kin), {}, {}});
      d.salesTotal += Abs(kin);
    } else if (OwnersAccount(v) && kin != Money{}) {
      const OwnerRow row{code, base::FitField(base::ZeroBytesAsBlanks(r.Str(ky::KAM)), 14), kin};
      // A negative amount is a contribution, a positive one a drawing. The rows keep the sign
      // while both totals are positive, which is why the page and the printout show the rows
      // through Abs.
      if (kin < Money{}) {
        d.contributions.push_back(row);
        d.contributionsTotal += -kin;
      } else {
        d.drawings.push_back(row);
        d.drawingsTotal += kin;
      }
    }
  });

  if (d.receipts.empty()) {
    ui::MessageBox(1, "精算表の登録がしてありません。決算で行って下さい", 10, 10, 13, 60, "", "", "");
    ui::TextColorSet(7, 0);
    return;
  }
  // Needs the receipt rows from the walk, so the mode found there is only used now. It runs before
  // TransfersTake, which may append rows that the inventory would otherwise match.
  InventoryAdd(mode);
  TransfersTake();
  ui::TextColorSet(7, 0);
  MiscIncomeRead();
  ui::TextColorSet(7, 0);
}

}  // namespace statements
