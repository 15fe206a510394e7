/*
 * Drives the DOS file handle calls against real files in a temporary directory mapped as drive C:.
 * A handle comes from HandleOpen or HandleCreate, carries its access mode and position through
 * reads, writes and seeks, and is invalid once closed. Failures are raised as DOS error numbers,
 * which ErrorOf catches for comparison, and the host files are then inspected directly to see what
 * really changed. Fault injection and DosReset act on state outside a single handle, so the tests
 * that arm faults also clear them.
 */
#include "platform/doshandle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/screen.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using qevtest::ErrorOf;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drive C: (c/ of the test's directory) holds PIC\A.BMP ("0123456789"), PIC\RO.BMP (write-protected) and
// the directory SUB; a link leads out of the drive.
class Handles : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    root_ = dir_ / "c";
    fs::create_directories(root_ / "pic" / "sub");
    std::ofstream(root_ / "pic" / "a.bmp", std::ios::binary) << "0123456789";
    std::ofstream(root_ / "pic" / "ro.bmp", std::ios::binary) << "ro";
    chmod((root_ / "pic" / "ro.bmp").c_str(), 0444);
    std::ofstream(dir_ / "outside.bmp", std::ios::binary) << "secret";
    // The link's target exists and is readable, so a refusal to open it comes from where it lies,
    // not from a missing file. Host names are lower case while the tests use upper case, so
    // lookups must ignore case.
    fs::create_symlink(dir_ / "outside.bmp", root_ / "pic" / "out.bmp");
    DriveMap('C', root_.string());
  }
  fs::path root_;
};

TEST_F(Handles, ReadOnlyOpenReadsCountsAndLeavesTheFileAlone) {
  struct stat before{};
  stat((root_ / "pic" / "a.bmp").c_str(), &before);
  int h = HandleOpen("c:\\Pic\\A.bmp", HandleAccess::Read);
  // Numbers 0 to 4 are the standard handles of DOS, so the first file gets 5 or more.
  EXPECT_GE(h, 5);
  char buf[8];
  EXPECT_EQ(HandleRead(h, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // Asks for 8 with 6 of the 10 bytes left. A short count is not an error, and 0 marks the end.
  EXPECT_EQ(HandleRead(h, buf, 8), 6u);  // the rest
  EXPECT_EQ(HandleRead(h, buf, 8), 0u);  // the end
  // A seek returns the new position from the start of the file: 10 - 3 = 7. Further down, 2 + 3
  // gives 5.
  EXPECT_EQ(HandleSeek(h, -3, SeekFrom::End), 7);
  EXPECT_EQ(HandleRead(h, buf, 8), 3u);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(HandleSeek(h, 2, SeekFrom::Start), 2);
  EXPECT_EQ(HandleSeek(h, 3, SeekFrom::Current), 5);
  EXPECT_EQ(HandleRead(h, buf, 1), 1u);
  EXPECT_EQ(buf[0], '5');
  HandleClose(h);
  struct stat after{};
  stat((root_ / "pic" / "a.bmp").c_str(), &after);
  EXPECT_EQ(after.st_size, before.st_size);
  // Seconds and nanoseconds are both compared, because a write within the same second would change
  // just the latter.
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ErrorOf([&] { HandleRead(h, buf, 1); }), kErrBadFileNumber);  // closed
}

TEST_F(Handles, OpenFailuresGiveTheirNumbersAndCreateNothing) {
  // Opening a pipe for reading normally waits for a writer. None ever comes here, so an open that
  // blocked would hang the test.
  mkfifo((root_ / "pic" / "pipe.bmp").c_str(), 0644);
  struct Case {
    const char* name;
    std::string path;
    HandleAccess access;
    int error;
  } const cases[] = {
      {"missing file", "C:\\PIC\\NONE.BMP", HandleAccess::Read, kErrFileNotFound},
      {"missing file for writing", "C:\\PIC\\NONE.BMP", HandleAccess::ReadWrite, kErrFileNotFound},
      {"missing directory", "C:\\NOPE\\A.BMP", HandleAccess::Read, kErrPathNotFound},
      {"wild card", "C:\\PIC\\*.BMP", HandleAccess::Read, kErrBadFileName},
      {"drive not there", "Q:\\A.BMP", HandleAccess::Read, kErrDeviceUnavailable},
      {"a directory", "C:\\PIC\\SUB", HandleAccess::Read, kErrPathAccess},
      {"a pipe, without blocking", "C:\\PIC\\PIPE.BMP", HandleAccess::Read, kErrPathAccess},
      {"a link out of the drive", "C:\\PIC\\OUT.BMP", HandleAccess::Read, kErrPathAccess},
      {"write-protected for writing", "C:\\PIC\\RO.BMP", HandleAccess::Write, kErrPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf([&] { HandleOpen(c.path, c.access); }), c.error);
  }
  // Both spellings are checked because a case-sensitive host could hold either one.
  EXPECT_FALSE(fs::exists(root_ / "pic" / "NONE.BMP"));
  EXPECT_FALSE(fs::exists(root_ / "pic" / "none.bmp"));
  EXPECT_EQ(Slurp(root_ / "pic" / "ro.bmp"), "ro");
  int h = HandleOpen("C:\\PIC\\RO.BMP", HandleAccess::Read);  // reading it is fine
  HandleClose(h);
}

TEST_F(Handles, CreateWritesAndReadsBackAndEmptiesAnOldFile) {
  int h = HandleCreate("C:\\PIC\\NEW.RGB");
  EXPECT_EQ(HandleWrite(h, "abcdef", 6), 6u);
  // Reading and writing share one position, which stands at 6 after the write, so it has to go
  // back before the data can be read.
  EXPECT_EQ(HandleSeek(h, 0, SeekFrom::Start), 0);
  char buf[6];
  EXPECT_EQ(HandleRead(h, buf, 6), 6u);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  HandleClose(h);
  EXPECT_EQ(Slurp(root_ / "pic" / "NEW.RGB"), "abcdef");
  // The upper-case name finds the existing a.bmp and cuts its 10 bytes to none. A new file keeps
  // the spelling it was given, as NEW.RGB did.
  h = HandleCreate("C:\\PIC\\A.BMP");
  HandleClose(h);
  EXPECT_EQ(Slurp(root_ / "pic" / "a.bmp"), "");
  EXPECT_EQ(ErrorOf([&] { HandleCreate("C:\\PIC\\RO.BMP"); }), kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { HandleCreate("C:\\PIC\\SUB"); }), kErrPathAccess);
}

