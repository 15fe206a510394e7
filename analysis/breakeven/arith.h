// The break-even chart's arithmetic: the derived values of a department at a
// scale and an investment plan, the figures of the three panels, the axis
// rule, the shading rule, the key steps and the number texts. Pure functions
// of their arguments.
//
// Units and rules a reader may rely on:
// - Amounts are Money. A product of two amounts (S x VB, A x VB, XM x VB)
//   is exact (base::MoneyProduct) and divided by B in a double; a result
//   that is an amount comes back to Money at the nearest ten-thousandth
//   (kept at the bounds of an amount). What is only shown (the profits, the
//   plan's heights) is worked out in doubles from there, so that no figure
//   or typed value, however large, overflows.
// - The chart box is kBox = 336 dots wide and high, its origin at
//   (kLeft, kBottom) on the screen. SC is dots per yen, in a double; the
//   heights Fy, TCy, FP, TP and the break-even column BE are dots above the
//   x axis (BE also dots right of the y axis: the sales line is the
//   diagonal).
// - A ratio whose divisor is 0 (S, A, the marker's distance from the y
//   axis, or 1 - slope for the plan's break-even point) has no value
//   (std::nullopt) and is shown blank.
#pragma once

#include <optional>
#include <string>

#include "analysis/breakeven/figures.h"

namespace breakeven {

constexpr int kBox = 336;
constexpr int kLeft = 208, kRight = kLeft + kBox;  // 208..544
constexpr int kBottom = 352, kTop = kBottom - kBox;  // 352..16

// Record r drawn at scale choice K (1, 2 or 3: the sales axis shows
// 0 to B x K x 1.7) with the plan's fixed-cost change dF and forecast
// marginal profit ratio MR (a fraction). B must not be 0.
struct ChartGeometry {
  Money S, F, B, VB, XM, dF, MR;
  int K = 1;
  double SC = 0;
  double Fy = 0, TCy = 0, FP = 0, TP = 0, BE = 0;
  bool plan = false;  // dF is not 0
};
ChartGeometry ChartGeometryOf(const Department& d, int K, Money dF, Money MR);

// V = S x VB / B as an amount.
Money VariableCost(Money S, Money VB, Money B);

// The upper panel: the department's own figures.
struct ActualFigures {
  Money S, F, V, B;
  double profit = 0;
  std::optional<double> marginalRatio, breakEvenRatio;  // percent
};
ActualFigures ActualFiguresOf(const Department& d);

// The lower panel at the sales marker x (screen dots, kLeft..kRight).
struct SalesPointFigures {
  Money A;
  double profit = 0;
  std::optional<double> breakEvenRatio;  // percent
};
SalesPointFigures SalesPointAt(const ChartGeometry& g, double x);

// The plan panel at the marker x with the plan's fixed cost moved by O dots:
// amounts in yen (dots divided by SC), not yet rounded to thousands.
struct PlanFigures {
  double sales = 0, fixed = 0, variable = 0, profit = 0;
  std::optional<double> breakEven;                      // yen
  std::optional<double> marginalRatio, breakEvenRatio;  // percent
};
PlanFigures PlanFiguresAt(const ChartGeometry& g, double x, double O);

// The tick marks and labels of both axes.
struct Axis {
  int ticks = 0;          // at 1..ticks steps from the origin
  double step = 0;        // yen between two ticks
  int labelFactor = 0;    // an even tick i is labelled labelFactor x i
  std::string unitText;   // "（×10000）"
};
Axis AxisOf(Money B, int K);
// The label of tick i, with its leading sign blank.
std::string TickLabel(const Axis& axis, int i);

// The colour of the shading dot at height a and sales b (dots of the box):
// 4 in the loss area, 3 in the profit area, 0 for none.
int ShadeColour(const ChartGeometry& g, int a, int b);

// The steps of the arrow keys in yen: small (left, right, the roll keys)
// and big (up, down).
struct KeySteps {
  double small = 0, big = 0;
};
KeySteps KeyStepsOf(Money B);

// round(v / 1000) x 1000, the whole part taken downward for either sign.
double ThousandRound(double v);

// The value in exactly width characters with decimals places (rounded to
// the nearest, halves upward as amounts round: 2.5 gives 3, -2.5 gives -2),
// "," between groups of three whole digits, "-" in front of a negative
// value that does not round to zero, right-aligned;
// a whole part of 0 is not written (".50"). 0, and a value without a digit
// to show, is width blanks. A text longer than width shows its plain digits
// when they fit, else width "*".
std::string CurrencyFieldText(double value, int width, int decimals);
constexpr int kFieldWidth = 11;
inline const std::string kFieldBlank = std::string(kFieldWidth, ' ');
// The panels' fields: kFieldWidth characters, 0 decimals for amounts, 2 for ratios
// (blank when there is none).
std::string AmountField(double yen);
std::string AmountField(Money yen);
std::string RatioField(const std::optional<double>& percent);

// The default text of the forecast ratio field: (S - V) / S x 100 written
// in full precision with its leading sign blank (" 35.5"); "" when S or B
// is 0.
std::string MarginalRatioText(const Department& d);

}  // namespace breakeven
