// Every engine and DOS call of one user action failed in turn (a depreciation
// posting over an earlier entry, a disposal with its cash line, a row saved
// with a new life): the books keep the state before the action or the one
// after it, never part of either.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "posting_fixture.h"
#include "testing/books.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"

namespace {

using platform::U8;

// The posted books of the crash test, a machine disposed of in fiscal year 8
// and the cash line of its sale.
const char8_t* const kDisposal =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=3 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=1000000 TAI=10 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
    u8"HAIN=\"平 8.\" HAIT=6 BUM1=100\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=12 TUK=6 HIN=1 TEK=\"トラクター売却\" BUM=1 KAM=\"000\" KAN=\"現金\" NYU=450000 GAM=\"現金出納簿\"\n";

const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};

class LedgerFaultSweepTest : public ledgertest::PostingsTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }

  // Every table of both files, as the next program would find them.
  static std::string Books() { return qevtest::BooksDump(ledgertest::kDataPath); }

  // The ledger on the books, waiting for its first key: started once so
  // that the opening values are registered, then from those files each time.
  void Prepare() {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
          ledgertest::kBooksWithDepreciationEntry + kDisposal);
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
  Sweep(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n", U8(u8"NO=13 SNO=1 MID=\"減価償\""));
}

TEST_F(LedgerFaultSweepTest, Disposal) {
  // The cash-book number 12 typed over the field's " 0 ", then "実行".
  Sweep(std::string(ledgertest::kDisposalPostingKeys) + "enter\nbs\nbs\nbs\ntext 12\nenter\ndown\nenter\n",
        U8(u8"TEK=\"固定資産処分振替\""));
}

TEST_F(LedgerFaultSweepTest, RowSave) {
  // Right along the first row to its life, 8 in place of 10.
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "right\n";
  Sweep(keys + "text 8\nenter\n", "TAI=8 ");
}

}  // namespace
