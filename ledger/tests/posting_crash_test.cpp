// A posting killed at any write of the database files leaves the journal
// with the old entry or with the new one, never with part of either.
#include <filesystem>
#include <string>
#include <vector>

#include "posting_fixture.h"
#include "testing/kill_shim.h"

namespace {

using platform::U8;

// Assets and a journal with an earlier depreciation entry among other lines:
// the posting deletes the old entry and writes four lines and four links.
const char8_t* const kData =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=33 BUM1=100\n"
    u8"row NO=2 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=4 SENY=100 BUM1=100\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n"
    u8"row NO=7 TUK=12 HIN=31 TEK=\"7年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=900 GAM=\"整理記入\"\n"
    u8"row NO=8 TUK=12 HIN=31 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=900 GAM=\"整理記入\"\n"
    u8"row NO=9 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=100 GAM=\"整理記入\"\n"
    u8"row NO=10 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=100 GAM=\"整理記入\"\n"
    u8"row NO=11 TUK=5 HIN=2 TEK=\"種代\" BUM=2 KAM=\"650\" KAN=\"種苗費\" SYU=3000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"row NO=7 SNO=2 MID=\"減価償\"\n"
    u8"row NO=8 SNO=2 MID=\"減価償\"\n"
    u8"row NO=9 SNO=2 MID=\"減価償\"\n"
    u8"row NO=10 SNO=2 MID=\"減価償\"\n";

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
    db::EngineReset();
    ledger::LedgerModuleReset();
    qevtest::killshim::Install(killAt);
    platform::ScriptClear();
    platform::ScriptLoad(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n");
    platform::ScriptWatchdog(true);
    try {
      ledger::LedgerStart();
    } catch (const platform::SessionEnd&) {
    }
    db::EngineReset();
  }
};

TEST_F(PostingCrashTest, KilledAtEveryWriteTheJournalHoldsTheOldEntryOrTheNew) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kData);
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
