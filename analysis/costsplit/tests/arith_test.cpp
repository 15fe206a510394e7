// The decomposition arithmetic on sets built in memory. Expected figures are
// hand computations: a term is cost x ratio / 100.
#include "analysis/costsplit/arith.h"

#include <gtest/gtest.h>

#include "analysis/costsplit/costsplit.h"
#include "analysis/costsplit/screen.h"
#include "testing/machine_test.h"

namespace {

using base::Money;
using costsplit::DecompositionSet;
using costsplit::State;

Money Y(double yen) { return Money::FromDouble(yen); }

// Account rows with departments' costs (whole farm the sum) and a total row
// that is their sum.
void Fill(DecompositionSet& s, const std::vector<std::array<long, 6>>& costs) {
  // Needed before the loop, which adds into the farm column and the total row and would otherwise
  // build on older figures.
  s.Clear();
  // Set before Total() is used, because the total row's place follows from the account count.
  s.accounts = int(costs.size());
  for (size_t i = 0; i < costs.size(); ++i) {
    costsplit::CostRow& r = s.rows[i + 1];
    for (int d = 1; d <= 6; ++d) {
      // Column 1 is the whole farm and departments 1 to 6 lie in columns 2 to 7, hence d + 1.
      r.amount[size_t(d + 1)] = Money::Yen(costs[i][size_t(d - 1)]);
      r.amount[1] += Money::Yen(costs[i][size_t(d - 1)]);
    }
    for (int c = 1; c <= 7; ++c) s.Total().amount[size_t(c)] += r.amount[size_t(c)];
  }
}

const std::vector<std::array<long, 6>> kCosts = {
    {12345, 40000, 0, 7000, 333, 1},
    {500, 0, 25000, 0, 0, 999},
    {0, 81000, 3, 0, 12000, 0},
};

// (account, department, ratio) in the order typed.
struct Typed {
  int i, d, ratio;
};
// Account 1 in department 1 is typed twice, 30 then 40, so the second entry has to replace the
// first one's term and not add to it. Ratios below 0, above 100 and of exactly 0 are in the list
// too.
const Typed kTyped[] = {{1, 1, 30},  {1, 2, 25}, {2, 3, 100}, {3, 2, -10}, {1, 1, 40},
                        {3, 5, 250}, {2, 6, 7},  {1, 4, 33},  {3, 3, 50},  {2, 1, 0}};

class ArithTest : public qevtest::MachineTest {};

// Edits cells one by one, keeps the totals they leave, then recomputes the same set in full. The
// comparison has no tolerance, so an edit that rounds differently from the full compute fails
// here.
TEST_F(ArithTest, AFullComputeEqualsTheChainOfChangedCells) {
  struct Case {
    const char* name;
    int displayMode;
    bool cashFlow;
  } const cases[] = {{"current year", 0, false}, {"simulation", -1, false}, {"cash-flow simulation", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State() = costsplit::CostSplitState{};
    State().displayMode = c.displayMode;
    State().cashFlowSet = c.cashFlow;
    // Taken after the mode is set, since the mode decides which set the reference names; both
    // non-zero modes give the simulation.
    DecompositionSet& s = costsplit::ShownSet();
    Fill(s, kCosts);
    costsplit::CostSplitCompute();
    for (const Typed& t : kTyped) costsplit::RatioCellChange(t.i, t.d, int16_t(t.ratio));
    if (c.displayMode != 0) {
      // This cell has no ratio, so its cost only moves the fixed side. The next one has 40 %, so
      // its term falls from 4 938 to 4 000.
      costsplit::CostCellChange(2, 4, Money::Yen(1234));
      costsplit::CostCellChange(1, 1, Money::Yen(10000));
    }
    // A copy, because the compute below overwrites the set that s refers to.
    const DecompositionSet chained = s;
    costsplit::CostSplitCompute();
    for (int col = 1; col <= 7; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(s.variableTotal[size_t(col)], chained.variableTotal[size_t(col)]);
      EXPECT_EQ(s.fixedTotal[size_t(col)], chained.fixedTotal[size_t(col)]);
      EXPECT_EQ(s.Total().amount[size_t(col)], chained.Total().amount[size_t(col)]);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.accountVariable[size_t(i)], chained.accountVariable[size_t(i)]) << i;
  }
}

TEST_F(ArithTest, TermsVariableAndFixedTotals) {
  DecompositionSet& s = State().current;
  Fill(s, kCosts);
  costsplit::CostSplitCompute();
  EXPECT_EQ(costsplit::Term(Money::Yen(12345), 30), 3703.5);
  costsplit::RatioCellChange(1, 1, 30);
  EXPECT_EQ(s.variableTotal[2], Y(3703.5));
  // Department 1 costs 12 345 + 500 = 12 845, which leaves 9 141.5 fixed.
  EXPECT_EQ(s.fixedTotal[2], Money::Yen(12845) - Y(3703.5));
  EXPECT_EQ(s.accountVariable[1], Y(3703.5));
  // 30 to 40: exactly another tenth of the cost, on the department and the farm.
  costsplit::RatioCellChange(1, 1, 40);
  EXPECT_EQ(s.variableTotal[2], Money::Yen(4938));
  EXPECT_EQ(s.variableTotal[1], Money::Yen(4938));
  EXPECT_EQ(s.fixedTotal[1], s.Total().amount[1] - Money::Yen(4938));
  // A negative ratio and one above 100 count as they are.
  costsplit::RatioCellChange(3, 2, -10);
  costsplit::RatioCellChange(2, 3, 150);
  EXPECT_EQ(s.variableTotal[3], Money::Yen(-8100));
  EXPECT_EQ(s.variableTotal[4], Money::Yen(37500));
  // The farm adds the departments' terms with their signs: 34 338.
  EXPECT_EQ(s.variableTotal[1], Money::Yen(4938 - 8100 + 37500));
}

// The farm figure tells three ways of rounding apart. The first three terms summed give 0.00012,
// rounded to 0.0001, and the other three round to nothing singly, so the result is one raw unit.
// Rounding all six singly would give none, and rounding their sum of 0.00024 would give two.
TEST_F(ArithTest, TheFirstThreeDepartmentsAreRoundedOnceForTheFarm) {
  // Terms of 0.00004 yen: each rounds to nothing, three together to 0.0001.
  DecompositionSet& s = State().current;
  s.Clear();
  s.accounts = 1;
  for (int c = 2; c <= 7; ++c) s.rows[1].amount[size_t(c)] = Money::Raw(1);
  // With one account a ratio's position equals its department number.
  for (int d = 1; d <= 6; ++d) s.RatioSet(d, 40);
  costsplit::CostSplitCompute();
  EXPECT_EQ(s.accountVariable[1], Money::Raw(1));
  for (int c = 2; c <= 7; ++c) EXPECT_EQ(s.variableTotal[size_t(c)], Money{}) << c;
}

TEST_F(ArithTest, ACashFlowSimulationKeepsItsWholeFarmColumnOut) {
  State().displayMode = costsplit::kShowCashFlow;
  State().cashFlowSet = true;
  DecompositionSet& s = State().simulation;
  Fill(s, kCosts);
  // Fill has also put 179 181 into the total row's farm column; that stays here, and the last
  // check before the mode change expects it to be gone.
  for (int i = 1; i <= 3; ++i) s.rows[size_t(i)].amount[1] = Money{};
  costsplit::CostSplitCompute();
  costsplit::RatioCellChange(1, 2, 50);
  costsplit::CostCellChange(1, 2, Money::Yen(60000));
  EXPECT_EQ(s.variableTotal[1], Money{});
  EXPECT_EQ(s.accountVariable[1], Money{});
  EXPECT_EQ(s.rows[1].amount[1], Money{}) << "the farm's cost of the row stays";
  EXPECT_EQ(s.rows[1].amount[3], Money::Yen(60000));
  // The 50 % typed earlier applies to the new cost of 60 000.
  EXPECT_EQ(s.variableTotal[3], Money::Yen(30000));
  EXPECT_EQ(s.Total().amount[3], Money::Yen(60000 + 0 + 81000));
  EXPECT_EQ(s.fixedTotal[3], Money::Yen(141000 - 30000));
  EXPECT_EQ(s.Total().amount[1], Money{});

  // Shown as a plain simulation, the farm column follows the departments.
  State().cashFlowSet = false;
  State().displayMode = costsplit::kShowSimulation;
  costsplit::CostCellChange(1, 2, Money::Yen(70000));
  // The farm moves by the difference, 70 000 - 60 000, starting from zero. Adding up the row's
  // departments again would give 89 679 instead. The variable part likewise moves by 50 % of that
  // difference.
  EXPECT_EQ(s.rows[1].amount[1], Money::Yen(10000));
  EXPECT_EQ(s.accountVariable[1], Money::Yen(5000));
}

TEST_F(ArithTest, AClearLeavesEveryCostFixed) {
  // Cleared while the other set is shown, the set's fixed totals are its
  // whole costs again (what the save writes).
  DecompositionSet& s = State().current;
  Fill(s, kCosts);
  for (const Typed& t : kTyped) s.RatioSet(s.Position(t.i, t.d), int16_t(t.ratio));
  costsplit::CostSplitCompute();
  // From here the set under test is not the shown one, so the clear has to bring its totals up to
  // date itself and cannot rely on a compute of the shown set.
  State().displayMode = costsplit::kShowSimulation;
  costsplit::SetRatiosClear(s, false);
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(s.variableTotal[size_t(c)], Money{}) << c;
    EXPECT_EQ(s.fixedTotal[size_t(c)], s.Total().amount[size_t(c)]) << c;
  }
}

// The number of # signs is the field's width, and a number too long for it becomes stars. An exact
// 0 is blank while 0.4 prints as 0, so the blank depends on the value before rounding. With the
// flag set, a negative value is blank as well.
TEST(CostSplitPictures, HalvesAwayFromZeroBlanksAndStars) {
  struct Case {
    const char* picture;
    double value;
    bool blankNotPositive;
    std::string text;
  } const cases[] = {
      {"########", 3703.5, false, "    3704"},
      {"########", -2.5, false, "      -3"},
      {"########", 0.4, false, "       0"},
      {"########", 0, false, "        "},
      {"########", -5, true, "        "},
      {"###", -5, true, "   "},
      {"###", 100, true, "100"},
      {"###", 1000, true, "***"},
      {"#########", 123456789, false, "123456789"},
      {"########", 123456789, false, "********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
    EXPECT_EQ(costsplit::PictureField(c.picture, c.value, c.blankNotPositive), c.text);
  }
}

}  // namespace
