/*
 * Keeps the single ProgramState, built on the first State() call, and registers StateReset to
 * restore its defaults.
 */
#include "analysis/breakeven/state.h"

#include "platform/reset.h"

namespace breakeven {

ProgramState& State() {
  static ProgramState s;
  return s;
}

namespace {
void StateReset() { State() = ProgramState{}; }
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("breakeven.state", platform::ResetLayer::Program, StateReset);
}  // namespace

}  // namespace breakeven
