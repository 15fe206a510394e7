// A fresh machine for a test, with every module of the process reset.
//
// ResetAll is the one call that takes the process back to the state of one
// that has started no program: every module that joined platform/reset.h
// (the platform's, the engine's, the library's, the charts', the programs')
// reset from the top down, then a new private machine (power-on: blank
// screens, empty buffers, no script, no drive map), no injected faults and
// no test handlers for a program's end or hand-over. A module added later
// joins the registry in its own file and is reset here without a change.
#pragma once

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace qevtest {

void ResetAll();

// ResetAll before and after each test.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A fresh machine with the screen library started as a program starts it:
// the library tables, a mouse, ui::ProgramStart (MenuInit and the rest), and
// a program end that throws ui::ProgramEnded.
class LibraryTest : public MachineTest {
 protected:
  void SetUp() override;
};

// The error number an expression raises, 0 when it raises none.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::BasicError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace qevtest
