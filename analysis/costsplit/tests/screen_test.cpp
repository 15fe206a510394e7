// The screen as the operator sees it: the rows of the table, the totals, the
// department pairs, scrolling and the moves of the cell cursor. Expected
// figures are hand computations on the small summary: a variable amount is
// cost x ratio / 100, shown rounded to whole yen.
#include "costsplit_fixture.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace {

using costsplittest::CostSplitTest;
using costsplittest::Ratios;

// An 80-cell row as UTF-8: texts placed at their columns on blanks.
std::string Layout(std::initializer_list<std::pair<int, const char8_t*>> fields) {
  // Columns are counted in Shift-JIS bytes, two to a kanji, so the texts are placed before the
  // conversion; in UTF-8 a kanji takes three bytes and the offsets would no longer match the
  // screen cells.
  return platform::SjisToUtf8(qevtest::Layout(fields));
}

class ScreenTest : public CostSplitTest {
 protected:
  // Builds the small book and runs the script up to its end, so the program is left waiting at the
  // cell cursor and Continue can feed it more keys. It has to return void because ASSERT_EQ leaves
  // the function with a plain return.
  void Start(const std::string& script = "") {
    Build(costsplittest::kDepartments + costsplittest::SmallSummary() + costsplittest::SmallSummaryRatios());
    ASSERT_EQ(Run(script).end, End::ScriptUsedUp);
  }
};

