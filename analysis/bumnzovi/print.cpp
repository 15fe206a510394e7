/*
 * Prints the comparison table as a stream of printer control strings and ruled-line pieces. A
 * table line is printed in two passes: BarsLine lays down the column bars and returns the carriage
 * without a line feed, then other tab stops are set and the text goes over the same line.
 * ComparisonTablePrint brackets the heading, head, items and end with the start and finish of the
 * print job. The one state kept between prints is whether the sheet is still in the printer.
 */
#include "analysis/bumnzovi/print.h"

#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace bumnzovi {

namespace {

namespace pr201 = chart::pr201;

constexpr int kPrintedItemsMax = 20;
constexpr int kRuleLength = 59;

struct PrintState {
  // Set from the eject question, used up by the next print, and cleared by a program reset.
  bool paperKept = false;
};

PrintState& P() {
  static PrintState p;
  return p;
}

void PrintReset() { P() = PrintState{}; }

// Wanted for its initialiser alone, which registers PrintReset when the program starts.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("bumnzovi.print", platform::ResetLayer::Program, PrintReset);

const std::string& kCr = pr201::kCr;
const std::string& kCrLf = pr201::kCrLf;
const std::string& kHt = pr201::kTab;
const std::string& kFsA = pr201::kFsA;
const std::string& kEscQ = pr201::kEscQ;

using chart::BoxPiece;
namespace box = chart::box;
constexpr uint16_t kDotted = 0x86AC;    // between an amount and its percentage
constexpr uint16_t kThinFill = 0x86AA;  // the run of a thin rule between items

std::string Rule(uint16_t first, uint16_t fill) { return BoxPiece(first) + chart::BoxPieces(fill, kRuleLength); }

// Text columns, rule columns and the right edge.
const std::string kTabsA = chart::TabCommand({3, 35, 47, 52, 64, 69, 81, 86, 98, 103, 115, 120, 132, 137, 149});
// The bars stand one place before the text stops of kTabsA. A column is 17 places wide: column 3
// has its bar at 68, its amount at 35 + 2 x 17 = 69 and its percentage 12 further on, at 81. The
// 14 stops match the 14 tabs that BarsLine sends, so a change of columns must touch both lists and
// the loop.
const std::string kTabsB = chart::TabCommand({34, 46, 51, 63, 68, 80, 85, 97, 102, 114, 119, 131, 136, 148});
const std::string kTabsC = chart::TabCommand({154});

// The column bars a line of text is printed over: heavy after the titles,
// thin between amount and percentage, `between` at each column's end.
std::string BarsLine(const std::string& between) {
  std::string out = kTabsB + kFsA + kHt + BoxPiece(box::HeavyBar);
  for (int j = 0; j < 6; ++j) out += kHt + between + kHt + BoxPiece(box::ThinBar);
  return out + kHt + between + kCr;
}

// Goes back to the line start and tabs to the right edge, so the edge piece lands in the same
// place however wide the printed run was.
std::string RightEnd(uint16_t piece) { return kCr + kTabsC + kEscQ + kHt + BoxPiece(piece) + kCrLf; }

// Built at start-up in the order of this file, so the tab strings and control references that
// RightEnd uses must stay defined above.
const std::string kThinRule = kFsA + Rule(box::RuleLeft, kThinFill) + RightEnd(box::RuleRight);
const std::string kDoubleRule = kFsA + Rule(box::RuleLeft, box::RuleFill) + RightEnd(box::RuleRight);

void Send(const std::string& text) { chart::PrinterTextSend(text); }

void Heading(const std::string& title) {
  Send(pr201::Magnification(1, 2) + "   " + title + kCrLf + kCrLf + kCrLf);
  // Back to magnification (1, 1), or the table would be printed at the size of the title.
  Send(pr201::Magnification(1, 1) + ui::EraName() + base::Str(ui::FiscalYear()) + "年度" + "   " + ui::ManagerName() +
       "      " + kCrLf + kCrLf + kCrLf);
}

void TableHead(const Comparison& c) {
  Send(kEscQ + kFsA + Rule(box::TopLeft, box::BorderFill) + kCr + kTabsC + kHt + kFsA + BoxPiece(box::TopRight) +
       kCrLf);
  // Blanks instead of dotted bars here, because a department name runs across both the amount and
  // the percentage.
  Send(BarsLine(" "));
  std::string heads = kTabsA + kHt + kFsA + " 部　　門";
  // The second tab with a blank uses up the percentage stop, so the next name starts at its own
  // amount stop.
  for (int j = 1; j <= kColumns; ++j) heads += kHt + " " + pr201::kFsD + base::TrimField(c.heads[size_t(j)]) + kHt + " ";
  Send(heads);
  Send(kCrLf + kThinRule + BarsLine(BoxPiece(kDotted)));
  std::string captions = kTabsA + kHt + kFsA + "  項　　目";
  for (int j = 1; j <= kColumns; ++j) captions += kHt + " 金　額" + kHt + " ％";
  Send(captions + kCrLf + kDoubleRule);
}

// false when Esc stopped the print before an item.
bool Items(const Comparison& c, const PercentTable& percents) {
  const int items = ItemCount(c);
  for (int i = 1;; ++i) {
    if (chart::PrintEscPressed()) return false;
    std::string line = BarsLine(BoxPiece(kDotted)) + kTabsA + kHt + " " + kFsA + base::TrimField(c.titles[size_t(i)]);
    for (size_t j = 1; j <= kColumns; ++j)
      line += kHt + kEscQ + base::NumberCommaField(c.table[size_t(i)][j], 11) + kHt + kEscQ +
              PrintedPercent(percents[size_t(i)][j]);
    Send(line + kCrLf);
    // Tested after the line is sent, so the last item gets no thin rule before the bottom border,
    // and a table without items still prints one line.
    if (i >= items || i >= kPrintedItemsMax) return true;
    Send(kThinRule);
  }
}

void TableEnd() {
  Send(kEscQ + kFsA + Rule(box::BottomLeft, box::BorderFill) + kCr + kTabsC + kFsA + kHt + BoxPiece(box::BottomRight) +
       kCrLf);
  P().paperKept = chart::PaperEjectAsk();
}

}  // namespace

