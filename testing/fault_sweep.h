// Fault sweeps: one user action run again and again, the k-th call of one
// engine or DOS operation failing each time, for every operation the action
// calls and every k; after each run the books must be whole, either as they
// were before the action or as the action leaves them when nothing fails.
//
// The sweep learns the operations and their numbers of calls from a first
// run with nothing failing (platform::FaultCountStart). Every run starts from
// the same files through start(), which brings the program to the wait
// before the action; the fault is armed then, so that start-up is never
// failed. Once the fault is raised, the rest of the action's script is
// dropped at the next wait, as an operator who sees the error stops typing
// the action. An error that the action lets escape ends the program as an
// untrapped error does (its exit hooks run with the error kind: the engine
// drops what was pending). The books are read by books(), which sees what
// the next program would find (typically db::EngineReset, then the tables'
// dumps).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace qevtest {

struct FaultSweepCase {
  std::function<void()> start;
  std::function<void()> action;
  std::function<std::string()> books;
  // Operations to fail; empty: every one the action calls.
  std::vector<std::string> operations;
  // The error each failing call raises.
  int number = platform::kErrDiskFull;
  // For an action that keeps no books (a viewer): in place of books(), a
  // check of what each run with a fault left (gtest assertions), given the
  // operation and k. books() is then not called.
  std::function<void(const std::string& operation, int k)> check = nullptr;
};

struct FaultSweepReport {
  std::map<std::string, int> calls;  // per operation, in the run with nothing failing
  int runs = 0;                      // runs with a fault armed
  int leftBefore = 0, leftAfter = 0; // of them, books as before / as after
  std::string before, after;
};

// gtest failures name the operation and k of a run that left the books
// neither way, and an action that changes nothing (it could not tell).
void FaultSweep(const FaultSweepCase& sweep, FaultSweepReport& report);

}  // namespace qevtest
