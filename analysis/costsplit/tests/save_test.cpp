// Leaving TENSALO: what the save writes into the summary and the ratios, the
// hand-over, the two clears, and that a fault or a kill at any write leaves
// the books as they were or as the save leaves them.
#include <filesystem>

#include "costsplit_fixture.h"
#include "platform/host/dump.h"
#include "platform/mouse.h"
#include "testing/books.h"
#include "testing/fault_sweep.h"
#include "testing/golden.h"
#include "testing/kill_shim.h"

namespace {

namespace fs = std::filesystem;
using costsplittest::CostSplitTest;
using costsplittest::Ratios;
using costsplittest::SummaryRow;

// The small summary with its ratios, an earlier simulation of
// five rows with a row after it that stays, and its ratio rows.
std::u8string Books() {
  std::u8string s = costsplittest::kDepartments + costsplittest::SmallSummary();
  for (int k = 1; k <= 5; ++k) s += SummaryRow(100 + k, u8"旧" + costsplittest::N(k), {k, k, 0, 0, 0, 0, 0});
  s += SummaryRow(106, u8"総生産費用", {15, 15, 0, 0, 0, 0, 0}) + SummaryRow(150, u8"残る行", {1, 1, 0, 0, 0, 0, 0});
  s += costsplittest::SmallSummaryRatios();
  s += Ratios({{1001, 9}, {1020, 9}, {1030, 9}, {1031, 9}});
  return s;
}

// 25 % typed for 肥料費 in department 1; the year copied into the
// simulation with 100 000 as the farm's sales; 農薬費's department-1 cost
// 9 999 in the simulation.
std::string SessionKeys() {
  return std::string("text 25\nenter\n") + costsplittest::kSwitchKeys + "down\ndown\ndown\nenter\nenter\n" +
         "bs\nbs\nbs\nbs\nbs\nbs\nbs\ntext 100000\nesc\n" + "left\ntext 9999\nenter\n";
}

class SaveTest : public CostSplitTest {
 protected:
  // Every table of both files, as the next program would find them.
  static std::string Dumps() { return qevtest::BooksDump(costsplittest::kDataPath); }
  fs::path Data() const { return dir_ / "DATA"; }
};

TEST_F(SaveTest, TheSaveWritesTheTotalsTheSimulationAndTheRatios) {
  Build(Books());
  ProgramFile("LUMPA.EXE");
  const Outcome o = Run(SessionKeys() + "esc\n");
  ASSERT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "LUMPA.EXE");
  EXPECT_TRUE(db::TableIsOpen(costsplit::kFileSummary)) << "the tables pass open to the next program";
  EXPECT_TRUE(db::TableIsOpen(costsplit::kFileRatios));
  EXPECT_EQ(ui::HandOverLastWord(), 3);

  // By hand: the year's variable costs 10 000 + 3 703.5 (department 1),
  // 10 000 - 800 + 12 000 (2), 3 000 (5); the simulation's with 9 999 at 30 %.
  using platform::U8;
  EXPECT_EQ(SummaryRowOf(85), U8(u8"KAMOKU=\"変動費\" NO=85 KIN=0,37903.5,13703.5,21200,0,0,3000"));
  EXPECT_EQ(SummaryRowOf(87), U8(u8"KAMOKU=\"固定費\" NO=87 KIN=0,107441.5,38641.5,36800,5000,10000,12000,5000"));
  EXPECT_EQ(SummaryRowOf(102), U8(u8"KAMOKU=\"農薬費\" NO=102 KIN=0,22999,9999,8000,5000"));
  EXPECT_EQ(SummaryRowOf(104), U8(u8"KAMOKU=\"総生産費用\" NO=104 KIN=0,142999,49999,58000,5000,10000,15000,5000"));
  EXPECT_EQ(SummaryRowOf(105), "") << "the earlier simulation's rows after the total go";
  EXPECT_EQ(SummaryRowOf(106), "");
  EXPECT_NE(SummaryRowOf(150), "");
  EXPECT_EQ(SummaryRowOf(160),
            U8(u8"KAMOKU=\"主産物価格\" NO=160 KIN=0,100000,300000,200000,100000,100000,100000,100000"));
  EXPECT_EQ(SummaryRowOf(185), U8(u8"KAMOKU=\"変動費\" NO=185 KIN=0,37199.7,12999.7,21200,0,0,3000"));
  EXPECT_EQ(SummaryRowOf(187), U8(u8"KAMOKU=\"固定費\" NO=187 KIN=0,105799.3,36999.3,36800,5000,10000,12000,5000"));
  EXPECT_EQ(SummaryRowOf(202), U8(u8"KAMOKU=\" 1ｼﾐｭﾚｰｼｮﾝ1\" NO=202 KIN=0,-1"));
  const std::vector<std::string> ratios = RatioRows();
  ASSERT_EQ(ratios.size(), 20u + 18u) << "7n - 1 of the year, 6m of the simulation, none after";
  EXPECT_EQ(ratios[0], "NO=1 RATIO=25");
  EXPECT_EQ(ratios[19], "NO=20");
  EXPECT_EQ(ratios[20], "NO=1001 RATIO=25");
  EXPECT_EQ(ratios.back(), "NO=1018");
  // The two tables TENSALO writes, in the order of their numbers.
  db::EngineReset();
  qevtest::ExpectGoldenText(costsplittest::kGolden / "save_books.txt",
                            Dump(std::string(costsplittest::kDataPath) + db::kTouDat, "BUNSEKISOUKATU", "NOIDX") +
                                Dump(std::string(costsplittest::kDataPath) + db::kSuiDat, "VariableRatio", "NOIDX"));
}

