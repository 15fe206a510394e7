// Composing the shown picture (a frame of the window front end) and a
// full-screen area fill, each per call. Composing must stay well under a
// frame: 2 ms is the goal.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/sjis.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace {

using namespace platform;

// A busy screen: a ledger-like grid under a full text screen of kanji and
// half-width text in several colours.
void BusyScreen() {
  MachineCreatePrivate();
  GraphicsReset();
  DrawReset();
  LineBoxFill(0, 32, 624, 80, 9);
  for (int i = 1; i <= 8; ++i) Line(0, 48 * i - 16, 624, 48 * i - 16, 8);
  for (int x : {0, 24, 152, 224, 280, 328, 376, 456, 624}) Line(x, 32, x, 368, 8, 0x8888);
  const std::string row = Sj(u8"取得価格 償却基礎 12345678 ABCDEFG 期首帳簿額 ");
  for (int r = 1; r <= 25; ++r) {
    Color(1 + r % 7, 0);
    Locate(r, 1);
    Print(base::SjisCut(row + row, 79));
  }
}

void BM_ComposeIndexesWithText(benchmark::State& state) {
  BusyScreen();
  std::vector<uint8_t> out(kComposeDots);
  ComposeIndexes(out.data());  // font loaded and glyphs cached before timing
  for (auto _ : state) {
    ComposeIndexes(out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ComposeIndexesWithText)->Unit(benchmark::kMillisecond);

void BM_ComposeArgbWithText(benchmark::State& state) {
  BusyScreen();
  std::vector<uint32_t> out(kComposeDots);
  ComposeArgb(out.data());
  for (auto _ : state) {
    ComposeArgb(out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ComposeArgbWithText)->Unit(benchmark::kMillisecond);

void BM_PaintFullScreen(benchmark::State& state) {
  MachineCreatePrivate();
  GraphicsReset();
  DrawReset();
  int colour = 1;
  for (auto _ : state) {
    // Every call fills all 640 x 400 dots: the boundary is a colour not on the screen.
    Paint(320, 200, colour, 15);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMillisecond);

void BM_PaintTileFullScreen(benchmark::State& state) {
  MachineCreatePrivate();
  GraphicsReset();
  DrawReset();
  const std::string tile("\xCC\x00\xCC\x00\x33\x33\x00\x00", 8);
  for (auto _ : state) PaintTile(320, 200, tile, 15);
}
BENCHMARK(BM_PaintTileFullScreen)->Unit(benchmark::kMillisecond);

void BM_GraphicsCells(benchmark::State& state) {
  BusyScreen();
  static GraphicsCells cells;
  for (auto _ : state) {
    GraphicsCellsCompute(cells);
    benchmark::DoNotOptimize(&cells[0][0]);
  }
}
BENCHMARK(BM_GraphicsCells)->Unit(benchmark::kMillisecond);

}  // namespace