TEST_F(Handles, SeeksAreSixtyFourBitAndNeverBeforeTheStart) {
  int h = HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read);
  // Does not fit in 32 bits: cut down to that size it would come back as 705032704. Standing past
  // the end is allowed, and a read there gives 0 bytes.
  const int64_t far = 5'000'000'000;  // past 4 GiB
  EXPECT_EQ(HandleSeek(h, far, SeekFrom::Start), far);
  EXPECT_EQ(HandleSeek(h, 1, SeekFrom::Current), far + 1);
  char c;
  EXPECT_EQ(HandleRead(h, &c, 1), 0u);
  EXPECT_EQ(HandleSeek(h, 4, SeekFrom::Start), 4);
  // 4 - 5 and, on the next line, 10 - 11 both come to -1, before the start. A refused seek must
  // not move the position.
  EXPECT_EQ(ErrorOf([&] { HandleSeek(h, -5, SeekFrom::Current); }), kErrIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { HandleSeek(h, -11, SeekFrom::End); }), kErrIllegalFunction);
  EXPECT_EQ(HandleRead(h, &c, 1), 1u);  // the position stayed at 4
  EXPECT_EQ(c, '4');
  HandleClose(h);
}

TEST_F(Handles, WrongUseOfAHandle) {
  char c = 0;
  // 5 is a number that an open file could have, but nothing is open yet. The calls below it use
  // numbers outside the range.
  EXPECT_EQ(ErrorOf([&] { HandleRead(5, &c, 1); }), kErrBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { HandleRead(-1, &c, 1); }), kErrBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { HandleClose(200); }), kErrBadFileNumber);
  int r = HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read);
  EXPECT_EQ(ErrorOf([&] { HandleWrite(r, "x", 1); }), kErrBadFileMode);
  // The same file is open twice with different access. Each handle keeps its own mode, so reading
  // through the write handle fails although the other one may read.
  int w = HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Write);
  EXPECT_EQ(ErrorOf([&] { HandleRead(w, &c, 1); }), kErrBadFileMode);
  EXPECT_NE(r, w);
}

TEST_F(Handles, TooManyOpenHandles) {
  int opened = 0;
  int error = ErrorOf([&] {
    // The count goes up after a successful open, so when the error leaves the endless loop it
    // equals the number of handles obtained.
    for (;; ++opened) HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read);
  });
  EXPECT_EQ(error, kErrTooManyFiles);
  EXPECT_EQ(opened, 64);
  HandleCloseAll();
  // Opens once more to show that HandleCloseAll really gave the places back.
  HandleClose(HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read));
}

TEST_F(Handles, FaultPointsRaiseTheInjectedNumber) {
  struct Case {
    const char* operation;
    // Receives a handle that is already open. The two opening cases ignore it, and "HostPath" is a
    // step inside HandleOpen whose fault must come through unchanged.
    std::function<void(int)> call;
  } const cases[] = {
      {"HandleOpen", [](int) { HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read); }},
      {"HostPath", [](int) { HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read); }},
      {"HandleRead", [](int h) { char c; HandleRead(h, &c, 1); }},
      {"HandleSeek", [](int h) { HandleSeek(h, 0, SeekFrom::Start); }},
      {"HandleWrite", [](int h) { HandleWrite(h, "x", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Opened before the fault is armed, since otherwise the opening cases would fail here, outside
    // ErrorOf.
    int h = HandleOpen("C:\\PIC\\A.BMP", HandleAccess::ReadWrite);
    FaultInject(c.operation, 1, kErrDiskMedia);
    EXPECT_EQ(ErrorOf([&] { c.call(h); }), kErrDiskMedia);
    FaultClear();
    HandleClose(h);
  }
}

TEST_F(Handles, StandardOutputIsTheConsole) {
  // The 13 bytes are 5 for OUT and the line end, 5 for the colour sequence and 3 for ERR. The
  // sequence counts as written although it puts nothing on the screen.
  EXPECT_EQ(HandleWrite(1, "OUT\r\n\x1b[32mERR", 13), 13u);
  EXPECT_EQ(qevtest::Row(1).substr(0, 3), "OUT");
  EXPECT_EQ(qevtest::Row(2).substr(0, 3), "ERR");
}

TEST_F(Handles, DosResetClosesEveryHandle) {
  int h = HandleOpen("C:\\PIC\\A.BMP", HandleAccess::Read);
  DosReset();
  char c;
  EXPECT_EQ(ErrorOf([&] { HandleRead(h, &c, 1); }), kErrBadFileNumber);
}

}  // namespace
}  // namespace platform
