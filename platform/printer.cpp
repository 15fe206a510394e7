#include "platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace platform {
namespace {

// Bytes are gathered and written in pieces: a hard copy sends some 33 000
// bytes one at a time.
constexpr size_t kFlushAt = 1 << 16;

struct PrinterModule {
  int fd = -1;
  std::string dir;   // the print folder the open job belongs to
  std::string path;  // open job, else the last one ended
  std::string pending;
  bool failed = false;  // the open job's file could not be written
  uint64_t lastByteMs = 0;
  int idleHook = -1, exitHook = -1;
  uint8_t latch = 0;
  bool strobeLow = false;
  int ioctlAnswer = -1;
  uint64_t dropped = 0;
};

PrinterModule& P() {
  static PrinterModule p;
  return p;
}

// Read in place: every byte sent asks for it, and a byte costs no allocation.
std::string_view PrintDir() {
  const char* d = M().dos.printDir;
  return std::string_view(d, strnlen(d, sizeof M().dos.printDir));
}

bool WritableDir(const char* path) {
  struct stat st{};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode) && access(path, W_OK | X_OK) == 0;
}

bool Writable(std::string_view dir) {
  char path[sizeof M().dos.printDir + 1];
  std::memcpy(path, dir.data(), dir.size());
  path[dir.size()] = 0;
  struct stat st{};
  if (stat(path, &st) == 0) return S_ISDIR(st.st_mode) && access(path, W_OK | X_OK) == 0;
  if (errno != ENOENT) return false;
  // Missing: the first job creates it, so its parent must take it.
  size_t end = dir.size();
  while (end > 1 && path[end - 1] == '/') --end;
  size_t slash = std::string_view(path, end).rfind('/');
  if (slash == std::string_view::npos) return WritableDir(".");
  path[slash == 0 ? 1 : slash] = 0;
  return WritableDir(path);
}

// JOBnnnn.PRN in any case: the job number, else 0.
long JobNumber(const char* name) {
  size_t len = strlen(name);
  if (len < 8 || strncasecmp(name, "JOB", 3) != 0 || strcasecmp(name + len - 4, ".PRN") != 0) return 0;
  long n = 0;
  for (size_t i = 3; i < len - 4; ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

void WritePending() {
  PrinterModule& p = P();
  if (p.fd < 0 || p.failed) {
    p.dropped += p.pending.size();
    p.pending.clear();
    return;
  }
  size_t off = 0;
  while (off < p.pending.size()) {
    ssize_t n = ::write(p.fd, p.pending.data() + off, p.pending.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A full or vanished disk: the rest of this job is lost, as paper that ran out.
      p.failed = true;
      p.dropped += p.pending.size() - off;
      break;
    }
    off += size_t(n);
  }
  p.pending.clear();
}

void EndJob() {
  PrinterModule& p = P();
  WritePending();
  if (p.fd >= 0) ::close(p.fd);
  p.fd = -1;
  p.failed = false;
  p.dir.clear();
  if (p.idleHook >= 0) IdleHookRemove(p.idleHook);
  if (p.exitHook >= 0) ExitHookRemove(p.exitHook);
  p.idleHook = p.exitHook = -1;
}

void IdleCheck() {
  PrinterModule& p = P();
  if (p.dir.empty()) return;
  if (ClockMs() - p.lastByteMs >= kPrinterJobIdleMs) {
    EndJob();
    return;
  }
  // Keeps the file close to what was sent while the program waits.
  if (!p.pending.empty()) WritePending();
}

void StartJob(std::string_view dir) {
  PrinterModule& p = P();
  p.dir = dir;
  p.failed = true;
  p.path.clear();
  p.pending.reserve(kFlushAt);
  p.idleHook = IdleHookAdd(IdleCheck);
  p.exitHook = ExitHookAdd(EndJob);
  if (mkdir(p.dir.c_str(), 0777) != 0 && errno != EEXIST) return;
  long highest = 0;
  if (DIR* d = opendir(p.dir.c_str())) {
    while (dirent* e = readdir(d)) highest = std::max(highest, JobNumber(e->d_name));
    closedir(d);
  }
  for (long n = highest + 1; n < highest + 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "JOB%04ld.PRN", n);
    std::string path = p.dir + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      p.fd = fd;
      p.path = path;
      p.failed = false;
      return;
    }
    if (errno != EEXIST) return;
  }
}

