// Pie charts: one slice per value above 0, clockwise from 12 o'clock, in
// palette index i, pulled out by a tenth of the radius when exploded, with
// percentage labels for style 1.
//
// A slice's outline is the platform's arc with both radii (negative angles);
// it is filled only when the fill point lies inside it: the slice spans
// more than 3 degrees and is at least 2 dots wide there.
#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "chart/chartwork.h"
#include "chart/font.h"
#include "platform/draw.h"

namespace chart::work {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kThinSlice = 2 * kPi / 120;

int Round(double v) { return base::RoundHalfEven(v); }

// An angle in (0, 2 pi], so that its negative form always draws its radius.
double Edge(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a <= 0) a += 2 * kPi;
  return a;
}

void Outline(double x, double y, double r, int colour, double from, double to, bool whole, double aspect) {
  if (whole)
    platform::Circle(x, y, r, colour, 0, platform::kTwoPi, aspect);
  else
    platform::Circle(x, y, r, colour, -Edge(from), -Edge(to), aspect);
}

// The dots a slice's outline can reach: its centre, its two edge ends and
// the ellipse's extremes that its sweep passes.
void SliceBounds(double x, double y, double r, double aspect, double from, double to, bool whole, double& x1,
                 double& y1, double& x2, double& y2) {
  auto take = [&](double a) {
    const double px = x + r * std::cos(a), py = y - r * aspect * std::sin(a);
    x1 = std::min(x1, px), x2 = std::max(x2, px), y1 = std::min(y1, py), y2 = std::max(y2, py);
  };
  take(from);
  take(to);
  for (int k = -8; k <= 8; ++k) {
    const double a = k * kPi / 2;
    if (whole || (a > from && a < to)) take(a);
  }
}

}  // namespace

bool PieLayout(Work& w) {
  const Metrics m = FontUse(w.env.dataFont);
  const ChartRegion& d = w.env.dataWindow;
  const double cx = (d.x2 - d.x1 + 1) / 2.0, cy = (d.y2 - d.y1 + 1) / 2.0;
  const double aspect = E().aspect;
  double rx = cx * aspect, ry = cy;
  if (w.env.style == 1) {
    rx = (cx - 6 * m.averageWidth) * aspect;
    ry = cy - 2 * m.pixelHeight;
  }
  w.pieRadius = std::min(rx, ry) / aspect * 0.9;
  if (w.pieRadius > 0) return true;
  E().error = kErrNoRoom;
  return false;
}

void DrawPie(const Work& w) {
  const ChartRegion& c = w.env.chartWindow;
  const ChartRegion& d = w.env.dataWindow;
  platform::View(c.x1 + d.x1, c.y1 + d.y1, c.x1 + d.x2, c.y1 + d.y2);
  const Metrics m = FontUse(w.env.dataFont);
  const double cx = (d.x2 - d.x1 + 1) / 2.0, cy = (d.y2 - d.y1 + 1) / 2.0;
  const double r = w.pieRadius, aspect = E().aspect;
  double total = 0;
  for (float v : w.ys)
    if (!IsMissing(v) && v > 0) total += v;
  if (!(total > 0)) return;
  double angle = kPi / 2;
  for (int i = 0; i < w.n; ++i) {
    const float v = w.ys[size_t(i)];
    if (IsMissing(v) || !(v > 0)) continue;
    const double span = 2 * kPi * v / total;
    const double end = angle - span, mid = angle - span / 2;
    const bool whole = span >= 2 * kPi - 1e-12;
    const double dx = r * std::cos(mid), dy = r * std::sin(mid) * aspect;
    double sx = cx, sy = cy;
    if (w.explode[size_t(i)]) {
      sx += 0.1 * dx;
      sy -= 0.1 * dy;
    }
    const double fx = sx + 0.8 * dx, fy = sy - 0.8 * dy;
    const double widthThere = 2 * 0.8 * r * std::sin(std::min(span, kPi) / 2) * std::min(1.0, aspect);
    if (span > kThinSlice && widthThere >= 2) {
      Outline(sx, sy, r, 1, end, angle, whole, aspect);
      if (platform::Point(fx, fy) != 1) {
        double x1 = sx, y1 = sy, x2 = sx, y2 = sy;
        SliceBounds(sx, sy, r, aspect, end, angle, whole, x1, y1, x2, y2);
        NarrowView slice(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
        platform::Paint(fx - slice.ox, fy - slice.oy, 0, 1);
        platform::PaintTile(fx - slice.ox, fy - slice.oy, Tile(i + 1), 1);
      }
    }
    Outline(sx, sy, r, Colour(i + 1), end, angle, whole, aspect);
    if (w.env.style == 1) {
      const std::string text = ChartNumberFormat(float(v / total * 100), 1, 1) + "%";
      double ax = sx + dx + m.averageWidth * std::cos(mid);
      double ay = sy - dy - m.averageWidth * std::sin(mid) * aspect;
      if (std::sin(mid) > 0) ay -= m.ascent;
      if (std::cos(mid) < 0) ax -= TextWidth(text);
      FontColorSet(Colour(w.env.legend.textColour));
      TextAt(Round(ax), Round(ay), text);
    }
    angle = end;
  }
}

}  // namespace chart::work
