// Child programs: how the program file is found, the directory it runs in,
// and what the caller has back afterwards.
#include "platform/exec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using qevtest::ErrorOf;

// C:\QEV holds the markers VIEW.COM, VIEW.EXE, SHOW.EXE, RUN.BAT, QEV.EXE and
// GR\; A: a floppy. The bin directory has a program "show" (a shell script
// that writes its working directory and arguments and ends with status 7).
class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = temp_.path() / "c";
    fs::create_directories(c_ / "QEV" / "GR");
    fs::create_directories(temp_.path() / "a" / "PICS");
    fs::create_directories(temp_.path() / "bin");
    for (const char* n : {"VIEW.COM", "VIEW.EXE", "SHOW.EXE", "RUN.BAT", "QEV.EXE"})
      std::ofstream(c_ / "QEV" / n) << "entry";
    const fs::path show = temp_.path() / "bin" / "show";
    std::ofstream(show) << "#!/bin/sh\npwd > \"$PWD/seen.txt\"\nfor a in \"$@\"; do echo \"[$a]\" >> seen.txt; "
                           "done\nexit 7\n";
    fs::permissions(show, fs::perms::owner_all);
    MachineCreatePrivate();
    SessionReset();
    DosReset();
    DriveMap('C', c_.string());
    DriveMap('A', (temp_.path() / "a").string());
    ChDrive('C');
    ChDir("C:\\QEV");
    ProgramDirSet("C:\\QEV");
    std::strcpy(M().dos.hostBinDir, (temp_.path() / "bin").c_str());
  }
  void TearDown() override {
    DosExecHandlerSet(nullptr);
    SessionReset();
  }
  qevtest::TempDir temp_{"exectest-"};
  fs::path c_;
};

TEST_F(ExecTest, TheProgramFileIsFoundFromTheWorkingDirectory) {
  std::vector<DosExecCall> calls;
  DosExecHandlerSet([&](const DosExecCall& c) {
    calls.push_back(c);
    return 3;
  });
  struct Case {
    const char* what;
    const char* program;
    const char* workingDir;
    const char* found;  // "" when refused
    int error;
  } cases[] = {
      {"bare name: .COM first", "VIEW", "C:\\QEV", "C:\\QEV\\VIEW.COM", 0},
      {"relative to the working directory", "..\\SHOW", "C:\\QEV\\GR", "C:\\QEV\\SHOW.EXE", 0},
      {"absolute from another drive", "C:\\QEV\\show.exe", "A:\\PICS", "C:\\QEV\\SHOW.EXE", 0},
      {"a batch file", "RUN", "C:\\QEV", "", kErrPathAccess},
      {"missing", "..\\NONE", "C:\\QEV\\GR", "", kErrFileNotFound},
      {"not a short name", "C:\\QEV\\SHOW.EXE.OLD", "C:\\QEV", "", kErrFileNotFound},
      {"missing working directory", "SHOW", "C:\\QEV\\NONE", "", kErrPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    ChDrive('C');
    ChDir("C:\\QEV\\GR");
    ChDir("A:\\PICS");
    int result = 0;
    EXPECT_EQ(ErrorOf([&] { result = DosExec(c.program, {"/t", "ＡＢ"}, c.workingDir); }), c.error);
    if (*c.found) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].program, c.found);
      EXPECT_EQ(calls[0].args, (std::vector<std::string>{"/t", "ＡＢ"}));
      EXPECT_EQ(calls[0].workingDir, c.workingDir);
      EXPECT_EQ(result, 3);
    } else {
      EXPECT_TRUE(calls.empty());
    }
    // The caller's directories, whatever happened.
    EXPECT_EQ(CurDir(), "C:\\QEV\\GR");
    EXPECT_EQ(CurDir('A'), "A:\\PICS");
  }
}

TEST_F(ExecTest, AChildRunsInItsDirectoryAndReturnsItsStatus) {
  std::strcpy(M().session.programName, "PLOV.EXE");
  int status = DosExec("C:\\QEV\\SHOW", {"/P", "C:\\QEV\\GR\\A B.BMP", "> NUL"}, "C:\\QEV\\GR");
  EXPECT_EQ(status, 7);
  std::ifstream seen(c_ / "QEV" / "GR" / "seen.txt");
  std::string dir, a1, a2, a3;
  std::getline(seen, dir);
  std::getline(seen, a1);
  std::getline(seen, a2);
  std::getline(seen, a3);
  EXPECT_EQ(fs::path(dir), fs::canonical(c_ / "QEV" / "GR"));
  EXPECT_EQ(a1, "[/P]");
  EXPECT_EQ(a2, "[C:\\QEV\\GR\\A B.BMP]");
  EXPECT_EQ(a3, "[> NUL]");
  EXPECT_EQ(CurDir(), "C:\\QEV");
  EXPECT_STREQ(M().session.programName, "PLOV.EXE");
  // A marker without a program behind it, and the outside main menu.
  EXPECT_EQ(ErrorOf([] { DosExec("VIEW.EXE", {}, "C:\\QEV"); }), kErrPathAccess);
  EXPECT_EQ(ErrorOf([] { DosExec("QEV", {}, "C:\\QEV"); }), kErrPathAccess);
}

TEST_F(ExecTest, ASessionEndDuringTheChildEndsTheCaller) {
  M().session.endRequested = 1;
  bool ended = false;
  try {
    DosExec("SHOW", {}, "C:\\QEV");
  } catch (const SessionEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(CurDir(), "C:\\QEV");
}

}  // namespace
