#include "platform/machine.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

Machine* g_machine = nullptr;
Machine* g_private = nullptr;  // kept for reuse: tests create machines over and over
bool g_mapped = false;         // g_machine is a shared mapping

void DropMapping() {
  if (g_machine && g_mapped) munmap(g_machine, sizeof(Machine));
  g_machine = nullptr;
  g_mapped = false;
}

uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

void BlankText(TextState& t) {
  for (size_t off = 0; off < kTextAttrOffset; off += 2) {
    t.vram[off] = 0x20;
    t.vram[off + 1] = 0x00;
    t.vram[kTextAttrOffset + off] = 0xE1;
    t.vram[kTextAttrOffset + off + 1] = 0x00;
  }
}

[[noreturn]] void SysFail(const char* what) {
  throw std::runtime_error(std::string("machine: ") + what + ": " + std::strerror(errno));
}

}  // namespace

Machine& M() {
  // A process that never created or attached a machine (a unit test of another
  // module, a tool) gets a private one rather than a crash.
  if (!g_machine) MachineCreatePrivate();
  return *g_machine;
}

bool HasMachine() { return g_machine != nullptr; }

Machine& MachineCreatePrivate() {
  DropMapping();
  if (!g_private) g_private = static_cast<Machine*>(::operator new(sizeof(Machine)));
  else g_private->~Machine();
  new (g_private) Machine();  // value-initialised: every byte starts at zero
  g_machine = g_private;
  MachineReset(false);
  return *g_machine;
}

Machine& MachineCreateShared(int* fdOut) {
  // No MFD_CLOEXEC: the started programs inherit the descriptor through exec.
  int fd = memfd_create("qev-machine", 0);
  if (fd < 0) SysFail("memfd_create");
  int flags = fcntl(fd, F_GETFD);
  if (flags >= 0) fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
  if (ftruncate(fd, off_t(sizeof(Machine))) != 0) {
    close(fd);
    SysFail("ftruncate");
  }
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    close(fd);
    SysFail("mmap");
  }
  DropMapping();
  g_machine = new (p) Machine();
  g_mapped = true;
  MachineReset(false);
  if (fdOut) *fdOut = fd;
  return *g_machine;
}

Machine& MachineAttach(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0) SysFail("fstat of the session descriptor");
  if (uint64_t(st.st_size) < sizeof(Machine))
    throw std::runtime_error("machine: the session's machine is smaller than this program's (built from another version?)");
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) SysFail("mmap of the session's machine");
  auto* m = static_cast<Machine*>(p);
  if (m->magic != kMachineMagic || m->version != kMachineVersion || m->size != sizeof(Machine)) {
    munmap(p, sizeof(Machine));
    throw std::runtime_error("machine: the session's machine does not match this program (magic, version or size)");
  }
  DropMapping();
  g_machine = m;
  g_mapped = true;
  return *g_machine;
}

void MachineReset(bool keepSession) {
  if (!g_machine) {
    MachineCreatePrivate();  // resets it
    return;
  }
  Machine& m = *g_machine;
  m.magic = kMachineMagic;
  m.version = kMachineVersion;
  m.size = sizeof(Machine);

  m.text = TextState{};
  BlankText(m.text);
  m.keyboard = KeyboardState{};
  m.mouse = MouseState{};
  m.fep = FepState{};
  std::memset(&m.graphics, 0, sizeof m.graphics);
  if (!keepSession) {
    m.handOver = HandOverBlock{};
    m.dos = DosState{};
    m.session = SessionState{};
    m.session.realStartNs = MonotonicNs();
    m.scriptState = ScriptState{};
    std::fill(std::begin(m.script), std::end(m.script), ScriptEvent{});
    std::memset(m.inheritedFiles, 0, sizeof m.inheritedFiles);
    std::memset(m.inheritedDosFiles, 0, sizeof m.inheritedDosFiles);
    m.inputLock.store(0, std::memory_order_release);
  }
}

InputLock::InputLock() {
  auto& lock = M().inputLock;
  for (int spins = 0; lock.exchange(1, std::memory_order_acquire) != 0; ++spins) {
    if (spins >= 64) sched_yield();
  }
}

InputLock::~InputLock() { M().inputLock.store(0, std::memory_order_release); }

}  // namespace platform
