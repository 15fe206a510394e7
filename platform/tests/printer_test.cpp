/*
 * Sends bytes to the emulated printer through the BIOS call, the parallel port and the DOS device,
 * then reads the job files back from disk. The three routes feed one job, so the tests mix them
 * and check the order of bytes in a single file. Conditions are set by writing the machine state
 * directly: the print folder, the not-ready switch and the session clock. A file is compared after
 * the job ends, or earlier where a test checks that bytes reach the disk while the job is still
 * open.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Binary mode keeps CR LF and zero bytes as they were written. A file that cannot be opened reads
// as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Bios(const std::string& bytes) {
  for (char c : bytes) PrinterBiosOut(uint8_t(c));
}

// The data byte must be latched before the strobe goes low (0Eh) and high again (0Fh), because the
// printer takes it at the rise.
void Port(const std::string& bytes) {
  for (char c : bytes) {
    OutPort(kPrinterDataPort, uint8_t(c));
    OutPort(kPrinterControlPort, 0x0E);
    OutPort(kPrinterControlPort, 0x0F);
  }
}

class PrinterTest : public ::testing::Test {
 protected:
  // The print folder is part of the machine state, so it is set after MachineCreatePrivate. Only
  // its name is set here; the folder itself need not exist yet.
  void SetUp() override {
    base_ = temp_.path();
    MachineCreatePrivate();
    SessionReset();
    PrinterReset();
    UsePrintDir(base_ / "print");
  }
  void TearDown() override {
    PrinterReset();
    SessionReset();
  }

 public:
  // Public because the case lambdas below reach it through a PrinterTest reference, which
  // protected access would refuse.
  void UsePrintDir(const fs::path& p) { std::strcpy(M().dos.printDir, p.c_str()); }
  // Directory order is unspecified, so the names are sorted. A folder that does not exist gives an
  // empty list.
  std::vector<std::string> Jobs(const fs::path& dir) {
    std::vector<std::string> names;
    if (fs::exists(dir))
      for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  qevtest::TempDir temp_{"printertest-"};
  fs::path base_;

 protected:
};

TEST_F(PrinterTest, JobsAreNumberedFilesOfTheBytesInOrder) {
  EXPECT_FALSE(PrinterJobOpen());
  Bios("\x1BK");
  EXPECT_TRUE(PrinterJobOpen());
  // The explicit length is needed because a plain literal would end at its leading zero byte.
  Port(std::string("\x00\x41", 2));  // a port byte joins the same stream
  Bios("\x1BH\r\n");
  PrinterJobEnd();
  EXPECT_FALSE(PrinterJobOpen());
  EXPECT_EQ(PrinterJobPath(), (base_ / "print" / "JOB0001.PRN").string());
  EXPECT_EQ(Slurp(PrinterJobPath()), std::string("\x1BK\x00\x41\x1BH\r\n", 8));

  // The next number follows the highest one in the folder, whatever its case.
  std::ofstream(base_ / "print" / "job0007.prn") << "old";
  Bios("\x0C");
  PrinterJobEnd();
  EXPECT_EQ(fs::path(PrinterJobPath()).filename(), "JOB0008.PRN");
  EXPECT_EQ(Slurp(PrinterJobPath()), "\x0C");
  // Capitals sort before small letters in byte order, which puts job0007.prn last.
  EXPECT_EQ(Jobs(base_ / "print"), (std::vector<std::string>{"JOB0001.PRN", "JOB0008.PRN", "job0007.prn"}));
}

TEST_F(PrinterTest, PortDeliversOnTheRisingStrobeOnly) {
  OutPort(kPrinterDataPort, 'A');
  OutPort(kPrinterControlPort, 0x0F);  // high without a low: nothing
  OutPort(kPrinterControlPort, 0x0E);
  OutPort(kPrinterControlPort, 0x82);  // a mode word leaves the strobe alone
  OutPort(kPrinterControlPort, 0x0C);  // another bit
  OutPort(kPrinterDataPort, 'B');      // the latch holds what is there at the edge
  // This is the one rise after a low, and the latch now holds B. The repeat below finds the strobe
  // already high, so the file gets a single byte.
  OutPort(kPrinterControlPort, 0x0F);
  OutPort(kPrinterControlPort, 0x0F);
  PrinterJobEnd();
  EXPECT_EQ(Slurp(PrinterJobPath()), "B");
  EXPECT_EQ(InPort(kPrinterDataPort), 'B');
  // Bit 04h of the status port reads set while the printer is ready; the not-ready test expects it
  // clear.
  EXPECT_EQ(InPort(kPrinterStatusPort) & 0x04, 0x04);
}

TEST_F(PrinterTest, JobEndsAtIdleTimeExitAndFolderChange) {
  M().session.frontEnd = FrontEndKind::Headless;
  Bios("a");
  // One millisecond short of the limit, so the job must survive this Idle.
  M().session.clockMs += kPrinterJobIdleMs - 1;
  Idle();  // still within the job: the bytes reach the file, the job stays
  EXPECT_TRUE(PrinterJobOpen());
  EXPECT_EQ(Slurp(PrinterJobPath()), "a");
  Bios("b");
  M().session.clockMs += kPrinterJobIdleMs;
  Idle();
  EXPECT_FALSE(PrinterJobOpen());
  // Both bytes are in one file, so b joined the job that a opened.
  EXPECT_EQ(Slurp(PrinterJobPath()), "ab");

  Bios("c");
  RunExitHooks();  // program end and hand-over
  EXPECT_FALSE(PrinterJobOpen());
  EXPECT_EQ(fs::path(PrinterJobPath()).filename(), "JOB0002.PRN");

  Bios("d");
  // The folder changes while the job holding d is open. The next byte must end that job in the old
  // folder and start one in the new folder, where numbering begins again at 1.
  UsePrintDir(base_ / "other");
  Bios("e");
  PrinterJobEnd();
  EXPECT_EQ(Slurp(base_ / "print" / "JOB0003.PRN"), "d");
  EXPECT_EQ(Slurp(base_ / "other" / "JOB0001.PRN"), "e");
}

TEST_F(PrinterTest, NotReadyEverywhereAndBytesDropped) {
  struct Case {
    const char* what;
    std::function<void(PrinterTest&)> set;
  };
  const Case cases[] = {
      {"test setting", [](PrinterTest&) { M().dos.printerNotReady = 1; }},
      {"no print folder", [](PrinterTest&) { M().dos.printDir[0] = 0; }},
      {"folder under a file", [](PrinterTest& t) {
         std::ofstream(t.base_ / "file") << "x";
         // The parent of this path is a plain file, so the print folder cannot be created.
         t.UsePrintDir(t.base_ / "file" / "print");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A reset printer and a new machine for each case keep the settings and the dropped byte count
    // of one case out of the next.
    PrinterReset();
    MachineCreatePrivate();
    UsePrintDir(base_ / "print");
    c.set(*this);
    EXPECT_FALSE(PrinterIsReady());
    // Starts as true so that a false afterwards proves the call cleared it.
    bool carry = true;
    EXPECT_EQ(DosIoctlOutputStatus(4, &carry), 0x0100);
    EXPECT_FALSE(carry);
    EXPECT_EQ(PrinterBiosStatus(), 0);
    EXPECT_EQ(InPort(kPrinterStatusPort) & 0x04, 0);
    Bios("xyz");
    Port("w");
    EXPECT_FALSE(PrinterJobOpen());
    // Three bytes from the BIOS call and one from the port.
    EXPECT_EQ(PrinterDroppedBytes(), 4u);
  }
  EXPECT_TRUE(Jobs(base_ / "print").empty());

  // Ready again: printing goes on.
  MachineCreatePrivate();
  UsePrintDir(base_ / "print");
  EXPECT_TRUE(PrinterIsReady());
  EXPECT_EQ(DosIoctlOutputStatus(4), 0x01FF);
  EXPECT_EQ(PrinterBiosStatus(), 0x0100);
}

TEST_F(PrinterTest, IoctlHandlesAndTheTestAnswer) {
  bool carry = true;
  for (uint16_t h : {0, 1, 2, 3}) {
    EXPECT_EQ(DosIoctlOutputStatus(h, &carry), 0x01FF);
    EXPECT_FALSE(carry);
  }
  // Handle 5 is not open: the call returns DOS error 6 with carry set.
  EXPECT_EQ(DosIoctlOutputStatus(5, &carry), 6);
  EXPECT_TRUE(carry);
  PrinterIoctlAnswerSet(0x44FF);
  EXPECT_EQ(DosIoctlOutputStatus(4, &carry), 0x44FF);
  EXPECT_FALSE(carry);
  // A value of -1 takes the fixed answer away, and the real status shows again.
  PrinterIoctlAnswerSet(-1);
  EXPECT_EQ(DosIoctlOutputStatus(4), 0x01FF);
}

TEST_F(PrinterTest, DosDeviceWritesThroughTheSameJob) {
  DosReset();
  Open("PRN", OpenMode::Output, 3);
  Bios("<");
  PrintTo(3, "line\r\n");
  // Written at once: a program may look at nothing but its own CLOSE.
  EXPECT_EQ(Slurp(PrinterJobPath()), "<line\r\n");
  // The printer fails in the middle of an open job. The write must raise an error, and the bytes
  // already in the file must stay as they are.
  M().dos.printerNotReady = 1;
  try {
    PrintTo(3, "more");
    ADD_FAILURE() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrDeviceIo);
  }
  Close(3);
  PrinterJobEnd();
  EXPECT_EQ(Slurp(PrinterJobPath()), "<line\r\n");
  // TearDown resets the printer and the session but not DOS, so the test does that itself.
  DosReset();
}

}  // namespace
