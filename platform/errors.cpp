#include "platform/errors.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/reset.h"

namespace platform {

namespace {

struct Fault {
  int remaining;  // calls still to pass before the fault
  int number;
};
std::map<std::string, Fault>& Faults() {
  static std::map<std::string, Fault> faults;
  return faults;
}

struct Counting {
  bool on = false;
  std::map<std::string, int> calls;
  int raised = 0;
  std::function<void(const char*)> watcher;
};
Counting& Counts() {
  static Counting counting;
  return counting;
}

}  // namespace

void RaiseHostError(int err, int notFound, const std::string& what) {
  int n;
  switch (err) {
    case ENOENT: n = notFound; break;
    case ENOTDIR: n = kErrPathNotFound; break;
    case EACCES:
    case EPERM:
    case EROFS: n = kErrPermissionDenied; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: n = kErrDiskFull; break;  // past the file-size limit (SIGXFSZ is ignored)
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ELOOP: n = kErrPathAccess; break;
    case EMFILE:
    case ENFILE: n = kErrTooManyFiles; break;
    case ENAMETOOLONG: n = kErrBadFileName; break;
    default: n = kErrDeviceIo; break;
  }
  Raise(n, what + ": " + std::strerror(err));
}

void FaultInject(const std::string& operation, int k, int number) {
  if (k < 1) return;
  Faults()[operation] = Fault{k, number};
}

void FaultClear() {
  Faults().clear();
  Counts() = Counting{};
}

void FaultPoint(const char* operation) {
  if (Counting& c = Counts(); c.on || c.watcher) {
    if (c.on) ++c.calls[operation];
    if (c.watcher) c.watcher(operation);
  }
  auto& faults = Faults();
  if (faults.empty()) return;
  auto it = faults.find(operation);
  if (it == faults.end()) return;
  if (--it->second.remaining > 0) return;
  int number = it->second.number;
  faults.erase(it);  // one fault per injection
  ++Counts().raised;
  if (number == kFaultKill) ::kill(::getpid(), SIGKILL);
  Raise(number, std::string("injected fault in ") + operation);
}

int FaultsRaised() { return Counts().raised; }

void FaultCountStart() {
  Counts().on = true;
  Counts().calls.clear();
}

std::map<std::string, int> FaultCountTake() {
  std::map<std::string, int> calls = std::move(Counts().calls);
  Counts().on = false;
  Counts().calls.clear();
  Counts().raised = 0;
  return calls;
}

void FaultPointWatch(std::function<void(const char* operation)> watcher) { Counts().watcher = std::move(watcher); }

namespace {
[[maybe_unused]] const bool kResetJoined = ModuleResetJoin("platform.faults", ResetLayer::Platform, FaultClear);
}

}  // namespace platform
