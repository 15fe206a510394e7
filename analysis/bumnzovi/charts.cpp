/*
 * Draws the line, bar, pie and scatter charts from what Shown() holds and keeps the graph options
 * they are drawn with. The chart screens follow one path: FrameOpen must succeed, an environment
 * is built with its titles, ChartEnvironmentPrepare adds the shared look, the chart engine draws,
 * and KeysUntilLeft waits for the operator. Chart type and colours live in Graph(), so a choice
 * made in the two option dialogs shows from the next chart on.
 */
#include "analysis/bumnzovi/charts.h"

#include "analysis/bumnzovi/bumnzovi.h"
#include "base/text.h"
#include "chart/hardcopy.h"
#include "db/engine.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace bumnzovi {

namespace {

// The start of every chart screen; false when the mode was refused.
bool FrameOpen() {
  ui::TextColorSet(7, 0);
  db::FileClose();
  ScreenClear();
  chart::ChartScreenSet(88);
  // Error 25 alone counts as a refused mode; with another value the chart is still tried.
  if (chart::ChartError() != 25) return true;
  ui::MessageBox(1, "スクリーンモードが無効です", 10, 15, 14, 45, "", "", "");
  return false;
}

void KeysUntilLeft() {
  chart::ChartKeysUntilLeft();
  ui::TextColorSet(7, 0);
  ScreenClear();
}

chart::ChartEnvironment Environment(int type, int style, const std::string& title) {
  chart::ChartEnvironment env;
  chart::ChartEnvironmentInit(env, type, style);
  env.mainTitle.text = title;
  return env;
}

}  // namespace

// Runs after the callers have set their axis titles: it gives those titles a font and a colour and
// leaves their text alone, but it replaces the whole subtitle with the manager's name.
void ChartEnvironmentPrepare(chart::ChartEnvironment& env) {
  const GraphOptions& g = Graph();
  env.chartWindow.background = g.colours[1];
  env.chartWindow.border = -1;
  env.chartWindow.borderColour = 5;
  env.dataWindow.background = g.colours[2];
  env.dataWindow.border = -1;
  env.dataWindow.borderColour = 8;
  env.mainTitle.font = 3;
  env.mainTitle.colour = 5;
  env.mainTitle.justify = 2;
  env.subTitle = {ui::ManagerName(), 3, 5, 2};
  for (chart::ChartAxis* axis : {&env.x, &env.y}) {
    axis->title.font = 2;
    axis->title.colour = 5;
    axis->colour = 8;
  }
  env.legend.legend = -1;
  env.legend.textColour = 5;
  env.legend.textFont = 2;
  // With autosize at 0 the legend keeps to the corners below, x 540 to 634, a strip at the right
  // of the 640-pixel screen.
  env.legend.autosize = 0;
  env.legend.window.x1 = 540;
  env.legend.window.y1 = 64;
  env.legend.window.x2 = 634;
  env.legend.window.y2 = 256;
  env.legend.window.background = g.colours[2];
  env.legend.window.border = -1;
  env.legend.window.borderColour = 8;
}

void ComparisonChartScreen(int series, int mode) {
  if (!FrameOpen()) return;
  static const char* const kTitles[] = {"", "部門比較（収支、労働）グラフ", "部門比較グラフ", "部門単位当比較グラフ"};
  const Comparison& c = Shown();
  // A mode outside 1 to 3 falls back to title 2, which keeps the index inside kTitles.
  chart::ChartEnvironment env =
      Environment(Graph().typeFlag == 0 ? chart::kLine : chart::kColumn, 1, kTitles[mode >= 1 && mode <= 3 ? mode : 2]);
  env.x.title.text = "部    門";
  env.y.title.text = "金　　額";
  ChartEnvironmentPrepare(env);
  chart::ChartSeriesDraw(env, c.labels, c.series, int(c.labels.size()), 1, series, c.legends);
  KeysUntilLeft();
}

void PieChartScreen(const std::string& itemName) {
  if (!FrameOpen()) return;
  const Comparison& c = Shown();
  chart::ChartEnvironment env = Environment(chart::kPie, 1, "部門構成円グラフ(" + base::TrimField(itemName) + ")");
  ChartEnvironmentPrepare(env);
  const std::vector<int> flags(c.labels.size(), 0);
  chart::ChartPieDraw(env, c.labels, c.pie, flags, int(c.labels.size()));
  KeysUntilLeft();
}

void ScatterChartScreen(const std::string& xTitle, const std::string& yTitle) {
  if (!FrameOpen()) return;
  const Comparison& c = Shown();
  chart::ChartEnvironment env = Environment(chart::kScatter, 2, "部門分布グラフ");
  env.x.title.text = base::ZeroBytesAsBlanks(xTitle);
  env.y.title.text = base::ZeroBytesAsBlanks(yTitle);
  ChartEnvironmentPrepare(env);
  // A department is a series with a single point, so the series run from 1 to the number of labels
  // and each has its own legend.
  chart::ChartScatterDraw(env, c.x, c.y, 1, 1, int(c.labels.size()), c.legends);
  KeysUntilLeft();
}

void GraphTypeToggle() {
  const int b = ui::MessageBox(1, "　   　　グラフタイプ　| | 折れ線グラフ、棒グラフが切り変わります", 10, 15, 15, 55,
                               "折れ線グラフ", "棒グラフ", "");
  Graph().typeFlag = b == 2 ? -1 : 0;
}

void GraphColorDialog() {
  const std::vector<std::string> items = {"", "カラー １", "カラー ２", "カラー ３"};
  GraphColorApply(ui::ListPick(items, 3, "カラー"));
}

// ChartEnvironmentPrepare takes entry 1 for the chart window and entry 2 for the data window. A
// cancelled list hands in 0, which sets the colours of style 1 and does not keep the earlier ones.
void GraphColorApply(int style) {
  std::array<int, 5>& c = Graph().colours;
  if (style == 0 || style == 1)
    c = {0, 0, 0, 0, 0};
  else if (style == 2)
    c = {0, 10, 0, 9, 0};
  else
    c = {0, 10, 11, 9, 10};
}

}  // namespace bumnzovi