// The places are few: 99.5 fits five with its decimal, but -100.0 would need six, so from -100
// down the decimal is dropped and -100 takes four.
std::string PrintedPercent(Money percent) {
  if (percent == Money::Yen(100) || percent <= Money::Yen(-100)) return base::NumberCommaField(percent, 4);
  return base::DecimalText(percent, 5, 1);
}

void ComparisonTablePrint(const Comparison& c, const PercentTable& percents, const std::string& title) {
  const int go = ui::MessageBox(1,
                                title + "をプリントします | |" + "　 　プリント条件 | |" +
                                    "機種　ＮＥＣ　ＰＣーＰＲ２０１系 | |用紙　Ｂ４　横　中央",
                                10, 10, 19, 60, "", "", "");
  if (go == 0) return;
  chart::PrintJobStart();
  if (!chart::PrinterReadyWait()) {
    ui::TextColorSet(7, 0);
    chart::PrintJobFinish();
    return;
  }
  chart::PrintingWindowOpen();
  try {
    Send(pr201::LineFeedPitch(9));
    // On a kept sheet the page set-up is skipped, and the table goes on below the last one.
    if (!P().paperKept) Send(pr201::PageFormat("66,06,59.") + pr201::LeftMargin(0) + pr201::kSi);
    // Cleared before printing; only TableEnd can set it again, so a print stopped by Esc or an
    // exception is followed by a full page set-up.
    P().paperKept = false;
    Heading(title);
    TableHead(c);
    if (Items(c, percents)) TableEnd();
    Send(pr201::LeftMargin(0) + pr201::kSi);
  } catch (...) {
    // An exception must not leave the printer job open; it is ended here and the exception passed
    // on.
    platform::PrinterJobEnd();
    throw;
  }
  ui::WindowClose(2);
  ui::TextColorSet(7, 0);
  chart::PrintJobFinish();
}

}  // namespace bumnzovi
