// Goals: one frame's drawing (256 cats moved and put, the four strips, the
// field clear) under 1 ms; opening the pack behind the program and loading
// its 64 patterns under 2 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/reset.h"
#include "saver/bfnt.h"
#include "saver/cats.h"
#include "saver/glyphs.h"
#include "saver/graphics.h"
#include "testing/machine_test.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A fresh machine with C: on a temporary folder holding a copy of NURBAL.
struct Session {
  qevtest::TempDir dir{"saverbench"};
  Session() { Start(); }
  void Start() {
    qevtest::ResetAll();
    platform::DriveMap('C', dir.path().string());
    if (!fs::exists(dir.path() / "NURBAL.EXE")) fs::copy_file(QEV_NURBAL, dir.path() / "NURBAL.EXE");
  }
  ~Session() { qevtest::ResetAll(); }
};

// Every cat walking or standing in the field, all 256 drawn: 216 cats head
// for the dots of a full character from where the last one left them.
void BM_Frame(benchmark::State& state) {
  Session s;
  if (saver::BfntLoad("C:\\NURBAL.EXE", "NURBAL.BFT", 0, 1) != 64) {
    state.SkipWithError("the pack did not load");
    return;
  }
  saver::GraphicsStart();
  for (int i = 0; i < 256; ++i) saver::Glyphs()[i / 16][i % 16][0] = i < 216;
  for (int i = 0; i < 256; ++i) saver::Glyphs()[15 - i / 16][i % 16][1] = i < 216;
  saver::SaverRandSeed(3);
  saver::CatsInit();
  saver::CharacterAssign(0);
  for (int f = 0; f < 100; ++f) saver::CatsStep();
  saver::CharacterAssign(1);
  saver::SaverState start = saver::Saver();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 32 == 0) saver::Saver() = start;
    saver::DrawBankSet(frame & 1);
    benchmark::DoNotOptimize(saver::CatsStep());
    saver::FieldStripsBlank();
    saver::DrawBankSet(~frame & 1);
    saver::FieldClear();
  }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// BfntLoad opens the pack (the ELF header read, the member found), reads the
// member through the run-length getter and registers every pattern.
void BM_PackAndLoad(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    if (saver::BfntLoad("C:\\NURBAL.EXE", "NURBAL.BFT", 0, 1) != 64) {
      state.SkipWithError("the pack did not load");
      return;
    }
    state.PauseTiming();
    s.Start();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PackAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
