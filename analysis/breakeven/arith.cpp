/*
 * Turns a department's sales, fixed cost and break-even sales into the dots, yen, percentages and
 * texts that the chart shows. ChartGeometryOf fixes the scale first; SalesPointAt and
 * PlanFiguresAt then divide marker distances by its SC to get back to yen, and ShadeColour
 * compares dots with its lines. AxisOf and KeyStepsOf need just the break-even sales, and the
 * panel fields get their text from CurrencyFieldText. No state is kept between calls.
 */
#include "analysis/breakeven/arith.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/format.h"
#include "base/number.h"
#include "base/text.h"

namespace breakeven {

namespace {

constexpr double kAxisSpan = 1.7;  // the sales axis runs to B x K x 1.7

double D(Money m) { return m.ToDouble(); }

double Pow10(int e) { return std::pow(10.0, double(e)); }

}  // namespace

Money VariableCost(Money S, Money VB, Money B) {
  return Money::FromDouble(base::MoneyProduct(S, VB).ToDouble() / D(B));
}

// The span fills the box, so BE comes out at 336 / 1.7 = 197.6 dots at K 1 and 98.8 at K 2,
// whatever the department. A B of 0 would make the span 0 and leave SC without a usable value.
ChartGeometry ChartGeometryOf(const Department& d, int K, Money dF, Money MR) {
  ChartGeometry g;
  g.S = d.S;
  g.F = d.F;
  g.B = d.B;
  g.VB = d.B - d.F;
  g.K = K;
  g.dF = dF;
  g.MR = MR;
  g.plan = dF != Money{};
  const double span = D(d.B) * K * kAxisSpan;
  g.XM = Money::FromDouble(span);
  g.SC = kBox / span;
  g.Fy = D(g.F) * g.SC;
  g.TCy = (base::MoneyProduct(g.XM, g.VB).ToDouble() / D(g.B) + D(g.F)) * g.SC;
  g.FP = (D(g.F) + D(dF)) * g.SC;
  // Variable cost at the right edge is (1 - MR) of the sales there: with MR 0.62 the plan line
  // climbs 0.38 x 336, about 128 dots, above FP.
  g.TP = g.FP + (D(g.XM) - D(MR) * D(g.XM)) * g.SC;
  g.BE = D(g.B) * g.SC;
  return g;
}

ActualFigures ActualFiguresOf(const Department& d) {
  ActualFigures a;
  a.S = d.S;
  a.F = d.F;
  a.B = d.B;
  a.V = d.B == Money{} ? Money{} : VariableCost(d.S, d.B - d.F, d.B);
  a.profit = D(d.S) - D(d.F) - D(a.V);
  if (d.S != Money{}) {
    a.marginalRatio = (D(d.S) - D(a.V)) / D(d.S) * 100;
    a.breakEvenRatio = D(d.B) / D(d.S) * 100;
  }
  return a;
}

SalesPointFigures SalesPointAt(const ChartGeometry& g, double x) {
  SalesPointFigures s;
  s.A = Money::FromDouble((x - kLeft) / g.SC);
  s.profit = D(s.A) - D(VariableCost(s.A, g.VB, g.B)) - D(g.F);
  if (s.A != Money{}) s.breakEvenRatio = D(g.B) / D(s.A) * 100;
  return s;
}

// Works in dots and divides by SC last. The plan breaks even where sales equal fixed + slope x
// sales, hence fixed / (1 - slope): 62 dots of fixed cost at slope 0.38 give 100 dots.
PlanFigures PlanFiguresAt(const ChartGeometry& g, double x, double O) {
  const double xs = x - kLeft;
  const double slope = (g.TP - g.FP) / kBox;
  const double fixed = g.FP + O;
  const double variable = slope * xs;
  PlanFigures p;
  p.sales = xs / g.SC;
  p.fixed = fixed / g.SC;
  p.variable = variable / g.SC;
  p.profit = (xs - variable - fixed) / g.SC;
  // MR has four decimals, so 1 - slope is at least about 1e-4 unless the
  // plan cost line runs parallel to the sales line; the floats leave that
  // case a few units in the last place off 0.
  const double divisor = 1 - slope;
  const bool parallel = std::fabs(divisor) < 1e-9;
  if (!parallel) p.breakEven = fixed / divisor / g.SC;
  if (xs != 0) {
    p.marginalRatio = parallel ? 0 : (xs - variable) / xs * 100;
    if (!parallel) p.breakEvenRatio = fixed / divisor / xs * 100;
  }
  return p;
}

// Picks the tick step from B's leading digits, keeping step = labelFactor x 10^unitExponent so
// that labels and unit text agree. B = 3725806 has n = 7 and L = 3.7258, so the step is 500000,
// the factor 50 and the unit 10000; tick 2 reads 100, which is 1000000 yen.
Axis AxisOf(Money B, int K) {
  const int64_t whole = B.RoundYen();
  const int n = int(std::to_string(whole < 0 ? -whole : whole).size());
  const Money L = Money::FromDouble(D(B) / Pow10(n - 1));
  double family = 10;
  int unitExponent = n - 2;
  Axis a;
  a.labelFactor = 10;
  if (L <= Money::Raw(17000)) {
    family = 2.5;
    a.labelFactor = 25;
    unitExponent = n - 3;
  } else if (L <= Money::Raw(45000)) {
    family = 5;
    a.labelFactor = 50;
    unitExponent = n - 3;
  }
  a.step = family * Pow10(n - 2);
  // Rounded before K multiplies it: 7.45 x 1.7 = 12.67 gives 13 ticks at K 1 and 26 at K 2.
  a.ticks = base::RoundHalfEven(D(B) / a.step * kAxisSpan) * K;
  std::string unit = "1";
  if (unitExponent > 0)
    unit += std::string(size_t(unitExponent), '0');
  else if (unitExponent < 0)
    unit = base::NumberText(Pow10(unitExponent));
  a.unitText = "（×" + unit + "）";
  return a;
}

std::string TickLabel(const Axis& axis, int i) { return base::Str(axis.labelFactor * i); }

// The sales line is the diagonal, so b < a lies above it and a < b below it. With VB half of B at
// K 1, h is 197.6 and Fy 98.8: height 150 has t = 102 and shades 103 to 149 as loss, height 250
// has t = 302 and shades 251 to 301 as profit.
int ShadeColour(const ChartGeometry& g, int a, int b) {
  // Where the total-cost line reaches height a; beyond the box when it is flat.
  const double t = g.VB == Money{} ? std::numeric_limits<double>::infinity()
                                   : std::nearbyint((a - g.Fy) * D(g.B) / D(g.VB));
  const double h = g.BE;
  if (a < h && b < a && (a < g.Fy || (a > g.Fy && b > t))) return 4;
  if (a > h && a < b && b < t) return 3;
  return 0;
}

KeySteps KeyStepsOf(Money B) {
  if (B < Money::Yen(800000)) return {10000, 100000};
  if (B < Money::Yen(10000000)) return {20000, 200000};
  return {50000, 500000};
}

double ThousandRound(double v) { return std::floor(v / 1000 + 0.5) * 1000; }

std::string CurrencyFieldText(double value, int width, int decimals) {
  if (width <= 0) return "";
  const std::string stars(size_t(width), '*');
  if (value == 0) return std::string(size_t(width), ' ');
  // The whole part downward for either sign, as amounts round.
  const double r = std::floor(value * Pow10(decimals) + 0.5);
  // Written as a negation so that a NaN gets stars too; the bound also keeps the conversion to
  // uint64_t within range.
  if (!(std::fabs(r) < 1e19)) return stars;
  std::string digits = std::to_string(uint64_t(std::fabs(r)));
  const size_t d = size_t(decimals > 0 ? decimals : 0);
  // Leading zeros make room for the decimals: 0.05 with two decimals has r = 5, becomes "05" and
  // is shown as ".05".
  if (digits.size() < d) digits.insert(0, d - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - d);
  if (whole.find_first_not_of('0') == std::string::npos) whole.clear();
  const std::string fraction = d ? "." + digits.substr(digits.size() - d) : "";
  if (whole.empty() && fraction.empty()) return std::string(size_t(width), ' ');
  // A value that rounds to nothing but zeros has no sign.
  const std::string sign = value < 0 && r != 0 ? "-" : "";
  const std::string text = sign + base::WithCommas(whole) + fraction;
  if (text.size() <= size_t(width)) return base::AlignRight(text, width);
  const std::string plain = sign + whole + fraction;
  if (plain.size() <= size_t(width)) return base::AlignRight(plain, width);
  return stars;
}

std::string AmountField(double yen) { return CurrencyFieldText(yen, kFieldWidth, 0); }
std::string AmountField(Money yen) { return AmountField(D(yen)); }
std::string RatioField(const std::optional<double>& percent) {
  return percent ? CurrencyFieldText(*percent, kFieldWidth, 2) : kFieldBlank;
}

std::string MarginalRatioText(const Department& d) {
  if (d.S == Money{} || d.B == Money{}) return "";
  const Money V = VariableCost(d.S, d.B - d.F, d.B);
  return base::Str((D(d.S) - D(V)) / D(d.S) * 100);
}

}  // namespace breakeven