TEST_F(ScreenTest, TheFirstPageShowsTheFarmAndDepartmentsOneAndTwo) {
  Start();
  EXPECT_EQ(Row(3), Layout({{26, u8"  総 合"}, {45, u8" 1水稲"}, {64, u8" 2野菜"}}));
  // Farm cost at column 25 and its variable part at 34; then cost, ratio and variable part of the
  // left department at 43, 51, 54 and of the right one at 62, 70, 73. Department 2 gives 20 000 x
  // 50 / 100 = 10 000, which is the farm's whole variable amount because no other department has a
  // ratio here.
  EXPECT_EQ(Row(5), Layout({{1, u8"肥料費"},
                            {25, u8"    70000"},
                            {34, u8"    10000"},
                            {43, u8"   40000"},
                            {62, u8"   20000"},
                            {70, u8" 50"},
                            {73, u8"   10000"}}));
  // The negative ratio is blank but counts: -800 in its variable column.
  EXPECT_EQ(Row(6), Layout({{1, u8"農薬費"},
                            {25, u8"    25345"},
                            {34, u8"     2904"},
                            {43, u8"   12345"},
                            {51, u8" 30"},
                            {54, u8"    3704"},
                            {62, u8"    8000"},
                            {73, u8"    -800"}}));
  // The farm's 15 000 is more than the 12 000 seen here: the other 3 000 belongs to department 5,
  // which is off the screen. Department 1 has no cost in this row, and a zero shows as blanks.
  EXPECT_EQ(Row(7), Layout({{1, u8"雇人費"},
                            {25, u8"    50000"},
                            {34, u8"    15000"},
                            {62, u8"   30000"},
                            {70, u8" 40"},
                            {73, u8"   12000"}}));
  // The total row: its name and costs, nothing in the other columns.
  EXPECT_EQ(Row(8), Layout({{1, u8"総生産費用"}, {25, u8"   145345"}, {43, u8"   52345"}, {62, u8"   58000"}}));
  for (int row = 9; row <= 21; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  // Variable 27 903.5 (farm), 3 703.5, 21 200; fixed the totals less them.
  EXPECT_EQ(Row(22), Layout({{1, u8"  変　動　費"}, {35, u8"   27904"}, {54, u8"    3704"}, {73, u8"   21200"}}));
  // Fixed costs are taken from the unrounded figures: 145 345 - 27 903.5 = 117 441.5, shown as 117
  // 442. The two rounded rows therefore add up to one yen more than the total in row 24, and
  // department 1 does the same with 3 704 + 48 642.
  EXPECT_EQ(Row(23), Layout({{1, u8"  固　定　費"}, {35, u8"  117442"}, {54, u8"   48642"}, {73, u8"   36800"}}));
  EXPECT_EQ(Row(24), Layout({{1, u8"  総生産費用: 計"},
                             {24, u8"  145345"},
                             {35, u8"  145345"},
                             {43, u8"   52345"},
                             {54, u8"   52345"},
                             {62, u8"   58000"},
                             {73, u8"   58000"}}));
  // The first and last cells of the row are alike, so the marking spans the full width.
  EXPECT_EQ(qevtest::AttrCells(5, 1, 1), qevtest::AttrCells(5, 80, 1));
  EXPECT_NE(qevtest::AttrCells(5, 1, 1), qevtest::AttrCells(6, 1, 1)) << "the cursor's row is reversed";
  EXPECT_EQ(platform::CursorRow(), 5);
  // Column 53 is the last cell of the three-cell ratio field that begins at 51.
  EXPECT_EQ(platform::CursorCol(), 53);
}

TEST_F(ScreenTest, TabShowsDepartmentsFourAndFive) {
  Start("tab");
  // The pair on screen is off + 1 and off + 2, so 3 stands for departments 4 and 5. Department 3
  // is on neither of Tab's two pages and is reached by moving sideways.
  EXPECT_EQ(G().off, 3);
  EXPECT_EQ(Row(3), Layout({{26, u8"  総 合"}, {45, u8" 4果樹"}, {64, u8" 5花き"}}));
  EXPECT_EQ(Row(5), Layout({{1, u8"肥料費"}, {25, u8"    70000"}, {34, u8"    10000"}, {43, u8"   10000"}}));
  // Department 5: 15 000 x 20 / 100 = 3 000, the part of the farm's 15 000 that the first page
  // does not show.
  EXPECT_EQ(Row(7), Layout({{1, u8"雇人費"},
                            {25, u8"    50000"},
                            {34, u8"    15000"},
                            {62, u8"   15000"},
                            {70, u8" 20"},
                            {73, u8"    3000"}}));
  EXPECT_EQ(Row(22), Layout({{1, u8"  変　動　費"}, {35, u8"   27904"}, {73, u8"    3000"}}));
  EXPECT_EQ(Row(24), Layout({{1, u8"  総生産費用: 計"},
                             {24, u8"  145345"},
                             {35, u8"  145345"},
                             {43, u8"   10000"},
                             {54, u8"   10000"},
                             {62, u8"   15000"},
                             {73, u8"   15000"}}));
  ASSERT_EQ(Continue("tab").end, End::ScriptUsedUp);
  EXPECT_EQ(G().off, 0);
  // The first right only goes from the left ratio cell to the right one; the second finds no cell
  // further on and shifts the pair, giving off 1.
  ASSERT_EQ(Continue("right\nright").end, End::ScriptUsedUp);
  ASSERT_EQ(Continue("tab").end, End::ScriptUsedUp);
  EXPECT_EQ(G().off, 1) << "Tab on the pair of departments 2 and 3 does nothing";
}

TEST_F(ScreenTest, ARatioTypedMovesItsRowAndTheTotals) {
  Start("text 25\nenter\n");
  // 25 % of 40 000 in department 1: 10 000 more variable cost there and on the farm.
  EXPECT_EQ(Cells(5, 51, 11), U(u8" 25   10000"));
  EXPECT_EQ(Cells(5, 34, 9), U(u8"    20000"));
  EXPECT_EQ(Cells(22, 35, 8), U(u8"   37904"));
  // 3 703.5 + 10 000 = 13 703.5, rounded up. The fixed part falls by the same amount, from 48
  // 641.5 to 38 641.5.
  EXPECT_EQ(Cells(22, 54, 8), U(u8"   13704"));
  EXPECT_EQ(Cells(23, 54, 8), U(u8"   38642"));
  EXPECT_EQ(G().cursorRow, 6);
  EXPECT_EQ(G().current.Ratio(1), 25);

  // Return without typing changes nothing; on the total row and below a
  // typed number is not taken, and the row shows its blanks again.
  ASSERT_EQ(Continue("enter\nenter\ntext 50\nenter\ntext 70\nenter\ntext 9\nright\n").end, End::ScriptUsedUp);
  // From row 6 two Returns pass over rows 6 and 7, the 50 is typed on the total row 8, the 70 on
  // row 9 and the 9 on row 10, where right does not change the row.
  EXPECT_EQ(G().current.Ratio(2), 30);
  EXPECT_EQ(G().current.Ratio(3), 0);
  // Ratios lie department after department, three accounts each, so the total row of department 1
  // would work out as position 4, which is department 2's 肥料費. A number accepted there would
  // overwrite that ratio.
  EXPECT_EQ(G().current.Ratio(4), 50) << "position 4 belongs to another department";
  EXPECT_EQ(G().cursorRow, 10);
  EXPECT_EQ(Cells(8, 51, 3), "   ");
  EXPECT_EQ(Cells(9, 51, 3), "   ");
  EXPECT_EQ(Cells(10, 51, 3), "   ") << "the 9 typed on an empty row is gone when the entry ends";
  EXPECT_EQ(Cells(22, 35, 8), U(u8"   37904"));
}

// The list has 17 rows, 5 to 21. With 30 accounts the largest top is 30 - 17 = 13, which puts
// account 14 on row 5 and account 30 on row 21. Going from the first account to the last takes 29
// moves, so 40 keys also try the stop at each end.
TEST_F(ScreenTest, ScrollingStopsWithTheLastAccountOnTheLastRow) {
  Build(costsplittest::kDepartments + costsplittest::ManyAccounts(30));
  std::string down, up;
  for (int k = 0; k < 40; ++k) down += "down\n", up += "up\n";
  ASSERT_EQ(Run(down).end, End::ScriptUsedUp);
  EXPECT_EQ(G().top, 13);
  EXPECT_EQ(G().cursorRow, 21);
  EXPECT_EQ(Cells(21, 1, 6), U(u8"科目30"));
  EXPECT_EQ(Cells(5, 1, 6), U(u8"科目14"));
  ASSERT_EQ(Continue(up).end, End::ScriptUsedUp);
  EXPECT_EQ(G().top, 0);
  EXPECT_EQ(G().cursorRow, 5);
  // The blank after the 1 is part of the check: without it 科目10 to 科目19 would match as well.
  EXPECT_EQ(Cells(5, 1, 6), U(u8"科目1 "));
}

TEST_F(ScreenTest, CellMoves) {
  Start();
  // The steps are one chain: each starts from the cell and pair the one before it left, so their
  // order matters. col is the last cell of the field, so a ratio at 53 covers 51 to 53 and a cost
  // at 50 covers 43 to 50. Six departments shown in pairs make 4 the largest off.
  struct Step {
    bool simulation;
    const char* keys;
    int col, width, off;
  } const steps[] = {
      {false, "right", 72, 3, 0}, {false, "right", 72, 3, 1}, {false, "right\nright\nright\nright", 72, 3, 4},
      {false, "left", 53, 3, 4},  {false, "left", 53, 3, 3},  {false, "left\nleft\nleft\nleft", 53, 3, 0},
      {true, "right", 69, 8, 0},  {true, "right", 72, 3, 0},  {true, "right", 72, 3, 1},
      {true, "left", 69, 8, 1},   {true, "left", 53, 3, 1},   {true, "left", 50, 8, 1},
      {true, "left", 50, 8, 0},   {true, "right", 53, 3, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.simulation ? "simulation: " : "current year: ") + s.keys);
    // Setting the mode directly keeps the cursor where it is. In the year only the ratio cells are
    // visited; in the simulation the cost cells at 50 and 69 are stops too.
    G().displayMode = s.simulation ? costsplit::kShowSimulation : costsplit::kShowCurrent;
    ASSERT_EQ(Continue(s.keys).end, End::ScriptUsedUp);
    EXPECT_EQ(G().cursorCol, s.col);
    EXPECT_EQ(G().cursorWidth, s.width);
    EXPECT_EQ(G().off, s.off);
    EXPECT_EQ(platform::CursorCol(), s.col) << "the entry waits in the cell's column";
  }
}

