// KIVELO beside libjpeg-turbo on the same bytes, side by side in one run:
// libjpeg-turbo decoding to RGB from memory (the anchor), KIVELO decoding to
// its line buffers, and KIVELO decoding and dithering into the planes. Goals:
// line buffers within 3x the anchor, planes within 8x, 1280 x 800 within 4.2x
// of 640 x 400; PaletteChoose over a full histogram under 25 ms.
#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "viewers/kivelo/colour.h"
#include "viewers/kivelo/entropy.h"
#include "viewers/kivelo/palette.h"
#include "viewers/kivelo/program.h"
#include "viewers/kivelo/stream.h"
#include "viewers/kivelo/tests/corpus.h"

namespace {

using namespace kivelo;
using namespace kivelo::testing;

const std::vector<uint8_t>& Picture(int kind) {
  static std::vector<uint8_t> pictures[4];
  static const CorpusSpec specs[4] = {
      {.name = "4:2:0 q75", .width = 640, .height = 400, .quality = 75, .seed = 11},
      {.name = "4:4:4 q75", .width = 640, .height = 400, .sampling = {{1, 1}, {1, 1}, {1, 1}}, .seed = 12},
      {.name = "grey q75", .width = 640, .height = 400, .components = 1, .sampling = {{1, 1}}, .seed = 13},
      {.name = "4:2:0 q75 1280", .width = 1280, .height = 800, .quality = 75, .seed = 11},
  };
  if (pictures[kind].empty()) pictures[kind] = MakeJpeg(specs[kind]);
  return pictures[kind];
}

void Anchor(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Picture(int(state.range(0)));
  int components = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LibjpegDecode(jpeg, &components, false).data());
}

// Decoding into the line buffers, MCU row by MCU row, nothing shown.
class LineBufferDrivers : public ScanDrivers {
 public:
  void Prescan(Decoder& d) override { Interleaved(d); }
  void Interleaved(Decoder& d) override { Run(d, YccConverterChoose(d), 3); }
  void Single(Decoder& d) override { Run(d, GreyConverterChoose(d), 1); }

 private:
  static void Run(Decoder& d, RowConverter convert, int components) {
    LineBuffersRequest(d, components);
    McuRowsDecode(
        d,
        [convert](Decoder& dd, int x) {
          McuDecode(dd);
          convert(dd, x);
        },
        [](Decoder& dd, int) { benchmark::DoNotOptimize(dd.lines.plane[0].data()); });
  }
};

void LineBuffers(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Picture(int(state.range(0)));
  for (auto _ : state) {
    auto decoder = std::make_unique<Decoder>();
    MemorySource source(jpeg);
    ByteReaderReset(*decoder, &source);
    decoder->opt.info = 0;
    LineBufferDrivers drivers;
    JpegStreamRead(*decoder, drivers);
  }
}

// The whole display pass into the planes with a known palette (the .rgb
// file), as the second pass of a colour picture runs.
void Planes(benchmark::State& state) {
  platform::MachineCreatePrivate();
  platform::SessionReset();
  platform::GraphicsReset();
  MemoryFiles files;
  std::vector<uint8_t> rgb(48);
  for (int i = 0; i < 48; ++i) rgb[size_t(i)] = uint8_t((i * 7) % 16);
  files.files = {{"P.JPG", Picture(int(state.range(0)))}, {"P.rgb", rgb}};
  for (auto _ : state) {
    auto decoder = std::make_unique<Decoder>();
    int code = JpegViewerRun(*decoder, {"-i0", "-p0", "P.JPG"}, files);
    if (code != 0) state.SkipWithError("the viewer failed");
  }
}

void PaletteFull(benchmark::State& state) {
  auto decoder = std::make_unique<Decoder>();
  decoder->frame.x = 640;
  decoder->frame.y = 400;
  decoder->opt.palette = int(state.range(0));
  // Every cell used, a few hundred of them targets.
  for (int i = 0; i < 4096; ++i) decoder->histogram[size_t(i)] = uint32_t(1 + (i * 2654435761u >> 24) % 2 + (i % 11 == 0 ? 40 : 0));
  for (auto _ : state) {
    PaletteChoose(*decoder);
    benchmark::DoNotOptimize(decoder->palette.data());
  }
}

BENCHMARK(Anchor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LineBuffers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Planes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PaletteFull)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace
