// Sending a print job byte by byte through the printer BIOS, as the print
// routines do: a 6.8 MB job of the printed ledger must not cost an
// allocation (or a path built) per byte.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/session.h"

namespace {

using namespace platform;

void BM_PrinterBiosOutPerByte(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/printer-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl.data());
  MachineCreatePrivate();
  SessionReset();
  PrinterReset();
  // A user's data directory gives a print folder path past a short string's inline room.
  std::string print = dir + "/" + std::string(40, 'p') + "/print";
  std::filesystem::create_directories(print);
  std::strcpy(M().dos.printDir, print.c_str());
  const std::string line = "  1 Barn        3,000,000   150,000   2,850,000\r\n";
  size_t i = 0;
  for (auto _ : state) {
    PrinterBiosOut(uint8_t(line[i]));
    if (++i == line.size()) i = 0;
  }
  state.SetBytesProcessed(int64_t(state.iterations()));
  PrinterReset();
  SessionReset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrinterBiosOutPerByte);

}  // namespace
