/*
 * Prints the decomposition on display as one ruled table. The namespace-level strings hold the tab
 * stops, rules and bars, built once from the column lists; Lines joins them with the amounts of
 * the shown set and sends the result from the top border down to the form feed. An account row
 * goes out as one string: its upper rule, the bars, the text stops, then the cells, each reached
 * by a tab, so the number of tabs has to match the stop lists. CostTablePrint asks first and then
 * runs Lines as a print job.
 */
#include "analysis/costsplit/print.h"

#include <initializer_list>
#include <string>

#include "analysis/costsplit/arith.h"
#include "analysis/costsplit/costsplit.h"
#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace costsplit {

namespace {

namespace pr201 = chart::pr201;
using chart::PrinterTextSend;

const std::string& kTab = pr201::kTab;
const std::string& kCr = pr201::kCr;
const std::string& kCrLf = pr201::kCrLf;
const std::string& kFsA = pr201::kFsA;
const std::string& kEscQ = pr201::kEscQ;

using chart::BoxPiece;
using chart::BoxPieces;
namespace box = chart::box;

// The ends of the rules this table draws besides the shared pieces.
constexpr uint16_t kRowRuleEnd = 0x8643, kRowSeparatorEnd = 0x864B, kBorderEnd = 0x8644;
constexpr uint16_t kRowSeparatorFill = 0x86AA;

// Past the first stop, each one lies one column right of a bar in kRuleColumns, 28 giving 29 and
// 208 giving 209. The 21 stops serve the name, two whole-farm cells and three cells for each of
// six departments (3 + 18), so moving a bar means moving its stop here too.
const std::string kTextStops = pr201::TabStops(chart::TabStopList(
    {3, 29, 41, 53, 65, 69, 81, 93, 97, 109, 121, 125, 137, 149, 153, 165, 177, 181, 193, 205, 209}));
const std::initializer_list<int> kRuleColumns = {28,  40,  52,  64,  68,  80,  92,  96,  108, 120,
                                                 124, 136, 148, 152, 164, 176, 180, 192, 204, 208};
const std::string kRuleStops = pr201::TabStops(chart::TabStopList(kRuleColumns));
// The first column of each heading group: 28 + 24 = 52 past the two whole-farm cells, then steps
// of 28 for the three cells of a department. The last group, from 192, ends at the border stop
// 220.
const std::string kHeadingStops = pr201::TabStops(chart::TabStopList({28, 52, 80, 108, 136, 164, 192}));
const std::string kBorderStop = pr201::TabStops(chart::TabStopList({220}));

// After the left piece, the fill and the right end, a carriage return goes back to the line start
// and the border is reached through its own stop at 220, so its place does not depend on how wide
// the fill comes out.
std::string RowRule(uint16_t fill, uint16_t right) {
  return kFsA + BoxPiece(box::RuleLeft) + BoxPieces(fill, 84) + BoxPiece(right) + kCr + kBorderStop + kEscQ + kTab +
         BoxPiece(box::RuleRight) + kCrLf;
}
const std::string kRule1 = RowRule(box::RuleFill, kRowRuleEnd);
const std::string kRule2 = RowRule(kRowSeparatorFill, kRowSeparatorEnd);

// Heavy bars at the borders of the column groups (28, 52, 80, ... 192),
// thin ones inside them.
const std::string kBars = chart::ColumnBars(kRuleStops + kFsA, "MmMmmMmmMmmMmmMmmMmm");

std::string Amount(Money m, int width) { return base::NumberCommaField(m, width); }

std::string HeadingText(const Heading& h) { return base::ZeroBytesAsBlanks(h.code) + base::TrimField(h.name); }

void Send(const std::string& s) { PrinterTextSend(s); }

// Totals stand under the variable amounts. The whole-farm cost cell gets a blank, then each
// department passes over cost and ratio: totals[2] lands at stop 69, totals[3] at 97.
void TotalLine(const char* label, const Columns& totals) {
  std::string s = kRule1 + kBars + kTextStops + kTab + kFsA + label + kTab + " " + kTab + kEscQ + Amount(totals[1], 12);
  for (int c = 2; c <= kColumns; ++c) s += kTab + " " + kTab + " " + kTab + Amount(totals[size_t(c)], 12);
  Send(s + kCrLf);
}

// The lines of the job, up to the row after which Esc stopped it or the
// printer stopped taking them.
void Lines(const std::string& title) {
  const DecompositionSet& s = ShownSet();
  Send(pr201::kSi + pr201::LeftMargin(0) + pr201::LineFeedPitch(9) + kEscQ + pr201::PageFormat("66,10,04."));
  Send(pr201::Magnification(1, 2) + std::string(6, ' ') + title + kCrLf + kCrLf + pr201::Magnification(1, 1));
  Send(ui::EraName() + base::Str(ui::FiscalYear()) + "年度" + std::string(3, ' ') + ui::ManagerName() +
       std::string(6, ' ') + base::Str(1) + kCrLf + kCrLf + kCrLf);
  Send(kEscQ + kFsA + BoxPiece(box::TopLeft) + BoxPieces(box::BorderFill, 84) + BoxPiece(kBorderEnd) + kCr + kBorderStop + kTab + kFsA +
       BoxPiece(box::TopRight) + kCrLf);
  std::string bars = kHeadingStops + kFsA;
  for (int k = 1; k <= kColumns; ++k) bars += kTab + BoxPiece(box::HeavyBar);
  // Ended by a carriage return without a line feed, so the headings sent next print between these
  // bars on the same line, using the heading stops set here.
  Send(bars + kCr);
  std::string headings;
  for (int k = 1; k <= kColumns; ++k)
    headings += kTab + std::string(3, ' ') + (k == 1 ? pr201::kFsF : "") + HeadingText(s.headings[size_t(k)]);
  Send(headings + kCrLf);
  // Starts at the first heading stop, 28, which leaves the account-name cell open across both
  // heading lines; hence 74 fill pieces where a full rule takes 84.
  Send(kFsA + BoxPiece(box::HeavyBar) + kTab + kFsA + BoxPiece(box::RuleLeft) + BoxPieces(box::RuleFill, 74) + kCr +
       kBorderStop + kTab + kFsA + BoxPiece(box::RuleRight) + kCrLf);
  std::string heads = kBars + kTextStops + kFsA + kTab + "  科    目" + kTab + " 費　用" + kTab + " 変動費";
  for (int d = 1; d <= kDepartments; ++d) heads += kTab + " 費　用" + kTab + "％" + kTab + " 変動費";
  Send(heads + kCrLf);

  for (int i = 1; i <= s.accounts; ++i) {
    const CostRow& row = s.rows[size_t(i)];
    // Each row brings the rule above itself. The first closes the heading with kRule1, the later
    // ones are parted by kRule2.
    std::string line = (i == 1 ? kRule1 : kRule2) + kBars + kTextStops;
    const std::string name = base::TrimField(row.name);
    // An account without a name still prints its rule and bars but none of its amounts, so the
    // lines keep step with the account numbers.
    if (!name.empty()) {
      line += kTab + pr201::kEscE + name + kEscQ + kTab + Amount(row.amount[1], 12) + kTab +
              Amount(s.accountVariable[size_t(i)], 12);
      for (int d = 1; d <= kDepartments; ++d) {
        const int16_t ratio = s.Ratio(s.Position(i, d));
        // amount[1] is the whole farm, so department d has its cost at d + 1: department 1 at 2,
        // department 6 at 7.
        const Money cost = row.amount[size_t(d + 1)];
        line += kTab + Amount(cost, 12) + kTab + Amount(Money::Yen(ratio), 3) + kTab +
                Amount(Money::FromDouble(Term(cost, ratio)), 12);
      }
    }
    Send(line + kCrLf);
    // Polled after each row but the last: once all rows are out, the totals, the bottom border and
    // the form feed follow without another check.
    if (i < s.accounts && (chart::PrintEscPressed() || !chart::PrinterTaking())) return;
  }

  TotalLine("    変動費計", s.variableTotal);
  TotalLine("    固定費計", s.fixedTotal);
  // Here both amount cells are filled: the cost from the total row, and under the variable amounts
  // the sum of the variable and fixed totals.
  std::string total = kRule1 + kBars + kTextStops + kTab + kFsA + "    総生産費用計" + kTab + kEscQ +
                      Amount(s.Total().amount[1], 12) + kTab + Amount(s.variableTotal[1] + s.fixedTotal[1], 12);
  for (int c = 2; c <= kColumns; ++c)
    total += kTab + Amount(s.Total().amount[size_t(c)], 12) + kTab + " " + kTab +
             Amount(s.variableTotal[size_t(c)] + s.fixedTotal[size_t(c)], 12);
  Send(total + kCrLf);
  Send(kEscQ + kFsA + BoxPiece(box::BottomLeft) + BoxPieces(box::BorderFill, 84) + BoxPiece(kBorderEnd) + kCr + kBorderStop + kFsA + kTab +
       BoxPiece(box::BottomRight) + kCrLf + pr201::kFf);
}

}  // namespace

void CostTablePrint() {
  const std::string title = std::string("固定費・変動費の分解") + (SimulationShown() ? " (ｼﾐｭﾚｰｼｮﾝ)" : "");
  const std::string question = "  " + title + "| | をプリントします | |" + "　 　プリント条件 | |" +
                               "機種　ＮＥＣ　ＰＣーＰＲ２０１系 | 用紙　Ｂ４　横　中央";
  // An answer of 0 leaves without printing. The job captures title by reference, so Lines has to
  // run before this function returns.
  if (ui::MessageBox(1, question, 10, 15, 19, 65, "", "", "") != 0)
    chart::PrintJobRun(5, "プリント", [&] { Lines(title); });
  ui::TextColorSet(7, 0);
}

}  // namespace costsplit
