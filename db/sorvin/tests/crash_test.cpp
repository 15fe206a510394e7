// SORVIN killed at every write of the target's files, and every engine and
// DOS call it makes failed in turn: the target's journal holds all of the
// department's lines or none of them, and the source stays as it was.
#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "platform/reset.h"
#include "sorvin_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"

namespace sorvintest {
namespace {

const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};
const std::string kPaths = "text C:\\DATA\\\nenter\ntext C:\\NEW\\\nenter\n";
const std::string kDepartment = "text 1\nenter\nenter\n";
const char8_t* const kEmptyTarget = u8"table SUI.DAT BUMON\ntable TOU.DAT GENKIN\n";

class SorvinCrashTest : public SorvinTest {
 protected:
  std::filesystem::path Target() const { return dir_ / "NEW"; }
  std::filesystem::path Pristine() const { return dir_ / "pristine"; }

  // Both journals as the next program finds them.
  static std::string Journals() {
    std::string s;
    for (const std::string& r : SourceRows()) s += "source " + r + "\n";
    for (const std::string& r : TargetRows()) s += "target " + r + "\n";
    return s;
  }
};

TEST_F(SorvinCrashTest, KilledInTheCopyTheTargetHoldsAllOfTheDepartmentOrNone) {
  Books(kSourceJournal, kEmptyTarget);
  db::EngineReset();
  qevtest::killshim::Keep(Target(), Pristine(), kFiles);
  const std::string before = Journals();
  ASSERT_EQ(Sorvin(kPaths + kDepartment).status, 0);
  const std::string after = Journals();
  ASSERT_NE(before, after);
  ASSERT_EQ(TargetRows().size(), 2u);  // lines 5 and 8, department 1

  qevtest::killshim::Sweep sweep;
  qevtest::killshim::KillAtEveryPoint(
      Target(), Pristine(), kFiles,
      [](long point) {
        qevtest::killshim::ProgramChild(point, kPaths + kDepartment, [] {
          try {
            platform::RunProgram([] { sorvin::ExtractRun(); });
          } catch (const platform::ProgramEnded&) {
          }
        });
      },
      [] { return Journals(); }, before, after, 500, sweep);
  EXPECT_GT(sweep.killedBefore, 0);
  EXPECT_GT(sweep.killedAfter, 0);
}

TEST_F(SorvinCrashTest, EveryCallFailedInTurn) {
  struct Case {
    const char* name;
    const char8_t* target;
    std::string keys;
  } const cases[] = {
      {"into an empty journal", kEmptyTarget, kPaths + kDepartment},
      {"into a journal emptied first", kTargetJournal, kPaths + "key 1\nenter\n" + kDepartment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books(kSourceJournal, c.target);
    const std::vector<std::string> source = SourceRows(), old = TargetRows();
    qevtest::killshim::Keep(Target(), Pristine(), kFiles);
    ASSERT_EQ(Sorvin(c.keys).status, 0);
    const std::vector<std::string> copied = TargetRows();
    ASSERT_EQ(copied.size(), 2u);
    const std::vector<std::vector<std::string>> allowed = {old, {}, copied};

    qevtest::FaultSweepReport report;
    qevtest::FaultSweep({[this] {
                           ProgramRestart();
                           db::EngineReset();
                           qevtest::killshim::Restore(Target(), Pristine(), kFiles);
                         },
                         [&] { Sorvin(c.keys); }, nullptr, {}, platform::kErrDiskFull,
                         // The emptying is kept once the department is asked for, so
                         // an emptied journal is a whole state too.
                         [&](const std::string&, int) {
                           EXPECT_EQ(SourceRows(), source);
                           const std::vector<std::string> target = TargetRows();
                           EXPECT_NE(std::find(allowed.begin(), allowed.end(), target), allowed.end())
                               << ::testing::PrintToString(target);
                         }},
                        report);
    EXPECT_GT(report.calls["RecordInsert"], 0);
    std::filesystem::remove_all(Pristine());
    ProgramRestart();
  }
}

}  // namespace
}  // namespace sorvintest
