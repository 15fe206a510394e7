// Module state and the one reset of all of it. Every module that keeps state
// of its own in the process (outside the machine, which MachineCreatePrivate
// makes anew) joins the registry from the file that keeps the state, so that
// a test that resets all modules also resets the ones added after it was
// written. A module joins with the initialiser of a namespace-scope constant:
//
//   [[maybe_unused]] const bool kResetJoined =
//       platform::ModuleResetJoin("ledger.search", platform::ResetLayer::Program, SearchReset);
//
// so it takes part exactly when its file is linked into the process.
//
// ModulesReset runs the resets from the top layer down (programs first, the
// platform last), so that a program's reset may still close its tables
// through the engine and the engine its files through DOS; within a layer,
// by name. A reset touches only its own module's state and never raises.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ResetLayer : int {
  Platform = 0,  // the machine's modules: DOS, printer, session, drawing, faults
  Engine = 1,    // db/
  Library = 2,   // ui/
  Charts = 3,    // chart/
  Program = 4,   // the programs' own modules
};

// Joins a module's reset; returns true. A name that joined before is
// replaced (the same file linked twice joins once).
bool ModuleResetJoin(const char* name, ResetLayer layer, void (*reset)());

// Every joined module back to the state of a process that has started no
// program.
void ModulesReset();

// The joined names in the order ModulesReset runs them.
std::vector<std::string> ModuleResetNames();

}  // namespace platform
