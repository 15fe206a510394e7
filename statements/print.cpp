// The printed statements on a PC-PR201-series printer, B4 landscape, as ruled
// tables: F.2 the income statement, F.3 the balance sheet, F.1 and F.4 one
// job with the receipts, the miscellaneous income, the owner's accounts and
// the notes. Only what the pages computed is printed; nothing is loaded.
#include <initializer_list>
#include <string_view>

#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "statements/statements.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace statements {

namespace {

namespace pr201 = chart::pr201;
namespace box = chart::box;
using chart::BoxPiece;
using chart::BoxPieces;
using chart::TabCommand;

const std::string& HT = pr201::kTab;
const std::string& CR = pr201::kCr;
const std::string& CRLF = pr201::kCrLf;
const std::string& FsA = pr201::kFsA;
const std::string& FsD = pr201::kFsD;
const std::string& FsF = pr201::kFsF;
const std::string& EscQ = pr201::kEscQ;

// A statement's table: tab lists, right end, rule run and column bars.
struct Table {
  // listA holds the stops for the column bars, listB those for the texts, and end the right edge.
  std::string listA, listB, end;
  std::string ruleRun, borderRun;
  // A view, not a copy: it points at the literals given below, which last as long as the program.
  std::string_view bars;
};

// n is the number of fill pieces in each horizontal line. A nonzero afterRule or afterBorder puts
// one more piece at the end of that run; 0 adds none.
Table MakeTable(std::initializer_list<int> a, std::initializer_list<int> b, int end, int n, std::string_view bars,
                uint16_t afterRule = 0, uint16_t afterBorder = 0) {
  Table t{TabCommand(a), TabCommand(b), TabCommand({end}), BoxPieces(box::RuleFill, n),
          BoxPieces(box::BorderFill, n), bars};
  if (afterRule) t.ruleRun += BoxPiece(afterRule);
  if (afterBorder) t.borderRun += BoxPiece(afterBorder);
  return t;
}

// Built on the first call and kept. bars has one letter for each listA stop after the first: six
// stops, five letters.
const Table& Receipts() {
  static const Table t = MakeTable({1, 10, 30, 45, 60, 75}, {4, 12, 32, 47, 62, 77, 92}, 95, 36, "mmmmm");
  return t;
}
// The capital M is the third letter and so goes with the stop at 45, where OwnersPrint sets the
// heavy bar between the two sides.
const Table& Owners() {
  static const Table t =
      MakeTable({1, 10, 30, 45, 54, 74}, {4, 12, 32, 48, 56, 76}, 89, 33, "mmMmm", 0x8643, 0x8644);
  return t;
}
const Table& Notes() {
  static const Table t = MakeTable({1, 100}, {1, 100}, 100, 37, "", 0x8644, 0x8644);
  return t;
}
const Table& Income() {
  static const Table t = MakeTable({1, 30, 39, 54}, {3, 34, 41, 56}, 80, 30, "mmm");
  return t;
}
// Two halves of four columns that meet at 80, the fourth stop after the first, marked by the
// capital M.
const Table& Balance() {
  static const Table t =
      MakeTable({1, 25, 50, 65, 80, 105, 120, 135}, {3, 27, 52, 67, 82, 107, 122, 137}, 160, 61, "mmmMmmm");
  return t;
}

// Every string goes to the printer as PrinterTextSend sends it; a zero byte
// of a field never written goes as a blank.
void Send(const std::string& text) { chart::PrinterTextSend(base::ZeroBytesAsBlanks(text)); }

std::string RowRule(const Table& t) { return chart::RuleLine(box::RuleLeft, t.ruleRun, t.end + HT + FsA, box::RuleRight); }
std::string TopBorder(const Table& t) {
  return chart::RuleLine(box::TopLeft, t.borderRun, t.end + FsA + HT, box::TopRight);
}
std::string BottomBorder(const Table& t) {
  return chart::RuleLine(box::BottomLeft, t.borderRun, t.end + FsA + HT, box::BottomRight);
}
// Sends the listA stops, so a line of text must send listB after it.
std::string Bars(const Table& t) { return chart::ColumnBars(t.listA + FsA + HT + " ", t.bars); }

std::string Amount(Money m) { return StatementAmountText(m, 13); }

// Drops outer blanks, unlike Stored, which keeps a text as it is; both turn a blank field into two
// blanks.
std::string PrintFieldText(const std::string& text) {
  const std::string t = base::Trim(base::ZeroBytesAsBlanks(text));
  return t.empty() ? "  " : t;
}
// A text as stored, two blanks when it is blank.
std::string Stored(const std::string& text) { return base::IsBlank(text) ? "  " : text; }

// The second line goes back to magnification 1 by 1, so that the table does not take over the size
// of the title.
void Header(const std::string& indentedTitle) {
  Send(pr201::Magnification(1, 2) + indentedTitle + CRLF + CRLF);
  Send(pr201::Magnification(1, 1) + ui::EraName() + base::Str(ui::FiscalYear()) + "年度" + "   " + ui::ManagerName() +
       std::string(6, ' ') + base::Str(1) + CRLF + CRLF);
}

// The keyboard is read before each detail line; Esc stops the job there.
struct Stopped {};
// The exception passes through the print functions to StatementsJobSend, which turns it into a
// false result.
void DetailPoll() {
  if (platform::Inkey() == "\x1B") throw Stopped{};
}
// Polls before sending, so a row goes out whole or not at all. Headings, totals and borders go
// through Send and are not stopped by Esc.
void DetailLine(const std::string& line) {
  DetailPoll();
  Send(line);
}

// First half of the joint job: it sends no form feed, and the left margin set here is not set
// again by OwnersPrint.
void ReceiptsPrint() {
  const StatementData& d = Statements();
  const Table& t = Receipts();
  Send(pr201::LeftMargin(20));
  Header(std::string(6, ' ') + "（青申）収入金の内訳");
  Send(TopBorder(t));
  Send(Bars(t) + t.listB + HT + FsD + "コード" + HT + "　区　　分" + HT + " 期首棚卸額" + HT + " 販 売 額" + HT +
       "事業家事消費" + HT + " 期末棚卸額" + CRLF);
  for (const ReceiptRow& r : d.receipts)
    DetailLine(RowRule(t) + Bars(t) + t.listB + HT + EscQ + r.code + HT + FsD + base::FitField(r.name, 12) + HT + EscQ +
               Amount(r.opening) + HT + Amount(r.sales) + HT + Amount(r.consumption) + HT + Amount(r.closing) + CRLF);
  std::string totals = RowRule(t) + Bars(t) + t.listB + HT + " " + HT + FsD + " 合　　計";
  for (Money m : {d.openingTotal, d.salesTotal, d.consumptionTotal, d.closingTotal}) totals += HT + EscQ + Amount(m);
  Send(totals + CRLF);
  Send(BottomBorder(t) + CRLF + CRLF + CRLF);

  // Two empty rows, then the 580 row. Its amount also holds 940 when MiscIncomeRead has added it.
  Send(TopBorder(t) + Bars(t) + CRLF + RowRule(t) + Bars(t) + CRLF + RowRule(t));
  Send(Bars(t) + t.listB + HT + EscQ + "580" + HT + FsD + "雑収入合計" + HT + EscQ + Amount(d.miscIncome) + CRLF);
  Send(BottomBorder(t) + CRLF + CRLF + CRLF);
}

// One side of an owner's row: code, name, amount, two blanks each beyond
// the list.
std::string OwnerSide(const std::vector<OwnerRow>& rows, size_t i) {
  // Sends as many tabs as a filled side, so the other side keeps its columns when one list is
  // shorter.
  if (i >= rows.size()) return std::string("  ") + HT + FsF + "  " + HT + EscQ + Amount(Money{});
  const OwnerRow& r = rows[i];
  return Stored(r.code) + HT + FsF + Stored(r.name) + HT + EscQ + Amount(Abs(r.amount));
}

// Prints as many rows as the longer list has. After the table come the fixed notes in a frame of
// their own, then the form feed that ends the joint job.
void OwnersPrint() {
  const StatementData& d = Statements();
  const Table& t = Owners();
  Header(std::string(6, ' ') + "（青申）事業主貸借");
  Send(TopBorder(t));
  Send(TabCommand({1, 45}) + HT + FsD + "  　　事　　業　　主　　貸" + HT + BoxPiece(box::HeavyBar) +
       "  　事　　業　　主　　借" + CRLF);
  Send(RowRule(t) + Bars(t) + t.listB + HT + FsD + "コード" + HT + " 　科　　目" + HT + "　金　　額" + HT + "コード" +
       HT + " 　科　　目" + HT + "　金　額" + CRLF);
  for (size_t i = 0; i < d.drawings.size() || i < d.contributions.size(); ++i)
    DetailLine(RowRule(t) + Bars(t) + t.listB + HT + EscQ + OwnerSide(d.drawings, i) + HT +
               OwnerSide(d.contributions, i) + CRLF + EscQ);
  Send(RowRule(t) + Bars(t) + t.listB + HT + " " + HT + FsF + " 合　　計" + HT + EscQ + Amount(d.drawingsTotal) + HT +
       " " + HT + FsF + " 合　　計" + HT + EscQ + Amount(d.contributionsTotal) + CRLF);
  Send(BottomBorder(t) + CRLF + CRLF + CRLF);

  const Table& n = Notes();
  const std::string bar = BoxPiece(box::HeavyBar);
  const std::string lead = n.listA + HT + bar;
  const std::string close = FsA + HT + bar + CRLF;
  Send(TopBorder(n));
  Send(lead + " 申告書において" + CR + n.end + close + CRLF);
  Send(lead + "   900 事業外収益　　　不動産、配当、雑 等の所得になります" + close + CRLF);
  Send(lead + "   901 給料収入　　　　給与所得" + close + CRLF);
  Send(lead + "   910 受取利子　　　　利子所得" + close + CRLF);
  Send(lead + "   960 固定資産処分益　総合課税の譲渡所得（大家畜では事業所得もある）" + close);
  Send(BottomBorder(n));
  Send(pr201::kFf);
}

void IncomePrint() {
  const StatementData& d = Statements();
  const Table& t = Income();
  Send(pr201::LeftMargin(20));
  Header(std::string(4, ' ') + "（青申）損益計算書");
  Send(TopBorder(t));
  Send(t.listA + FsA + HT + " " + HT + " " + HT + BoxPiece(box::ThinBar) + HT + BoxPiece(box::ThinBar) + CR);
  Send(t.listB + HT + FsD + "　 科　　　目" + HT + "　" + HT + "決 算 額" + HT + "　備　　　考" + CRLF);
  // Starts at 1, as element 0 is unused, and ends at the first row without a number, which leaves
  // out spare rows after the last printed one. With no computed rows only the heading and the
  // frame come out.
  for (size_t i = 1; i < d.income.size() && !base::IsBlank(d.income[i].number); ++i) {
    const IncomeRow& r = d.income[i];
    DetailLine(RowRule(t) + Bars(t) + t.listB + HT + FsF + Stored(r.label) + HT + EscQ + r.number + HT +
               Amount(r.amount) + HT + FsF + (r.remark.empty() ? "  " : r.remark) + CRLF);
  }
  Send(BottomBorder(t) + pr201::kFf);
}

void BalancePrint() {
  StatementData& d = Statements();
  const Table& t = Balance();
  Send(pr201::LeftMargin(10));
  Header(std::string(6, ' ') + "（青申）貸借対照表");
  Send(TopBorder(t));
  Send(TabCommand({3, 80, 83}) + FsD + HT + "　　　　　　資　　産　　の　　部" + HT + BoxPiece(box::HeavyBar) + HT +
       "　　　　　　負　債・資　本　の　部 " + CRLF);
  Send(RowRule(t) + Bars(t) + t.listB + HT + FsD + "　　備　　考" + HT + "　　科　　目" + HT + " 1月1日" + HT + "12月31日" +
       HT + "　　科　　目" + HT + " 1月1日" + HT + "12月31日" + HT + "　　備　　考" + HT + CRLF);
  // Counts from 1 and goes one past kBalanceRowsUsed, so balance needs at least kBalanceRowsUsed +
  // 2 elements.
  for (int i = 1; i <= kBalanceRowsUsed + 1; ++i) {
    // Called directly because the row goes out in two sends; a stop between them would cut it in
    // half.
    DetailPoll();
    BalanceRow& b = d.balance[size_t(i)];
    Send(RowRule(t) + Bars(t));
    // An asset row with no amounts prints without its name and remark, while the liability side
    // keeps its texts. This writes to the shared data, so d is not const here.
    if (b.assetOpening == Money{} && b.assetClosing == Money{}) b.assetLabel = b.assetRemark = " ";
    Send(t.listB + HT + FsF + PrintFieldText(b.assetRemark) + HT + PrintFieldText(b.assetLabel) + HT + EscQ +
         Amount(b.assetOpening) + HT + Amount(b.assetClosing) + HT + FsF + PrintFieldText(b.liabilityLabel) + HT +
         EscQ + Amount(b.liabilityOpening) + HT + Amount(b.liabilityClosing) + HT +
         PrintFieldText(b.liabilityRemark) + CRLF);
  }
  Send(RowRule(t) + Bars(t) + t.listB + HT + " " + HT + FsF + "　合　　計" + HT + EscQ + Amount(d.assetOpeningTotal) +
       HT + Amount(d.assetClosingTotal) + HT + FsF + "　合　　計" + HT + EscQ + Amount(d.liabilityOpeningTotal) + HT +
       Amount(d.liabilityClosingTotal) + CRLF);
  Send(BottomBorder(t) + CRLF + CRLF + CRLF + std::string(27, ' ') +
       "次年度の元入金額（事業主借＋元入金＋青申特別控除前所得－事業主貸）＝" +
       StatementAmountText(d.nextYearCapital, 11) + CRLF + pr201::kFf);
}

}  // namespace

