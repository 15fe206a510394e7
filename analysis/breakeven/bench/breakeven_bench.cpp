// Goals: a chart run from the dialog's confirmation to the key wait, with
// RIZID.FON read and loaded, under 50 ms; a marker move (two exclusive-or
// puts of the column, both panels redrawn) under 2 ms.
#include <benchmark/benchmark.h>
#include <filesystem>

#include "analysis/breakeven/chart.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "testing/books.h"
#include "testing/machine_test.h"
#include "testing/temp_dir.h"
#include "ui/menu.h"
#include "ui/shell.h"

namespace {

namespace fs = std::filesystem;

// A fresh machine with C: on a temporary folder holding RIZID.FON, started
// as the chart program starts.
struct Session {
  qevtest::TempDir dir{"breakevenbench"};
  Session() {
    qevtest::ResetAll();
    platform::DriveMap('C', dir.path().string());
    qevtest::BooksSessionSet("C:\\DATA\\");
    fs::copy_file(QEV_RIZID_FON, dir.path() / "RIZID.FON");
    ui::ProgramShape shape;
    shape.display = ui::DisplayStep::BeforeMenuInit;
    ui::ProgramStart(shape);
  }
};

// The first demo department with a plan, so that every drawing step runs.
breakeven::ChartRun Run() {
  const breakeven::Department d{"水稲      ", base::Money::Yen(4850000), base::Money::Yen(2310000),
                                base::Money::Yen(3725806)};
  return breakeven::ChartRunOf(d, 1, base::Money::Yen(300000), base::Money::FromDouble(0.62));
}

void BM_ChartRun(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    breakeven::ChartRun run = Run();
    platform::CloseAll();
    platform::ScreenModeSet(88);
    if (!breakeven::ChartDraw(run)) state.SkipWithError("the chart ended early");
  }
}
BENCHMARK(BM_ChartRun)->Unit(benchmark::kMillisecond);

void BM_MarkerMove(benchmark::State& state) {
  Session s;
  breakeven::ChartRun run = Run();
  platform::ScreenModeSet(88);
  breakeven::ChartDraw(run);
  bool left = true;
  for (auto _ : state) {
    // One move, then Esc to come back out of the key loop.
    platform::KeyPushExtended(left ? ui::key::Left : ui::key::Right);
    platform::KeyPush(platform::ScanCodeOfChar(0x1B), 0x1B);
    breakeven::ChartKeys(run);
    left = !left;
  }
}
BENCHMARK(BM_MarkerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
