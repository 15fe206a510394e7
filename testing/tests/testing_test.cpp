// The test support itself: the reset registry, the harness's ends and
// arguments, golden differences, and a fault sweep that must tell a whole
// action from one that commits half way.
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/layout.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/fault_sweep.h"
#include "testing/golden.h"
#include "testing/program_test.h"
#include "ui/menu.h"
#include "ui/shell.h"

namespace {

using qevtest::ProgramTest;

// Stands for a module's state: a reset must take it back to 0.
int gCounter = 0;
void CounterReset() { gCounter = 0; }
// Joined while static objects are initialised, so the module is registered before a test runs. The
// constant exists for that side effect alone, hence the unused mark.
[[maybe_unused]] const bool kJoined = platform::ModuleResetJoin("test.counter", platform::ResetLayer::Program, CounterReset);
// The library's menu module, so that this test links it.
void (*volatile gMenuLinked)() = ui::MenuInit;

TEST(ResetRegistry, RunsProgramsFirstAndThePlatformLast) {
  gCounter = 5;
  qevtest::ResetAll();
  EXPECT_EQ(gCounter, 0);
  const std::vector<std::string> names = platform::ModuleResetNames();
  // Position of a name in reset order. A name not found gives names.size(), so the assertions on
  // size come first; without them a missing module would compare as the last one.
  auto at = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  // The modules this test links: its own, the library's, the engine's, DOS.
  ASSERT_LT(at("test.counter"), long(names.size()));
  ASSERT_LT(at("ui.menu"), long(names.size()));
  ASSERT_LT(at("db.engine"), long(names.size()));
  ASSERT_LT(at("platform.dos"), long(names.size()));
  EXPECT_LT(at("test.counter"), at("ui.menu"));
  EXPECT_LT(at("ui.menu"), at("db.engine"));
  EXPECT_LT(at("db.engine"), at("platform.dos"));
}

class HarnessTest : public ProgramTest {};

// Runs one body for each End value. They share one machine, so the handlers from SetUp must
// outlast a run.
TEST_F(HarnessTest, TellsHowARunEnded) {
  struct Case {
    const char* name;
    std::function<void()> body;
    const char* script;
    End end;
    int status;
    std::string chained;
  };
  ProgramFile("QEV.EXE");
  // The hand-over names QEV.EXE without a path, so the root of C:, where ProgramFile put the
  // marker, is made the current directory.
  platform::ChDrive('C');
  platform::ChDir("\\");
  const Case cases[] = {
      {"waits past its script", [] { for (;;) platform::Idle(); }, "key a", End::ScriptUsedUp, platform::kExitScriptUsedUp, ""},
      {"ends itself", [] { ui::ProgramEnd(4); }, "", End::ProgramEnd, 4, ""},
      {"hands over", [] { platform::ProgramChain("QEV.EXE"); }, "", End::Chain, 0, "QEV.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Run(c.body, c.script);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.chained, c.chained);
  }
}

// The body returns at once, so the copy in seen is what is tested, not the outcome. The ASCII
// argument must pass unchanged, the kanji name as Shift-JIS bytes.
TEST_F(HarnessTest, ArgumentsReachTheBodyInShiftJis) {
  std::vector<std::string> seen;
  RunWithArgs([&](const std::vector<std::string>& args) { seen = args; }, {"-m", reinterpret_cast<const char*>(u8"畑.JPG")}, "");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "-m");
  EXPECT_EQ(seen[1], platform::Sj(u8"畑.JPG"));
}

// The body writes to the screen and the printer, then waits until the empty script ends it. Screen
// and print folder keep what it did, so both can be read after Run.
TEST_F(HarnessTest, ReadsTheScreenAndThePrintJobs) {
  PrinterToPrintDir();
  Run(
      [] {
        platform::Locate(3, 5);
        platform::Print(platform::Sj(u8"減価償却"));
        platform::Open("PRN", platform::OpenMode::Output, 1);
        platform::PrintTo(1, "AB\r\n");
        platform::Close(1);
        for (;;) platform::Idle();
      },
      "");
  EXPECT_TRUE(qevtest::ScreenShows(u8"減価償却"));
  // Four double-width characters cover 8 cells, columns 5 to 12.
  EXPECT_EQ(qevtest::Cells(3, 5, 8), reinterpret_cast<const char*>(u8"減価償却"));
  platform::PrinterJobEnd();
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], "AB\r\n");
}

