// The launcher's listing (the directory's lines, then the entries of the
// fourteen formats by their columns): 10 000 files, the goal under 20 ms, and
// 1 000 and 100 000 to see that the time follows the count. And the idle
// timer's check between two polls of the number column, the goal under 50 ns.
#include <benchmark/benchmark.h>

#include <fstream>

#include "graphics/grfqev/launcher.h"
#include "graphics/idle_timer.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "testing/machine_test.h"
#include "testing/temp_dir.h"

namespace {

void LauncherListing(benchmark::State& state) {
  qevtest::TempDir dir{"grfqevbench"};
  qevtest::ResetAll();
  const int files = int(state.range(0));
  static const char* kExtensions[] = {".GIF", ".TXT", ".JPG", ".Q0", ".DOC"};
  for (int i = 0; i < files; ++i)
    std::ofstream(dir.path() / ("P" + std::to_string(1000000 + i) + kExtensions[i % 5])) << "x";
  platform::DriveMap('A', dir.path().string());
  graphics::DirListing listing;
  for (auto _ : state) {
    graphics::LauncherListingRead(platform::DirListingLines("A:\\"), listing);
    benchmark::DoNotOptimize(listing.entry[200].name.data());
  }
  state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(LauncherListing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void IdleTimerCheck(benchmark::State& state) {
  qevtest::ResetAll();
  graphics::IdleTimer timer;
  timer.Arm(platform::ClockMs());
  for (auto _ : state) benchmark::DoNotOptimize(timer.Due(platform::ClockMs()));
}
BENCHMARK(IdleTimerCheck);

}  // namespace
