// CHARTDEMO: the chart engine's sample charts on the graphics screen, one
// after another: columns side by side and stacked, lines with a missing
// point, bars, scatter points, a pie with a slice pulled out, a logarithmic
// axis and seventeen series. Return shows the next (after the last the
// first again), Esc ends.
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/font.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "ui/msgbox.h"
#include "ui/shell.h"

namespace {

using Table = std::vector<std::vector<float>>;
using Texts = std::vector<std::string>;

// Draws one sample at a time, chosen by gSample, inside the program shell's callbacks. FirstScreen
// sets the graphics mode and the fonts before it calls Show for the first time; after that OnKey
// moves gSample on and calls Show again. The samples take a common environment from Frame, change
// what differs and pass it with their data to the chart engine. They keep nothing between calls,
// so each can be drawn again in any order.
const Texts kDepartments = {"稲作", "野菜", "果樹", "酪農", "肉牛", "養豚"};
const Texts kItems = {"売上高", "変動費", "固定費"};

// The engine's initialisation comes first so that it cannot undo the settings made here. The
// environment is returned by value, so a sample's changes do not reach the next one.
chart::ChartEnvironment Frame(int type, int style, const std::string& title) {
  chart::ChartEnvironment env;
  chart::ChartEnvironmentInit(env, type, style);
  env.chartWindow = {0, 0, 639, 383, 0, -1, 1, 5};
  env.dataWindow.border = -1;
  env.dataWindow.borderColour = 8;
  env.mainTitle = {title, 3, 5, 2};
  env.subTitle = {"見本の農場", 2, 7, 2};
  env.x.title = {"部    門", 2, 5, 2};
  env.y.title = {"金　　額", 2, 5, 2};
  env.x.colour = env.y.colour = 8;
  env.legend.textColour = 5;
  env.legend.textFont = 2;
  env.x.tickFont = env.y.tickFont = 2;
  return env;
}

void Columns() {
  auto env = Frame(chart::kColumn, 1, "部門比較グラフ");
  env.y.grid = -1;
  // One inner list for each series, one value in it for each department: values[1][3] = 3300 is
  // the second item of the fourth department. The call's 6, 1, 3 are the points in a series and
  // the first and last series.
  const Table values = {{4200, 3100, 2800, 5100, 3900, 2600}, {2100, 1800, 1500, 3300, 2900, 1900},
                        {1200, 900, 1000, 1400, 800, 700}};
  chart::ChartSeriesDraw(env, kDepartments, values, 6, 1, 3, kItems);
}

void Stacked() {
  auto env = Frame(chart::kColumn, 2, "部門別収支（積み上げ）");
  // Signs are mixed within a column on purpose: the fifth department has 2, -3 and 1, so its stack
  // has parts on both sides of zero.
  const Table values = {{3, 2, 4, 1, 2, 3}, {-2, 1, -1, 2, -3, 1}, {1, 1, 2, -1, 1, 2}};
  chart::ChartSeriesDraw(env, kDepartments, values, 6, 1, 3, kItems);
}

void Lines() {
  auto env = Frame(chart::kLine, 1, "月別の推移");
  env.x.title.text = "月";
  const Texts months = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};
  // The missing value keeps April's place. Left out, May's 170 would move to April and the series
  // would have 11 values for the 12 asked for.
  const Table values = {{120, 135, 150, chart::kMissingValue, 170, 190, 210, 205, 180, 160, 140, 130},
                        {80, 85, 90, 95, 100, 110, 120, 125, 115, 100, 90, 85}};
  chart::ChartSeriesDraw(env, months, values, 12, 1, 2, Texts{"収入", "支出"});
}

void Bars() {
  auto env = Frame(chart::kBar, 1, "部門別の労働時間");
  // The bars lie on their side, so the values run along x and the departments along y; the titles
  // and the grid follow that.
  env.x.title.text = "時    間";
  env.y.title.text = "部    門";
  env.legend.place = 2;
  env.x.grid = -1;
  const Table values = {{820, 640, 910, 1500, 1200, 700}, {300, 420, 380, 900, 650, 410}};
  chart::ChartSeriesDraw(env, kDepartments, values, 6, 1, 2, Texts{"家族", "雇用"});
}

