// The break-even arithmetic. Expected figures are worked by hand from the
// rules: the axis rule's steps, tick counts and units, the rounding of the
// number texts, the panels' formulas and the shading's areas.
#include "analysis/breakeven/arith.h"

#include <gtest/gtest.h>

#include <cmath>

namespace breakeven {
namespace {

Money Yen(double yen) { return Money::FromDouble(yen); }

Department Dept(double S, double F, double B) { return Department{"TEST      ", Yen(S), Yen(F), Yen(B)}; }

TEST(Axis, StepTicksLabelsAndUnitFollowTheLeadingDigits) {
  struct Case {
    double B;
    int K;
    double step;
    int ticks, factor;
    const char* unit;
  };
  const Case cases[] = {
      {1234567, 1, 250000, 8, 25, "（×10000）"},  // round(4.94 x 1.7 = 8.39)
      {1234567, 2, 250000, 16, 25, "（×10000）"},
      {1234567, 3, 250000, 24, 25, "（×10000）"},   // the third choice is 3, not 4
      {3000000, 1, 500000, 10, 50, "（×10000）"},   // round(10.2)
      {60000, 1, 10000, 10, 10, "（×1000）"},       // L = 6
      {1700000, 1, 250000, 12, 25, "（×10000）"},   // L = 1.7 exactly: still the 2.5 family, round(11.56)
      {450000, 1, 50000, 15, 50, "（×1000）"},      // L = 4.5 exactly: the 5 family, round(15.3)
      {2500000, 1, 500000, 8, 50, "（×10000）"},    // 8.5 rounds to even
      {99, 1, 10, 17, 10, "（×1）"},                // round(16.83)
      {5, 1, 1, 8, 10, "（×.1）"},                  // 8.5 to even; a unit below 1 as Str writes it
      {2, 1, 0.5, 7, 50, "（×.01）"},               // round(6.8)
      {9999999.6, 1, 2500000, 7, 25, "（×100000）"}, // rounds to 8 digits, so L is 1.0000
      {123456789012, 1, 25000000000, 8, 25, "（×1000000000）"},  // whole, without an exponent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.B) + " K" + std::to_string(c.K));
    const Axis a = AxisOf(Yen(c.B), c.K);
    EXPECT_DOUBLE_EQ(a.step, c.step);
    EXPECT_EQ(a.ticks, c.ticks);
    EXPECT_EQ(a.labelFactor, c.factor);
    EXPECT_EQ(a.unitText, c.unit);
  }
  const Axis a = AxisOf(Yen(1234567), 1);
  EXPECT_EQ(TickLabel(a, 2), " 50");
  EXPECT_EQ(TickLabel(a, 8), " 200");
  EXPECT_EQ(TickLabel(AxisOf(Yen(60000), 1), 10), " 100");
}

TEST(NumberText, ThousandRoundTakesTheWholePartDownward) {
  const std::pair<double, double> cases[] = {
      {499, 0},       {500, 1000},      {1500, 2000},         {-1500, -1000}, {-1501, -2000},
      {-499, 0},      {0, 0},           {2810000, 2810000},   {866666.67, 867000},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(ThousandRound(v), want) << v;
}

TEST(NumberText, CurrencyFieldText) {
  struct Case {
    double value;
    int width, decimals;
    const char* want;
  };
  const Case cases[] = {
      {1234567, 11, 0, "  1,234,567"},
      {0, 11, 2, "           "},
      {123456789012, 11, 0, "***********"},  // neither the comma form nor the plain digits fit
      {12345678901, 11, 0, "12345678901"},   // the plain digits fit
      {-12345678901, 11, 0, "***********"},
      {9.999, 11, 2, "      10.00"},
      {0.5, 11, 2, "        .50"},           // no whole part written
      {-0.25, 11, 2, "       -.25"},
      {-1234.5, 11, 0, "     -1,234"},        // the whole part taken downward, as amounts round
      {-1234.6, 11, 0, "     -1,235"},
      {2.5, 11, 0, "          3"},
      {-2.5, 11, 0, "         -2"},
      {-2500000, 11, 0, " -2,500,000"},
      {-0.3, 11, 0, "           "},          // nothing to show but a sign
      {-0.004, 11, 2, "        .00"},          // no sign for a value that rounds to zero
      {62, 11, 2, "      62.00"},
      {76.81, 11, 2, "      76.81"},
      {12345678.9, 11, 2, "12345678.90"},    // 12,345,678.90 is too wide
      {1e300, 11, 2, "***********"},
      {INFINITY, 11, 0, "***********"},
      {1234, 5, 0, "1,234"},
      {1234, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CurrencyFieldText(c.value, c.width, c.decimals), c.want);
  }
  EXPECT_EQ(AmountField(Yen(1843000)), "  1,843,000");
  EXPECT_EQ(RatioField(std::nullopt), "           ");
  EXPECT_EQ(RatioField(62.0000075), "      62.00");
}

TEST(Figures, MarginalRatioDefaultText) {
  struct Case {
    double S, F, B;
    const char* want;
  };
  const Case cases[] = {
      {1500000, 400000, 1000000, " 40"},  // V = 1 500 000 x 600 000 / 1 000 000 = 900 000
      // V = 6 866 659 100 000 / 3 725 806 = 1 842 999.6355 (to the ten-thousandth)
      {4850000, 2310000, 3725806, " 62.0000075154639"},
      {0, 400000, 1000000, ""},  // no sales: no ratio
      {1500000, 400000, 0, ""},
      {1000000, 1200000, 1000000, " 120"},  // a fixed cost above B: V is negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.S);
    EXPECT_EQ(MarginalRatioText(Dept(c.S, c.F, c.B)), c.want);
  }
}

TEST(Figures, ActualAndSalesPointPanelsWithZeroDivisors) {
  const ActualFigures a = ActualFiguresOf(Dept(1500000, 400000, 1000000));
  EXPECT_EQ(a.V, Yen(900000));
  EXPECT_EQ(a.profit, 200000);
  EXPECT_DOUBLE_EQ(*a.marginalRatio, 40);
  EXPECT_NEAR(*a.breakEvenRatio, 66.6666667, 1e-6);

  const ActualFigures none = ActualFiguresOf(Dept(0, 400000, 1000000));
  EXPECT_EQ(none.V, Money{});
  EXPECT_EQ(none.profit, -400000);
  EXPECT_FALSE(none.marginalRatio);
  EXPECT_FALSE(none.breakEvenRatio);

  // Departments far above 30 million yen: S x VB (4 x 10^15) is beyond an
  // amount, but the product is exact.
  const ActualFigures big = ActualFiguresOf(Dept(100000000, 40000000, 80000000));
  EXPECT_EQ(big.V, Yen(50000000));
  EXPECT_EQ(big.profit, 10000000);

  const ChartGeometry g = ChartGeometryOf(Dept(1500000, 400000, 1000000), 1, Money{}, Money{});
  const SalesPointFigures origin = SalesPointAt(g, kLeft);
  EXPECT_EQ(origin.A, Money{});
  EXPECT_EQ(origin.profit, -400000);
  EXPECT_FALSE(origin.breakEvenRatio);
  const SalesPointFigures edge = SalesPointAt(g, kRight);  // 336 dots are B x 1.7
  EXPECT_EQ(edge.A, Yen(1700000));
  EXPECT_EQ(edge.profit, 1700000 - 1020000 - 400000);
  EXPECT_NEAR(*edge.breakEvenRatio, 100 / 1.7, 1e-9);
}

TEST(Figures, NoFigureOrTypedValueOverflows) {
  // The largest figures the file keeps, a tiny B, a huge typed plan.
  const Department d = Dept(kFigureBound, -kFigureBound, 0.0001);
  const ActualFigures a = ActualFiguresOf(d);
  EXPECT_EQ(AmountField(a.profit), "***********");
  EXPECT_EQ(MarginalRatioText(d).empty(), false);
  const ChartGeometry g = ChartGeometryOf(d, 3, Money::FromDouble(1e99), Money::FromDouble(-99999.99));
  EXPECT_TRUE(std::isfinite(g.TP));
  EXPECT_EQ(AmountField(SalesPointAt(g, kRight).profit), "***********");
  EXPECT_TRUE(std::isfinite(PlanFiguresAt(g, kRight, 0).profit));
  const ChartGeometry h = ChartGeometryOf(Dept(-kFigureBound, kFigureBound, kFigureBound), 1, Money{}, Money{});
  EXPECT_NO_THROW(ShadeColour(h, 100, 100));
  EXPECT_NO_THROW(AxisOf(Yen(kFigureBound), 3));
}

TEST(Figures, ChartGeometry) {
  // B 1 000 000 at K 1: the box shows 1 700 000 yen in 336 dots.
  const ChartGeometry g = ChartGeometryOf(Dept(1500000, 400000, 1000000), 1, Yen(100000), Yen(0.6));
  const double sc = 336 / 1.7e6;
  EXPECT_EQ(g.XM, Yen(1700000));
  EXPECT_DOUBLE_EQ(g.SC, sc);
  EXPECT_NEAR(g.Fy, 400000 * sc, 1e-9);
  EXPECT_NEAR(g.TCy, (1700000 * 0.6 + 400000) * sc, 1e-9);
  EXPECT_NEAR(g.FP, 500000 * sc, 1e-9);
  EXPECT_NEAR(g.TP, (500000 + 1700000 * 0.4) * sc, 1e-9);
  EXPECT_NEAR(g.BE, 336 / 1.7, 1e-9);
  EXPECT_TRUE(g.plan);
  EXPECT_FALSE(ChartGeometryOf(Dept(1500000, 400000, 1000000), 1, Money{}, Yen(0.6)).plan);

  const ChartGeometry k3 = ChartGeometryOf(Dept(1500000, 400000, 1000000), 3, Money{}, Money{});
  EXPECT_EQ(k3.XM, Yen(5100000));
  EXPECT_NEAR(k3.BE, 336 / 5.1, 1e-9);
}

TEST(Figures, PlanPanelFormulas) {
  const ChartGeometry g = ChartGeometryOf(Dept(1500000, 400000, 1000000), 1, Yen(100000), Yen(0.6));
  // At the marker of 1 000 000 yen, the plan's fixed cost 500 000 and its
  // variable cost 40 % of sales.
  const double x = kLeft + 1000000 * g.SC;
  PlanFigures p = PlanFiguresAt(g, x, 0);
  EXPECT_NEAR(p.sales, 1000000, 1e-6);
  EXPECT_NEAR(p.fixed, 500000, 1e-6);
  EXPECT_NEAR(p.variable, 400000, 1e-6);
  EXPECT_NEAR(p.profit, 100000, 1e-6);
  EXPECT_NEAR(*p.breakEven, 500000 / 0.6, 1e-6);
  EXPECT_NEAR(*p.marginalRatio, 60, 1e-9);
  EXPECT_NEAR(*p.breakEvenRatio, 500000 / 0.6 / 1000000 * 100, 1e-9);
  // The fixed cost moved up by one step of 20 000 yen.
  p = PlanFiguresAt(g, x, 20000 * g.SC);
  EXPECT_NEAR(p.fixed, 520000, 1e-6);
  EXPECT_EQ(ThousandRound(*p.breakEven), 867000);

  // The marker at the origin: no ratios, but the break-even point.
  p = PlanFiguresAt(g, kLeft, 0);
  EXPECT_FALSE(p.marginalRatio);
  EXPECT_FALSE(p.breakEvenRatio);
  EXPECT_NEAR(*p.breakEven, 500000 / 0.6, 1e-6);

  // A forecast ratio of 0: the plan cost line runs parallel to the sales
  // line and meets it nowhere.
  for (double B : {1000000.0, 1234567.0, 3725806.0, 7.0}) {
    SCOPED_TRACE(B);
    const ChartGeometry flat = ChartGeometryOf(Dept(B, B / 3, B), 2, Yen(1000), Money{});
    p = PlanFiguresAt(flat, 300, 0);
    EXPECT_FALSE(p.breakEven);
    EXPECT_FALSE(p.breakEvenRatio);
    EXPECT_EQ(*p.marginalRatio, 0);  // exactly, whatever the floats leave
  }
  // A ratio of 100 %: the plan cost line is flat at the fixed cost.
  const ChartGeometry full = ChartGeometryOf(Dept(1500000, 400000, 1000000), 1, Yen(100000), Yen(1));
  EXPECT_DOUBLE_EQ(full.TP, full.FP);
  EXPECT_NEAR(*PlanFiguresAt(full, 300, 0).breakEven, 500000, 1e-6);
}

TEST(Shading, LossAndProfitAreas) {
  struct Case {
    double B, F;
    int a, b;
    int colour;
  };
  // B 1 000 000, F 400 000: Fy = 79.06, the break-even height h = 197.65,
  // the total-cost line rises 0.6 a dot.
  const Case cases[] = {
      {1e6, 4e5, 40, 20, 4},    // below the fixed cost, right of the sales line
      {1e6, 4e5, 40, 45, 0},    // left of the sales line
      {1e6, 4e5, 150, 130, 4},  // t = round(118.2) = 118: below the total cost
      {1e6, 4e5, 150, 110, 0},  // above the total-cost line
      {1e6, 4e5, 150, 118, 0},  // on it
      {1e6, 4e5, 250, 270, 3},  // t = round(284.9) = 285: between the lines, past break-even
      {1e6, 4e5, 250, 290, 0},
      {1e6, 4e5, 250, 240, 0},  // above the sales line
      {1e6, 4e5, 335, 335, 0},
      // VB = 0: the total cost is flat at F = B and reaches no height beyond it.
      {1e6, 1e6, 100, 50, 4},
      {1e6, 1e6, 250, 300, 3},
      {1e6, 1e6, 250, 200, 0},
      // A fixed cost above B: the total-cost line falls; no profit area.
      {1e6, 1.2e6, 100, 50, 4},
      {1e6, 1.2e6, 220, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.F) + " at " + std::to_string(c.a) + "," + std::to_string(c.b));
    const ChartGeometry g = ChartGeometryOf(Dept(c.B, c.F, c.B), 1, Money{}, Money{});
    EXPECT_EQ(ShadeColour(g, c.a, c.b), c.colour);
  }
  // Heights equal to the fixed cost or to the break-even height get no dot.
  ChartGeometry g = ChartGeometryOf(Dept(1e6, 4e5, 1e6), 1, Money{}, Money{});
  g.Fy = 80;
  g.BE = 200;
  EXPECT_EQ(ShadeColour(g, 79, 60), 4);
  EXPECT_EQ(ShadeColour(g, 80, 60), 0);
  EXPECT_EQ(ShadeColour(g, 81, 60), 4);   // t = round(1.67) = 2: below the total cost
  EXPECT_EQ(ShadeColour(g, 205, 207), 3); // t = round(208.3) = 208
  EXPECT_EQ(ShadeColour(g, 200, 207), 0);
  // A tiny VB: t far beyond the box, no overflow.
  const ChartGeometry tiny = ChartGeometryOf(Dept(1e6, 999999.9999, 1e6), 1, Money{}, Money{});
  EXPECT_EQ(ShadeColour(tiny, 250, 300), 3);
}

TEST(Keys, StepsByBreakEvenSales) {
  const std::tuple<double, double, double> cases[] = {
      {799999.9999, 10000, 100000},
      {800000, 20000, 200000},
      {9999999, 20000, 200000},
      {10000000, 50000, 500000},
  };
  for (const auto& [B, small, big] : cases) {
    const KeySteps s = KeyStepsOf(Yen(B));
    EXPECT_EQ(s.small, small) << B;
    EXPECT_EQ(s.big, big) << B;
  }
}

}  // namespace
}  // namespace breakeven
