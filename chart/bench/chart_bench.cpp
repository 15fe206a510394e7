// Goals: 15 series x 6 categories with a legend, as columns and as lines,
// and a pie of 6 slices, each drawn whole in under 5 ms; ChartNumberFormat
// under 1 us.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chart/chart.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

// A machine with the chart mode set; the engine writes in its built-in font.
struct Screen {
  // The mode has to be set before anything is drawn: an operation run while the engine's mode is
  // still 0 stops with error 25. 88 is one of the modes ChartMode accepts.
  Screen() {
    platform::MachineCreatePrivate();
    platform::GraphicsReset();
    platform::DrawReset();
    chart::ChartScreenSet(88);
  }
};

struct Data {
  std::vector<std::string> categories = {"Rice", "Veg", "Fruit", "Dairy", "Beef", "Pork"};
  std::vector<std::vector<float>> values;
  std::vector<std::string> series;
  Data() {
    for (int s = 1; s <= 15; ++s) {
      values.push_back({});
      // The factor s % 4 + 1 gives neighbouring series different slopes. Series 1 starts at 100 +
      // 37 * 1 * 2 = 174, and series 15 ends at 1500 + 37 * 6 * 4 = 2388, the largest value.
      for (int c = 1; c <= 6; ++c) values.back().push_back(float(100 * s + 37 * c * (s % 4 + 1)));
      series.push_back("Item " + std::to_string(s));
    }
  }
};

void SeriesChart(benchmark::State& state, int type) {
  Screen screen;
  Data d;
  for (auto _ : state) {
    // An operation writes its computed scales and windows back into the record, so a fresh one per
    // pass makes each pass start from the same defaults.
    chart::ChartEnvironment env;
    chart::ChartEnvironmentInit(env, type, 1);
    env.mainTitle.text = "Departments";
    chart::ChartSeriesDraw(env, d.categories, d.values, 6, 1, 15, d.series);
    // Warnings below 100 count as failures here too, since the test is for any code other than 0.
    if (chart::ChartError()) state.SkipWithError("chart error");
  }
}

void BM_Columns15x6(benchmark::State& state) { SeriesChart(state, chart::kColumn); }
void BM_Lines15x6(benchmark::State& state) { SeriesChart(state, chart::kLine); }

void BM_Pie6(benchmark::State& state) {
  Screen screen;
  Data d;
  const std::vector<float> values = {4200, 3100, 2800, 5100, 3900, 2600};
  // A value other than 0 pulls a slice out, here the fourth and largest. The array needs an entry
  // for each of the 6 points, or the operation stops with error 209.
  const std::vector<int> explode = {0, 0, 0, -1, 0, 0};
  for (auto _ : state) {
    chart::ChartEnvironment env;
    chart::ChartEnvironmentInit(env, chart::kPie, 1);
    chart::ChartPieDraw(env, d.categories, values, explode, 6);
    if (chart::ChartError()) state.SkipWithError("chart error");
  }
}

void BM_NumberFormat(benchmark::State& state) {
  float v = 1.2345f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(chart::ChartNumberFormat(v, 2, 1));
    benchmark::DoNotOptimize(chart::ChartNumberFormat(v * 1e9f, 2, 2));
    // The step changes the input from pass to pass. At the start the two calls give "1.23" and
    // "1.23E+9"; the time reported is for both together.
    v += 0.001f;
  }
}

BENCHMARK(BM_Columns15x6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines15x6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pie6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberFormat);

}  // namespace
