#include "ledger/print.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/screen.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/dialog_parts.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {
namespace {

using chart::PrinterTextSend;
using chart::TabStopList;
using chart::TextPad;
namespace pr201 = chart::pr201;

constexpr int kLinesPerPage = 42;

const std::string& kCrLf = pr201::kCrLf;
const std::string& kCr = pr201::kCr;
const std::string& kTab = pr201::kTab;
const std::string& kFf = pr201::kFf;
const std::string& kSi = pr201::kSi;
const std::string& kHalf = pr201::kEscQ;
const std::string& kWide = pr201::kFsF;
const std::string kKanjiOn = pr201::kKanjiOut + pr201::kFsA;
const std::string kScale = pr201::CharScaling("1/1,1/2.");

using chart::TabCommand;
const std::string kT1 = TabCommand({1, 6, 14, 39, 51, 63, 75, 84, 93, 101, 109, 116, 121, 132, 144, 156, 161, 172, 183,
                                 194, 206, 231});
const std::string kT2 = TabCommand({2, 7, 16, 40, 52, 64, 77, 86, 94, 102, 110, 117, 122, 133, 145, 157, 162, 173, 184,
                                 195, 208});
const std::string kT3 = TabCommand({2, 7, 16, 40, 52, 64, 77, 86, 94, 102, 110, 117, 122, 133, 145, 157, 208});
const std::string kT4 = TabCommand({15, 40, 133, 145, 162, 173, 184, 195});
const std::string kT5 = TabCommand({231});
const std::string kT7 = TabCommand({194});

// The set-up at the start of the job.
chart::PrintLayout JobLayout() {
  chart::PrintLayout l;
  l.lead = pr201::kSi;
  l.leftMargin = 0;
  l.escSlash = 0;
  l.lineFeedPitch = 9;
  l.pageFormat = "66,06,59.";
  return l;
}

using chart::BoxPiece;
using chart::BoxPieces;
namespace box = chart::box;

std::string Rule(uint16_t first, uint16_t fill, uint16_t last) {
  return chart::RuleLine(first, BoxPieces(fill, 89), kT5 + kTab, last);
}
const std::string kTop = Rule(box::TopLeft, box::BorderFill, box::TopRight);
const std::string kMid = Rule(box::RuleLeft, box::RuleFill, box::RuleRight);
const std::string kSep = Rule(box::RuleLeft, 0x86AA, box::RuleRight);
const std::string kEnd = Rule(box::BottomLeft, box::BorderFill, box::BottomRight);

// Column rules, one entry per stop of T1: 'M' major, 'm' minor, '-' the tab alone.
std::string ColumnRow(const char* marks) { return chart::ColumnBars(kT1 + kKanjiOn, marks); }
const std::string kBodyRow = ColumnRow("MmmMmmMmmmmmmMMmmmmMMM");
const std::string kHeadingRow1 = ColumnRow("MmmMmmMmmmmmmMM-----MM");
const std::string kHeadingRow2 = ColumnRow("MmmMmmMmmmmmmMMmm--MMM");

std::string Tabs(int n) { return std::string(size_t(n), '\t'); }

void Send(const std::string& text) { PrinterMixedTextSend(text); }

std::string Amount(Money m, int width) { return AmountText(m, width); }
std::string Count(int n, int width) { return AmountText(Money::Yen(n), width); }

// Three wide kanji fill the seven columns before the next stop: with a blank
// in front they would pass it, and every later heading would move one
// column to the right of its figures.
const char* const kRateHeading = "償却率";

void PageHeader(int page) {
  Send(pr201::Magnification(1, 2) + std::string(6, ' ') + "償却資産台帳" + kCrLf + kCrLf);
  Send(pr201::Magnification(1, 1));
  Send(ui::EraName() + base::Str(ui::FiscalYear()) + "年度" + "   " + ui::ManagerName() + std::string(6, ' ') +
       base::Str(page) + kCrLf + kCrLf);
  Send(kTop);
  Send(kHeadingRow1);
  Send(kT3 + kWide + Tabs(4) + "     A" + kTab + "     B" + kTab + "     C" + Tabs(3) + "  D" + kTab + "  E" + kTab +
       "  F" + kTab + "  G" + kTab + "    H" + kTab + "     I" + Tabs(2) + "    " + std::to_string(ui::FiscalYear()) +
       " 年 度 償 却" + kCrLf);
  Send(kT1 + Tabs(13));
  Send(Tabs(2) + kKanjiOn + BoxPiece(0x86C2) + BoxPieces(0x86A2, 23) + BoxPiece(0x8643) + kCrLf + kHeadingRow2);
  Send(kT2 + kWide + kTab + " ＮO" + kTab + " 種　類" + kTab + "   名     称" + kTab + " 取得価格" + kTab + "  償却" +
       kTab + " 償却可能" + kTab + " 取得" + kTab + " 廃用" + kTab + " 経過" + kTab + " 耐用" + kTab + kRateHeading + kTab +
       "専用" + kTab + " 年償却額" + kTab + " 前年末" + kTab + "J 期首帳簿" + Tabs(2) + "    　償 　却 　額" + kCrLf);
  Send(kT1 + Tabs(15));
  Send(Tabs(2) + kKanjiOn + BoxPiece(0x86BE) + BoxPieces(0x86A2, 12) + kCr + kT7 + kKanjiOn + kTab + BoxPiece(0x86C6) + kCrLf +
       kBodyRow);
  Send(kT2 + kWide + Tabs(5) + "  の基礎" + kTab + " 限度額" + kTab + " 年月" + kTab + " 年月" + kTab + " 年数" + kTab +
       " 年数" + Tabs(2) + "割合" + Tabs(2) + " 償却済額" + kTab + "   価　格" + kTab + "月数" + kTab + "  事業用" + kTab +
       kWide + " 家計用" + kTab + kHalf + " K" + kWide + "  計" + kTab + " 期末残高" + kTab + "   備    考" + kCrLf +
       kCrLf + kBodyRow);
  Send(kHalf + Tabs(12) + kTab + kWide + "   B×" + kHalf + "F" + kTab + "  (D-1)×" + kHalf + "H" + kTab + "    A-I" +
       Tabs(5) + "    J-K" + kCrLf);
}

void SumsAdd(PrintSums& s, const db::Record& r, const DepreciationRow& row) {
  const Money values[7] = {r.Amount(db::genka::SYUT),
                           row.AccumulatedToLastYear,
                           row.OpeningBookValue,
                           row.BusinessPart,
                           row.YearDepreciation - row.BusinessPart,
                           row.YearDepreciation,
                           row.ClosingBalance};
  for (int i = 0; i < 7; ++i) s[size_t(i)] += values[i];
}

// Sums 1-3 in 11, 4 to 6 in 10, 7 in 11, at the stops of T4 after the label:
// one tab each, the first sent before HALF, so that every sum stands in the
// column of the asset lines it adds up.
std::string SumsText(const PrintSums& s) {
  return Amount(s[0], 11) + kTab + Amount(s[1], 11) + kTab + Amount(s[2], 11) + kTab + Amount(s[3], 10) + kTab +
         Amount(s[4], 10) + kTab + Amount(s[5], 10) + kTab + Amount(s[6], 11);
}

// A text column as it goes to paper: bytes of a field never written are
// zero, which the printer would skip, pulling the rest of the line left.
std::string Field(const db::Record& r, db::StrColumn column) { return base::ZeroBytesAsBlanks(r.Str(column)); }

void AssetLine(const db::Record& r, const DepreciationRow& row) {
  const std::string syutn = Field(r, db::genka::SYUTN), hain = Field(r, db::genka::HAIN);
  Send(kT2 + kTab + kHalf + Count(r.I16(db::genka::KNO), 4) + kTab + kWide +
       base::AlignRight(TextPad(Field(r, db::genka::SYUR), 0, 7), 7) + kTab + kKanjiOn + kScale +
       base::AlignLeft(TextPad(Field(r, db::genka::MEIS), 0, 24), 24));
  Send(kSi + kTab + kHalf + Amount(r.Amount(db::genka::SYUT), 11) + kTab + Amount(r.Amount(db::genka::SYOK), 11) +
       kTab + Amount(row.DepreciableLimit, 11));
  Send(kTab + kWide + TextPad(syutn, 0, 2) + kHalf + syutn.substr(2));
  Send(kHalf + Count(r.I16(db::genka::SYUTT), 2) + kTab + kWide + hain.substr(0, 2) + kHalf + hain.substr(2));
  Send(kHalf + Count(r.I16(db::genka::HAIT), 2));
  Send(kTab + base::NumberText(row.ElapsedYears) + kTab + Count(r.I16(db::genka::TAI), 4) + kTab +
       base::NumberText(row.Rate.ToDouble()) + kTab + Count(r.I16(db::genka::SENY), 4));
  Send(kTab + kHalf + Amount(row.AnnualDepreciation, 10) + kTab + Amount(row.AccumulatedToLastYear, 11) + kTab +
       Amount(row.OpeningBookValue, 11) + kTab + Count(row.Months, 4));
  Send(kTab + Amount(row.BusinessPart, 10) + kTab + Amount(row.YearDepreciation - row.BusinessPart, 10) + kTab +
       Amount(row.YearDepreciation, 10));
  Send(kTab + Amount(row.ClosingBalance, 11) + kTab + kKanjiOn + kScale +
       base::AlignLeft(TextPad(Field(r, db::genka::BIKOU), 0, 30), 30) + kSi + kCrLf);
}

// The missing figures of the work slot, as the screen computes them.
void WorkSlotCompute() {
  AssetSlot& s = Ledger().page[0];
  const bool priced = s.record.Amount(db::genka::SYUT) > Money{};
  if (s.row.ElapsedYears == 0.0) AssetElapsedYears(0);
  if (priced && s.row.Rate == Money{}) AssetRateLookup(0);
  if (priced && s.row.YearDepreciation == Money{}) AssetDepreciationCompute(0);
}

bool Chosen(const std::string& kind) {
  for (const std::string& k : PrintKinds())
    if (k == kind) return true;
  return false;
}

void GrandTotal(const PrintSums& sums) {
  Send(kT4 + kTab + kWide + "  ＊　合　　計　＊" + kTab + kHalf + SumsText(sums) + kCrLf + kCrLf + kBodyRow + kCrLf);
  Send(kEnd);
  Send(kFf);
}

// The lines of one job of the chosen kinds, from the set-up to the last form
// feed, or up to an Esc or the printer giving up.
void PrintJob() {
  PrintSums kindSums{}, grandSums{};

  chart::PrintLayoutSend(JobLayout());
  db::IndexSet(kFileGenka, "KESIDX");
  db::MoveFirst(kFileGenka);
  if (db::TableEof(kFileGenka)) {
    GrandTotal(grandSums);
    return;
  }

  int page = 1, count = 0;
  bool carry = false;
  std::string lastKind;
  bool printedAny = false, previousPrinted = false, lineBefore = false;
  bool kindOpen = false;  // lines of the last kind wait for their subtotal
  for (;;) {
    PageHeader(page);
    if (carry) {
      PrintTotalsBlock(lastKind, kindSums, count, false);
      carry = false;
    } else {
      Send(kMid + kBodyRow);
    }
    lineBefore = false;

    bool pageFull = false;
    while (!db::TableEof(kFileGenka)) {
      if (chart::PrintEscPressed() || !chart::PrinterTaking()) return;
      AssetSlot& work = Ledger().page[0];
      db::RecordRetrieve(kFileGenka, work.record);
      work.row = DepreciationRow();
      const std::string kind = KindText(work.record);
      if (kind != lastKind && printedAny && previousPrinted) {
        PrintTotalsBlock(lastKind, kindSums, count, false);
        kindSums = PrintSums{};
        lineBefore = kindOpen = false;
      }
      previousPrinted = false;
      if (Chosen(kind)) {
        if (lineBefore) Send(kSep + kBodyRow);
        ++count;
        WorkSlotCompute();
        work.row.ElapsedYears = std::floor(work.row.ElapsedYears * 1000 + 0.5) / 1000;
        SumsAdd(kindSums, work.record, work.row);
        SumsAdd(grandSums, work.record, work.row);
        AssetLine(work.record, work.row);
        lastKind = kind;
        printedAny = previousPrinted = lineBefore = kindOpen = true;
      }
      db::MoveNext(kFileGenka);
      if (previousPrinted && count >= kLinesPerPage) {
        const bool atEnd = db::TableEof(kFileGenka) != 0;
        PrintTotalsBlock(lastKind, kindSums, count, atEnd);
        if (atEnd) {
          GrandTotal(grandSums);
          return;
        }
        Send(kEnd);
        Send(kFf);
        carry = true;
        count = 0;
        ++page;
        pageFull = true;
        break;
      }
    }
    if (!pageFull) break;
  }
  // Records of kinds not chosen at the end have already closed the last kind.
  if (kindOpen) PrintTotalsBlock(lastKind, kindSums, count, true);
  GrandTotal(grandSums);
}

}  // namespace

