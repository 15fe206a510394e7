/*
 * Gives a test a newly reset process and takes its leftovers away afterwards; the library fixture
 * then starts the screen library on top of that state.
 */
#include "testing/machine_test.h"

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "ui/shell.h"

namespace qevtest {

void ResetAll() {
  // The resets may close files and tables that the old machine describes.
  if (!platform::HasMachine()) platform::MachineCreatePrivate();
  platform::ModulesReset();
  ui::ProgramEndHandlerSet(nullptr);
  platform::ProgramChainHandlerSet(nullptr);
  platform::MachineCreatePrivate();
  platform::FaultClear();
}

void MachineTest::SetUp() { ResetAll(); }
void MachineTest::TearDown() { ResetAll(); }

void LibraryTest::SetUp() {
  MachineTest::SetUp();
  ui::LibraryTablesAllocate();
  platform::MouseAttach(true);
  ui::ProgramStart();
  // Set after ResetAll, which clears it; the throw lets a test catch a program's end as an
  // exception.
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
}

}  // namespace qevtest
