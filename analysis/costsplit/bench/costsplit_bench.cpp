// TENSALO with n account rows, six departments and every ratio stored
// (7n - 1 rows): the start up to the first page, and CostSplitSave with the
// simulation at its 49 rows (measured without the commit, which is rolled
// back between runs, so that no fsync is timed). The goal for each is under
// 20 ms, growing linearly with the rows (see the 20 and 40 row runs).
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/costsplit/costsplit.h"
#include "analysis/costsplit/save.h"
#include "analysis/costsplit/start.h"
#include "db/engine.h"
#include "db/fixture.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/temp_dir.h"

namespace {

const char* const kData = "C:\\DATA\\";

void MachineFresh(const qevtest::TempDir& dir) { qevtest::BooksMachineFresh(dir.path().string(), kData); }

// n accounts with costs in all six departments, their total, and every
// ratio position the save writes.
void FarmBuild(const qevtest::TempDir& dir, int n) {
  MachineFresh(dir);
  std::string f = "table SUI.DAT BUMON\n";
  for (int d = 1; d <= 6; ++d) f += "row BUMONO=\" " + std::to_string(d) + "\" BUMONN=\"D" + std::to_string(d) + "\"\n";
  f += "table TOU.DAT BUNSEKISOUKATU\n";
  for (int i = 1; i <= n + 1; ++i) {
    const long long c = i <= n ? 1000LL * i : 500LL * n * (n + 1);
    f += "row KAMOKU=\"" + std::string(i <= n ? "A" + std::to_string(i) : "    TOTAL") + "\" NO=" + std::to_string(i) +
         " KIN=0," + std::to_string(6 * c);
    for (int d = 1; d <= 6; ++d) f += "," + std::to_string(c);
    f += "\n";
  }
  f += "table SUI.DAT VariableRatio\n";
  for (int p = 1; p <= 7 * n - 1; ++p) f += "row NO=" + std::to_string(p) + " RATIO=" + std::to_string(p % 101) + "\n";
  db::FixtureBuild(f, kData);
  db::FileClose();
  db::EngineReset();
}

void BM_LoadAndFirstPage(benchmark::State& state) {
  qevtest::TempDir dir("costsplitbench");
  FarmBuild(dir, int(state.range(0)));
  for (auto _ : state) {
    MachineFresh(dir);
    qevtest::RunToFirstWait(costsplit::CostSplitMain);
  }
  state.SetComplexityN(state.range(0));
  db::EngineReset();
}
BENCHMARK(BM_LoadAndFirstPage)->Arg(20)->Arg(40)->Arg(79)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SaveAtCapacity(benchmark::State& state) {
  const int n = int(state.range(0));
  qevtest::TempDir dir("costsplitbench");
  FarmBuild(dir, n);
  MachineFresh(dir);
  qevtest::RunToFirstWait(costsplit::CostSplitMain);
  // The simulation: the year's first 49 rows (or all) with their ratios.
  costsplit::CostSplitState& g = costsplit::State();
  g.simulation.accounts = std::min(n, costsplit::kSimulationAccounts);
  for (int i = 1; i <= g.simulation.accounts + 1; ++i) g.simulation.rows[size_t(i)] = g.current.rows[size_t(i)];
  for (int p = 1; p <= g.simulation.RatioCapacity(); ++p) g.simulation.RatioSet(p, int16_t(p % 50));
  for (auto _ : state) {
    costsplit::CostSplitSave();
    state.PauseTiming();
    db::Rollback();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  db::EngineReset();
}
BENCHMARK(BM_SaveAtCapacity)->Arg(20)->Arg(40)->Arg(79)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