// Pages 2 and 3 have a job each; any other page prints the receipts and the owner's accounts as
// one. Returns false when Esc stopped the job; other exceptions pass through to the caller.
bool StatementsJobSend(int page) {
  chart::PrintLayout setup;
  setup.lead = pr201::kSi;
  setup.leftMargin = 0;
  setup.lineFeedPitch = 9;
  setup.pageFormat = "66,06,59.";
  try {
    chart::PrintLayoutSend(setup);
    if (page == 2) {
      IncomePrint();
    } else if (page == 3) {
      BalancePrint();
    } else {
      ReceiptsPrint();
      OwnersPrint();
    }
  } catch (const Stopped&) {
    return false;
  }
  return true;
}

namespace {

const char* const kConditions =
    "をプリントします | |　 　プリント条件 | |機種　ＮＥＣ　ＰＣーＰＲ２０１系 | |用紙　Ｂ４　横　左";

}  // namespace

// Asks first, and a 0 from the message box returns before anything is sent. Once PrintJobStart has
// run, a printer that does not get ready and a job that ran both end in PrintJobFinish; an
// exception goes through PrinterJobEnd instead and is passed on.
void StatementsPrint() {
  const int page = Statements().page;
  std::string what = "（青申）収入金の内訳| |（青申）事業主貸借";
  if (page == 2) what = "（青申）損益計算書";
  if (page == 3) what = "（青申）貸借対照表";
  if (ui::MessageBox(1, what + kConditions, 10, 25, 20, 63, "", "", "") == 0) return;
  chart::PrintJobStart();
  if (!chart::PrinterReadyWait()) {
    ui::TextColorSet(7, 0);
    chart::PrintJobFinish();
    return;
  }
  ui::WindowClose(3);
  chart::PrintingWindowOpen();
  try {
    // The result is not used, as a stopped job ends in the same steps as a finished one.
    StatementsJobSend(page);
  } catch (...) {
    platform::PrinterJobEnd();
    throw;
  }
  // The print functions set a left margin of 20 or 10; this puts it back to 0 for whatever prints
  // next.
  Send(pr201::LeftMargin(0));
  ui::WindowClose(2);
  ui::TextColorSet(7, 0);
  chart::PrintJobFinish();
}

}  // namespace statements
