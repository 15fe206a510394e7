/*
 * Switches the display between the current year and a simulation, and fills the simulation from
 * one of four sources: names only, a copy of the current year, the cash-flow table or the saved
 * rows. SimulationSwitch runs the switch window, lets Accepted act on the ticked buttons and opens
 * the sales window when that returns true. Each source clears State().simulation before filling it
 * and sets displayMode. Accepted resets mainProductSales before a source runs, since a source may
 * add to it or leave it alone. Amount column 1 is the whole farm, and department d is at d + 1.
 */
#include "analysis/costsplit/simulation.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "analysis/costsplit/costsplit.h"
#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace costsplit {

namespace summary = db::bunsekisoukatu;
namespace cashflow = db::sikinguri;

namespace {

// The buttons of the switch window.
enum SwitchButton { kCurrentYear = 1, kSimulation, kEmpty, kCopy, kCashFlow, kFileRead, kAccept };

constexpr int16_t kSalesOfTheYearRow = 60;
// The saved row numbers have to agree with those SimulationSave writes; kSavedRatiosFirst is its
// base 1000 plus 1.
constexpr int16_t kSavedSalesRow = 160, kSavedVariableRow = 185, kSavedFixedRow = 187;
constexpr int16_t kSavedHeadingRows = 200;
constexpr int16_t kSavedRatiosFirst = 1001;
// Five rows are held back, four for the imputed costs and one left unnamed, so that a full import
// still fits the simulation's limit.
constexpr int kCashFlowCostLines = kSimulationAccounts - 5;
constexpr int kCashFlowMonths = 13;

const char* const kTooMany = "シミュレーションは４９科目までです";

// State 2 means ticked. OffSet brings a ticked button back to 1 and leaves one in another state
// alone.
bool On(int b) { return ui::ButtonState(b) == 2; }
void OffSet(int b) {
  if (On(b)) ui::ButtonStateSet(b, 1);
}

// The simulation's heading names from entry 1 on; the codes stay.
void HeadingNamesSet(std::initializer_list<const char*> names) {
  int k = 1;
  for (const char* n : names) State().simulation.headings[size_t(k++)].name = base::FitField(n, 16);
}

Columns Amounts(const db::Record& r) {
  Columns c{};
  for (int k = 1; k <= kColumns; ++k) c[size_t(k)] = r.Amount(summary::KIN, k);
  return c;
}

// The amounts of a summary row, when it is there.
bool SummaryRowRead(int16_t no, Columns& out) {
  // When the row is missing, out stays as it was, so callers must have set their default
  // beforehand.
  db::SeekEqual(kFileSummary, {no});
  if (db::TableEof(kFileSummary)) return false;
  out = Amounts(db::RecordRetrieve(kFileSummary));
  return true;
}

// True when accepted; false on Esc or a menu choice.
bool SwitchWindowRun() {
  ui::WindowOpen(1, 7, 20, 20, 54, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "ｼﾐｭﾚｰｼｮﾝ");
  ui::WindowPrintAt(1, 5, "シミュレーション切り替え");
  ui::WindowPrintAt(7, 5, "シミュレーションデータ選択");
  ui::WindowBox(2, 3, 5, 30);
  ui::WindowBox(8, 3, 13, 30);
  const std::array<const char*, 6> texts = {"本年度費用",   "シミュレーション", "書込み",
                                            "本年度コピー", "資金繰りコピー",   "ファイル読込み"};
  // Both arrays follow SwitchButton from 1 to 6, shifted by one. Rows 3 and 4 lie in the upper
  // box, 9 to 12 in the lower.
  const std::array<int, 6> rows = {3, 4, 9, 10, 11, 12};
  for (int b = kCurrentYear; b <= kFileRead; ++b)
    ui::ButtonOpen(b, 1, texts[size_t(b - 1)], rows[size_t(b - 1)], 5, 0, 0, ui::kButtonTick);
  ui::ButtonOpen(kAccept, 1, "確認", 14, 15, 0, 0, ui::kButtonPush);

  int f = kCurrentYear;
  for (;;) {
    ui::DialogRun(f, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        if (b < kCurrentYear || b > kAccept) break;
        ui::ButtonFocusMove(f, b);
        if (b == kAccept) return true;
        ui::ButtonToggle(b);
        // After a click the other sources go off, so at most one of them stays ticked. While the
        // current year is ticked, the range starts at kSimulation and clears that as well.
        // kCurrentYear itself lies outside this loop; Accepted tests it before the rest.
        for (int o = On(kCurrentYear) ? kSimulation : kEmpty; o <= kFileRead; ++o)
          if (o != b) OffSet(o);
        break;
      }
      // Enter toggles and usually moves the focus on as well: to 確認 when the choice is complete,
      // from kSimulation to the first source, and from a source just unticked to the next button.
      case ui::event::Enter:
        if (f == kAccept) return true;
        ui::ButtonToggle(f);
        if (f == kCurrentYear) {
          if (!On(kCurrentYear)) break;
          for (int o = kSimulation; o <= kFileRead; ++o) OffSet(o);
          ui::ButtonFocusMove(f, kAccept);
        } else if (f == kSimulation) {
          if (On(kSimulation)) OffSet(kCurrentYear);
          ui::ButtonFocusMove(f, kEmpty);
        } else if (On(f)) {
          // A source implies the simulation, so the current year goes off with the other sources
          // and kSimulation is ticked. Choosing kCopy thus leaves buttons 2 and 4 on.
          for (int o = kCurrentYear; o <= kFileRead; ++o)
            if (o != f && o != kSimulation) OffSet(o);
          ui::ButtonStateSet(kSimulation, 2);
          ui::ButtonFocusMove(f, kAccept);
        } else {
          ui::ButtonFocusMove(f, f + 1);
        }
        break;
      case ui::event::Up:
        if (f > kCurrentYear) ui::ButtonFocusMove(f, f - 1);
        break;
      case ui::event::Down:
        if (f < kAccept) ui::ButtonFocusMove(f, f + 1);
        break;
      case ui::event::Esc:
      case ui::event::Menu: return false;
      default: break;
    }
  }
}

