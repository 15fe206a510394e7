// A posting killed at any write of the database files leaves the journal
// with the old entry or with the new one, never with part of either.
#include <filesystem>
#include <string>
#include <vector>

#include "posting_fixture.h"
#include "testing/kill_shim.h"

namespace {

using platform::U8;

class PostingCrashTest : public ledgertest::PostingsTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }

  // The journal as the next program would find it.
  std::string JournalState() {
    std::string s;
    for (const std::string& r : Journal("GENKIN")) s += r + "\n";
    s += "|\n";
    for (const std::string& r : Journal("TROFE")) s += r + "\n";
    db::EngineReset();
    return s;
  }

  // The ledger started in a child that posts with the overwrite confirmed.
  static void Child(long killAt) {
    qevtest::killshim::ProgramChild(killAt, std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n",
                                    [] { ledger::LedgerStart(); });
  }
};

TEST_F(PostingCrashTest, KilledAtEveryWriteTheJournalHoldsTheOldEntryOrTheNew) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        ledgertest::kBooksWithDepreciationEntry);
  // A first start registers the opening values, so that the posting is all
  // the children write.
  Run("");
  ledger::LedgerModuleReset();
  db::EngineReset();
  const std::filesystem::path pristine = dir_ / "pristine";
  const std::vector<std::string> files = {"TOU.DAT", "SUI.DAT"};
  qevtest::killshim::Keep(Data(), pristine, files);
  const std::string before = JournalState();

  qevtest::killshim::Restore(Data(), pristine, files);
  ASSERT_EQ(qevtest::killshim::RunChild([] { Child(0); }), 0);
  const std::string after = JournalState();
  ASSERT_NE(before, after);
  ASSERT_NE(after.find(U8(u8"NO=12 SNO=1 MID=\"減価償\"")), std::string::npos) << after;

  qevtest::killshim::Sweep sweep;
  qevtest::killshim::KillAtEveryPoint(Data(), pristine, files, Child, [this] { return JournalState(); }, before, after, 2000, sweep);
  if (HasFatalFailure()) return;
  EXPECT_GT(sweep.killedBefore, 0);
  EXPECT_GT(sweep.killedAfter, 0);
  RecordProperty("kill_points", static_cast<int>(sweep.points));
}

}  // namespace
