// Drawing 256-colour pictures the normal way (count, merge, slots, dither)
// per picture: a 640 x 400 one from memory (the goal: under 8 ms), smaller
// and larger ones (the time should follow the drawn dots), and one picture
// read from memory and from the open file (the stream within 1.5 times).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testing/temp_dir.h"
#include "tools/bmpdemo/bmp_build.h"
#include "viewers/daxim/draw.h"
#include "viewers/daxim/header.h"

namespace {

using bmpdemo::BmpPicture;
using bmpdemo::Rgb;

// A photo-like picture: smooth colours over all 256 indexes.
std::string Photo(int width, int height) {
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i)
    colours.push_back(Rgb{uint8_t(i), uint8_t((i * 5) & 0xFF), uint8_t(255 - i)});
  return bmpdemo::BmpBuild(BmpPicture{width, height, 8, colours, [](int x, int y) {
                                        return int(128 + 60 * std::sin(x / 37.0) + 60 * std::cos(y / 23.0)) & 0xFF;
                                      }});
}

// A fresh machine with drive C: on a temporary directory.
struct Drive {
  qevtest::TempDir dir{"daximbench"};
  Drive() {
    qevtest::ResetAll();
    platform::DriveMap('C', dir.path().string());
  }
  std::string Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return "C:\\" + name;
  }
};

void DrawLoop(benchmark::State& state, const std::string& path, bool stream) {
  daxim::DibHeader picture;
  if (!daxim::DibHeaderRead(picture, path)) state.SkipWithError("no picture");
  for (auto _ : state) {
    if (stream) platform::FaultInject("MemoryAllocate", 1, platform::kErrDiskFull);
    platform::Locate(1, 1);
    int r = daxim::DibDraw(picture, 100, 0, 0, false, daxim::Mode256::Normal);
    if (r != daxim::kDrawn) state.SkipWithError("not drawn");
  }
  platform::FaultClear();
  daxim::DibReaderDestroy(picture.reader);
}

void BM_Normal256(benchmark::State& state) {
  Drive d;
  int w = int(state.range(0)), h = int(state.range(1));
  DrawLoop(state, d.Put("PHOTO.BMP", Photo(w, h)), false);
  state.counters["dots"] = double(std::min(w, 640) * std::min(h, 400));
}
BENCHMARK(BM_Normal256)->Args({640, 400})->Args({320, 200})->Args({160, 100})->Unit(benchmark::kMillisecond);

// 640 x 800 (513 078 bytes) fits into memory; the same picture read from the file.
void BM_SamePictureMemoryOrStream(benchmark::State& state) {
  Drive d;
  DrawLoop(state, d.Put("TALL.BMP", Photo(640, 800)), state.range(0) == 1);
}
BENCHMARK(BM_SamePictureMemoryOrStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 600 KB file (768 x 780) is always read from the file.
void BM_Stream600K(benchmark::State& state) {
  Drive d;
  DrawLoop(state, d.Put("BIG.BMP", Photo(768, 780)), false);
}
BENCHMARK(BM_Stream600K)->Unit(benchmark::kMillisecond);

}  // namespace
