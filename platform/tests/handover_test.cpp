#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/handover.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct Chained {
  std::string name;
};

// A program directory C:\QEV with the markers QEV.EXE, FOO.EXE, BAR.EXE and
// the outside LUMPA.EXE and ZOVI.EXE; only foo has an executable in the bin
// directory.
class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = temp_.path();
    fs::create_directories(base_ / "c" / "qev");
    fs::create_directories(base_ / "bin");
    for (const char* n : {"QEV.EXE", "FOO.EXE", "BAR.EXE", "LUMPA.EXE", "ZOVI.EXE"})
      std::ofstream(base_ / "c" / "qev" / n) << "entry";
    std::ofstream(base_ / "bin" / "foo") << "#!/bin/sh\n";
    fs::permissions(base_ / "bin" / "foo", fs::perms::owner_all);
    std::ofstream(base_ / "bin" / "bar.txt") << "not a program";

    MachineCreatePrivate();
    SessionReset();
    DosReset();
    DriveMap('C', (base_ / "c").string());
    ChDrive('C');
    ChDir("C:\\QEV");
    ProgramDirSet("C:\\QEV");
    std::strcpy(M().dos.hostBinDir, (base_ / "bin").c_str());
    hooks_ = 0;
    ExitHookAdd([this] { ++hooks_; });
    ProgramChainHandlerSet([](const std::string& name) { throw Chained{name}; });
  }
  void TearDown() override {
    ProgramChainHandlerSet(nullptr);
    SessionReset();
  }
  // The name the handler got, or the error raised.
  std::string Chain(const std::string& name) {
    try {
      ProgramChain(name);
    } catch (const Chained& c) {
      return c.name;
    } catch (const BasicError& e) {
      return "error " + std::to_string(e.number());
    }
    return "returned";
  }

  qevtest::TempDir temp_{"handover-"};
  fs::path base_;
  int hooks_ = 0;
};

TEST_F(HandOverTest, ChainRunsTheExitHooksAndNamesTheProgram) {
  CurrentExitKindSet(ExitKind::Error);
  EXPECT_EQ(Chain("FOO.EXE"), "FOO.EXE");
  EXPECT_EQ(hooks_, 1);
  EXPECT_EQ(CurrentExitKind(), ExitKind::Normal);  // a hand-over commits
  EXPECT_STREQ(M().session.programName, "FOO.EXE");
  EXPECT_EQ(M().session.sessionOver, 0);
  EXPECT_EQ(Chain("foo"), "FOO.EXE");  // no extension: a program file
  EXPECT_EQ(Chain("C:\\QEV\\Foo.Exe"), "FOO.EXE");
}

TEST_F(HandOverTest, MainMenuEndsTheSession) {
  EXPECT_EQ(Chain("QEV"), "QEV.EXE");
  EXPECT_EQ(M().session.sessionOver, 1);
  EXPECT_EQ(hooks_, 1);
}

TEST_F(HandOverTest, OutsideProgramsEndTheSessionUnlessTheBuildHasThem) {
  EXPECT_EQ(Chain("LUMPA.EXE"), "LUMPA.EXE");
  EXPECT_EQ(M().session.sessionOver, 1);
  M().session.sessionOver = 0;
  std::ofstream(base_ / "bin" / "zovi") << "#!/bin/sh\n";
  fs::permissions(base_ / "bin" / "zovi", fs::perms::owner_all);
  std::string dos;
  EXPECT_EQ(ProgramFileResolve("ZOVI.EXE", &dos), (base_ / "bin" / "zovi").string());
  EXPECT_EQ(Chain("ZOVI"), "ZOVI.EXE");
  EXPECT_EQ(M().session.sessionOver, 0) << "an executable of its name is started";
}

TEST_F(HandOverTest, MissingOrUnrunnableTargetsRaiseInTheCaller) {
  struct {
    const char* name;
    const char* result;
  } cases[] = {
      {"BOLDE.EXE", "error 53"},   // not there
      {"BAR.EXE", "error 75"},     // there, but nothing to run behind it
      {"D:\\FOO.EXE", "error 68"},  // no such drive
      {"C:\\NONE\\FOO.EXE", "error 76"},
      {"F*.EXE", "error 64"},
  };
  for (auto& c : cases) EXPECT_EQ(Chain(c.name), c.result) << c.name;
  EXPECT_EQ(hooks_, 0);  // nothing was closed: the caller goes on
  EXPECT_EQ(M().session.sessionOver, 0);
}

TEST_F(HandOverTest, ResolveGivesTheExecutable) {
  std::string dos;
  EXPECT_EQ(ProgramFileResolve("foo.exe", &dos), (base_ / "bin" / "foo").string());
  EXPECT_EQ(dos, "FOO.EXE");
  EXPECT_EQ(ProgramFileResolve("QEV.EXE", &dos), "");
  EXPECT_EQ(dos, "QEV.EXE");
}

}  // namespace