TEST_F(SaveTest, EdgesOfTheSave) {
  // An empty ratio table takes positions 1 to 7n - 1 by insertion; saving
  // while the year is shown writes 0 as the mode; a shorter simulation
  // leaves nothing of a longer one below 150.
  std::u8string books = costsplittest::kDepartments + costsplittest::ManyAccounts(3);
  for (int k = 1; k <= 30; ++k) books += SummaryRow(100 + k, u8"旧", {1, 1, 0, 0, 0, 0, 0});
  books +=
      SummaryRow(131, u8"総生産費用", {30, 30, 0, 0, 0, 0, 0}) + SummaryRow(150, u8"残る行", {1, 1, 0, 0, 0, 0, 0});
  Build(books + u8"table SUI.DAT VariableRatio\n");
  ProgramFile("LUMPA.EXE");
  const std::string keys = std::string(costsplittest::kSwitchKeys) + "down\ndown\nenter\nenter\nesc\n" +
                           costsplittest::kSwitchKeys + "enter\nenter\n" + "esc\n";
  ASSERT_EQ(Run(keys).end, End::Chain);
  std::vector<std::string> ratios = RatioRows();
  ASSERT_EQ(ratios.size(), 20u + 18u);
  EXPECT_EQ(ratios[18], "NO=19");
  for (int k = 1; k <= 3; ++k) EXPECT_NE(SummaryRowOf(100 + k).find(platform::U8(u8"科目")), std::string::npos) << k;
  EXPECT_NE(SummaryRowOf(104).find(platform::U8(u8"総生産費用")), std::string::npos);
  for (int no = 105; no <= 131; ++no) EXPECT_EQ(SummaryRowOf(no), "") << no;
  EXPECT_NE(SummaryRowOf(150), "");
  for (int no = 201; no <= 207; ++no) EXPECT_EQ(SummaryRowOf(no).find("KIN="), std::string::npos) << no;
}

TEST_F(SaveTest, WithoutLumpaTheBoxReturnsToTheTable) {
  Build(Books());
  ASSERT_EQ(Run("text 25\nenter\n").end, End::ScriptUsedUp);
  EXPECT_TRUE(ContinueSeeing("esc\nenter\nesc\n", u8"ファイル LUMPA.EXE がありません"));
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(RatioRows()[0], "NO=1 RATIO=25") << "saved before the box";
  EXPECT_EQ(Cells(6, 51, 3), " 30") << "back at the table";
  ProgramFile("LUMPA.EXE");
  const Outcome o = Continue(costsplittest::kQuitKeys);
  EXPECT_EQ(o.end, End::Chain);
}

TEST_F(SaveTest, TheClears) {
  Build(Books());
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  // Refused, then confirmed: rows 1 to 6n go, 19 and 20 and the simulation's stay.
  ASSERT_EQ(Continue(std::string(costsplittest::kClearCurrentKeys) + "esc\n").end, End::ScriptUsedUp);
  EXPECT_EQ(RatioRows().size(), 15u + 4u);
  ASSERT_EQ(Continue(std::string(costsplittest::kClearCurrentKeys) + "enter\n").end, End::ScriptUsedUp);
  EXPECT_EQ(RatioRows(),
            (std::vector<std::string>{"NO=1001 RATIO=9", "NO=1020 RATIO=9", "NO=1030 RATIO=9", "NO=1031 RATIO=9"}));
  EXPECT_EQ(Cells(6, 51, 3), "   ");
  EXPECT_EQ(Cells(22, 35, 8), "        ");
  EXPECT_EQ(Cells(23, 35, 8), "  145345");
  ASSERT_EQ(Continue(std::string(costsplittest::kClearSimulationKeys) + "enter\n").end, End::ScriptUsedUp);
  EXPECT_EQ(RatioRows(), std::vector<std::string>{});
}