void Scatter() {
  auto env = Frame(chart::kScatter, 2, "部門分布グラフ");
  env.x.title.text = "売上高";
  env.y.title.text = "所得率";
  // Each department is a series of a single point, so that it gets its own legend name; hence 1
  // point and series 1 to 6. Rows of x and y pair up: the fourth point is (5100, 12.7).
  const Table x = {{4200}, {3100}, {2800}, {5100}, {3900}, {2600}};
  const Table y = {{22.5f}, {31.0f}, {18.2f}, {12.7f}, {9.4f}, {15.8f}};
  chart::ChartScatterDraw(env, x, y, 1, 1, 6, kDepartments);
}

void Pie() {
  auto env = Frame(chart::kPie, 1, "部門構成円グラフ(売上高)");
  const std::vector<float> values = {4200, 3100, 2800, 5100, 3900, 2600};
  // Runs parallel to values; the -1 pulls out the fourth slice, 5100 of 21700 or about 23.5
  // percent.
  const std::vector<int> explode = {0, 0, 0, -1, 0, 0};
  chart::ChartPieDraw(env, kDepartments, values, explode, 6);
}

void LogAxis() {
  auto env = Frame(chart::kLine, 1, "規模の比較（対数目盛）");
  // Makes the value axis logarithmic. The data run from 5 to 310000, and on a linear axis the
  // small values would lie flat on the base line. Values here must be above zero, which has no
  // logarithm.
  env.y.rangeType = 2;
  env.x.title.text = "年";
  const Texts years = {"H1", "H2", "H3", "H4", "H5"};
  const Table values = {{12, 150, 1800, 25000, 310000}, {5, 40, 700, 6000, 90000}};
  chart::ChartSeriesDraw(env, years, values, 5, 1, 2, Texts{"面積", "頭数"});
}

void Many() {
  auto env = Frame(chart::kColumn, 1, "十七の系列");
  env.legend.place = 1;
  Table values;
  Texts names;
  for (int s = 1; s <= 17; ++s) {
    // The first value rises from 1 to 17, the second falls from 17 to 1 and the third goes round
    // within 1 to 5: series 5 gets 5, 13, 1. The 17 in the draw call must match the loop's end.
    values.push_back({float(s), float(18 - s), float(s % 5 + 1)});
    names.push_back("系列" + std::to_string(s));
  }
  chart::ChartSeriesDraw(env, Texts{"甲", "乙", "丙"}, values, 3, 1, 17, names);
}

// The order here is the order of showing. kSampleCount follows from the array's size, so a new
// sample only needs its entry.
void (*const kSamples[])() = {Columns, Stacked, Lines, Bars, Scatter, Pie, LogAxis, Many};
constexpr int kSampleCount = int(sizeof kSamples / sizeof kSamples[0]);
int gSample = 0;

void Show() {
  platform::GraphicsClear();
  kSamples[gSample]();
  platform::Color(7, 0);
  platform::Locate(25, 3);
  platform::Print(std::to_string(gSample + 1) + "/" + std::to_string(kSampleCount) + "  Return 次へ　Esc 終了");
}

void FirstScreen() {
  chart::ChartScreenSet(88);
  if (chart::ChartError() == 25) {
    ui::MessageBox(1, "スクリーンモードが無効です", 10, 15, 14, 45, "", "", "");
    ui::ProgramEnd(0);
  }
  // Without the font file the engine writes in its built-in 8x8 font.
  if (chart::FontRegister("RIZID.FON") == 0)
    ui::MessageBox(1, "RIZID.FON　フォントファイルがありません", 10, 15, 13, 66, "", "", "");
  else
    chart::FontLoad("N1/N2/N3");
  Show();
}

void OnKey(const std::string& key) {
  if (key == "\x1B") ui::ProgramEnd(0);
  if (key == "\r") {
    // Wraps after the last sample: from 7, (7 + 1) % 8 gives 0. Other keys change nothing.
    gSample = (gSample + 1) % kSampleCount;
    Show();
  }
}

void Start() {
  ui::Program p;
  p.shape.menuBar = false;  // Return and Esc come as raw keys
  p.firstScreen = FirstScreen;
  p.onKey = OnKey;
  ui::ProgramRun(p);
}

}  // namespace

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "CHARTDEMO.EXE", Start); }