// "書込み" (names only) and "本年度コピー" (whole rows, ratios and the year's sales).
void FromCurrentYear(bool copy) {
  CostSplitState& g = State();
  g.displayMode = kShowSimulation;
  g.cashFlowSet = false;
  const DecompositionSet& cur = g.current;
  DecompositionSet& sim = g.simulation;
  sim.Clear();
  const int n = cur.accounts;
  // Has to be set before the total row and the ratio positions are used, because both follow from
  // the account count.
  sim.accounts = std::min(n, kSimulationAccounts);
  // Without copy the row keeps its name and gets zero amounts.
  for (int i = 1; i <= sim.accounts; ++i)
    sim.rows[size_t(i)] = copy ? cur.rows[size_t(i)] : CostRow{cur.rows[size_t(i)].name, {}};
  if (copy) {
    sim.Total() = cur.Total();
    // Each set works out a position from its own account count. When the current year is cut to
    // the limit, the same account and department can have different positions in the two sets, so
    // the ratios are copied cell by cell.
    for (int d = 1; d <= kDepartments; ++d)
      for (int i = 1; i <= sim.accounts; ++i) sim.RatioSet(sim.Position(i, d), cur.Ratio(cur.Position(i, d)));
  }
  HeadingNamesSet({"シミュ総 合", "ｼﾐｭﾚｰｼｮﾝ1", "ｼﾐｭﾚｰｼｮﾝ2", "ｼﾐｭﾚｰｼｮﾝ3", "ｼﾐｭﾚｰｼｮﾝ4", "ｼﾐｭﾚｰｼｮﾝ5", "ｼﾐｭﾚｰｼｮﾝ6"});
  if (n > sim.accounts) ui::MessageBox(1, kTooMany, 10, 10, 12, 50, "", "", "");
  // If the year's sales row is missing, the zeros set in Accepted remain.
  if (copy) SummaryRowRead(kSalesOfTheYearRow, g.mainProductSales);
}

