// The actions that write many rows at once, killed at every write of the
// database files and failed at every engine and DOS call in turn: the books
// hold the state before the action or the one after it, never part of it.
#include <filesystem>
#include <string>
#include <vector>

#include "livestock_fixture.h"
#include "platform/reset.h"
#include "testing/books.h"
#include "testing/fault_sweep.h"
#include "testing/kill_shim.h"

namespace {

using livestocktest::KindKeys;
using livestocktest::LivestockTest;
using livestocktest::U8;

const std::vector<std::string> kFiles = {"SUI.DAT", "TOU.DAT"};

// Nine 繁殖和牛, so that loading its page writes nothing, among other kinds;
// three matured this year.
std::u8string Books() {
  std::u8string s = u8"table SUI.DAT DORNUI\n";
  for (int n = 1; n <= 9; ++n)
    s += u8"row NO=" + U8(std::to_string(20 - n)) + u8" NAM=\"和" + U8(std::to_string(n)) +
         u8"\" KNYU=\"自家\" SNEN=8 GAM=\"繁殖和牛\" KMOT=" + U8(std::to_string(1000 * n)) + u8" MOT=300 SIR=" +
         U8(std::to_string(50 * n)) + (n == 4 ? u8" ONEN=8 OTUK=4" : u8"") + u8"\n";
  s += u8"row NO=30 NAM=\"乳\" GAM=\"乳用牛\" KMOT=7 SIR=1\n"
       u8"row NO=31 NAM=\"豚\" GAM=\"種雌豚\" MOT=2 ONEN=8\n"
       u8"table SUI.DAT GENKA\n"
       u8"row NO=3 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=300000\n"
       u8"table SUI.DAT IBUMON\nrow NO=1 BUM=1\nrow NO=2 BUM=2\n"
       u8"table TOU.DAT GENKIN\n"
       u8"row NO=5 TUK=12 HIN=31 TEK=\"古い\" KAM=\"151\" SYU=1 GAM=\"整理記入\"\n"
       u8"row NO=6 TUK=12 HIN=31 TEK=\"古い\" KAM=\"620\" NYU=1 GAM=\"整理記入\"\n"
       u8"row NO=9 TUK=4 HIN=2 TEK=\"飼料購入\" KAM=\"660\" SYU=3000 GAM=\"現金出納帳\"\n"
       u8"table TOU.DAT TROFE\nrow NO=5 SNO=1 MID=\"和牛育\"\nrow NO=6 SNO=1 MID=\"和牛育\"\n";
  return s;
}

struct Action {
  const char* name;
  std::string keys;
  const char8_t* mustShow;  // in the books after it
};

const Action kActions[] = {
    {"renumbering", "grph\nkey n\nkey n\nenter\n", u8"NO=1 NAM=\"豚\""},
    {"carry-over", "grph\nkey k\nkey k\nright\nenter\n", u8"NO=19 NAM=\"和1\" KNYU=\"自家\" SNEN=8 KSIR=50 KMOT=1300"},
    {"posting over an earlier entry", "grph\nkey t\nkey s\nenter\nenter\n", u8"NO=10 SNO=1 MID=\"和牛育\""},
    {"registration", "grph\nkey t\nkey g\nenter\n", u8"NO=4 SYUR=\"繁殖和\" MEIS=\"和4\""},
};

class CrashTest : public LivestockTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }

  static std::string BooksNow() { return qevtest::BooksDump(livestocktest::kDataPath); }

  // The books after a first start, kept as the pristine copy every run
  // starts from.
  void Prepare() {
    Build(Books());
    ASSERT_EQ(Start(2).end, End::ScriptUsedUp);
    // GENKA as DORNU widens it for its names once, at once and alone.
    db::TableOpen(Sui(), "GENKA", livestock::kFileGenka, db::kGenkaLayoutLong);
    db::FileClose(livestock::kFileGenka);
    platform::ModulesReset();
    db::EngineReset();
    qevtest::killshim::Keep(Data(), dir_ / "pristine", kFiles);
  }

  // DORNU started in a child on 繁殖和牛, running the action.
  static void Child(long killAt, const std::string& keys) {
    qevtest::killshim::ProgramChild(killAt, KindKeys(2) + keys, [] { livestock::LivestockLedgerStart(); });
  }
};

TEST_F(CrashTest, KilledAtEveryWriteTheBooksHoldTheOldStateOrTheNew) {
  for (const Action& a : kActions) {
    SCOPED_TRACE(a.name);
    Prepare();
    if (HasFatalFailure()) return;
    const std::string before = BooksNow();
    qevtest::killshim::Restore(Data(), dir_ / "pristine", kFiles);
    ASSERT_EQ(qevtest::killshim::RunChild([&] { Child(0, a.keys); }), 0);
    const std::string after = BooksNow();
    ASSERT_NE(before, after);
    ASSERT_NE(after.find(U(a.mustShow)), std::string::npos) << after;

    qevtest::killshim::Sweep sweep;
    qevtest::killshim::KillAtEveryPoint(
        Data(), dir_ / "pristine", kFiles, [&](long point) { Child(point, a.keys); }, [] { return BooksNow(); },
        before, after, 2000, sweep);
    if (HasFatalFailure()) return;
    EXPECT_GT(sweep.killedBefore, 0);
    EXPECT_GT(sweep.killedAfter, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(CrashTest, EveryCallFailedInTurnLeavesTheOldStateOrTheNew) {
  for (const Action& a : kActions) {
    SCOPED_TRACE(a.name);
    Prepare();
    if (HasFatalFailure()) return;
    qevtest::FaultSweepReport report;
    qevtest::FaultSweep({[this] {
                           ProgramRestart();
                           platform::MouseAttach(true);
                           qevtest::killshim::Restore(Data(), dir_ / "pristine", kFiles);
                           ASSERT_EQ(Start(2).end, End::ScriptUsedUp);
                         },
                         [this, &a] { Continue(a.keys); }, [] { return BooksNow(); }, {}, platform::kErrDiskFull},
                        report);
    EXPECT_NE(report.after.find(U(a.mustShow)), std::string::npos) << report.after;
    EXPECT_GT(report.calls["Commit"], 0);
    EXPECT_GT(report.leftBefore, 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
