/*
 * Keeps the working data in one State object whose parts the accessors hand out by reference, so
 * what one caller writes the others read.
 */
#include "analysis/bumnzovi/bumnzovi.h"

#include "base/text.h"
#include "platform/graphics.h"
#include "platform/reset.h"
#include "platform/text.h"

namespace bumnzovi {

namespace {

struct State {
  WorkRows work;
  Comparison shown;
  ItemList items;
  GraphOptions graph;
};

State& S() {
  static State s;
  return s;
}

void StateReset() { S() = State{}; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("bumnzovi.state", platform::ResetLayer::Program, StateReset);

}  // namespace

bool NeverFilled(const WorkRow& row) { return base::AllZeroBytes(row.name); }
bool NameBlank(const WorkRow& row) { return base::IsBlank(row.name); }

WorkRows& Work() { return S().work; }
Comparison& Shown() { return S().shown; }
ItemList& Items() { return S().items; }
GraphOptions& Graph() { return S().graph; }

// k is 0 for the farm total, which stands in names[1]; department 1 is names[2].
std::string DepartmentName(int k) { return Work().names[size_t(k + 1)]; }

// The work rows and the graph options stay, so another comparison can use them without reading the
// files again.
void ComparisonClear() {
  S().shown = Comparison{};
  S().items = ItemList{};
}

void ScreenClear() {
  platform::Cls();
  platform::GraphicsClear();
}

}  // namespace bumnzovi
