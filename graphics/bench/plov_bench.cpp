// A drive listing as the picture changer reads it (the lines of the
// directory, then the entries by their columns): 10 000 files, the goal under
// 20 ms, and 1 000 and 100 000 files to see that the time follows the count.
#include <benchmark/benchmark.h>

#include <fstream>

#include "graphics/listing.h"
#include "platform/dos.h"
#include "testing/machine_test.h"
#include "testing/temp_dir.h"

namespace {

void Listing(benchmark::State& state) {
  qevtest::TempDir dir{"plovbench"};
  qevtest::ResetAll();
  const int files = int(state.range(0));
  for (int i = 0; i < files; ++i)
    std::ofstream(dir.path() / ("P" + std::to_string(1000000 + i) + (i % 3 ? ".BMP" : ".TXT"))) << "BM";
  platform::DriveMap('A', dir.path().string());
  graphics::DirListing listing;
  for (auto _ : state) {
    graphics::ListingRead(platform::DirListingLines("A:\\"), graphics::ListingKind::Pictures, listing);
    benchmark::DoNotOptimize(listing.entry[200].name.data());
  }
  state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(Listing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
