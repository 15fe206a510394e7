// Chart data and scales: the work copy of the values, autoscaling of the
// value axes with their captions and tick formats, tick intervals, and the
// number formatter of axis and pie labels.
//
// Axis fields are 32-bit floats: every value the engine keeps in a field is
// stored as a float (inside the float range), the arithmetic between is in
// double.
#include <cfloat>
#include <cmath>

#include "base/number.h"
#include "chart/chartwork.h"

namespace chart {

namespace work {

namespace {

// Brings a double back to a field: NaN becomes 0, and infinities or values too large for a float
// stop at the largest float, so a field set through here is finite.
float Field(double v) {
  if (!(v == v)) return 0.0f;
  return float(std::fmax(-double(FLT_MAX), std::fmin(double(FLT_MAX), v)));
}

float Transformed(float v, const ChartAxis& a) {
  if (IsMissing(v)) return kMissingValue;
  // An autoscaled axis has no factor yet; Autoscale finds it later and hands it out as a divisor.
  // A manual axis is divided here instead.
  double r = double(v) / (a.autoscale ? 1.0 : double(a.scaleFactor));
  if (a.rangeType == 2) {
    // Zero and negative values have no logarithm, so they count as missing.
    if (!(r > 0)) return kMissingValue;
    r = std::log(r) / std::log(double(a.logBase));
  }
  const float f = float(r);
  // A result that overflowed, or that happens to equal the missing marker, is turned into a
  // missing point.
  return std::isfinite(f) && f != kMissingValue ? f : kMissingValue;
}

void Copy(std::vector<float>& values, const ChartAxis& a) {
  for (float& v : values) v = Transformed(v, a);
}

// The caption of a factor of 10^(3p).
std::string Caption(int p) {
  switch (p) {
    case -4: return "Trillionths";
    case -3: return "Billionths";
    case -2: return "Millionths";
    case -1: return "Thousandths";
    case 0: return "";
    case 1: return "Thousands";
    case 2: return "Millions";
    case 3: return "Billions";
    case 4: return "Trillions";
    default: return "10^" + std::to_string(3 * p);
  }
}

// Categories share a range of 0 to 1 however many there are; TickIntervals later cuts it into n
// slots.
void CategoryAxis(ChartAxis& a) {
  a.scaleMin = 0;
  a.scaleMax = 1;
  a.scaleFactor = 1;
  a.scaleTitle.text.clear();
}

// One autoscaled value axis over values(point, series); returns its factor.
double ScaleAxis(ChartAxis& a, const std::vector<float>& values, int n, int count, bool sums) {
  // Starting from 0 keeps zero inside the range: values 5 to 8 give 0 to 8. With no usable value
  // both limits stay 0.
  double smallest = 0, largest = 0, negSum = 0, posSum = 0;
  for (int p = 0; p < n; ++p) {
    double pos = 0, neg = 0;
    for (int s = 0; s < count; ++s) {
      // Values lie series after series, n points each.
      const float v = values[size_t(s) * size_t(n) + size_t(p)];
      if (IsMissing(v)) continue;
      smallest = std::fmin(smallest, v);
      largest = std::fmax(largest, v);
      if (v > 0) pos += v;
      if (v < 0) neg += v;
    }
    negSum = std::fmin(negSum, neg);
    posSum = std::fmax(posSum, pos);
  }
  a.scaleMin = Field(sums ? negSum : smallest);
  a.scaleMax = Field(sums ? posSum : largest);
  // One percent of room is added on a side that leaves zero. The lower limit moves first and
  // widens the range for the upper: -100 to 100 becomes -102 to 102.02.
  if (a.scaleMin < 0) a.scaleMin = Field(a.scaleMin - 0.01 * (double(a.scaleMax) - a.scaleMin));
  if (a.scaleMax > 0) a.scaleMax = Field(a.scaleMax + 0.01 * (double(a.scaleMax) - a.scaleMin));
  if (a.scaleMin == a.scaleMax) a.scaleMax = 1;
  if (a.rangeType == 2) {
    a.scaleFactor = 1;
    a.scaleTitle.text = "Log" + base::Str(a.logBase);
  } else {
    const double m = std::fmax(std::fabs(a.scaleMin), std::fabs(a.scaleMax));
    // Powers go in steps of three: for m = 4250, log10 is about 3.63, so p = 1, the factor is 1000
    // and the limit shows as 4.25 "Thousands". For m = 0.5, p = -1 and it shows as 500
    // "Thousandths".
    const int p = int(std::floor(std::log10(m) / 3));
    a.scaleFactor = Field(std::pow(10.0, 3 * p));
    a.scaleTitle.text = Caption(p);
    a.scaleMin = Field(a.scaleMin / double(a.scaleFactor));
    a.scaleMax = Field(a.scaleMax / double(a.scaleFactor));
  }
  a.tickFormat = std::fabs(a.scaleMin) >= 1e8 || std::fabs(a.scaleMax) >= 1e8 ? 2 : 1;
  const double m = std::fmax(std::fabs(a.scaleMin), std::fabs(a.scaleMax));
  // Small limits get more decimals: 4.25 gives ceil(0.63) + 1 = 2, and from 10 up none are needed.
  a.tickDecimals = m < 10 ? int(std::fmin(std::ceil(std::fabs(std::log10(m))) + 1, 9)) : 0;
  // The result divides the plotted values, so it must not be zero.
  return a.scaleFactor == 0 ? 1.0 : double(a.scaleFactor);
}

// Picks a step that lets the labels fit into room dots at perTick dots each, then widens the
// limits to whole steps.
void Interval(ChartAxis& a, int room, int perTick) {
  const int k = room / (perTick < 1 ? 1 : perTick);
  const double range = double(a.scaleMax) - a.scaleMin;
  if (k <= 1) {
    a.tickInterval = Field(range);
  } else {
    const double m = std::fmax(std::fabs(a.scaleMin), std::fabs(a.scaleMax));
    // Starts at a tenth of the power of ten below the larger limit: 0.1 for 4.25.
    a.tickInterval = Field(0.1 * std::pow(10.0, std::floor(std::log10(m))));
    // A start below the float range (denormal limits) steps the range whole.
    if (!(a.tickInterval > 0)) a.tickInterval = Field(range);
    // Steps grow by 2 and 5 in turn: 0.1, 0.2, 1, 2, 10. With a range of 4.25 and k = 10, 0.1
    // needs 43 steps, 0.2 needs 22 and 1 needs 5, so 1 is taken.
    for (bool two = true; std::ceil(range / a.tickInterval) > k; two = !two)
      a.tickInterval = Field(double(a.tickInterval) * (two ? 2 : 5));
  }
  // The 1.1 keeps a float just under a power of ten from gaining a decimal: 0.1 gives ceil(0.96) =
  // 1.
  if (std::fabs(a.tickInterval) < 1)
    a.tickDecimals = int(std::ceil(std::fabs(std::log10(1.1 * double(a.tickInterval)))));
  a.scaleMax = Field(std::ceil(a.scaleMax / double(a.tickInterval)) * a.tickInterval);
  a.scaleMin = Field(std::floor(a.scaleMin / double(a.tickInterval)) * a.tickInterval);
}

// A manual axis keeps its fields; an interval that cannot step through its
// range draws the range as one step.
void ManualInterval(ChartAxis& a) {
  const double steps = (double(a.scaleMax) - a.scaleMin) / a.tickInterval;
  // The comparisons are negated so that a NaN, as from 0 / 0, also falls into the single-step
  // case.
  if (!(a.tickInterval > 0) || !std::isfinite(a.tickInterval) || !(std::fabs(steps) <= kMaxTicks))
    a.tickInterval = Field(std::fabs(double(a.scaleMax) - a.scaleMin));
}

}  // namespace

bool IsMissing(float v) { return v == kMissingValue || !std::isfinite(v); }

void DataCopy(Work& w) {
  if (w.op == Operation::Pie) return;
  // Bars have their value axis on x, but their values are still in ys.
  if (w.xKind == AxisKind::Value) Copy(w.op == Operation::Scatter || w.op == Operation::ScatterSingle ? w.xs : w.ys, w.env.x);
  if (w.yKind == AxisKind::Value) Copy(w.ys, w.env.y);
}

void Autoscale(Work& w) {
  if (w.op == Operation::Pie) return;
  const bool scatter = w.op == Operation::Scatter || w.op == Operation::ScatterSingle;
  // Stacked bars and columns reach the sums of their positive and negative values, so the range
  // must cover those and not the single values.
  const bool sums = w.env.style == 2 && (w.env.type == kBar || w.env.type == kColumn);
  struct Side {
    ChartAxis& axis;
    AxisKind kind;
    const std::vector<float>& values;
    double& divisor;
  };
  Side sides[2] = {{w.env.x, w.xKind, scatter ? w.xs : w.ys, w.xDivisor}, {w.env.y, w.yKind, w.ys, w.yDivisor}};
  for (Side& s : sides) {
    // Stays 1 for a manual axis, whose values DataCopy has already divided.
    s.divisor = 1;
    if (s.kind == AxisKind::Category)
      CategoryAxis(s.axis);
    else if (s.axis.autoscale)
      s.divisor = ScaleAxis(s.axis, s.values, w.n, w.count, sums && !scatter);
  }
}

// Needs the limits from Autoscale and a settled data window, whose size in dots decides how many
// ticks fit.
void TickIntervals(Work& w) {
  if (w.op == Operation::Pie) return;
  const ChartRegion& d = w.env.dataWindow;
  // The x labels stand side by side, the y labels one above the other.
  auto axis = [&](ChartAxis& a, AxisKind kind, int room, bool across) {
    if (kind == AxisKind::Category) {
      a.tickInterval = Field(1.0 / w.n);
    } else if (!a.autoscale) {
      ManualInterval(a);
    } else {
      const Metrics m = FontUse(a.tickFont);
      // Across, a tick needs the widest label plus one character; down, twice the ascent.
      Interval(a, room, across ? w.xWidest + m.maximumWidth : 2 * m.ascent);
    }
  };
  axis(w.env.x, w.xKind, d.x2 - d.x1 + 1, true);
  axis(w.env.y, w.yKind, d.y2 - d.y1 + 1, false);
}

}  // namespace work

// Format 1 gives plain notation below 2^31; anything else takes an exponent. A value that is not
// finite prints as zero.
std::string ChartNumberFormat(float value, int decimals, int format) {
  const double v = std::isfinite(value) ? double(value) : 0.0;
  double a = std::fabs(v);
  const bool exponent = !(format == 1 && a < 2147483648.0);
  int e = 0;
  if (exponent) {
    e = a == 0 ? 0 : int(std::floor(std::log10(a)));
    a /= std::pow(10.0, e);
    // Rounding could make two digits of the mantissa: 9.7 without decimals would be 10, so it
    // becomes 0.97 with e = 1 and prints "1E+1".
    if (decimals <= 0 && std::nearbyint(a) > 9) {
      a /= 10;
      ++e;
    }
  }
  std::string text;
  if (decimals <= 0) {
    text = std::to_string(std::llrint(a));
  } else {
    const int d = decimals < 6 ? decimals : 6;
    const double scale = std::pow(10.0, d);
    long long whole = (long long)std::floor(a);
    // The added 1 keeps leading zeros of the fraction: 3.05 at two decimals gives 105, cut to
    // "05". When the fraction rounds up to a whole, 3.999 gives 200, and the next line carries it
    // to "4.00".
    const long long f = std::llrint((a - double(whole) + 1) * scale);
    if (double(f) >= 2 * scale) ++whole;
    text = std::to_string(whole) + "." + std::to_string(f).substr(1);
  }
  // No sign on a value that rounded to zero: -0.001 at two decimals prints "0.00".
  if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text = "-" + text;
  if (exponent) text += std::string("E") + (e >= 0 ? "+" : "") + std::to_string(e);
  return text;
}

}  // namespace chart
