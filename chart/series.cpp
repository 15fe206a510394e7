// Chart series: columns and bars (side by side or stacked), lines and
// scatter points with their plot characters, and the legend that names the
// series or slices. Series k of an operation uses palette index k.
#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "chart/chartwork.h"
#include "chart/font.h"
#include "platform/draw.h"

namespace chart::work {

namespace {

constexpr int kPadX = 4, kPadY = 2;

int Round(double v) { return base::RoundHalfEven(v); }

// Types whose legend symbol is a filled box; the others show their plot character.
bool Boxes(int type) { return type == kBar || type == kColumn || type == kPie; }

// One column or bar, clipped to the viewport first: a part past the edge
// would leave the outline open and the paint would run out of it.
void Piece(const Mapping& mp, double x1, double y1, double x2, double y2, int index) {
  // Negative values and bars, which step downwards, arrive with their corners reversed; the
  // clipping needs them in order.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, mp.left);
  x2 = std::min(x2, mp.right);
  y1 = std::max(y1, mp.top);
  y2 = std::min(y2, mp.bottom);
  // Crossed edges after clipping mean the piece lies wholly outside the viewport.
  if (x1 > x2 || y1 > y2) return;
  BoxDraw(x1, y1, x2, y2, index);
}

void Columns(const Work& w, bool bars) {
  const Mapping mp = DataViewport(w);
  const ChartAxis& va = bars ? w.env.x : w.env.y;
  const ChartAxis& ca = bars ? w.env.y : w.env.x;
  const double divisor = bars ? w.xDivisor : w.yDivisor;
  const double vmin = va.scaleMin, vmax = va.scaleMax;
  // Pieces grow from zero if the range spans it, otherwise from the limit nearest zero; a log axis
  // starts at its minimum.
  double base = 0;
  if (va.rangeType == 2 || vmin >= 0)
    base = vmin;
  else if (vmax <= 0)
    base = vmax;
  const double interval = ca.tickInterval;
  // A slot is 80% columns and 20% gap, and style 1 shares the 80% among the series: four
  // categories and two series give an interval of 0.25, a width of 0.1 and a gap of 0.05.
  const double width = 0.8 * interval / (w.env.style == 1 ? w.count : 1), gap = 0.2 * interval;
  for (int c = 0; c < w.n; ++c) {
    // Columns run from the category axis's minimum rightwards, bars from its
    // maximum downwards (category 1 at the top).
    const double start = bars ? double(ca.scaleMax) - gap / 2 - c * interval : ca.scaleMin + gap / 2 + c * interval;
    const double step = bars ? -width : width;
    // Positive and negative values stack apart: 3, -2, 1 from base 0 cover 0 to 3, 0 to -2 and 3
    // to 4.
    double up = base, down = base;
    for (int s = 0; s < w.count; ++s) {
      const float raw = w.ys[size_t(s) * size_t(w.n) + size_t(c)];
      // Side by side, a missing value leaves its place empty, since the position comes from s.
      if (IsMissing(raw)) continue;
      const double v = raw / divisor;
      double from = base, to = v, at = start + s * step;
      if (w.env.style != 1) {
        at = start;
        double& edge = v >= 0 ? up : down;
        from = edge;
        to = edge = edge + v;
      }
      if (bars)
        Piece(mp, mp.X(from), mp.Y(at), mp.X(to), mp.Y(at + step), s + 1);
      else
        Piece(mp, mp.X(at), mp.Y(from), mp.X(at + step), mp.Y(to), s + 1);
    }
  }
  // The base line is drawn after the pieces so that it lies over them; at the minimum it is left
  // out.
  if (base != vmin) {
    const int colour = Colour(ca.colour);
    if (bars)
      platform::Line(mp.X(base), mp.top, mp.X(base), mp.bottom, colour);
    else
      platform::Line(mp.left, mp.Y(base), mp.right, mp.Y(base), colour);
  }
}

// Centres the plot character of a series on a point. It changes the font colour, and the caller
// must have selected the font that ascent belongs to.
void PlotCharAt(double x, double y, int index, int ascent) {
  const int code = PlotChar(index);
  if (!code) return;
  const std::string ch(1, char(code));
  FontColorSet(Colour(index));
  TextAt(Round(x) - Round(TextWidth(ch) / 2.0), Round(y) - Round(ascent / 2.0), ch);
}

void Points(const Work& w, bool scatter) {
  const Mapping mp = DataViewport(w);
  const Metrics m = FontUse(w.env.dataFont);
  const double interval = w.env.x.tickInterval;
  for (int s = 0; s < w.count; ++s) {
    const int colour = Colour(s + 1);
    const uint16_t style = LineStyle(s + 1);
    bool previous = false;
    double px = 0, py = 0;
    for (int p = 0; p < w.n; ++p) {
      const size_t i = size_t(s) * size_t(w.n) + size_t(p);
      const float yv = w.ys[i];
      const float xv = scatter ? w.xs[i] : 0.0f;
      if (IsMissing(yv) || (scatter && IsMissing(xv))) {
        // Forgetting the last point breaks the line here instead of joining across the gap.
        previous = false;
        continue;
      }
      // A category point sits in the middle of its slot: with four categories, the second is at
      // 0.125 + 0.25 = 0.375.
      const double x = mp.X(scatter ? xv / w.xDivisor : w.env.x.scaleMin + interval / 2 + p * interval);
      const double y = mp.Y(yv / w.yDivisor);
      if (w.env.style == 1 && previous) platform::Line(px, py, x, y, colour, style);
      PlotCharAt(x, y, s + 1, m.ascent);
      px = x;
      py = y;
      previous = true;
    }
  }
}

}  // namespace

// Works out the legend's grid. With autosize the window is fitted to the labels and written back
// to the environment; otherwise the labels are fitted to the window given.
void LegendLayoutMake(Work& w) {
  LegendLayout& L = w.legend;
  ChartLegend& g = w.env.legend;
  L.labels = w.legendLabels;
  L.count = int(L.labels.size());
  const Metrics m = FontUse(g.textFont);
  L.symbolSize = std::max(1, m.ascent - m.internalLeading - 1);
  // Dividing by the aspect corrects for dots that are not square.
  L.symbolWidth = std::max(1, Round(L.symbolSize / E().aspect));
  // Sized for the widest character, so labels line up whichever plot character stands before them.
  const int symbolRoom = Boxes(w.env.type) ? L.symbolWidth : std::max(L.symbolWidth, m.maximumWidth);
  L.labelOffset = symbolRoom + std::max(2, m.averageWidth / 2);
  L.rowHeight = std::max(1, m.pixelHeight);
  L.padX = kPadX;
  L.padY = kPadY;
  if (g.autosize) {
    int widest = 0;
    for (const std::string& l : L.labels) widest = std::max(widest, TextWidth(l));
    const int colGap = std::max(2, m.averageWidth);
    L.colWidth = L.labelOffset + widest + colGap;
    if (g.place == 2) {
      // The last column needs no gap after it, so one is added back: 232 usable dots with columns
      // of 60 and a gap of 8 hold 240 / 60 = 4 columns, not 3.
      const int room = w.W - 2 * (m.averageWidth + 1) - 2 * L.padX + colGap;
      // At least one column, even when a label is wider than the room; the upper bound needs a
      // count of 1 or more.
      L.cols = std::clamp(room / L.colWidth, 1, L.count);
      L.rows = (L.count + L.cols - 1) / L.cols;
    } else {
      const int maxRows = std::max(1, (w.H - 2 - 2 * L.padY) / L.rowHeight);
      L.cols = (L.count + maxRows - 1) / maxRows;
      // Rows are counted again to even out the columns: 5 labels with 4 rows at most take 2
      // columns, then 3 rows.
      L.rows = (L.count + L.cols - 1) / L.cols;
    }
    const int width = 2 * L.padX + L.cols * L.colWidth - colGap, height = 2 * L.padY + L.rows * L.rowHeight;
    int x1 = w.W - width - m.averageWidth - 1, y1 = Round((w.H - height) / 2.0);
    if (g.place == 2) {
      x1 = Round((w.W - width) / 2.0);
      y1 = w.H - height - m.ascent - 1;
    }
    // A legend too large for the chart keeps its left and top edges inside and runs over at the
    // right or bottom.
    g.window.x1 = std::max(0, x1);
    g.window.y1 = std::max(0, y1);
    g.window.x2 = g.window.x1 + width - 1;
    g.window.y2 = g.window.y1 + height - 1;
    L.columnMajor = false;
    return;
  }
  const ChartRegion& r = g.window;
  if (r.x1 < 0 || r.y1 < 0 || r.x2 < 0 || r.y2 < 0 || r.x2 - r.x1 <= 0 || r.y2 - r.y1 <= 0) {
    E().error = kErrLegendWindow;
    return;
  }
  // A given window fills downwards first: rows come from its height, then as many columns as the
  // count needs share its width.
  L.rows = std::max(1, (r.y2 - r.y1 + 1 - 2 * L.padY) / L.rowHeight);
  L.cols = (L.count + L.rows - 1) / L.rows;
  L.colWidth = std::max(1, (r.x2 - r.x1 + 1 - 2 * L.padX) / L.cols);
  L.columnMajor = true;
  // Cuts the layout's own copy of the labels, one dot short of the next column.
  for (std::string& l : L.labels) l = CutToWidth(l, L.colWidth - L.labelOffset - 1);
}

void DrawSeries(const Work& w) {
  switch (w.env.type) {
    case kBar: Columns(w, true); break;
    case kColumn: Columns(w, false); break;
    case kLine: Points(w, false); break;
    case kScatter: Points(w, true); break;
    default: break;
  }
}

// Needs the layout from LegendLayoutMake. The legend window is relative to the chart window, so
// both offsets are added for the viewport, and drawing then counts from the legend's corner.
void DrawLegend(const Work& w) {
  const LegendLayout& L = w.legend;
  const ChartRegion& c = w.env.chartWindow;
  const ChartRegion& r = w.env.legend.window;
  platform::View(c.x1 + r.x1, c.y1 + r.y1, c.x1 + r.x2, c.y1 + r.y2);
  RegionDraw(r, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
  const Metrics m = FontUse(w.env.legend.textFont);
  for (int k = 0; k < L.count; ++k) {
    // With 2 rows and 3 columns, entry 3 falls in row 1, column 1 when filled by columns, and in
    // row 1, column 0 when filled by rows.
    const int row = L.columnMajor ? k % L.rows : k / L.cols;
    const int col = L.columnMajor ? k / L.rows : k % L.cols;
    const int x = L.padX + col * L.colWidth, y = L.padY + row * L.rowHeight;
    if (Boxes(w.env.type)) {
      const int top = y + m.internalLeading + 1;
      BoxDraw(x, top, x + L.symbolWidth - 1, top + L.symbolSize - 1, k + 1);
    } else {
      // Taking the gap off labelOffset leaves the symbol's room, and half of that is its centre.
      PlotCharAt(x + (L.labelOffset - std::max(2, m.averageWidth / 2)) / 2.0, y + m.ascent / 2.0, k + 1,
                 m.ascent);
    }
    // Set again for each entry because PlotCharAt leaves the series colour behind.
    FontColorSet(Colour(w.env.legend.textColour));
    TextAt(x + L.labelOffset, y, L.labels[size_t(k)]);
  }
}

}  // namespace chart::work
