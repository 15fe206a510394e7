#include "platform/errors.h"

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
};
Counting& Counts() {
  static Counting counting;
  return counting;
}

}  // namespace

void FaultInject(const std::string& operation, int k, int number) {
  if (k < 1) return;
  Faults()[operation] = Fault{k, number};
}

void FaultClear() {
  Faults().clear();
  Counts() = Counting{};
}

void FaultPoint(const char* operation) {
  if (Counting& c = Counts(); c.on) ++c.calls[operation];
  auto& faults = Faults();
  if (faults.empty()) return;
  auto it = faults.find(operation);
  if (it == faults.end()) return;
  if (--it->second.remaining > 0) return;
  int number = it->second.number;
  faults.erase(it);  // one fault per injection
  ++Counts().raised;
  Raise(number, std::string("injected fault in ") + operation);
}

int FaultsRaised() { return Counts().raised; }

void FaultCountStart() {
  Counts().on = true;
  Counts().calls.clear();
}

std::map<std::string, int> FaultCountTake() {
  std::map<std::string, int> calls = std::move(Counts().calls);
  Counts() = Counting{};
  return calls;
}

namespace {
[[maybe_unused]] const bool kResetJoined = ModuleResetJoin("platform.faults", ResetLayer::Platform, FaultClear);
}

}  // namespace platform