std::array<std::string, kAssetKinds>& PrintKinds() {
  static std::array<std::string, kAssetKinds> kinds;
  return kinds;
}

void LedgerPrintReset() { PrintKinds() = {}; }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.print", platform::ResetLayer::Program, LedgerPrintReset);
}  // namespace

void PrinterMixedTextSend(const std::string& text) { PrinterTextSend(text); }

void PrintTotalsBlock(const std::string& label, const PrintSums& sums, int& count, bool atEnd) {
  Send(kMid + kBodyRow);
  std::string text = " * " + base::Trim(label);
  if (count >= kLinesPerPage)
    text += "次項へ繰越 *";
  else if (count == 0)
    text += "前項より繰越 *";
  else
    text += " 計 *";
  count += 2;
  text = base::AlignLeft(TextPad(text, 0, 22), 22);
  Send(kT4 + kTab + kWide + text + kTab + kHalf + SumsText(sums));
  if (count >= kLinesPerPage + 2 && !atEnd)
    Send(kCrLf + kCrLf + kBodyRow + kCrLf);
  else
    Send(kCrLf + kCrLf + kBodyRow + kCrLf + kMid + kBodyRow);
}

namespace {

// The confirmation, then the job until the printer takes it whole or the
// operator gives up; a cut job never stays behind.
void Print() {
  if (ui::MessageBox(1,
                     "　　償却資産台帳をプリントします | |"
                     "　 　プリント条件 | |"
                     "機種　ＮＥＣ　ＰＣーＰＲ２０１系 | |用紙　Ｂ４　横　中央",
                     10, 25, 19, 60, "", "", "") == 0)
    return;
  chart::PrintJobRun(2, "プント", PrintJob);
}

}  // namespace