// 1 the plan, 3 the draft, 0 none.
int CashFlowChoice() {
  ui::WindowOpen(2, 7, 40, 11, 65, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "資金繰り");
  ui::WindowPrintAt(1, 5, "資金繰り選択");
  ui::ButtonOpen(1, 1, "資金繰り計画表", 3, 3, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "資金繰り計画作成表", 4, 3, 0, 0, ui::kButtonPush);
  int f = 0;
  ui::ButtonFocusMove(f, 1);
  for (;;) {
    ui::DialogRun(f, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Up: ui::ButtonFocusMove(f, 1); break;
      case ui::event::Down: ui::ButtonFocusMove(f, 2); break;
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        // A click moves the focus without choosing; Enter takes the focused button.
        if (b == 1 || b == 2) ui::ButtonFocusMove(f, b);
        break;
      }
      // The result is the section number CashFlowImport looks for in NENNO, which is why the
      // second button gives 3.
      case ui::event::Enter: return f == 1 ? 1 : 3;
      case ui::event::Esc:
      case ui::event::Menu: return 0;
      default: break;
    }
  }
}

Money MonthsSum(const db::Record& r) {
  Money sum{};
  // Adds 13 amounts at subscripts 0 to 12, unlike the summary amounts, which are read from 1 on.
  for (int k = 0; k < kCashFlowMonths; ++k) sum += r.Amount(cashflow::KIN, k);
  return sum;
}

// The bounds of both tests are inclusive: 579 is a sales code and 580 is neither; 830 and 850 are
// costs, while 831 to 849 are passed over.
bool SalesCode(double v) { return v >= 500 && v <= 579; }
bool CostCode(double v) { return (v >= 600 && v <= 830) || v == 850 || v == 920 || v == 930; }

// False when the plan holds no line of that section.
bool CashFlowImport(int section) {
  CostSplitState& g = State();
  DecompositionSet& sim = g.simulation;
  g.cashFlowSet = true;
  // Cleared before the lookup, so a section without lines leaves an empty simulation and the
  // current year on display.
  sim.Clear();
  g.displayMode = kShowCashFlow;
  db::CatalogueTableOpen(ui::DataPath(), "sikinguri", kFileCashFlow);
  db::IndexSet(kFileCashFlow, "noidx");
  const int16_t c = int16_t(section);
  db::SeekGreaterOrEqual(kFileCashFlow, {c});
  db::Record r(db::kSikinguriLayout);
  if (!db::TableEof(kFileCashFlow)) db::RecordRetrieve(kFileCashFlow, r);
  // The seek can stop at a later section, so the row's own number is checked besides the end of
  // the table.
  if (db::TableEof(kFileCashFlow) || r.I16(cashflow::NENNO) != c) {
    ui::MessageBox(1, "資金繰りのデータがありません", 10, 10, 13, 38, "", "", "");
    g.displayMode = kShowCurrent;
    return false;
  }
  int lines = 0;
  bool tooMany = false;
  while (!db::TableEof(kFileCashFlow)) {
    db::RecordRetrieve(kFileCashFlow, r);
    if (r.I16(cashflow::NENNO) != c) break;
    const double code = base::Val(r.Str(cashflow::KOD));
    if (SalesCode(code)) {
      // Sales are added to column 2, department 1, line by line.
      g.mainProductSales[2] += MonthsSum(r);
    } else if (CostCode(code)) {
      // Past the limit, cost names are dropped but the scan goes on, so later sales lines still
      // count. The message waits until the scan is over.
      if (lines < kCashFlowCostLines)
        sim.rows[size_t(++lines)].name = base::FitField(r.Str(cashflow::KAM), 20);
      else
        tooMany = true;
    }
    db::MoveNext(kFileCashFlow);
  }
  const char* const imputed[] = {"家族労働見積額", "流動資本利子", "固定資本利子", "自作地地代"};
  for (int k = 0; k < 4; ++k) sim.rows[size_t(lines + 1 + k)].name = base::FitField(imputed[k], 20);
  // Ten cost lines put the imputed costs in rows 11 to 14; row 15 stays unnamed but counts as an
  // account, which makes 15.
  sim.accounts = lines + 5;
  if (tooMany) ui::MessageBox(1, kTooMany, 10, 10, 12, 50, "", "", "");

  // The amounts come in a second pass that looks up each name within the section. Switching the
  // index during the first pass would change the order that pass follows.
  db::IndexSet(kFileCashFlow, "nenidx");
  for (int j = 1; j <= lines; ++j) {
    CostRow& row = sim.rows[size_t(j)];
    const std::string name = base::TrimRight(row.name);
    db::SeekGreaterOrEqual(kFileCashFlow, {c, name});
    if (db::TableEof(kFileCashFlow)) continue;
    db::RecordRetrieve(kFileCashFlow, r);
    // A greater-or-equal seek can land on another name or section, so both are compared, with
    // trailing blanks cut because the row's name was fitted to 20. A row without a match keeps
    // zero amounts.
    if (r.I16(cashflow::NENNO) != c || base::TrimRight(r.Str(cashflow::KAM)) != name) continue;
    row.name = base::FitField(r.Str(cashflow::KAM), 20);
    row.amount[2] += MonthsSum(r);
  }
  HeadingNamesSet({"シミュ総 合", section == 1 ? "ｼﾐｭ資金繰計画表" : "ｼﾐｭ資金繰作成表", "ｼﾐｭﾚｰｼｮﾝ2", "ｼﾐｭﾚｰｼｮﾝ3",
                   "ｼﾐｭﾚｰｼｮﾝ4", "ｼﾐｭﾚｰｼｮﾝ5", "ｼﾐｭﾚｰｼｮﾝ6"});
  return true;
}

