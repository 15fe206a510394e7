/*
 * Turns costs and percentages into variable and fixed money, by a full pass over a set or by
 * adding one cell's difference to the totals already there. The cell changes build on the sums
 * SetCompute left, so a set must be computed before its cells change. Fixed totals are worked out
 * last, once both amounts they are subtracted from are final.
 */
#include "analysis/costsplit/arith.h"

namespace costsplit {

namespace {

Money Rounded(double yen) { return Money::FromDouble(yen); }

void FixedFromTotal(DecompositionSet& s, int c) {
  s.fixedTotal[size_t(c)] = s.Total().amount[size_t(c)] - s.variableTotal[size_t(c)];
}

}  // namespace

// The raw amount is divided by its scale and by 100 in one step: a cost of 1,000 at 25 gives 250.
double Term(Money cost, int ratio) { return double(cost.raw) * double(ratio) / double(Money::kScale * 100); }

// When derived is false, accountVariable keeps its earlier values and variableTotal[1] stays 0, so
// the whole farm's fixed total equals its full cost.
void SetCompute(DecompositionSet& s, bool isSimulation, bool derived) {
  s.variableTotal = {};
  s.fixedTotal = {};
  for (int i = 1; i <= s.accounts; ++i) {
    const CostRow& row = s.rows[size_t(i)];
    double firstThree = 0;
    Money lastThree{};
    for (int d = 1; d <= kDepartments; ++d) {
      const double t = Term(row.amount[size_t(d + 1)], s.Ratio(s.Position(i, d)));
      // The order of rounding shows in small terms: three of 0.00004 add up to 0.00012 and round
      // to 0.0001, but rounded singly they give 0.
      if (d <= 3)
        firstThree += t;
      else
        lastThree += Rounded(t);
      s.variableTotal[size_t(d + 1)] += Rounded(t);
    }
    if (derived) {
      s.accountVariable[size_t(i)] = Rounded(firstThree) + lastThree;
      s.variableTotal[1] += s.accountVariable[size_t(i)];
    }
  }
  if (isSimulation) {
    Columns sum{};
    for (int i = 1; i <= s.accounts; ++i)
      for (int c = 1; c <= kColumns; ++c) sum[size_t(c)] += s.rows[size_t(i)].amount[size_t(c)];
    s.Total().amount = sum;
  }
  for (int c = 1; c <= kColumns; ++c) FixedFromTotal(s, c);
}

void CostSplitCompute() {
  if (SimulationShown())
    SetCompute(State().simulation, true, SimulationDerived());
  else
    SetCompute(State().current, false, true);
}

void RatioCellChange(int i, int d, int16_t ratio) {
  DecompositionSet& s = ShownSet();
  const bool derived = !SimulationShown() || SimulationDerived();
  const int p = s.Position(i, d);
  // Taken before the new ratio is stored. From 30 to 45 on a cost of 2,000 the difference 15 adds
  // 300; a lower ratio gives a negative term.
  const int delta = int(ratio) - int(s.Ratio(p));
  s.RatioSet(p, ratio);
  const Money t = Rounded(Term(s.rows[size_t(i)].amount[size_t(d + 1)], delta));
  s.variableTotal[size_t(d + 1)] += t;
  FixedFromTotal(s, d + 1);
  if (!derived) return;
  s.accountVariable[size_t(i)] += t;
  s.variableTotal[1] += t;
  FixedFromTotal(s, 1);
}

void CostCellChange(int i, int d, Money cost) {
  DecompositionSet& s = State().simulation;
  CostRow& row = s.rows[size_t(i)];
  // Must be read before the cost is overwritten. From 1,000 to 1,500 at 40 percent, the total
  // rises by 500, the variable part by 200 and the fixed part by 300.
  const Money delta = cost - row.amount[size_t(d + 1)];
  row.amount[size_t(d + 1)] = cost;
  const Money t = Rounded(Term(delta, s.Ratio(s.Position(i, d))));
  s.variableTotal[size_t(d + 1)] += t;
  s.Total().amount[size_t(d + 1)] += delta;
  FixedFromTotal(s, d + 1);
  if (!SimulationDerived()) return;
  s.accountVariable[size_t(i)] += t;
  s.variableTotal[1] += t;
  row.amount[1] += delta;
  s.Total().amount[1] += delta;
  FixedFromTotal(s, 1);
}

void SetRatiosClear(DecompositionSet& s, bool isSimulation) {
  for (int16_t& r : s.ratios) r = 0;
  SetCompute(s, isSimulation, !isSimulation || SimulationDerived());
}

}  // namespace costsplit
