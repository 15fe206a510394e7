// What the saver's tests share: drive C: on a temporary directory, the
// program named NURBAL.EXE in C:\ (so that its own file, this test program,
// carries the cats' pack as NURBAL does: the build appends it to both), and
// packs written as files there.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "testing/program_test.h"

namespace savertest {

class SaverTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    platform::ProgramDirSet("C:\\");
    std::strcpy(platform::M().session.programName, "NURBAL.EXE");
    platform::GraphicsReset();
    platform::PortLogEnable(false);
  }
  void TearDown() override {
    platform::PortLogEnable(false);
    ProgramTest::TearDown();
  }
  // A file of the given bytes in C:\ (the host directory dir_).
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
};

}  // namespace savertest
