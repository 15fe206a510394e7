// The printed trend table: all thirteen columns on B4 landscape paper, a
// heading with the title, era, year and manager, then one ruled row per
// table row with each column's amount and its percentage of the left total.
#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "platform/reset.h"
#include "trends.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace trends {

namespace {

namespace pr201 = chart::pr201;
namespace box = chart::box;
using chart::BoxPiece;
using chart::BoxPieces;

const std::string& HT = pr201::kTab;
const std::string& CR = pr201::kCr;
const std::string& CRLF = pr201::kCrLf;
const std::string& FsA = pr201::kFsA;
const std::string& FsD = pr201::kFsD;
const std::string& EscQ = pr201::kEscQ;

constexpr uint16_t kThinRuleFill = 0x86AA;  // the run of a rule between two rows
constexpr uint16_t kCellBar = 0x86AC;       // between a column's amount and percentage
constexpr int kRun = 88;                    // pieces of a rule between its two ends
constexpr int kPrintWindow = 2;

// Kept from one print of a run to the next: the last sheet stayed in the
// printer, so the next print goes on on it without the page set-up.
bool gPaperKept = false;

// The tab stops of the text (A), of the column bars (B) and of the right
// edge (C).
const std::string& TabsText() {
  static const std::string s = chart::TabCommand({3,   35,  46,  50,  61,  65,  76,  80,  91,  95,  106, 110, 121, 125,
                                                  136, 140, 151, 155, 166, 170, 181, 185, 196, 200, 211, 215, 226});
  return s;
}
const std::string& TabsBars() {
  static const std::string s = chart::TabCommand({34,  45,  49,  60,  64,  75,  79,  90,  94,  105, 109, 120, 124,
                                                  135, 139, 150, 154, 165, 169, 180, 184, 195, 199, 210, 214, 225});
  return s;
}
const std::string& TabsEnd() {
  static const std::string s = chart::TabCommand({229});
  return s;
}

std::string Rule(uint16_t fill) {
  return FsA + BoxPiece(box::RuleLeft) + BoxPieces(fill, kRun) + CR + TabsEnd() + EscQ + HT + BoxPiece(box::RuleRight) +
         CRLF;
}

// The bars of every column, ended by a carriage return alone so that the
// row's text prints over them.
std::string Divider() {
  std::string s = TabsBars() + FsA + HT + BoxPiece(box::HeavyBar);
  for (int c = 1; c < kColumns; ++c) s += HT + BoxPiece(kCellBar) + HT + BoxPiece(box::ThinBar);
  return s + HT + BoxPiece(kCellBar) + CR;
}

// A field of the hand-over block as the printer may take it: a control
// byte would be a command, so it goes as a blank.
std::string Printable(const std::string& field) {
  std::string s = field;
  for (char& b : s)
    if (uint8_t(b) < 0x20 || uint8_t(b) == 0x7F) b = ' ';
  return s;
}

void Send(const std::string& text) { chart::PrinterTextSend(text); }

std::string PercentText(Money p) {
  if (p == Money::Yen(100)) return base::NumberCommaFormat(p, 4);
  return base::DecimalText(p, 4, 1);
}

void Heading(const TrendData& t) {
  Send(pr201::Magnification(1, 2) + "   " + t.TrendChartTitle + "表" + CRLF + CRLF + CRLF);
  Send(pr201::Magnification(1, 1) + Printable(ui::EraName()) + base::Str(ui::FiscalYear()) + "年度" + "   " +
       Printable(ui::ManagerName()) + std::string(6, ' ') + CRLF + CRLF + CRLF);
  Send(EscQ + FsA + BoxPiece(box::TopLeft) + BoxPieces(box::BorderFill, kRun) + CR);
  Send(TabsEnd() + HT + FsA + BoxPiece(box::TopRight) + CRLF);
  std::string heads = Divider() + TabsText() + HT + FsA + "  " + t.TrendColumnLabel;
  for (int c = 1; c <= kColumns; ++c)
    heads += HT + " " + FsD + base::TrimRight(t.TrendColumnHeads[size_t(c)]) + HT + " ";
  Send(heads);
  std::string labels = CRLF + Rule(kThinRuleFill) + Divider() + TabsText() + HT + FsA + "  項　　目";
  for (int c = 1; c <= kColumns; ++c) labels += HT + " 金　額" + HT + "％";
  Send(labels + CRLF + Rule(box::RuleFill));
}

std::string TableRow(int r) {
  const TrendTableData& tb = Table();
  std::string s = Divider() + TabsText() + HT + " " + FsA + base::TrimRight(tb.TrendRowTitles[size_t(r)]);
  const int columns = kSecondBuild ? 7 : kColumns;
  for (int c = 1; c <= columns; ++c)
    s += HT + EscQ + base::NumberCommaField(tb.TrendTable[size_t(r)][size_t(c)], 11) + HT +
         PercentText(tb.TrendPercents[size_t(r)][size_t(c)]);
  return s + CRLF;
}

// The bottom of the frame and the eject question: a sheet not ejected is
// kept for the next print.
void Bottom() {
  Send(EscQ + FsA + BoxPiece(box::BottomLeft) + BoxPieces(box::BorderFill, kRun) + CR);
  Send(TabsEnd() + FsA + HT + BoxPiece(box::BottomRight) + CRLF);
  gPaperKept = chart::PaperEjectAsk();
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("trends.print", platform::ResetLayer::Program, [] { gPaperKept = false; });

}  // namespace

void StatementTablePrint() {
  const TrendData& t = Trend();
  const std::string question = "　　" + t.TrendChartTitle + "表" + "をプリントします | |" + "　 　プリント条件 | |" +
                               "機種　ＮＥＣ　ＰＣーＰＲ２０１系 | |用紙　Ｂ４　横　中央";
  if (ui::MessageBox(1, question, 10, 25, 19, 60, "", "", "") == 0) return;
  if (!chart::PrinterReadyWait()) {
    ui::TextColorSet(7, 0);
    return;
  }
  chart::PrintingWindowOpen();
  chart::PrintJobStart();
  Send(pr201::LeftMargin(0) + pr201::kSi + pr201::LineFeedPitch(9));
  if (!gPaperKept) Send(pr201::PageFormat("66,06,59."));
  gPaperKept = false;
  Heading(t);
  const int rows = std::max(15, Table().TrendRowCount);
  bool stopped = false;
  for (int r = 1; r <= rows; ++r) {
    if (chart::PrintEscPressed()) {
      stopped = true;
      break;
    }
    Send(TableRow(r));
    if (r < rows) Send(Rule(kThinRuleFill));
  }
  if (!stopped) Bottom();
  Send(pr201::LeftMargin(0) + pr201::kSi);
  ui::WindowClose(kPrintWindow);
  ui::TextColorSet(7, 0);
  chart::PrintJobFinish();
}

}  // namespace trends
