// BUMNZOVI's two goals: the start-up reading of a summary of 1 000 rows
// (six departments, their labour hours; goal under 20 ms) and one
// comparison chart of 15 items by 6 departments drawn (goal under 10 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "analysis/bumnzovi/bumnzovi.h"
#include "analysis/bumnzovi/charts.h"
#include "analysis/bumnzovi/rows.h"
#include "chart/chart.h"
#include "db/engine.h"
#include "db/fixture.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "testing/books.h"

namespace {

const char* const kData = "C:\\DATA\\";

// A private machine for one benchmark, with C: mapped to a fresh temporary directory. The drive
// must be mapped before the books session is set, since kData lies on it.
struct Farm {
  std::filesystem::path dir;
  Farm() {
    // mkdtemp overwrites the X's in place, so the name must be a writable array.
    char name[] = "/tmp/bumnzovi-bench-XXXXXX";
    dir = mkdtemp(name);
    platform::ModulesReset();
    platform::MachineCreatePrivate();
    platform::DriveMap('C', dir.string());
    qevtest::BooksSessionSet(kData);
  }
  ~Farm() {
    // The engine is reset before the directory holding its tables is deleted.
    db::EngineReset();
    std::filesystem::remove_all(dir);
  }
};

// Each row's KIN(1), 7000, is the sum of its six departments: 5 x 1000 + 2000. Item numbers in
// KAMOKU repeat every 100 rows, so NO 101 is again "(1)ITEM", while NO itself stays unique.
std::string Summary(int rows) {
  std::string f = "table SUI.DAT BUMON\n";
  for (int k = 1; k <= 6; ++k) f += "row BUMONN=\"D" + std::to_string(k) + "\"\n";
  f += "table SUI.DAT ROUDOU\n";
  for (int k = 1; k <= 6; ++k) f += "row NO=" + std::to_string(k) + " NOR=2000 ROU=1500\n";
  f += "table TOU.DAT BUNSEKISOUKATU\n";
  for (int no = 1; no <= rows; ++no)
    f += "row KAMOKU=\"(" + std::to_string(no % 100) + ")ITEM\" NO=" + std::to_string(no) +
         " KIN=0,7000,1000,1000,1000,1000,1000,2000\n";
  return f;
}

void BM_StartUpReading(benchmark::State& state) {
  Farm farm;
  db::FixtureBuild(Summary(int(state.range(0))), kData);
  db::FileClose();
  for (auto _ : state) {
    bumnzovi::DepartmentRowsRead();
    // Closing inside the timed loop makes every pass open the tables again, as a program start
    // does.
    db::FileClose();
  }
}
BENCHMARK(BM_StartUpReading)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ComparisonChart(benchmark::State& state) {
  Farm farm;
  chart::ChartScreenSet(88);
  bumnzovi::Comparison& c = bumnzovi::Shown();
  for (int k = 1; k <= 6; ++k) c.labels.push_back("D" + std::to_string(k));
  for (int s = 1; s <= 15; ++s) {
    c.legends.push_back("ITEM" + std::to_string(s));
    std::vector<float> v;
    // Values run from 1100 (series 1, department 1) to 15600 (series 15, department 6), and no two
    // series coincide.
    for (int k = 1; k <= 6; ++k) v.push_back(float(1000 * s + 100 * k));
    c.series.push_back(v);
  }
  for (auto _ : state) {
    platform::GraphicsClear();
    // The environment is built anew in each pass, so its preparation counts in the measured time
    // along with the clearing and the drawing.
    chart::ChartEnvironment env;
    chart::ChartEnvironmentInit(env, chart::kLine, 1);
    env.mainTitle.text = "部門比較グラフ";
    bumnzovi::ChartEnvironmentPrepare(env);
    chart::ChartSeriesDraw(env, c.labels, c.series, 6, 1, 15, c.legends);
  }
}
BENCHMARK(BM_ComparisonChart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