void LedgerPrint() {
  const std::string savedIndex = db::IndexCurrent(kFileGenka);
  Print();
  // The editing loop scrolls by the index it finds in force.
  db::IndexSet(kFileGenka, savedIndex);
}

void PrintDialog() {
  const int cursorRow = platform::CursorRow(), cursorCol = platform::CursorCol();
  const ui::TickList list{.row1 = 7, .col1 = 20, .row2 = 20, .col2 = 60,
                          .foreground = 1, .highlight = 6,
                          .title = "プリント",
                          .text = "プリントする項目を選択（複数ｏｋ）", .textRow = 2, .textCol = 5,
                          .ticks = AssetKindNames(), .tickRow = 3, .tickCol = 10,
                          .confirm = "確認", .confirmRow = 13, .confirmCol = 5,
                          .cancel = "取消", .cancelRow = 13, .cancelCol = 20,
                          .sideKeysChoose = true};
  std::vector<bool> ticked;
  const bool print = ui::TickListRun(list, ticked);
  for (size_t k = 0; k < PrintKinds().size(); ++k) PrintKinds()[k] = ticked[k] ? list.ticks[k] : "";
  if (print) LedgerPrint();
  ui::WindowClose(0);
  ui::TextColorSet(7, 0);
  platform::Locate(cursorRow, cursorCol);
}

}  // namespace ledger