TEST_F(ScreenTest, ASimulationCostCellTakesReturnAsZero) {
  Start();
  // Three downs reach the button that copies the year, so the cost cells hold known amounts before
  // one is changed.
  ASSERT_EQ(Continue(std::string(costsplittest::kSwitchKeys) + "down\ndown\ndown\nenter\nenter\n" + "esc\n").end,
            End::ScriptUsedUp);
  ASSERT_EQ(G().displayMode, costsplit::kShowSimulation);
  ASSERT_EQ(G().simulation.rows[1].amount[2], base::Money::Yen(40000));
  // Left goes from the ratio to the cost cell of the same department. Return on an untouched cost
  // stores zero, whereas on an untouched ratio it keeps the old value. The cursor then stands on
  // 農薬費, which takes the next number.
  ASSERT_EQ(Continue("left\nenter\n").end, End::ScriptUsedUp);
  EXPECT_EQ(G().cursorCol, 50);
  EXPECT_EQ(G().simulation.rows[1].amount[2], base::Money{});
  EXPECT_EQ(Cells(5, 43, 8), std::string(8, ' '));
  ASSERT_EQ(Continue("text 12345678\nenter\n").end, End::ScriptUsedUp);
  EXPECT_EQ(G().simulation.rows[2].amount[2], base::Money::Yen(12345678));
  // Eight digits fill the whole width of the cost column.
  EXPECT_EQ(Cells(6, 43, 8), "12345678");
  EXPECT_EQ(Cells(6, 25, 9), " 12358678") << "the farm's cost follows: 25 345 + 12 345 678 - 12 345";
}

}  // namespace
