// Every engine and DOS call of one user action failed in turn (a depreciation
// posting over an earlier entry, a disposal with its cash line, a row saved
// with a new life): the books keep the state before the action or the one
// after it, never part of either.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "posting_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"

namespace {

using platform::U8;

// Two assets and a journal with an earlier depreciation entry (entry 2) among
// other lines, a cash line for the sale of the first asset (disposed of in
// fiscal year 8).
const char8_t* const kBooks =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=33 BUM1=100\n"
    u8"row NO=2 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=4 SENY=100 BUM1=100\n"
    u8"row NO=3 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=1000000 TAI=10 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
    u8"HAIN=\"平 8.\" HAIT=6 BUM1=100\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n"
    u8"row NO=7 TUK=12 HIN=31 TEK=\"7年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=900 GAM=\"整理記入\"\n"
    u8"row NO=8 TUK=12 HIN=31 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=900 GAM=\"整理記入\"\n"
    u8"row NO=9 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=100 GAM=\"整理記入\"\n"
    u8"row NO=10 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=100 GAM=\"整理記入\"\n"
    u8"row NO=11 TUK=6 HIN=1 TEK=\"トラクター売却\" BUM=1 KAM=\"000\" KAN=\"現金\" NYU=450000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"row NO=7 SNO=2 MID=\"減価償\"\n"
    u8"row NO=8 SNO=2 MID=\"減価償\"\n"
    u8"row NO=9 SNO=2 MID=\"減価償\"\n"
    u8"row NO=10 SNO=2 MID=\"減価償\"\n";

const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};

class LedgerFaultSweepTest : public ledgertest::PostingsTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }

  // Every table of both files, as the next program would find them.
  std::string Books() {
    db::EngineReset();
    std::string s;
    for (const char* file : {db::kSuiDat, db::kTouDat}) {
      const std::string path = std::string(ledgertest::kDataPath) + file;
      for (const std::string& table : db::StoredTables(path)) s += ProgramTest::Dump(path, table);
    }
    db::EngineReset();
    return s;
  }

  // The ledger on the books, waiting for its first key: started once so
  // that the opening values are registered, then from those files each time.
  void Prepare() {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kBooks);
    Run("");
    platform::ModulesReset();
    qevtest::killshim::Keep(Data(), dir_ / "pristine", kFiles);
  }
  void Start() {
    ProgramRestart();
    platform::MouseAttach(true);
    qevtest::killshim::Restore(Data(), dir_ / "pristine", kFiles);
    ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  }

  void Sweep(const std::string& keys, const std::string& mustChange) {
    Prepare();
    qevtest::FaultSweepReport report;
    qevtest::FaultSweep({[this] { Start(); }, [this, keys] { Continue(keys); }, [this] { return Books(); }, {},
                         platform::kErrDiskFull},
                        report);
    EXPECT_NE(report.after.find(mustChange), std::string::npos) << report.after;
    EXPECT_GT(report.calls["RecordInsert"] + report.calls["RecordUpdate"], 0);
    EXPECT_GT(report.calls["Commit"], 0);
    EXPECT_GT(report.leftBefore, 0);
    RecordProperty("fault_runs", report.runs);
  }
};

TEST_F(LedgerFaultSweepTest, DepreciationPosting) {
  Sweep(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n", U8(u8"NO=12 SNO=1 MID=\"減価償\""));
}

TEST_F(LedgerFaultSweepTest, Disposal) {
  // The cash-book number 11 typed over the field's " 0 ", then "実行".
  Sweep(std::string(ledgertest::kDisposalPostingKeys) + "enter\nbs\nbs\nbs\ntext 11\nenter\ndown\nenter\n",
        U8(u8"TEK=\"固定資産処分振替\""));
}

TEST_F(LedgerFaultSweepTest, RowSave) {
  // Right along the first row to its life, 8 in place of 10.
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "right\n";
  Sweep(keys + "text 8\nenter\n", "TAI=8 ");
}

}  // namespace
