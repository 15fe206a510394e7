/*
 * Keeps the single state the screens, the arithmetic and the tests share, and derives from its
 * display mode which of the two sets they work on.
 */
#include "analysis/costsplit/costsplit.h"

#include "platform/reset.h"

namespace costsplit {

// Accounts count from 1 and the total row follows the last one, so n accounts need n + 2 rows.
DecompositionSet::DecompositionSet(int accountCapacity, int ratioCapacity)
    : accountCapacity(accountCapacity),
      rows(size_t(accountCapacity + 2)),
      ratios(size_t(ratioCapacity + 1)),
      accountVariable(size_t(accountCapacity + 1)) {
  Clear();
}

// A position outside 1 to the capacity is dropped silently.
void DecompositionSet::RatioSet(int p, int16_t value) {
  if (p >= 1 && p <= RatioCapacity()) ratios[size_t(p)] = value;
}

void DecompositionSet::Clear() {
  accounts = 0;
  for (CostRow& r : rows) r = CostRow{std::string(20, ' '), {}};
  for (int16_t& r : ratios) r = 0;
  for (Money& m : accountVariable) m = Money{};
  variableTotal = {};
  fixedTotal = {};
}

CostSplitState& State() {
  static CostSplitState s;
  return s;
}

DecompositionSet& ShownSet() { return SimulationShown() ? State().simulation : State().current; }

bool SimulationShown() { return State().displayMode != kShowCurrent; }

// A cash-flow simulation is excluded because its farm column does not follow the departments.
bool SimulationDerived() { return State().displayMode == kShowSimulation && !State().cashFlowSet; }

void CostSplitModuleReset() { State() = CostSplitState{}; }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("costsplit.state", platform::ResetLayer::Program, CostSplitModuleReset);
}  // namespace

}  // namespace costsplit
