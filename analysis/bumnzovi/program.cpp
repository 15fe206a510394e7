// The program's start, its menu bar, the main screen and the comparisons.
#include "analysis/bumnzovi/bumnzovi.h"
#include "analysis/bumnzovi/charts.h"
#include "analysis/bumnzovi/rows.h"
#include "analysis/bumnzovi/selection.h"
#include "analysis/bumnzovi/table.h"
#include "base/number.h"
#include "base/text.h"
#include "chart/font.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace bumnzovi {

namespace {

// Slots count from 1, and the selection list fills the same 15.
constexpr int kSlots = 15;

const WorkRow& Row(int i) { return Work().rows[size_t(i)]; }

// Undoes what a comparison leaves behind: it empties Shown(), which the fill functions append to,
// sets the text screen up again, and brings back the menu and mouse that ComparisonStart took
// away.
void MainScreenDraw() {
  ComparisonClear();
  platform::ScreenModeSet(88);
  ui::TextColorSet(7, 0);
  ScreenClear();
  ui::MenuShow();
  ui::MouseShow();
  ui::MenuEnable();
  platform::WindowReset();
  platform::ViewReset();
  ui::TextColorSet(0, 3);
  platform::Locate(2, 10);
  platform::Print("部門分析表グラフ" + std::string(5, ' ') + ui::EraName() + base::Str(ui::FiscalYear()) + " 年度" +
                  std::string(4, ' ') + ui::ManagerName());
  platform::Locate(25, 1);
  platform::Print("         <メニュ－ = GRPH>　<表印刷 = f・10>　<グラフ印刷 = f・10>       ");
  ui::TextColorSet(7, 0);
}

// Heads and labels of the departments; the farm total's head.
void DepartmentsSet() {
  Comparison& c = Shown();
  c.heads[1] = "総 合";
  for (int k = 1; k <= Work().departmentCount; ++k) {
    c.labels.push_back(DepartmentName(k));
    c.heads[size_t(k + 1)] = DepartmentName(k);
  }
}

// The work rows of the items, in order, up to the first that is blank or
// never filled (a free slot stands for the never-filled row 0).
std::vector<int> ItemsTaken(const std::vector<int>& rows) {
  std::vector<int> taken;
  for (int r : rows) {
    // A gap ends the list: with slots 1 and 3 filled and slot 2 free, only the item of slot 1 is
    // taken.
    if (NameBlank(Row(r))) break;
    taken.push_back(r);
  }
  return taken;
}

std::vector<int> SlotRows() {
  std::vector<int> rows;
  const ItemList& l = Items();
  // Two steps: the slot gives a row of the shown list, and map gives the work row behind it. In
  // the per-unit list, list row 17 in a slot leads to work row 24.
  for (int s = 1; s <= kSlots; ++s) rows.push_back(l.map[size_t(l.slots[size_t(s)])]);
  return rows;
}

float Float(Money m) { return float(m.ToDouble()); }

// Each item a series: its department values, as the chart gets them, and
// its amounts in the table (value(row, k) for department k, total(row)).
template <typename Value, typename Total>
int SeriesFill(const std::vector<int>& rows, Value value, Total total) {
  Comparison& c = Shown();
  DepartmentsSet();
  const std::vector<int> items = ItemsTaken(rows);
  const int n = Work().departmentCount;
  for (size_t s = 1; s <= items.size(); ++s) {
    const WorkRow& row = Row(items[s - 1]);
    c.titles[s] = row.name;
    c.legends.push_back(row.name);
    c.table[s][1] = total(row);
    std::vector<float> values;
    for (int k = 1; k <= n; ++k) {
      const Money m = value(row, k);
      // The chart gets a float, while the table keeps the exact amount.
      values.push_back(Float(m));
      c.table[s][size_t(k + 1)] = m;
    }
    c.series.push_back(values);
  }
  return int(items.size());
}

Money Department(const WorkRow& row, int k) { return row.kin[size_t(k + 1)]; }
Money Total(const WorkRow& row) { return row.kin[1]; }

int Identity(int r) { return r; }
// Per unit: the amounts and the hours, not the ratios.
int UnitRow(int r) { return r <= 16 ? r : r == 17 ? 24 : 25; }

// The list shown under its headings; false when the operator cancelled.
bool Chosen(int count, int (*map)(int), int row1Col, const std::string& heading, int row3Col,
            const std::string& hint) {
  // The list must be made first; it also drops the choices of the previous comparison.
  ItemListMake(count, map);
  ScreenClear();
  ui::TextColorSet(6, 0);
  platform::Locate(1, row1Col);
  platform::Print(heading);
  platform::Locate(3, row3Col);
  platform::Print(hint);
  ui::TextColorSet(7, 0);
  // Must start at 0, because ItemSelectionList writes it only when the operator cancels.
  int cancelled = 0;
  ItemSelectionList(cancelled);
  return cancelled == 0;
}

// Menu and mouse stay off through the list, table and chart; the MainScreenDraw that Action runs
// afterwards turns them on again.
void ComparisonStart() {
  ui::MenuDisable();
  ui::MouseHide();
}

const char* const kUpTo15 = "最高１５列の項目が選択できます";

void FixedComparison() {
  ComparisonStart();
  // The first blank row ends the series, so a summary without item 12 leaves items 1 and 5 and
  // drops 10 and 11 as well.
  const int m = SeriesFill({1, 5, 12, 10, 11}, Department, Total);
  ComparisonTableShow("部門比較（収支、労働）表");
  ComparisonChartScreen(m, 1);
}

void ChosenComparison() {
  ComparisonStart();
  // A plain return is enough on cancel, since Action redraws the main screen.
  if (!Chosen(29, Identity, 33, "部門比較の項目選択", 28, kUpTo15)) return;
  const int m = SeriesFill(SlotRows(), Department, Total);
  ComparisonTableShow("部門比較表");
  ComparisonChartScreen(m, 2);
}

// value x unit / quantity of the column, 0 for a quantity of 0.
Money PerUnit(Money value, int column) {
  const Money q = Work().units[1].kin[size_t(column)], u = Work().units[2].kin[size_t(column)];
  if (q == Money{}) return Money{};
  return Money::FromDouble(value.ToDouble() * u.ToDouble() / q.ToDouble());
}

void PerUnitComparison() {
  ComparisonStart();
  if (!Chosen(18, UnitRow, 20, "部門単位当比較の項目選択（単位当たり計算します）", 28, kUpTo15)) return;
  // Department k reads column k + 1 and the total column 1, each with its own quantity, so the
  // total is not the sum of the departments.
  const int m = SeriesFill(
      SlotRows(), [](const WorkRow& r, int k) { return PerUnit(r.kin[size_t(k + 1)], k + 1); },
      [](const WorkRow& r) { return PerUnit(r.kin[1], 1); });
  ComparisonTableShow("部門単位当比較表");
  ComparisonChartScreen(m, 3);
}

void CompositionPie() {
  ComparisonStart();
  if (!Chosen(18, UnitRow, 26, "部門構成比較（円グラフ）の項目選択", 12,
              "１列だけの項目が選択できます（金額が－の場合正確には現せません）"))
    return;
  Comparison& c = Shown();
  DepartmentsSet();
  // Only slot 1 counts, whatever else was chosen. With the slot free this is the never-filled row
  // 0.
  const WorkRow& row = Row(Items().map[size_t(Items().slots[1])]);
  for (int k = 1; k <= Work().departmentCount; ++k) {
    c.pie.push_back(Float(Department(row, k)));
    c.table[1][size_t(k + 1)] = Department(row, k);
  }
  c.table[1][1] = row.kin[1];
  c.titles[1] = row.name;
  ComparisonTableShow("部門構成表(" + base::TrimField(row.name) + ")");
  PieChartScreen(row.name);
}

// Item 1 across, item 2 up; each department its own series of one point.
void Scatter(const WorkRow& x, const WorkRow& y, const std::string& xTitle, const std::string& yTitle) {
  Comparison& c = Shown();
  DepartmentsSet();
  for (int k = 1; k <= Work().departmentCount; ++k) {
    // The braces make a vector of one value, the single point of this department's series.
    c.x.push_back({Float(Department(x, k))});
    c.y.push_back({Float(Department(y, k))});
    c.table[1][size_t(k + 1)] = Department(x, k);
    c.table[2][size_t(k + 1)] = Department(y, k);
    c.legends.push_back(DepartmentName(k));
  }
  c.table[1][1] = x.kin[1];
  c.table[2][1] = y.kin[1];
  c.titles[1] = xTitle;
  c.titles[2] = yTitle;
  ComparisonTableShow("部門分布表");
  ScatterChartScreen(xTitle, yTitle);
}

void DefaultScatter() {
  ComparisonStart();
  // Item 26 is the ratio that RatiosMake works out, item 19 the summary row 81. The titles are
  // fixed here and not read from the rows.
  Scatter(Row(26), Row(19), "所得率", "労働生産性");
}

void ChosenScatter() {
  ComparisonStart();
  // Needs slots 1 and 2; a free one leads to row 0.
  if (!Chosen(29, Identity, 34, "部門分布の項目選択", 28, "選択１が横線 選択２が縦線です")) return;
  const ItemList& l = Items();
  const WorkRow& x = Row(l.map[size_t(l.slots[1])]);
  const WorkRow& y = Row(l.map[size_t(l.slots[2])]);
  Scatter(x, y, x.name, y.name);
}

// A menu action, then the main screen again.
std::function<void()> Action(void (*run)()) {
  return [run] {
    ui::TextColorSet(7, 0);
    run();
    MainScreenDraw();
  };
}

std::function<void()> HandOver(const std::string& name) {
  // The name is captured by copy because the menu keeps the function after the argument is gone.
  // The redraw is for a hand-over that comes back.
  return [name] {
    ui::TextColorSet(7, 0);
    ui::HandOverTo(name);
    MainScreenDraw();
  };
}

// Item 0 of a menu is its heading and has no action; the numbers after it give the item's place in
// the menu.
ui::MenuTable MenuTableMake() {
  return {
      {1, 0, "A ﾒﾆｭ1"},
      {1, 1, "S 部門比較（収支、労働）ｸﾞﾗﾌ", 1, Action(FixedComparison)},
      {1, 2, "D 部門比較（選択）ｸﾞﾗﾌ", 1, Action(ChosenComparison)},
      {1, 3, "F 部門単位当比較（選択）ｸﾞﾗﾌ", 1, Action(PerUnitComparison)},
      {1, 4, "Z 分析総括表", 1, HandOver("MURVEL.EXE")},
      {1, 5, "Z 決算、資金繰", 1, HandOver("BOLDE.EXE")},
      {1, 6, "X 経営分析１（部門別損益）", 1, HandOver("TEPLOR.EXE")},
      {1, 7, "Q 終 了", 1, HandOver("QEV.EXE")},
      {2, 0, "S ﾒﾆｭ2"},
      {2, 1, "A 部門構成（円）グラフ", 1, Action(CompositionPie)},
      {2, 2, "S 部門分布グラフ", 1, Action(DefaultScatter)},
      {2, 3, "D 部門分布（選択）グラフ", 1, Action(ChosenScatter)},
      {4, 0, "G ｸﾞﾗﾌﾀｲﾌﾟ"},
      {4, 1, "A 折れ線、棒グラフ", 1, Action(GraphTypeToggle)},
      {4, 2, "S グラフカラー", 1, Action(GraphColorDialog)},
  };
}

void FontsLoad() {
  // The charts ask for fonts by number, so loading comes before the first of them. A missing file
  // is told and the program goes on.
  if (ui::ProgramFileFound("RIZID.FON", "RIZID.FON")) {
    chart::FontRegister("RIZID.FON");
    chart::FontLoad("N1/N2/N3");
  } else {
    ui::MessageBox(1, "RIZID.FON　フォントファイルがありません", 10, 15, 13, 66, "", "", "");
  }
}

ui::Program ProgramMake() {
  ui::Program p;
  p.shape.display = ui::DisplayStep::BeforeMenuInit;
  p.shape.mouse = ui::MouseStart::ResetThenShow;
  p.menu = MenuTableMake();
  // The work rows are read once here; later comparisons use them from memory, even after a chart
  // screen has closed the files.
  p.firstScreen = [] {
    FontsLoad();
    DepartmentRowsRead();
    MainScreenDraw();
  };
  // The key itself is ignored; the screen is just drawn afresh.
  p.onKey = [](const std::string&) { MainScreenDraw(); };
  return p;
}

ui::Program& TheProgram() {
  // Built at the first call, so it does not depend on the order in which other files initialise
  // their globals.
  static ui::Program p = ProgramMake();
  return p;
}

void ProgramReset() { TheProgram() = ProgramMake(); }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("bumnzovi.program", platform::ResetLayer::Program, ProgramReset);

}  // namespace

void DepartmentComparisonMain() { ui::ProgramRun(TheProgram()); }

}  // namespace bumnzovi
