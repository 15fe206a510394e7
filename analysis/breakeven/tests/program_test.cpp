// ZOVIG's menu and its chart-run dialog as the operator works them: the
// focus moves, the department list, the scale, the plan's fields, the
// refusals, and the hand-overs.
#include "zovig_fixture.h"

#include <cstdio>

#include "platform/machine.h"
#include "ui/window.h"

namespace breakeven::testing {
namespace {

using platform::Sj;

// The focus is where the text cursor stands: a push button's on its text
// (window row r, column c at screen row r + 2, column c + 11), a field's
// after its text (field 1 from column 39 of row 7, field 2 of row 10).
struct Cell {
  int row, col;
  bool operator==(const Cell&) const = default;
};
constexpr Cell kButton1{21, 16}, kButton2{20, 42}, kButton3{20, 66};
constexpr Cell Field1(int textBytes) { return {7, 39 + textBytes}; }
constexpr Cell Field2(int textBytes) { return {10, 39 + textBytes}; }

class Dialog : public ZovigTest {
 protected:
  // A program of that name in the program directory, and the executable
  // behind it in the bin directory.
  void OutsideProgram(const std::string& name) {
    ProgramFile(name);
    const std::filesystem::path bin = dir_ / "bin", exe = bin / name.substr(0, name.find('.'));
    std::filesystem::create_directories(bin);
    std::ofstream(exe) << "x";
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    std::snprintf(platform::M().dos.hostBinDir, sizeof platform::M().dos.hostBinDir, "%s", bin.c_str());
  }
  Cell FocusAfter(const std::string& keys) {
    Restart();
    Run("f1\n" + keys);
    return {platform::CursorRow(), platform::CursorCol()};
  }
  void Restart() {
    ProgramRestart();
    platform::MouseAttach(true);
    platform::DrawReset();
  }
};

TEST_F(Dialog, FocusMovesByKeysAndMouse) {
  struct Case {
    const char* keys;
    Cell focus;
  };
  // Record 1's ratio " 40" is offered in field 2 once the department is
  // chosen on button 1; field 1 holds " 0".
  const Case cases[] = {
      {"", kButton1},
      {"enter\n", Field1(2)},
      {"tab\n", Field1(2)},
      {"enter\nenter\n", Field2(3)},
      {"enter\ndown\n", Field2(3)},
      {"enter\nenter\nup\n", Field1(2)},
      {"enter\nup\n", kButton1},
      {"enter\nenter\nenter\n", kButton2},
      {"enter\nenter\ndown\n", kButton2},
      {"enter\ntab\n", kButton2},
      {"enter\nenter\ntab\n", kButton2},
      {"enter\nenter\nenter\nenter\n", kButton3},
      {"enter\nenter\nenter\ntab\n", kButton3},
      {"enter\nenter\nenter\ntab\ntab\n", kButton1},
      {"enter\nenter\nenter\nenter\nup\n", kButton2},
      {"enter\nenter\nenter\nenter\ndown\n", kButton2},
      {"enter\nenter\nenter\nleft\nright\nhome\n", kButton2},  // other keys do nothing
      {"click 20 43\n", kButton3},                            // button 2 with the mouse
      {"click 20 43\nclick 20 67\n", kButton3},               // button 3 with the mouse does nothing
      {"click 10 40\n", Field2(2)},                           // field 2 still holds " 0"
      {"click 7 40\n", Field1(2)},
      {"click 21 17\n", Field1(2)},                           // button 1: the department chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(FocusAfter(c.keys), c.focus);
  }
  // The mouse on button 1 also offers the department's ratio.
  FocusAfter("click 21 17\n");
  EXPECT_EQ(qevtest::Cells(10, 39, 7), " 40    ");
}

TEST_F(Dialog, DepartmentListAndScale) {
  Run("f1\n");
  // Fourteen rows from row 6, column 13; the fifteenth record has no place.
  EXPECT_EQ(qevtest::Cells(6, 13, 10), U(u8"基準      "));
  EXPECT_EQ(qevtest::Cells(19, 13, 10), U(u8"十四      "));
  EXPECT_FALSE(qevtest::ScreenShows(u8"十五"));

  // The selected record and scale in 7 on 0, the others as the window.
  const auto marked = [](int row, int col) { return qevtest::AttrCells(row, col, 1) != qevtest::AttrCells(2, 12, 1); };
  struct Case {
    const char* keys;  // on button 1, then on button 2
    int record, K;
  };
  const Case cases[] = {
      {"", 1, 1},
      {"down\ndown\n", 3, 1},
      {"up\n", 1, 1},  // not above the first
      {"down\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\n", 14, 1},
      {"enter\nenter\nenter\ndown\n", 1, 2},
      {"enter\nenter\nenter\ndown\ndown\ndown\ndown\n", 1, 3},  // not below the third
      {"enter\nenter\nenter\ndown\nup\nup\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRestart();
    platform::MouseAttach(true);
    Run("f1\n" + std::string(c.keys));
    for (int k = 1; k <= kRecords; ++k) EXPECT_EQ(marked(5 + k, 13), k == c.record) << "record " << k;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(marked(15 + k, 42), k == c.K) << "scale " << k;
  }
}

TEST_F(Dialog, TheScaleSetsTheSalesAxis) {
  // The break-even line stands at 208 + 336 / (1.7 K): the third choice,
  // "４倍", is K = 3.
  const std::pair<int, double> cases[] = {{1, 405.65}, {2, 306.82}, {3, 273.88}};
  for (const auto& [K, x] : cases) {
    SCOPED_TRACE(K);
    ProgramRestart();
    platform::MouseAttach(true);
    Run(Confirm(1, K));
    EXPECT_EQ(Dot(x, 100), 6);
    EXPECT_EQ(Dot(x - 1, 100), 0);
    EXPECT_EQ(Dot(x + 1, 100), 0);
  }
}

TEST_F(Dialog, EscEndsTheRunWithoutAChart) {
  Outcome o = Run("f1\nenter\nesc\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(qevtest::Cells(1, 3, 7), U(u8"M ﾒﾆｭｳ "));
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
}

TEST_F(Dialog, PlanChangeIsOfferedAgainInTheNextRun) {
  Run(Confirm(1, 1, "125000") + "esc\nf1\n");
  EXPECT_EQ(qevtest::Cells(7, 39, 10), " 125000   ");
  // A dialog left with Esc keeps it too.
  ProgramRestart();
  platform::MouseAttach(true);
  Run(Confirm(1, 1, "125000") + "esc\nf1\nenter\nctrl-home\nctrl-end\ntext 7\nesc\nf1\n");
  EXPECT_EQ(qevtest::Cells(7, 39, 10), " 125000   ");
}

TEST_F(Dialog, BreakEvenSalesOfZeroOrBelowAreRefused) {
  // Record 8 has B = 0: told when it is chosen and when it is confirmed.
  std::string toConfirm = "f1\n" + std::string("down\n") + "down\ndown\ndown\ndown\ndown\ndown\n";
  Run(toConfirm + "enter\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"データが０円です"));
  ProgramRestart();
  platform::MouseAttach(true);
  Run(toConfirm + "enter\nenter\n");  // the box closed: field 2 is empty
  EXPECT_EQ(qevtest::Cells(10, 39, 7), "       ");
  ProgramRestart();
  platform::MouseAttach(true);
  Run(toConfirm + "enter\nenter\nenter\nenter\nenter\nenter\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"データが０円です"));
  ProgramRestart();
  platform::MouseAttach(true);
  Outcome o = Run(toConfirm + "enter\nenter\nenter\nenter\nenter\nenter\nenter\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);  // no chart

  // Record 9 has B below 0.
  ProgramRestart();
  platform::MouseAttach(true);
  Run(Confirm(9));
  EXPECT_TRUE(qevtest::ScreenShows(u8"データがマイナスです"));
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
}

TEST_F(Dialog, NoSalesOffersNoRatio) {
  Run("f1\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\nenter\n");
  EXPECT_EQ(qevtest::Cells(10, 39, 7), "       ");
  EXPECT_FALSE(qevtest::ScreenShows(u8"データが０円です"));
}

TEST_F(Dialog, MissingFiguresAreToldAndTheMenuStays) {
  std::filesystem::remove(dir_ / "BUNKITEN.MMM");
  Run("f1\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"損益分岐点のデータがありません"));
  EXPECT_TRUE(qevtest::ScreenShows(u8"経営診断の損益分岐点でグラフを選択して下さい"));
  ProgramRestart();
  platform::MouseAttach(true);
  Outcome o = Run("f1\nenter\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(qevtest::Cells(1, 3, 7), U(u8"M ﾒﾆｭｳ "));
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(Dialog, NewFiguresArePickedUpAtTheNextRun) {
  Run("");
  Continue([] { BreakEvenChartSession(); }, DialogKeys(1));
  EXPECT_TRUE(PanelShows(60, "  1,500,000"));
  Figures(u8"\"新\",1234000,400000,1000000\r\n");
  Continue([] { BreakEvenChartSession(); }, DialogKeys(1));
  EXPECT_TRUE(PanelShows(60, "  1,234,000"));
}

TEST_F(Dialog, MenuHandOversAndTheHardCopyNote) {
  struct Case {
    const char* keys;
    const char* program;
  };
  const Case cases[] = {
      {"grph\nkey m\nkey x\n", "LUMPA.EXE"},
      {"grph\nkey m\nkey a\n", "BOLDE.EXE"},
      {"grph\nkey m\nkey s\n", "TEPLOR.EXE"},
      {"grph\nkey m\nkey q\n", "QEV.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ProgramRestart();
    platform::MouseAttach(true);
    // Without the file: its box, and Esc stays in the menu loop.
    Outcome o = Run(std::string(c.keys) + "esc\n");
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_FALSE(qevtest::ScreenShows(u8"ファイルがありません"));
    ProgramRestart();
    platform::MouseAttach(true);
    Run(c.keys);
    EXPECT_TRUE(qevtest::ScreenShows(std::string(c.program) + reinterpret_cast<const char*>(u8" フアイル")));
    OutsideProgram(c.program);
    ProgramRestart();
    platform::MouseAttach(true);
    o = Run(c.keys);
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_EQ(o.chained, c.program);
    std::filesystem::remove(dir_ / c.program);
  }
  ProgramRestart();
  platform::MouseAttach(true);
  Run("grph\nkey h\nkey z\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフのプリントが出来ます"));
  EXPECT_TRUE(qevtest::ScreenShows(u8"ＮＥＣ　ＰＣーＰＲ２０１系 用紙 Ｂ５　縦 左づめ"));
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフを描画し Ｆ１０ キーを押す"));
}

}  // namespace
}  // namespace breakeven::testing
