// The one write of the program, the unsold-products mode: killed at every
// write of the database files, or with any engine or DOS call failing, the
// books hold the old mode rows or the one new row, never a part of it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "statements_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"

namespace {

using rastotest::kBooks;
using rastotest::RastoTest;

// Keep copies both files aside once and Restore puts both back before a run, although ModeRows
// reads only TOU.DAT.
const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};
// Menu 2 item 2, then "分析" over two old rows: one is deleted, the other
// updated.
const char* const kModeKeys = "alt 1 right down down enter enter";
const char8_t* const kTwoRows = u8"table TOU.DAT bunaomodo\nrow NO=1\nrow NO=2\n";

class ModeWriteTest : public RastoTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "QEV" / "DATA"; }

  // The engine is reset on both sides of the dump: the rows are read from the files as they now
  // stand, and nothing of the reading is carried into the next restore or run.
  static std::string ModeRows() {
    db::EngineReset();
    std::string s = ProgramTest::Dump(std::string(rastotest::kDataPath) + db::kTouDat, "bunaomodo");
    db::EngineReset();
    return s;
  }

  // One whole session with the dialog keys. A killAt of 0 lets it run to its end, as the reference
  // run below needs. SessionEnd is caught here so that a session ended by exception still reaches
  // the last reset and returns normally.
  static void Child(long killAt) {
    db::EngineReset();
    platform::ModulesReset();
    qevtest::killshim::Install(killAt);
    platform::ScriptClear();
    platform::ScriptLoad(kModeKeys);
    platform::ScriptWatchdog(true);
    try {
      statements::StatementsMain();
    } catch (const platform::SessionEnd&) {
    }
    db::EngineReset();
  }
};

TEST_F(ModeWriteTest, KilledAtEveryWriteTheModeIsOldOrNew) {
  Build(std::u8string(kBooks) + kTwoRows);
  db::EngineReset();
  const std::filesystem::path pristine = dir_ / "pristine";
  qevtest::killshim::Keep(Data(), pristine, kFiles);
  const std::string before = ModeRows();

  qevtest::killshim::Restore(Data(), pristine, kFiles);
  // The run without a kill supplies the "after" rows. They must differ from "before", or the sweep
  // could not tell an old state from a new one.
  ASSERT_EQ(qevtest::killshim::RunChild([] { Child(0); }), 0);
  const std::string after = ModeRows();
  ASSERT_NE(before, after);
  ASSERT_EQ(after.find("row NO=1"), std::string::npos) << after;
  ASSERT_NE(after.find("row NO=2"), std::string::npos) << after;

  qevtest::killshim::Sweep sweep;
  qevtest::killshim::KillAtEveryPoint(Data(), pristine, kFiles, Child, [] { return ModeRows(); }, before, after, 2000,
                                      sweep);
  // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
  // before it reads the counts.
  if (HasFatalFailure()) return;
  // Kills must have landed on both sides of the change; with all of them on one side the moment of
  // the change would be untested.
  EXPECT_GT(sweep.killedBefore, 0);
  EXPECT_GT(sweep.killedAfter, 0);
  RecordProperty("kill_points", static_cast<int>(sweep.points));
}

TEST_F(ModeWriteTest, EveryFailingCallLeavesTheModeWhole) {
  Build(std::u8string(kBooks) + kTwoRows);
  db::EngineReset();
  qevtest::killshim::Keep(Data(), dir_ / "pristine", kFiles);
  qevtest::FaultSweepReport report;
  // The first step puts the books back and loads the statements up to the page, the second types
  // the dialog keys, and the third reads the rows that are left.
  qevtest::FaultSweep({[this] {
                         ProgramRestart();
                         platform::MouseAttach(true);
                         db::EngineReset();
                         qevtest::killshim::Restore(Data(), dir_ / "pristine", kFiles);
                         ASSERT_EQ(Run("").end, End::ScriptUsedUp);
                       },
                       [this] { Continue(kModeKeys); }, [] { return ModeRows(); }, {}, platform::kErrDiskFull},
                      report);
  // These counts show that the sweep really reached the write and its commit; without them a
  // dialog that never opened would pass as well.
  EXPECT_GT(report.calls["RecordDelete"] + report.calls["RecordUpdate"], 0);
  EXPECT_GT(report.calls["Commit"], 0);
  EXPECT_GT(report.leftBefore, 0);
  RecordProperty("fault_runs", report.runs);
}

}  // namespace
