#include "testing/fault_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/session.h"

namespace qevtest {

namespace {

// Once the fault is raised the operator sees the error and types no more
// of the action: the rest of the script is dropped at the next wait.
void ActionRun(const std::function<void()>& action) {
  const int hook = platform::IdleHookAdd([] {
    if (platform::FaultsRaised() > 0 && !platform::ScriptDone()) platform::ScriptClear();
  });
  try {
    action();
  } catch (const platform::BasicError&) {
    platform::CurrentExitKindSet(platform::ExitKind::Error);
    platform::RunExitHooks();
  }
  platform::IdleHookRemove(hook);
  platform::ScriptClear();
}

// Control bytes of the dumps shown as dots, so that a failure reads.
std::string Printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') c = '.';
  return s;
}

}  // namespace

void FaultSweep(const FaultSweepCase& sweep, FaultSweepReport& report) {
  report = FaultSweepReport();
  if (!sweep.check) {
    sweep.start();
    report.before = sweep.books();
  }

  sweep.start();
  platform::FaultCountStart();
  ActionRun(sweep.action);
  report.calls = platform::FaultCountTake();
  if (!sweep.check) {
    report.after = sweep.books();
    ASSERT_NE(report.before, report.after) << "the action changes nothing in the books";
  }

  for (const auto& [operation, calls] : report.calls) {
    if (!sweep.operations.empty() &&
        std::find(sweep.operations.begin(), sweep.operations.end(), operation) == sweep.operations.end())
      continue;
    for (int k = 1; k <= calls; ++k) {
      sweep.start();
      platform::FaultInject(operation, k, sweep.number);
      ActionRun(sweep.action);
      platform::FaultClear();
      ++report.runs;
      if (sweep.check) {
        sweep.check(operation, k);
        if (::testing::Test::HasFailure()) return;
        continue;
      }
      const std::string books = sweep.books();
      if (books == report.before) {
        ++report.leftBefore;
      } else if (books == report.after) {
        ++report.leftAfter;
      } else {
        ADD_FAILURE() << "call " << k << " of " << operation << " failing left part of the action:\n"
                      << Printable(books) << "\nbefore:\n"
                      << Printable(report.before) << "\nafter:\n"
                      << Printable(report.after);
        return;
      }
    }
  }
}

}  // namespace qevtest
