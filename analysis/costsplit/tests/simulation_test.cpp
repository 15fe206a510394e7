// The simulation switch: the switch window's buttons and focus as keys and
// clicks move them, each way of filling the simulation, the cash-flow import
// and the sales window.
#include "costsplit_fixture.h"
#include "platform/text.h"
#include "ui/button.h"

namespace {

using base::Money;
using costsplittest::CostSplitTest;
using costsplittest::N;
using costsplittest::Ratios;
using costsplittest::SummaryRow;

// Through the switch window to the first of its filling buttons that k
// downs reach (3 書込み, 4 本年度コピー, 5 資金繰りコピー, 6 ファイル読込み),
// accepted.
std::string Filling(int button) {
  // The focus starts on button 1, so button n needs n - 1 downs. The first Return switches the
  // button on and sends the focus to 確認, the second accepts.
  std::string s = costsplittest::kSwitchKeys;
  for (int k = 1; k < button; ++k) s += "down\n";
  return s + "enter\nenter\n";
}

// Sikinguri lines: NENNO, code, name, the thirteen amounts.
struct Line {
  int nenno;
  // Only pointers are kept, so the strings behind code and name must live until CashFlow has built
  // its text.
  const char8_t* code;
  const char8_t* name;
  std::vector<long long> kin;
};
// Builds the table text for the fixture. JNO counts up from 1 in the order given, over all NENNO
// together. A line may list fewer than thirteen amounts; the ones left out add nothing to the sums
// checked below.
std::u8string CashFlow(const std::vector<Line>& lines) {
  std::u8string s = u8"table SUI.DAT sikinguri\n";
  int jno = 0;
  for (const Line& l : lines) {
    std::u8string kin;
    for (long long k : l.kin) kin += (kin.empty() ? u8"" : u8",") + N(k);
    s += u8"row NENNO=" + N(l.nenno) + u8" KOD=\"" + l.code + u8"\" KAM=\"" + l.name + u8"\" JNO=" + N(++jno) +
         u8" KIN=" + kin + u8"\n";
  }
  return s;
}

class SimulationTest : public CostSplitTest {
 protected:
  // more is further table text, such as ratios, a saved simulation or cash-flow lines, and is put
  // after the small summary. The empty script stops the program at its first wait.
  void Start(const std::u8string& more = u8"") {
    Build(costsplittest::kDepartments + costsplittest::SmallSummary() + more);
    ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  }
  // The buttons that are on, and the screen row the focus stands on.
  static std::string On() {
    std::string s;
    for (int b = 1; b <= 7; ++b)
      if (ui::ButtonState(b) == 2) s += std::to_string(b);
    return s;
  }
  static std::string Name(const costsplit::CostRow& r) { return base::TrimRight(r.name); }
};

TEST_F(SimulationTest, TheSwitchWindowButtonsAndFocus) {
  // Screen rows of the buttons: window row + 6. Each case ends with Esc,
  // which closes the window and changes nothing.
  struct Case {
    // Return on a filling button also turns on シミュレーション and 確認, while a click turns on just the
    // button clicked. The filling buttons 3 to 6 exclude one another, and 本年度費用 clears them when
    // it is chosen. Return on a button that is already on turns it off and moves the focus one
    // further, as in the case that ends with "2" on row 16.
    const char* name;
    std::string keys;
    std::string on;
    int focusRow;
  } const cases[] = {
      {"at first", "", "", 9},
      {"Enter on 本年度費用: on, focus to 確認", "enter", "17", 20},
      {"Enter on シミュレーション after 本年度費用", "enter\nup\nup\nup\nup\nup\nenter", "2", 15},
      {"Enter on 書込み", "down\ndown\nenter", "237", 20},
      {"Enter on 本年度コピー after 書込み", "down\ndown\nenter\nup\nup\nup\nenter", "247", 20},
      {"Enter on 書込み twice", "down\ndown\nenter\nup\nup\nup\nup\nenter", "2", 16},
      {"Up stops at the first", "up\nup", "", 9},
      {"Down stops at 確認", "down\ndown\ndown\ndown\ndown\ndown\ndown\ndown", "7", 20},
      {"a click on 書込み", "click 15 26", "3", 15},
      {"a click on 本年度費用 after it", "click 15 26\nclick 9 26", "1", 9},
      {"a click on 資金繰りコピー with 本年度費用 on", "click 9 26\nclick 17 26", "15", 17},
      {"a click on ファイル読込み after 書込み", "click 15 26\nclick 18 26", "6", 18},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string on;
    int focusRow = 0;
    // Esc closes the window before Continue returns, so the state is taken at each idle wait while
    // window 1 is current. The last values before Esc are the ones compared.
    const int hook = platform::IdleHookAdd([&] {
      if (ui::WindowCurrent() != 1) return;
      on = On();
      focusRow = platform::CursorRow();
    });
    ASSERT_EQ(Continue(costsplittest::kSwitchKeys + c.keys + "\nesc").end, End::ScriptUsedUp);
    // The hook writes to variables of this round of the loop, so it has to go before they do.
    platform::IdleHookRemove(hook);
    EXPECT_EQ(on, c.on);
    EXPECT_EQ(focusRow, c.focusRow);
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_EQ(G().displayMode, costsplit::kShowCurrent);
  }
}

TEST_F(SimulationTest, NamesOnlyOrACopyOfTheYear) {
  // With three accounts, positions 1 to 3 are department 1, 4 to 6 department 2, and 18 is the
  // last account of department 6. The end of the range is thus checked along with the start.
  Start(Ratios({{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}, {18, 28}}));
  G().mainProductSales[1] = Money::Yen(5);
  ASSERT_EQ(Continue(Filling(3) + "esc").end, End::ScriptUsedUp);
  // This is a reference to the live set, so the checks after the second filling see the new
  // contents.
  const costsplit::DecompositionSet& sim = G().simulation;
  EXPECT_EQ(G().displayMode, costsplit::kShowSimulation);
  ASSERT_EQ(sim.accounts, 3);
  EXPECT_EQ(Name(sim.rows[2]), platform::Sj(u8"農薬費"));
  EXPECT_EQ(sim.rows[2].amount[2], Money{});
  EXPECT_EQ(sim.Ratio(1), 0);
  EXPECT_EQ(G().mainProductSales[1], Money{}) << "the sales are cleared";
  // Heading and amount 1 belong to the farm, so index 2 is department 1.
  EXPECT_EQ(base::TrimRight(sim.headings[2].name), platform::Sj(u8"ｼﾐｭﾚｰｼｮﾝ1"));
  EXPECT_EQ(sim.headings[2].code, " 1") << "codes unchanged";
  EXPECT_EQ(Cells(3, 26, 13), U(u8"  シミュ総 合"));

  ASSERT_EQ(Continue(Filling(4) + "esc").end, End::ScriptUsedUp);
  EXPECT_EQ(sim.accounts, 3);
  EXPECT_EQ(sim.rows[3].amount[6], Money::Yen(15000));
  EXPECT_EQ(sim.Total().amount[1], Money::Yen(145345));
  for (int p : {1, 2, 3, 4, 5, 6, 18}) EXPECT_EQ(sim.Ratio(p), G().current.Ratio(p)) << p;
  EXPECT_EQ(G().mainProductSales[2], Money::Yen(300000)) << "row 60's sales";
  // 4 400 + 1 481.4 = 5 881.4, compared without rounding to whole yen. The third term is zero
  // because department 1 has no 雇人費.
  EXPECT_EQ(sim.variableTotal[2], Money::FromDouble(40000 * 0.11 + 12345 * 0.12 + 0));
}

TEST_F(SimulationTest, ACopyKeepsFortyNineAccountsWithTheirRatios) {
  // 55 accounts: department 2 of account i is position 55 + i in the year
  // and 49 + i in the simulation.
  Build(costsplittest::kDepartments + costsplittest::ManyAccounts(55) + Ratios({{1, 1}, {2, 2}}));
  ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  // Each account gets its own number as its ratio in department 2, so a value that lands at a
  // wrong position shows which account it came from.
  for (int i = 1; i <= 55; ++i) G().current.RatioSet(55 + i, int16_t(i));
  EXPECT_TRUE(ContinueSeeing(Filling(4) + "enter\nesc", u8"シミュレーションは４９科目までです"));
  const costsplit::DecompositionSet& sim = G().simulation;
  EXPECT_EQ(sim.accounts, 49);
  EXPECT_EQ(Name(sim.rows[49]), platform::Sj(u8"科目49"));
  EXPECT_EQ(sim.Ratio(1), 1);
  // Position 50 is account 1 of department 2 in the simulation, but account 50 of department 1 in
  // the year. Ratios must therefore be moved by account and department; copying position by
  // position would mix up the departments.
  EXPECT_EQ(sim.Ratio(50), 1);
  EXPECT_EQ(sim.Ratio(98), 49);
  // The sum of 1 000 x i for i up to 49 is 1 225 000; all 55 accounts would give 1 540 000.
  EXPECT_EQ(sim.Total().amount[2], Money::Yen(1000LL * 49 * 50 / 2)) << "the total follows the rows kept";
}

TEST_F(SimulationTest, TheSalesWindow) {
  Start();
  // Nothing on: the sales cleared, the window opens, the set shown stays.
  G().mainProductSales[3] = Money::Yen(99);
  // Enter moves from field to field, Up back; Esc keeps what was typed.
  const std::string keys = std::string(costsplittest::kSwitchKeys) + "up\ndown\ndown\ndown\ndown\ndown\ndown\nenter\n" +
                           "text 250000\nenter\ntext 7\nup\ntext 1\nenter\nenter\ntext 3\nesc";
  // Typing goes on behind what a field already holds: 250000, then back with Up and a 1, makes
  // 2500001. Return on the second field without typing keeps its 7. The third field ends as 3
  // because the 99 was cleared before the window opened.
  EXPECT_TRUE(ContinueSeeing(keys, u8"総 合            0"));
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(G().displayMode, costsplit::kShowCurrent);
  EXPECT_EQ(G().mainProductSales[1], Money::Yen(2500001));
  EXPECT_EQ(G().mainProductSales[2], Money::Yen(7));
  EXPECT_EQ(G().mainProductSales[3], Money::Yen(3));
  EXPECT_EQ(G().mainProductSales[4], Money{});
  // シミュレーション alone shows the simulation with the sales kept; 確認 ends.
  std::string toButton = std::string(costsplittest::kSwitchKeys) + "down\nenter\ndown\ndown\ndown\ndown\nenter\n";
  // The earlier keys switch シミュレーション on, which puts the focus on 書込み, and four downs from there
  // reach 確認. In the sales window seven downs pass the seven fields and stop on its 確認.
  for (int k = 0; k < 7; ++k) toButton += "down\n";
  ASSERT_EQ(Continue(toButton + "enter").end, End::ScriptUsedUp);
  EXPECT_EQ(G().displayMode, costsplit::kShowSimulation);
  EXPECT_EQ(G().mainProductSales[1], Money::Yen(2500001));
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(SimulationTest, TheSavedSimulationIsReadBack) {
  struct Case {
    const char* name;
    int mode;
  } const cases[] = {{"saved while shown", -1}, {"saved while the year was shown", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Accounts are read from row 101 up to the 総生産費用 row, so 残り in row 104 is not one and two
    // accounts remain. Row 160 holds the sales, 185 and 187 the variable and fixed totals, and 201
    // to 207 the headings, whose first amount carries the display mode.
    std::u8string saved = u8"table TOU.DAT BUNSEKISOUKATU\n" + SummaryRow(101, u8"種苗費", {500, 500, 0, 0, 0, 0, 0}) +
                          SummaryRow(102, u8"肥料費", {800, 300, 500, 0, 0, 0, 0}) +
                          SummaryRow(103, u8"総生産費用", {1300, 800, 500, 0, 0, 0, 0}) +
                          SummaryRow(104, u8"残り", {1, 1, 0, 0, 0, 0, 0}) +
                          SummaryRow(160, u8"主産物価格", {9000, 4000, 5000, 0, 0, 0, 0}) +
                          SummaryRow(185, u8"変動費", {650, 400, 250, 0, 0, 0, 0}) +
                          SummaryRow(187, u8"固定費", {650, 400, 250, 0, 0, 0, 0});
    for (int k = 1; k <= 7; ++k)
      saved += SummaryRow(200 + k, (k == 1 ? u8"\\x00\\x00" : u8" " + N(k - 1)) + u8"ｼﾐｭ部門" + N(k),
                          {c.mode, 0, 0, 0, 0, 0, 0});
    // Saved ratios are numbered 1000 + position. With two accounts, 1004 is 肥料費 of department 2:
    // 500 x 50 / 100 = 250.
    Start(saved + Ratios({{1001, 50}, {1002, 0}, {1003, 0}, {1004, 50}, {1005, 100}}));
    ASSERT_EQ(Continue(Filling(6) + "esc").end, End::ScriptUsedUp);
    const costsplit::DecompositionSet& sim = G().simulation;
    EXPECT_EQ(G().displayMode, c.mode);
    ASSERT_EQ(sim.accounts, 2);
    EXPECT_EQ(Name(sim.rows[2]), platform::Sj(u8"肥料費"));
    EXPECT_EQ(sim.Total().amount[3], Money::Yen(500));
    EXPECT_EQ(G().mainProductSales[3], Money::Yen(5000));
    // Built by length, since a plain literal would end at its first NUL.
    EXPECT_EQ(sim.headings[1].code, std::string(2, '\0'));
    EXPECT_EQ(sim.headings[3].code, " 2");
    EXPECT_EQ(base::TrimRight(sim.headings[3].name), platform::Sj(u8"ｼﾐｭ部門3"));
    EXPECT_EQ(sim.Ratio(4), 50);
    EXPECT_EQ(sim.Ratio(5), 100);
    // Shown, the totals are computed; not shown, they stay as saved.
    EXPECT_EQ(sim.variableTotal[3], Money::Yen(250));
    // The saved 400 differs from the computed value on purpose, which tells the two cases apart:
    // department 1 has 500 x 50 / 100 = 250 variable, leaving 800 - 250 = 550 fixed. The variable
    // 250 checked above comes out the same either way.
    EXPECT_EQ(sim.fixedTotal[2], Money::Yen(c.mode == 0 ? 400 : 800 - 250));
    // The next case builds its own tables, so the engine lets go of the old ones before DATA is
    // emptied.
    db::EngineReset();
    ProgramRestart();
    std::filesystem::remove_all(dir_ / "DATA");
    std::filesystem::create_directories(dir_ / "DATA");
  }
}

TEST_F(SimulationTest, NoSavedSimulation) {
  Start();
  // A marker: a read that emptied or filled the set would change this count.
  G().simulation.accounts = 2;
  EXPECT_TRUE(ContinueSeeing(Filling(6) + "esc", u8"ファイルのデータがありません"));
  EXPECT_EQ(G().displayMode, costsplit::kShowCurrent);
  EXPECT_EQ(G().simulation.accounts, 2) << "nothing was read";
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(SimulationTest, TheCashFlowPlanIsImported) {
  const std::vector<long long> thirteen = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};
  // 売上高 goes to the sales: 12 x 250 000 = 3 000 000. The line with the blank code, 家計費 and 雑収入
  // give no account, and the NENNO 3 line belongs to the other choice. The second 肥料費 line has its
  // own amount to show which record is used for a repeated name.
  Start(CashFlow({
      {1,
       u8"500",
       u8"売上高",
       {250000, 250000, 250000, 250000, 250000, 250000, 250000, 250000, 250000, 250000, 250000, 250000}},
      {1, u8"630", u8"肥料費", thirteen},
      {1, u8"   ", u8"運用の部", {5}},
      {1, u8"760", u8"雇人費", {40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000}},
      {1, u8"900", u8"家計費", {7}},
      {1, u8"580", u8"雑収入", {9}},
      {1, u8"630", u8"肥料費", {55555}},
      {3, u8"650", u8"農薬費", {1}},
  }));
  G().current.RatioSet(1, 77);
  // The added Return takes the first choice offered, NENNO 1; a down before it, as further below,
  // takes NENNO 3.
  ASSERT_EQ(Continue(Filling(5) + "enter\nesc").end, End::ScriptUsedUp);
  const costsplit::DecompositionSet& sim = G().simulation;
  EXPECT_EQ(G().displayMode, costsplit::kShowCashFlow);
  EXPECT_TRUE(G().cashFlowSet);
  EXPECT_EQ(G().mainProductSales[2], Money::Yen(3000000));
  ASSERT_EQ(sim.accounts, 8);  // two 肥料費 lines, 雇人費, four imputed rows, an empty one
  const char8_t* const names[] = {u8"肥料費",       u8"雇人費",       u8"肥料費",     u8"家族労働見積額",
                                  u8"流動資本利子", u8"固定資本利子", u8"自作地地代", u8""};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Name(sim.rows[size_t(i)]), platform::Sj(names[i - 1])) << i;
  // The thirteen amounts of the first record of each name, in department 1.
  EXPECT_EQ(sim.rows[1].amount[2], Money::Yen(9100));
  EXPECT_EQ(sim.rows[2].amount[2], Money::Yen(42000));
  // Amounts are found by name, so the second 肥料費 row also gets the first record's 9 100 and not
  // its own 55 555. The total counts it twice: 9 100 + 42 000 + 9 100 = 60 200.
  EXPECT_EQ(sim.rows[3].amount[2], Money::Yen(9100));
  EXPECT_EQ(sim.rows[1].amount[1], Money{});
  EXPECT_EQ(sim.Total().amount[2], Money::Yen(60200));
  EXPECT_EQ(base::TrimRight(sim.headings[2].name), platform::Sj(u8"ｼﾐｭ資金繰計画表"));
  EXPECT_EQ(sim.variableTotal[1], Money{});

  // A cost typed changes its department and the total row only.
  ASSERT_EQ(Continue("left\ntext 10000\nenter").end, End::ScriptUsedUp);
  EXPECT_EQ(sim.rows[1].amount[2], Money::Yen(10000));
  EXPECT_EQ(sim.rows[1].amount[1], Money{});
  // 60 200 - 9 100 + 10 000 = 61 100. The farm's column stays zero here, unlike in a simulation
  // copied from the year, where the farm's cost follows a typed one.
  EXPECT_EQ(sim.Total().amount[2], Money::Yen(61100));
  EXPECT_EQ(sim.Total().amount[1], Money{});

  // Back to the year: the ratios typed before stay.
  ASSERT_EQ(Continue(std::string(costsplittest::kSwitchKeys) + "enter\nenter").end, End::ScriptUsedUp);
  EXPECT_EQ(G().displayMode, costsplit::kShowCurrent);
  EXPECT_EQ(G().current.Ratio(1), 77);
  EXPECT_EQ(G().cursorCol, 53) << "the cost cell becomes the ratio cell";

  // The draft, NENNO 3.
  ASSERT_EQ(Continue(Filling(5) + "down\nenter\nesc").end, End::ScriptUsedUp);
  // One expense line, the four imputed rows and the empty one; nothing is left over from the eight
  // rows of the plan.
  EXPECT_EQ(sim.accounts, 6);
  EXPECT_EQ(Name(sim.rows[1]), platform::Sj(u8"農薬費"));
  EXPECT_EQ(base::TrimRight(sim.headings[2].name), platform::Sj(u8"ｼﾐｭ資金繰作成表"));
  EXPECT_FALSE(db::TableIsOpen(costsplit::kFileCashFlow));
}

TEST_F(SimulationTest, ACashFlowImportWithoutItsSectionOrWithTooManyLines) {
  std::vector<Line> lines;
  std::vector<std::u8string> names;
  // All names are stored before the first c_str() is taken, because a growing vector moves its
  // strings and would leave the pointers in lines dangling.
  for (int k = 1; k <= 46; ++k) names.push_back(u8"経費" + N(k));
  for (const std::u8string& n : names) lines.push_back({1, u8"700", n.c_str(), {1000}});
  Start(CashFlow(lines));
  EXPECT_TRUE(ContinueSeeing(Filling(5) + "down\nenter\nesc", u8"資金繰りのデータがありません"))
      << "no NENNO 3: the plan's rows are not taken";
  EXPECT_EQ(G().displayMode, costsplit::kShowCurrent);
  EXPECT_EQ(ui::WindowCount(), 0);

  EXPECT_TRUE(ContinueSeeing(Filling(5) + "enter\nenter\nesc", u8"シミュレーションは４９科目までです"));
  // The four imputed rows and the empty one keep their places, so 49 - 5 = 44 expense lines fit.
  // 経費45 and 経費46 are dropped, and 家族労働見積額 follows at row 45.
  EXPECT_EQ(G().simulation.accounts, 49);
  EXPECT_EQ(Name(G().simulation.rows[44]), platform::Sj(u8"経費44"));
  EXPECT_EQ(Name(G().simulation.rows[45]), platform::Sj(u8"家族労働見積額"));
}

}  // namespace
