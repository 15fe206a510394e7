// The cover print with a picture of 54 bands (32 400 bytes), from the print
// item's action to the job's file written and closed: goal under 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cover/cover.h"
#include "cover/print.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "testing/books.h"
#include "ui/shell.h"

namespace {

void BM_CoverPrint(benchmark::State& state) {
  char tmpl[] = "/tmp/qevmelkabenchXXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  const std::filesystem::path dir = tmpl, print = dir / "print";
  {
    std::ofstream picture(dir / "NEZUMI.12S", std::ios::binary);
    for (int i = 0; i < 32400; ++i) picture.put(char(i * 7));
  }
  platform::ModulesReset();
  platform::MachineCreatePrivate();
  platform::DriveMap('C', dir.string());
  qevtest::BooksSessionSet("C:\\DATA\\");
  std::strcpy(platform::M().dos.printDir, print.c_str());
  // MELKA up to its list with the sign chosen and every entry marked.
  std::string keys = "key x\nwait 5\ngrph\nkey a\nkey a\nenter\n";
  for (int k = 0; k < cover::kCoverEntries; ++k) keys += "enter\n";
  platform::ScriptLoad(keys + "quit\n");
  try {
    cover::CoverToolStart();
  } catch (const platform::SessionEnd&) {
  }
  if (!cover::Cover().pictureChosen) state.SkipWithError("no sign chosen");
  for (auto _ : state) {
    cover::CoverPrint();
    state.PauseTiming();
    std::error_code ec;
    state.counters["job bytes"] = double(std::filesystem::file_size(print / "JOB0001.PRN", ec));
    std::filesystem::remove_all(print);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CoverPrint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