TEST_F(SaveTest, ClearedWhileTheOtherSetIsShownItsCostsAreAllFixed) {
  Build(Books());
  ProgramFile("LUMPA.EXE");
  const std::string keys = std::string(costsplittest::kSwitchKeys) + "down\ndown\ndown\nenter\nenter\nesc\n" +
                           costsplittest::kClearCurrentKeys + "enter\n" + "esc\n";
  ASSERT_EQ(Run(keys).end, End::Chain);
  using platform::U8;
  EXPECT_EQ(SummaryRowOf(85), U8(u8"KAMOKU=\"変動費\" NO=85"));
  EXPECT_EQ(SummaryRowOf(87), U8(u8"KAMOKU=\"固定費\" NO=87 KIN=0,145345,52345,58000,5000,10000,15000,5000"));
}

class SaveFaultTest : public SaveTest {
 protected:
  // The program at its first key, the session's changes made, from the same
  // files each time.
  void Prepare() {
    db::EngineReset();
    fs::remove_all(Data());
    fs::remove_all(dir_ / "pristine");
    fs::create_directories(Data());
    Build(Books());
    ProgramFile("LUMPA.EXE");
    db::EngineReset();
    qevtest::killshim::Keep(Data(), dir_ / "pristine", {"SUI.DAT", "TOU.DAT"});
  }
  void Start(const std::string& keys) {
    ProgramRestart();
    platform::MouseAttach(true);
    qevtest::killshim::Restore(Data(), dir_ / "pristine", {"SUI.DAT", "TOU.DAT"});
    ASSERT_EQ(Run(keys).end, End::ScriptUsedUp);
  }
  void Sweep(const std::string& startKeys, const std::string& actionKeys) {
    Prepare();
    qevtest::FaultSweepReport report;
    qevtest::FaultSweep({[&] { Start(startKeys); }, [&] { Continue(actionKeys); }, Dumps, {}, platform::kErrDiskFull},
                        report);
    EXPECT_GT(report.calls["RecordUpdate"] + report.calls["RecordInsert"] + report.calls["RecordDelete"], 0);
    EXPECT_GT(report.leftBefore, 0);
    RecordProperty("fault_runs", report.runs);
  }

  // Children started on the pristine files each run the keys and are killed
  // at every write in turn: the books hold what they held before or what
  // the run without a kill leaves.
  void Kill(const std::string& keys) {
    Prepare();
    const std::string before = Dumps();
    const auto child = [keys](long killAt) {
      qevtest::killshim::ProgramChild(killAt, keys, [] {
        try {
          costsplit::CostSplitMain();
        } catch (const qevtest::Chained&) {
        }
      });
    };
    qevtest::killshim::Restore(Data(), dir_ / "pristine", {"SUI.DAT", "TOU.DAT"});
    ASSERT_EQ(qevtest::killshim::RunChild([&] { child(0); }), 0);
    const std::string after = Dumps();
    ASSERT_NE(before, after);
    qevtest::killshim::Sweep sweep;
    qevtest::killshim::KillAtEveryPoint(Data(), dir_ / "pristine", {"SUI.DAT", "TOU.DAT"}, child, Dumps, before, after,
                                        2000, sweep);
    if (HasFatalFailure()) return;
    EXPECT_GT(sweep.killedBefore, 0);
    EXPECT_GT(sweep.killedAfter, 0);
    RecordProperty("kill_points", static_cast<int>(sweep.points));
  }
};

TEST_F(SaveFaultTest, AFaultAnywhereInTheSaveLeavesAllOrNothing) { Sweep(SessionKeys(), "esc\n"); }

TEST_F(SaveFaultTest, AFaultAnywhereInAClearLeavesAllOrNothing) {
  Sweep("", std::string(costsplittest::kClearCurrentKeys) + "enter\n");
  Sweep("", std::string(costsplittest::kClearSimulationKeys) + "enter\n");
}

TEST_F(SaveFaultTest, KilledAtEveryWriteOfTheSaveTheBooksHoldTheOldStateOrTheNew) { Kill(SessionKeys() + "esc\n"); }

TEST_F(SaveFaultTest, KilledAtEveryWriteOfAClearTheBooksHoldTheOldStateOrTheNew) {
  Kill(std::string(costsplittest::kClearCurrentKeys) + "enter\n");
}

}  // namespace