// False when no simulation was saved.
bool SavedSimulationRead() {
  CostSplitState& g = State();
  DecompositionSet& sim = g.simulation;
  g.displayMode = kShowSimulation;
  g.cashFlowSet = false;
  db::SeekEqual(kFileSummary, {int16_t(kSimulationFirstRow)});
  if (db::TableEof(kFileSummary)) {
    ui::MessageBox(1, "ファイルのデータがありません", 10, 10, 12, 38, "", "", "");
    g.displayMode = kShowCurrent;
    return false;
  }
  sim.Clear();
  int read = 0;
  db::Record r(db::kBunsekisoukatuLayout);
  // The limit leaves room for the total row behind the last possible account.
  while (!db::TableEof(kFileSummary) && read < kSimulationAccounts + 1) {
    db::RecordRetrieve(kFileSummary, r);
    sim.rows[size_t(++read)] = CostRow{r.Str(summary::KAMOKU), Amounts(r)};
    if (base::TrimField(r.Str(summary::KAMOKU)) == "総生産費用") break;
    db::MoveNext(kFileSummary);
  }
  // The last row read serves as the total, which the set keeps right behind its accounts. Saved
  // rows 101 to 103 with 総生産費用 at 104 give read = 4 and accounts = 3.
  sim.accounts = read - 1;
  SummaryRowRead(kSavedSalesRow, g.mainProductSales);
  // The totals as saved: the next compute of the simulation makes them anew,
  // and a simulation saved while the current year was shown is not computed
  // before the next save.
  SummaryRowRead(kSavedVariableRow, sim.variableTotal);
  SummaryRowRead(kSavedFixedRow, sim.fixedTotal);
  for (int k = 1; k <= kColumns; ++k) {
    db::SeekEqual(kFileSummary, {int16_t(kSavedHeadingRows + k)});
    if (db::TableEof(kFileSummary)) break;
    db::RecordRetrieve(kFileSummary, r);
    const std::string name = r.Str(summary::KAMOKU);
    Heading& h = sim.headings[size_t(k)];
    // Takes apart the code-then-name text SimulationSave wrote: two bytes of code, then the name
    // from position 3.
    h.code = name.substr(0, 2);
    h.name = base::FitField(base::SjisMid(name, 3), 16);
    // Replaces the kShowSimulation set above, so a simulation saved while the current year was on
    // display comes back with the current year shown. The last heading row read decides.
    g.displayMode = base::RoundToInt16(r.Amount(summary::KIN, 1).ToDouble());
  }
  db::SeekEqual(kFileRatios, {kSavedRatiosFirst});
  db::Record q(db::kVariableRatioLayout);
  // p counts rows in key order and does not look at their numbers, so the saved ratios must run
  // without gaps: 1001 goes to position 1, 1002 to position 2.
  for (int p = 1; p <= sim.RatioCapacity() && !db::TableEof(kFileRatios); ++p) {
    db::RecordRetrieve(kFileRatios, q);
    sim.RatioSet(p, q.I16(db::variableratio::RATIO));
    db::MoveNext(kFileRatios);
  }
  return true;
}

