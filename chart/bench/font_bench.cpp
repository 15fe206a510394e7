// Goals: a hard copy of a full kanji screen with three planes under 20 ms;
// FontRegister and FontLoad of RIZID.FON under 1 ms; 200 labels of 10
// characters under 5 ms; 100 kanji at 18 dots under 5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>

#include "chart/font.h"
#include "chart/hardcopy.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// A machine with C: on a scratch folder holding RIZID.FON, a print folder
// and the graphics screen on.
struct Session {
  fs::path dir;
  Session() {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/font_bench-XXXXXX";
    dir = mkdtemp(tmpl);
    platform::MachineCreatePrivate();
    platform::GraphicsReset();
    platform::DrawReset();
    fs::copy_file(QEV_RIZID_FON, dir / "RIZID.FON");
    // With the scratch folder as C: and C: as the current drive, the benchmarks can name the font
    // file without a path.
    platform::DriveMap('C', dir.string());
    platform::ChDrive('C');
    // The print folder lies inside the scratch folder, so the destructor's remove_all takes the
    // printed output away as well.
    std::strcpy(platform::M().dos.printDir, (dir / "print").c_str());
    platform::ScreenModeSet(88);
  }
  ~Session() {
    // The printer is reset while its output folder still exists; the folder is deleted only
    // afterwards.
    platform::PrinterReset();
    fs::remove_all(dir);
  }
};

void BM_HardCopyFullKanjiScreen(benchmark::State& state) {
  Session s;
  const std::string row = platform::Sj(u8"農業簿記の減価償却資産台帳と青色申告決算書、家畜台帳と分析グラフ表紙作成");
  for (int r = 1; r <= 25; ++r) {
    platform::Locate(r, 1);
    // The row is 36 double-byte characters, 72 bytes, so the cut at 80 bytes never splits one.
    platform::Print(row.substr(0, 80));
  }
  // Each plane gets its own pattern: the byte value rises by 3, 4 or 5 per position and wraps at
  // 256. In plane 1, for example, position 64 holds 0 again.
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 32000; ++i) platform::GraphicsPlane(0, p)[i] = uint8_t(i * (p + 3));
  for (auto _ : state) {
    // One Enter is queued per pass, before the copy starts, so that a wait for a key inside it
    // finds one.
    platform::KeyPush(platform::ScanCodeOfChar('\r'), '\r');
    chart::ScreenHardCopy(7, 0);
  }
}
BENCHMARK(BM_HardCopyFullKanjiScreen)->Unit(benchmark::kMillisecond);

void BM_RegisterAndLoadRizid(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    // Without the reset, later passes would register the file on top of the earlier registrations
    // instead of starting afresh.
    chart::FontModuleReset();
    benchmark::DoNotOptimize(chart::FontRegister("RIZID.FON"));
    // Each "N" with a number picks a font by its place in the registry, the same form FontReady
    // uses for the built-in font.
    benchmark::DoNotOptimize(chart::FontLoad("N1/N2/N3"));
  }
}
BENCHMARK(BM_RegisterAndLoadRizid)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredLabels(benchmark::State& state) {
  Session s;
  // Registering and loading stay outside the loop, so only selecting and drawing are timed.
  chart::FontRegister("RIZID.FON");
  chart::FontLoad("N1/N2/N3");
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      chart::FontSelect(i % 3 + 1);
      // Labels run in 8 columns 78 dots apart and 25 rows 16 dots apart; i / 8 is a whole-number
      // division. The last, i = 199, lands at x = 546, y = 384.
      float x = float(i % 8 * 78), y = float(i / 8 * 16);
      benchmark::DoNotOptimize(chart::FontTextDraw(x, y, "Sales 1234"));
    }
  }
}
BENCHMARK(BM_TwoHundredLabels)->Unit(benchmark::kMillisecond);

void BM_HundredKanjiAt18(benchmark::State& state) {
  Session s;
  const std::string text = platform::Sj(u8"損益分岐点図表部門売上");
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      float x = 10, y = float(20 * i);
      benchmark::DoNotOptimize(chart::KanjiTextDraw(x, y, text.substr(0, 20), 18));
    }
  }
}
BENCHMARK(BM_HundredKanjiAt18)->Unit(benchmark::kMillisecond);

}  // namespace
