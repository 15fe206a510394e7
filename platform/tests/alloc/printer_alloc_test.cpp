// A byte sent to the printer costs no allocation, on each of its paths: a
// hard copy or a long job sends millions of bytes one at a time. The test
// counts the program's allocations itself, so it is a binary of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

TEST(PrinterAllocations, ABytePrintedCostsNone) {
  qevtest::TempDir temp("printer-alloc");
  // A long print folder path, as a user's data directory gives, far past a
  // short string's inline room.
  std::filesystem::path dir = temp.path() / std::string(60, 'p') / "print";
  std::filesystem::create_directories(dir.parent_path());
  struct Path {
    const char* name;
    std::function<void(char)> send;
  } const paths[] = {
      {"printer BIOS", [](char c) { PrinterBiosOut(uint8_t(c)); }},
      {"printer port",
       [](char c) {
         OutPort(kPrinterDataPort, uint8_t(c));
         OutPort(kPrinterControlPort, 0x0E);
         OutPort(kPrinterControlPort, 0x0F);
       }},
      {"DOS device", [](char c) { PrintTo(1, std::string(1, c)); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    MachineCreatePrivate();
    SessionReset();
    PrinterReset();
    DosReset();
    std::strcpy(M().dos.printDir, dir.c_str());
    DriveMap('C', temp.path().string());
    Open("PRN", OpenMode::Output, 1);
    path.send('\x1b');  // the job starts: its file and hooks are made once
    long before = g_allocations.load();
    for (int i = 0; i < 200000; ++i) path.send(char('A' + i % 26));
    EXPECT_EQ(g_allocations.load() - before, 0);
    Close(1);
    PrinterJobEnd();
    EXPECT_EQ(std::filesystem::file_size(PrinterJobPath()), 200001u);
  }
  PrinterReset();
  SessionReset();
}

}  // namespace