bool ReadyAt(std::string_view dir) {
  if (M().dos.printerNotReady) return false;
  PrinterModule& p = P();
  if (dir.empty()) return false;
  if (!p.dir.empty() && p.dir == dir) return !p.failed;
  return Writable(dir);
}

// The printer takes bytes; false when it dropped them.
bool Take(const char* bytes, size_t count) {
  PrinterModule& p = P();
  std::string_view dir = PrintDir();
  if (!p.dir.empty() && p.dir != dir) EndJob();
  if (!ReadyAt(dir)) {
    p.dropped += count;
    return false;
  }
  if (p.dir.empty()) StartJob(dir);
  p.lastByteMs = ClockMs();
  p.pending.append(bytes, count);
  if (p.pending.size() >= kFlushAt) WritePending();
  return !p.failed;
}

}  // namespace

bool PrinterIsReady() { return ReadyAt(PrintDir()); }

uint16_t PrinterBiosOut(uint8_t byte) {
  char c = char(byte);
  // A byte taken leaves the printer ready; the status is asked anew only
  // when it was dropped.
  return Take(&c, 1) ? 0x0100 : PrinterBiosStatus();
}

uint16_t PrinterBiosStatus() { return PrinterIsReady() ? 0x0100 : 0x0000; }

uint16_t DosIoctlOutputStatus(uint16_t handle, bool* carry) {
  if (carry) *carry = false;
  if (handle <= 3) return 0x01FF;
  if (handle == 4) {
    int forced = P().ioctlAnswer;
    if (forced >= 0) return uint16_t(forced);
    return PrinterIsReady() ? 0x01FF : 0x0100;
  }
  if (carry) *carry = true;
  return 6;
}

void PrinterPortOut(uint16_t portNo, uint8_t value) {
  PrinterModule& p = P();
  if (portNo == kPrinterDataPort) {
    p.latch = value;
  } else if (portNo == kPrinterControlPort) {
    if (value & 0x80) return;  // a mode word, not a bit set/reset
    if (((value >> 1) & 7) != 7) return;
    bool high = value & 1;
    if (!high) {
      p.strobeLow = true;
    } else if (p.strobeLow) {
      p.strobeLow = false;
      char c = char(p.latch);
      Take(&c, 1);
    }
  }
}

uint8_t PrinterPortIn(uint16_t portNo) {
  if (portNo == kPrinterStatusPort) return PrinterIsReady() ? 0x04 : 0x00;
  if (portNo == kPrinterDataPort) return P().latch;
  return 0xFF;
}

void PrinterDeviceWrite(const std::string& bytes) {
  if (bytes.empty()) return;
  if (!PrinterIsReady()) Raise(kErrDeviceIo, "printer not ready");
  if (!Take(bytes.data(), bytes.size())) Raise(kErrDeviceIo, "printer");
  // A program that prints through the device may close it and look at nothing
  // else; its bytes go to the file at once.
  WritePending();
}

void PrinterJobEnd() {
  if (!P().dir.empty()) EndJob();
}

bool PrinterJobFinish() {
  PrinterModule& p = P();
  if (p.dir.empty()) return true;
  WritePending();
  const bool whole = !p.failed;
  const std::string path = p.path;
  EndJob();
  if (!whole && !path.empty()) ::unlink(path.c_str());
  return whole;
}

bool PrinterJobOpen() { return !P().dir.empty(); }

std::string PrinterJobPath() { return P().path; }

uint64_t PrinterDroppedBytes() { return P().dropped; }

void PrinterIoctlAnswerSet(int ax) { P().ioctlAnswer = ax < 0 ? -1 : (ax & 0xFFFF); }

void PrinterReset() {
  PrinterJobEnd();
  P() = PrinterModule{};
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    ModuleResetJoin("platform.printer", ResetLayer::Platform, PrinterReset);
}  // namespace

}  // namespace platform