// Equal texts give an empty string. Otherwise the report names the differing line, counted from 1,
// with a line of context on both sides; bytes are counted from 0, so 1B 4B 01 against 1B 4B 02
// differs at byte 2.
TEST(Golden, DifferencesNameTheLineAndTheBytes) {
  EXPECT_EQ(qevtest::TextDifference("a\nb\nc\n", "a\nb\nc\n"), "");
  EXPECT_EQ(qevtest::TextDifference("a\nb\nc\n", "a\nB\nc\n"), "line 2:\n    a\n  - b\n  + B\n    c\n");
  EXPECT_EQ(qevtest::BytesDifference(std::string("\x1b" "K\x01", 3), std::string("\x1b" "K\x02", 3)),
            "at byte 2, from byte 0:\n  golden: 1B 4B 01 \n  now:    1B 4B 02 ");
}

// Two records written by one action: whole when the action commits once,
// in part when it commits between them.
class SweepTest : public ProgramTest {
 protected:
  const db::RecordLayout layout_{db::ColI16("NO")};
  std::string Path() const { return "C:\\T.DAT"; }

  // Puts the file back to the same start for another run. The engine is reset before the old file
  // is removed, and the new table is closed again so that the action opens it itself.
  void Start() {
    db::EngineReset();
    platform::DosReset();
    std::filesystem::remove(dir_ / "T.DAT");
    db::TableOpen(Path(), "T", 1, layout_);
    db::FileClose();
  }
  void Insert(int16_t no) {
    db::Record r(layout_);
    r.SetI16("NO", no);
    db::RecordInsert(1, r);
  }
  // Reads the state from the file, not from the engine: the reset comes first so that nothing
  // pending is left, and clearing the fault keeps it from striking the dump.
  std::string Books() {
    db::EngineReset();
    platform::FaultClear();
    return Dump(Path(), "T");
  }
};

// The action never calls Commit, yet one is counted, so FileClose is what commits both inserts
// together. A failure before that leaves the table as Start made it.
TEST_F(SweepTest, AWholeActionPasses) {
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep({[this] { Start(); },
                       [this] {
                         db::TableOpen(Path(), "T", 1, layout_);
                         Insert(1);
                         Insert(2);
                         db::FileClose();
                       },
                       [this] { return Books(); },
                       {},
                       platform::kErrDiskFull},
                      report);
  EXPECT_EQ(report.calls["RecordInsert"], 2);
  EXPECT_EQ(report.calls["Commit"], 1);
  EXPECT_GT(report.runs, 3);
  EXPECT_GT(report.leftBefore, 0);
}

// A failure at the second insert leaves record 1 alone, which is neither the empty table nor both
// records. The macro passes when the sweep reports exactly one non-fatal failure containing the
// given text.
TEST_F(SweepTest, AnActionThatCommitsHalfWayIsCaught) {
  qevtest::FaultSweepReport report;
  EXPECT_NONFATAL_FAILURE(qevtest::FaultSweep({[this] { Start(); },
                                               [this] {
                                                 db::TableOpen(Path(), "T", 1, layout_);
                                                 Insert(1);
                                                 db::Commit();
                                                 Insert(2);
                                                 db::FileClose();
                                               },
                                               [this] { return Books(); },
                                               {},
                                               platform::kErrDiskFull},
                                              report),
                          "left part of the action");
}

}  // namespace