void SalesWindow() {
  Columns& sales = State().mainProductSales;
  ui::WindowOpen(3, 13, 43, 23, 76, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "売上額");
  ui::WindowPrintAt(1, 1, "主産物売上額（副産物雑収入を除く）");
  for (int k = 1; k <= kColumns; ++k) {
    ui::WindowPrintAt(k + 2, 2, base::ZeroBytesAsBlanks(State().simulation.headings[size_t(k)].name));
    // Field numbers equal the amount columns, so k can also read the texts back at the end; the
    // window row is k + 2.
    ui::EditFieldOpen(k, base::Str(sales[size_t(k)]), k + 2, 18, 0, 5, 11, 12);
  }
  constexpr int kConfirm = 1;
  ui::ButtonOpen(kConfirm, 1, "確認", 11, 15, 0, 0, ui::kButtonPush);

  int field = 1, button = 0;  // the focus: a field, or the button
  // button is 0 while a field has the focus, and field keeps its number while the button has it.
  // DialogRun is given 0 for the field in that case.
  const auto toButton = [&] { ui::ButtonFocusMove(button, kConfirm); };
  const auto toField = [&](int k) {
    ui::ButtonFocusMove(button, 0);
    field = k;
  };
  for (bool done = false; !done;) {
    ui::DialogRun(button, button ? 0 : field);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: done = ui::DialogQuery(ui::query::Button) == kConfirm; break;
      case ui::event::EditField: toField(ui::DialogQuery(ui::query::EditField)); break;
      // Enter walks down the fields to 確認 and closes the window from there.
      case ui::event::Enter:
        if (button)
          done = true;
        else if (field < kColumns)
          ++field;
        else
          toButton();
        break;
      case ui::event::Down:
        if (button) break;
        if (field < kColumns)
          ++field;
        else
          toButton();
        break;
      case ui::event::Up:
        if (button)
          toField(kColumns);
        else if (field > 1)
          --field;
        break;
      case ui::event::Esc:
      // Esc ends the loop just as 確認 does, and the texts are stored below either way: this window
      // has no cancel.
      case ui::event::Menu: done = true; break;
      default: break;
    }
  }
  for (int k = 1; k <= kColumns; ++k) sales[size_t(k)] = Money::FromDouble(base::Val(ui::EditFieldText(k)));
}

// After acceptance: whether the sales window follows.
bool Accepted() {
  CostSplitState& g = State();
  // The states are copied before CashFlowChoice opens its own buttons under the numbers 1 and 2.
  // Entries are indexed by button number, so entry 0 is unused.
  std::array<bool, kAccept> on{};
  for (int b = kCurrentYear; b <= kFileRead; ++b) on[size_t(b)] = On(b);
  if (on[kCurrentYear]) {
    g.displayMode = kShowCurrent;  // the current set as it stands: unsaved ratios stay
    return false;
  }
  const bool filling = on[kEmpty] || on[kCopy] || on[kCashFlow] || on[kFileRead];
  // The simulation alone brings back the existing set with its sales, so this case has to be
  // settled before the sales are reset.
  if (on[kSimulation] && !filling) {
    g.displayMode = kShowSimulation;
    return true;
  }
  g.mainProductSales = {};
  if (on[kEmpty] || on[kCopy]) {
    // kEmpty takes precedence: a copy is made when it is off.
    FromCurrentYear(!on[kEmpty]);
    return true;
  }
  if (on[kCashFlow]) {
    const int section = CashFlowChoice();
    // A cancelled choice gives 0, and then neither the import nor the sales window follows.
    return section != 0 && CashFlowImport(section);
  }
  if (on[kFileRead]) return SavedSimulationRead();
  return true;
}

}  // namespace

void SimulationSwitch() {
  // Each step runs if the one before succeeded: Esc in the switch window skips both others, and a
  // source without data skips the sales window.
  if (SwitchWindowRun() && Accepted()) SalesWindow();
  ui::TextColorSet(7, 0);
  ui::WindowClose(0);
  // Runs on every path, although the table is opened in CashFlowImport alone.
  db::FileClose(kFileCashFlow);
}

}  // namespace costsplit
