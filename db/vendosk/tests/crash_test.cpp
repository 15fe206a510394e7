// The upgrade and the repair killed at every write of the database files,
// and every engine and DOS call they make failed in turn. The corrections of
// a second upgrade land whole or not at all; a first upgrade and the repair
// commit step by step, so what a cut leaves is whole and a run after it
// brings the books to where a run without the cut leaves them.
#include <cstdlib>
#include <filesystem>

#include "platform/reset.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"
#include "vendosk_fixture.h"

namespace vendosktest {
namespace {

const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};
const char* const kRepairKeys = "enter\nenter\n";
const char8_t* const kRepairBooks =
    u8"table SUI.DAT BUMON\n"
    u8"table TOU.DAT GENKIN\nindex NOIDX NO\nindex PRNIDX GAM NO\nindex KAMIDX KAM NO\nindex kodidx KAM\n"
    u8"row NO=5 KAM=\"640\"\n";

// Old names for the corrections, none for the review.
const char8_t* const kOldNames =
    u8"table SUI.DAT sikinguri\n"
    u8"row NENNO=1 KOD=\"000\" KAM=\"現金 貯金\" JNO=2 KIN=2\n"
    u8"row NENNO=1 KOD=\"000\" KAM=\"現金 預金\" JNO=3 KIN=3\n"
    u8"row NENNO=1 KOD=\"790\" KAM=\"原価償却費\" JNO=8\n"
    u8"table TOU.DAT NOVARTAISYAKU\n"
    u8"row KOD=\"940\" KAS=5 KAM=\"期間外利息\"\n"
    u8"table SUI.DAT KYUNENTOROKU\n"
    u8"row KYUNO=1 NO=1 NEN=6 KOD=\"790\" KAM=\"原価償却費\" KIN=10\n";

// The large campaign (ctest -L large) kills at every point and fails every
// call; the default suite kills at every step-th point and fails the calls
// that make and remove indexes and commit them.
bool Large() { return std::getenv("QEV_VENDOSK_LARGE") != nullptr; }
long KillStep(long step) { return Large() ? 1 : step; }

// The runs that commit step by step.
struct StepwiseRun {
  const char* name;
  std::u8string books;
  bool upgrade;
};
const StepwiseRun kStepwiseRuns[] = {
    {"a first upgrade", kFirstVersion, true},
    {"the repair", kRepairBooks, false},
};

class CrashTest : public VendoskTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }
  std::filesystem::path Pristine() const { return dir_ / "pristine"; }

  void Prepare(const std::u8string& fixture) {
    Build(fixture);
    DerOnData();
    db::EngineReset();
    qevtest::killshim::Keep(Data(), Pristine(), kFiles);
  }
  void Restore() {
    db::EngineReset();
    qevtest::killshim::Restore(Data(), Pristine(), kFiles);
  }

  // The tool in a child, its end (a hand-over, a program end) caught.
  static void Child(long killAt, const std::string& keys, bool upgrade) {
    qevtest::killshim::ProgramChild(killAt, keys, [upgrade] {
      try {
        vendosk::VendoskMain(upgrade ? std::vector<std::string>{"/U"} : std::vector<std::string>{});
      } catch (const qevtest::Chained&) {
      } catch (const platform::ProgramEnded&) {
      }
    });
  }
  // The books after the tool has run once more on what a cut left.
  std::string BooksAfterRerun(bool upgrade) {
    ProgramRestart();
    const Outcome o = upgrade ? Upgrade(kUpgradeKeys) : Repair(kRepairKeys);
    EXPECT_EQ(o.end, End::Chain);
    return Books();
  }
};

TEST_F(CrashTest, KilledInTheCorrectionsTheBooksHoldAllOfThemOrNone) {
  Prepare(std::u8string(kFirstVersion) + kUpgradeTables + kOldNames);
  const std::string before = Books();
  Restore();
  ASSERT_EQ(qevtest::killshim::RunChild([] { Child(0, kUpgradeKeys, true); }), 0);
  const std::string after = Books();
  ASSERT_NE(before, after);
  ASSERT_NE(after.find(U(u8"KAM=\"期間外利益\"")), std::string::npos) << after;

  qevtest::killshim::Sweep sweep;
  qevtest::killshim::KillAtEveryPoint(
      Data(), Pristine(), kFiles, [](long point) { Child(point, kUpgradeKeys, true); }, [] { return Books(); },
      before, after, 500, sweep, KillStep(3));
  EXPECT_GT(sweep.killedBefore, 0);
  EXPECT_GT(sweep.killedAfter, 0);
}

TEST_F(CrashTest, KilledAnywhereTheNextRunFinishesTheUpgradeOrTheRepair) {
  for (const StepwiseRun& c : kStepwiseRuns) {
    SCOPED_TRACE(c.name);
    Prepare(c.books);
    const std::string before = Books();
    Restore();
    const std::string after = BooksAfterRerun(c.upgrade);
    ASSERT_NE(before, after);
    qevtest::killshim::Sweep sweep;
    qevtest::killshim::KillAtEveryPoint(
        Data(), Pristine(), kFiles, [&](long point) { Child(point, c.upgrade ? kUpgradeKeys : kRepairKeys, c.upgrade); },
        [&] { return BooksAfterRerun(c.upgrade); }, before, after, 2000, sweep, KillStep(40));
    EXPECT_GT(sweep.killedAfter, 0);
    TearDown();
    SetUp();
  }
}

// The corrections: the books as before them or as after them.
TEST_F(CrashTest, EveryCallOfTheCorrectionsFailedInTurn) {
  Prepare(std::u8string(kFirstVersion) + kUpgradeTables + kOldNames);
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep({[this] {
                         ProgramRestart();
                         Restore();
                       },
                       [this] { Upgrade(kUpgradeKeys); }, [] { return Books(); }, {}, platform::kErrDiskFull},
                      report);
  EXPECT_GT(report.calls["RecordUpdate"], 0);
  EXPECT_GT(report.calls["Commit"], 0);
  EXPECT_GT(report.leftBefore, 0);
  EXPECT_GT(report.leftAfter, 0);
}

// A first upgrade and the repair: what each failure leaves, the next run
// finishes.
TEST_F(CrashTest, EveryCallFailedInTurnTheNextRunFinishes) {
  const std::vector<std::string> operations =
      Large() ? std::vector<std::string>{} : std::vector<std::string>{"IndexCreate", "IndexDrop", "Commit"};
  for (const StepwiseRun& c : kStepwiseRuns) {
    SCOPED_TRACE(c.name);
    Prepare(c.books);
    Restore();
    const std::string after = BooksAfterRerun(c.upgrade);
    qevtest::FaultSweepReport report;
    qevtest::FaultSweep({[this] {
                           ProgramRestart();
                           Restore();
                         },
                         [&] {
                           if (c.upgrade) Upgrade(kUpgradeKeys);
                           else Repair(kRepairKeys);
                         },
                         nullptr, operations, platform::kErrDiskFull,
                         [&](const std::string&, int) { EXPECT_EQ(BooksAfterRerun(c.upgrade), after); }},
                        report);
    EXPECT_GT(report.runs, 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace vendosktest
