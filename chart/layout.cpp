// Chart layout and frame: title blocks, where the data window goes inside
// the chart window, the chart and data windows, the titles, and the axes
// with their ticks, grid, labels and titles.
//
// Everything is drawn in dots of a viewport (no world window): a value maps
// to the widened data window (one dot more on the left and at the bottom)
// by the same arithmetic for the axes as for the series, so a tick and the
// column or point it stands for meet on the same dot.
#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "chart/chartwork.h"
#include "chart/font.h"
#include "platform/draw.h"

namespace chart::work {

namespace {

constexpr int kTickLength = 3;
constexpr int kEdgeMargin = 12;  // the data window's room at a bare edge

int Round(double v) { return base::RoundHalfEven(v); }

bool Present(const ChartTitle& t) { return !base::IsBlank(t.text); }

// Only the two ends of the scale are measured, in the format the ticks use; numbers between them
// are taken to be no wider.
int WidestNumber(const ChartAxis& a) {
  FontUse(a.tickFont);
  return std::max(TextWidth(ChartNumberFormat(a.scaleMin, a.tickDecimals, a.tickFormat)),
                  TextWidth(ChartNumberFormat(a.scaleMax, a.tickDecimals, a.tickFormat)));
}

int WidestLabel(const std::vector<std::string>& labels, int font) {
  FontUse(font);
  int widest = 0;
  for (const std::string& l : labels) widest = std::max(widest, TextWidth(l));
  return widest;
}

// The room of the y labels beside the axis line, and of the x labels under it.
int YLabelRoom(const Work& w) {
  // The half character added below is the gap between labels and axis line, the same one DrawAxes
  // leaves when it places them.
  if (!w.env.y.labelled) return 0;
  const Metrics m = FontUse(w.env.y.tickFont);
  const int widest = w.yKind == AxisKind::Category ? WidestLabel(w.labels, w.env.y.tickFont) : w.yWidest;
  return widest + m.maximumWidth / 2;
}

int XLabelRoom(const Work& w) {
  if (!w.env.x.labelled) return 0;
  const Metrics m = FontUse(w.env.x.tickFont);
  // Two staggered rows need twice the room of one: 48 dots instead of 24 for a 16-dot font. Layout
  // has to settle staggered before it asks.
  return Round((w.staggered ? 3.0 : 1.5) * m.pixelHeight);
}

// The category labels of the x axis centred on their slots: moves the edges
// in until the first and last stay inside the chart window.
bool FitCategoryLabels(Work& w, int& left, int& right) {
  const Metrics m = FontUse(w.env.x.tickFont);
  // Moving an edge narrows the slots, which shifts the label centres and changes the cut, so the
  // test is repeated until nothing moves. After 64 rounds the labels count as not fitting.
  for (int round = 0; round < 64; ++round) {
    if (right - left < 1) return false;
    const double slot = double(right - left + 1) / w.n;
    // A label may be nearly two slots wide, as staggered neighbours stand in different rows. With
    // slots of 80 and an average character of 8 the cut is 152; at left = 20 such a label would
    // start at 20 + 40 - 76 = -16, so left moves to 36.
    const int cut = int(2 * slot) - m.averageWidth;
    const double first = left + slot / 2 - TextWidth(CutToWidth(w.labels.front(), cut)) / 2.0;
    const double last = left + (w.n - 0.5) * slot + TextWidth(CutToWidth(w.labels.back(), cut)) / 2.0;
    bool moved = false;
    if (first < 0) {
      left += int(std::ceil(-first));
      moved = true;
    }
    if (last > w.W - 1) {
      right -= int(std::ceil(last - (w.W - 1)));
      moved = true;
    }
    if (!moved) return right - left >= 1;
  }
  return false;
}

void TitleDraw(const ChartTitle& t, int y, int width) {
  const Metrics m = FontUse(t.font);
  FontColorSet(Colour(t.colour));
  const std::string text = Trimmed(t.text);
  const int tw = TextWidth(text);
  if (tw == 0) return;
  // Centred unless justify is 1 or 3, which keep one average character free at the left or right
  // edge. A width of 640 and a text of 100 give 269.5, rounded to 270.
  int x = Round((width - tw - 1) / 2.0);
  if (t.justify == 1) x = m.averageWidth;
  if (t.justify == 3) x = width - tw - m.averageWidth - 1;
  TextAt(x, y, text);
}

// An axis title along the data window: across it (x) or upwards (y).
int AlongStart(int justify, int start, int length, int tw) {
  // With start 50, length 201 and a text of 100, the results are 50 for 1, 151 for 3 and 100 for
  // the centre.
  if (justify == 1) return start;
  if (justify == 3) return start + length - tw;
  return start + Round((length - tw - 1) / 2.0);
}

std::vector<double> Ticks(const ChartAxis& a, AxisKind kind, int n) {
  std::vector<double> ticks;
  const double interval = a.tickInterval;
  if (kind == AxisKind::Category) {
    // Category ticks stand in the middle of their slots: 0.5, 1.5 and 2.5 for a scale from 0 with
    // interval 1 and three categories.
    for (int i = 0; i < n; ++i) ticks.push_back(a.scaleMin + interval / 2 + i * interval);
    return ticks;
  }
  const double range = double(a.scaleMax) - a.scaleMin;
  // Rounding keeps the last tick when the division falls just short of a whole number; 0 to 100 by
  // 25 gives 5 ticks. Without a positive interval only the tick at scaleMin remains.
  int count = interval > 0 ? base::RoundHalfEven(range / interval) + 1 : 1;
  count = std::clamp(count, 1, kMaxTicks + 1);
  // Computed from i each time, so rounding errors do not add up along the axis.
  for (int i = 0; i < count; ++i) ticks.push_back(a.scaleMin + i * interval);
  return ticks;
}

std::string TickText(const Work& w, const ChartAxis& a, AxisKind kind, size_t i, double v, bool reversed) {
  // Reversed hands the last label to the lowest tick, which puts the first category at the upper
  // end of a y axis.
  if (kind == AxisKind::Category) return w.labels[reversed ? w.labels.size() - 1 - i : i];
  return ChartNumberFormat(float(v), a.tickDecimals, a.tickFormat);
}

}  // namespace

// The font stays selected, and TextWidth and TextAt work with whichever font is current, so this
// call has to come before them.
Metrics FontUse(int n) {
  FontSelect(n);
  FontInfo info;
  FontInfoGet(info);
  return {info.ascent, info.pixelHeight, info.internalLeading, info.averageWidth, info.maximumWidth};
}

// FontTextWidth gives -1 when no font is current; counted as 0, it does not disturb the layout
// sums.
int TextWidth(const std::string& text) { return std::max(0, FontTextWidth(text)); }

// The cut comes first, so that blanks it leaves at the end are removed too.
std::string Trimmed(const std::string& text) { return base::TrimRight(base::SjisCut(text, 70)); }

// Shortens from the end and measures again after each step, in the current font. A negative width
// leaves an empty string.
std::string CutToWidth(const std::string& text, int width) {
  std::string t = text;
  while (!t.empty() && TextWidth(t) > width) t = base::SjisCut(t, int(t.size()) - 1);
  return t;
}

TitleBlock TitlePairBlock(const ChartTitle& first, const ChartTitle& second) {
  TitleBlock b;
  const bool one = Present(first), two = Present(second);
  if (!one && !two) {
    b.top = 8;
    b.bottom = 4;
    return b;
  }
  if (one) b.h1 = FontUse(first.font).pixelHeight;
  int leading = 0;
  if (two) {
    const Metrics m = FontUse(second.font);
    b.h2 = m.pixelHeight;
    leading = m.internalLeading;
  }
  // Two titles of 16 dots give a margin of 12 above and below. The gap between them, 8 here, is
  // added only if the second font has no internal leading, which would already hold the lines
  // apart.
  b.top = Round((b.h1 + b.h2) / 8.0 + 8);
  if (one && two && leading == 0) b.gap = Round(b.h1 / 2.0);
  b.bottom = b.top;
  return b;
}

// The order matters: title blocks, number widths and the legend come first because they limit the
// edges, then the edges are set, and only then is the data window stored. On false E().error tells
// why, either from the legend or as kErrNoRoom.
bool Layout(Work& w) {
  ChartEnvironment& e = w.env;
  w.mainBlock = TitlePairBlock(e.mainTitle, e.subTitle);
  const bool pie = w.op == Operation::Pie;
  if (!pie) {
    w.xBlock = TitlePairBlock(e.x.title, e.x.scaleTitle);
    w.yBlock = TitlePairBlock(e.y.title, e.y.scaleTitle);
    if (w.xKind == AxisKind::Value) w.xWidest = WidestNumber(e.x);
    if (w.yKind == AxisKind::Value) w.yWidest = WidestNumber(e.y);
  }
  if (w.legendShown) {
    LegendLayoutMake(w);
    // Errors below 100 do not stop the layout.
    if (E().error >= 100) return false;
  }
  const ChartRegion& lw = e.legend.window;
  const int top = w.mainBlock.Total();
  int bottomLimit = w.H - 1;
  // Place 2 limits the bottom edge and place 1 limits nothing here; other places limit the right
  // edge.
  if (w.legendShown && e.legend.place == 2) bottomLimit = std::min(bottomLimit, lw.y1 - 1);
  int left = kEdgeMargin, right = w.W - kEdgeMargin, bottom = bottomLimit - kEdgeMargin;
  const bool narrowed = w.legendShown && e.legend.place != 1 && e.legend.place != 2;
  if (narrowed) right = std::min(right, lw.x1 - kEdgeMargin);

  if (!pie) {
    // A number centred on the first or last x tick reaches half its width past the data window, so
    // both edges give way by that much.
    const int halfX = e.x.labelled && w.xKind == AxisKind::Value ? w.xWidest / 2 : 0;
    left = w.yBlock.Total() + YLabelRoom(w) + halfX;
    right -= halfX;
    // DrawAxes sets a labelled axis off by 2% of the range. From 510 dots the window keeps 500,
    // and the 10 set free are 0.02 * 500.
    if (e.y.labelled) left = right - Round((right - left) / 1.02);
    w.staggered = false;
    if (w.xKind == AxisKind::Category && right - left >= 1) {
      const Metrics m = FontUse(e.x.tickFont);
      const double slot = double(right - left + 1) / w.n;
      // A slot of 60, a widest label of 56 and a maximum character width of 16 give 64 > 60, so
      // the labels go in two rows.
      w.staggered = WidestLabel(w.labels, e.x.tickFont) + m.maximumWidth / 2.0 > slot;
      if (e.x.labelled && !FitCategoryLabels(w, left, right)) {
        E().error = kErrNoRoom;
        return false;
      }
    }
    // XLabelRoom reads staggered, so the bottom edge can only be found after the choice above.
    bottom = bottomLimit - w.xBlock.Total() - XLabelRoom(w);
    if (e.x.labelled) bottom = top + Round((bottom - top) / 1.02);
  }
  // The window must span at least two dots each way and lie inside the chart window.
  if (right - left < 1 || bottom - top < 1 || left < 0 || top < 0 || right > w.W - 1 || bottom > w.H - 1) {
    E().error = kErrNoRoom;
    return false;
  }
  e.dataWindow.x1 = left;
  e.dataWindow.y1 = top;
  e.dataWindow.x2 = right;
  e.dataWindow.y2 = bottom;
  TickIntervals(w);
  return !pie || PieLayout(w);
}

Mapping DataMapping(const Work& w) {
  Mapping m;
  const ChartRegion& d = w.env.dataWindow;
  // The edges are in dots of the chart window; DataViewport moves them to a viewport of their own.
  m.left = d.x1 - 1;
  m.right = d.x2;
  m.top = d.y1;
  m.bottom = d.y2 + 1;
  m.xmin = w.env.x.scaleMin;
  m.xmax = w.env.x.scaleMax;
  m.ymin = w.env.y.scaleMin;
  m.ymax = w.env.y.scaleMax;
  // A scale from 5 to 5 is treated as 5 to 6, so that it has a range to spread over the dots.
  if (m.xmax == m.xmin) m.xmax = m.xmin + 1;
  if (m.ymax == m.ymin) m.ymax = m.ymin + 1;
  return m;
}

void ChartViewport(const Work& w) {
  const ChartRegion& c = w.env.chartWindow;
  platform::View(c.x1, c.y1, c.x2, c.y2);
}

Mapping DataViewport(const Work& w) {
  Mapping m = DataMapping(w);
  const ChartRegion& c = w.env.chartWindow;
  platform::View(c.x1 + int(m.left), c.y1 + int(m.top), c.x1 + int(m.right), c.y1 + int(m.bottom));
  // Coordinates now start at the new viewport's corner, so the mapping is shifted along: edges 49
  // and 300 become 0 and 251.
  m.right -= m.left;
  m.bottom -= m.top;
  m.left = m.top = 0;
  return m;
}

void RegionDraw(const ChartRegion& r, int width, int height) {
  // Draws from (0, 0), so the caller must have set the viewport to the region. The border follows
  // the fill, which would cover it.
  platform::LineBoxFill(0, 0, width - 1, height - 1, Colour(r.background));
  if (r.border) platform::LineBox(0, 0, width - 1, height - 1, Colour(r.borderColour), BorderStyle(r.borderStyle));
}

void TextAt(double x, double y, const std::string& text) {
  // FontTextDraw writes the end point back into its coordinates; these copies take it and are
  // dropped.
  float fx = float(x), fy = float(y);
  FontTextDraw(fx, fy, text);
}

// The corners count from the current viewport. With that starting at x = 100, a rectangle from 20
// to 60 sets a viewport from 120 to 160 and ox = 20, and callers subtract ox and oy from their own
// coordinates.
NarrowView::NarrowView(double x1, double y1, double x2, double y2) {
  const platform::ViewRect v = platform::ViewGet();
  x1_ = v.x1, y1_ = v.y1, x2_ = v.x2, y2_ = v.y2;
  // Fractions widen the rectangle to whole dots, and the old viewport clips it.
  const double ax = std::max(double(v.x1), std::floor(v.x1 + std::min(x1, x2)));
  const double bx = std::min(double(v.x2), std::ceil(v.x1 + std::max(x1, x2)));
  const double ay = std::max(double(v.y1), std::floor(v.y1 + std::min(y1, y2)));
  const double by = std::min(double(v.y2), std::ceil(v.y1 + std::max(y1, y2)));
  // With nothing left inside the old viewport, that viewport stays in force.
  if (!(ax <= bx && ay <= by)) return;
  empty_ = false;
  ox = int(ax) - v.x1;
  oy = int(ay) - v.y1;
  platform::View(int(ax), int(ay), int(bx), int(by));
}

// Coordinates count from the old corner again once the object goes out of scope, which is why
// BoxDraw gives it a block of its own.
NarrowView::~NarrowView() { platform::View(x1_, y1_, x2_, y2_); }

void BoxDraw(double x1, double y1, double x2, double y2, int index) {
  // The corners may come in either order; halves round up, so 10.5 becomes 11.
  const int ax = int(std::floor(std::min(x1, x2) + 0.5)), bx = int(std::floor(std::max(x1, x2) + 0.5));
  const int ay = int(std::floor(std::min(y1, y2) + 0.5)), by = int(std::floor(std::max(y1, y2) + 0.5));
  // PaintTile fills up to dots of colour 1. The inside is cleared first so that earlier drawing
  // cannot stop it, and the outline is drawn in 1 as its boundary and gets the real colour at the
  // end.
  platform::LineBoxFill(ax, ay, bx, by, 0);
  platform::LineBox(ax, ay, bx, by, 1);
  {
    NarrowView box(ax, ay, bx, by);
    if (!box.Empty()) platform::PaintTile((ax + bx) / 2 - box.ox, (ay + by) / 2 - box.oy, Tile(index), 1);
  }
  platform::LineBox(ax, ay, bx, by, Colour(index));
}

void DrawWindows(const Work& w) {
  ChartViewport(w);
  RegionDraw(w.env.chartWindow, w.W, w.H);
  const ChartRegion& c = w.env.chartWindow;
  const ChartRegion& d = w.env.dataWindow;
  // The data window is kept relative to the chart window, so the chart's corner is added. This
  // viewport is still set on return.
  platform::View(c.x1 + d.x1, c.y1 + d.y1, c.x1 + d.x2, c.y1 + d.y2);
  RegionDraw(d, d.x2 - d.x1 + 1, d.y2 - d.y1 + 1);
}

void DrawTitles(const Work& w) {
  ChartViewport(w);
  const TitleBlock& b = w.mainBlock;
  TitleDraw(w.env.mainTitle, b.top, w.W);
  // Without a main title h1 and gap are 0, and the subtitle moves up into its place.
  TitleDraw(w.env.subTitle, b.top + b.h1 + b.gap, w.W);
}

void DrawAxes(const Work& w) {
  const ChartEnvironment& e = w.env;
  ChartViewport(w);
  const Mapping mp = DataMapping(w);
  // A labelled axis stands 2% of the range away from the data, in the room Layout kept free by
  // dividing by 1.02.
  const double xAxisY =
      mp.Y(e.x.labelled ? mp.ymin - 0.02 * (mp.ymax - mp.ymin) : mp.ymin);
  const double yAxisX =
      mp.X(e.y.labelled ? mp.xmin - 0.02 * (mp.xmax - mp.xmin) : mp.xmin);
  const std::vector<double> xt = Ticks(e.x, w.xKind, w.n), yt = Ticks(e.y, w.yKind, w.n);

  const int xc = Colour(e.x.colour), yc = Colour(e.y.colour);
  platform::Line(yAxisX, xAxisY, mp.X(mp.xmax), xAxisY, xc);
  platform::Line(yAxisX, xAxisY, yAxisX, mp.Y(mp.ymax), yc);
  for (double v : xt) {
    const double px = mp.X(v);
    platform::Line(px, xAxisY, px, xAxisY + kTickLength, xc);
    // Grid lines span only the data window, while the tick hangs on the axis line set off from it.
    if (e.x.grid) platform::Line(px, mp.Y(mp.ymin), px, mp.Y(mp.ymax), xc, BorderStyle(e.x.gridStyle));
  }
  for (double v : yt) {
    const double py = mp.Y(v);
    platform::Line(yAxisX - kTickLength, py, yAxisX, py, yc);
    if (e.y.grid) platform::Line(mp.X(mp.xmin), py, mp.X(mp.xmax), py, yc, BorderStyle(e.y.gridStyle));
  }

  const int axisY = Round(xAxisY), axisX = Round(yAxisX);
  if (e.x.labelled) {
    const Metrics m = FontUse(e.x.tickFont);
    FontColorSet(xc);
    // The same limit as in FitCategoryLabels: two slots less an average character.
    const int cut = int(2 * (mp.right - mp.left) / w.n) - m.averageWidth;
    const int top = axisY + Round((m.ascent - m.internalLeading) / 2.0);
    // With ascent 14 and internal leading 2 the labels start 6 dots under the axis, and every
    // second one stands 20 lower when staggered.
    const int drop = Round((3 * m.ascent - m.internalLeading) / 2.0);
    for (size_t i = 0; i < xt.size(); ++i) {
      std::string text = TickText(w, e.x, w.xKind, i, xt[i], false);
      if (w.xKind == AxisKind::Category) text = CutToWidth(text, cut);
      const int tw = TextWidth(text);
      TextAt(Round(mp.X(xt[i])) - Round(tw / 2.0), top + (w.staggered && i % 2 == 1 ? drop : 0), text);
    }
  }
  if (e.y.labelled) {
    const Metrics m = FontUse(e.y.tickFont);
    FontColorSet(yc);
    const int end = axisX - m.maximumWidth / 2;
    // Puts the middle of the letters on the tick: with leading 2 and ascent 14 that middle lies 8
    // dots below the top of the text.
    const int lift = int(std::ceil((m.internalLeading + m.ascent) / 2.0));
    for (size_t i = 0; i < yt.size(); ++i) {
      const std::string text = TickText(w, e.y, w.yKind, i, yt[i], true);
      TextAt(end - TextWidth(text), Round(mp.Y(yt[i])) - lift, text);
    }
  }

  const ChartRegion& d = e.dataWindow;
  // Starts below the room Layout reserved for the labels, so the titles do not run into them.
  const int xTop = axisY + XLabelRoom(w);
  const ChartTitle* xTitles[2] = {&e.x.title, &e.x.scaleTitle};
  for (int k = 0; k < 2; ++k) {
    const ChartTitle& t = *xTitles[k];
    FontUse(t.font);
    FontColorSet(Colour(t.colour));
    const std::string text = Trimmed(t.text);
    const int y = xTop + w.xBlock.top + (k ? w.xBlock.h1 + w.xBlock.gap : 0);
    TextAt(AlongStart(t.justify, d.x1, d.x2 - d.x1 + 1, TextWidth(text)), y, text);
  }
  const int yLeft = std::max(0, axisX - YLabelRoom(w) - w.yBlock.Total());
  const ChartTitle* yTitles[2] = {&e.y.title, &e.y.scaleTitle};
  // TextAt now writes upwards. TextWidth does not depend on the direction and still gives the
  // length along the text.
  FontDirectionSet(1);
  for (int k = 0; k < 2; ++k) {
    const ChartTitle& t = *yTitles[k];
    FontUse(t.font);
    FontColorSet(Colour(t.colour));
    const std::string text = Trimmed(t.text);
    const int tw = TextWidth(text);
    // Rows of upward text follow each other to the right, so x does here what y does for the x
    // titles.
    const int x = yLeft + w.yBlock.top + (k ? w.yBlock.h1 + w.yBlock.gap : 0);
    // Upwards from the bottom end: justification 1 starts at the bottom.
    const int h = d.y2 - d.y1 + 1;
    // AlongStart gives the distance from the bottom end: with y1 = 20, h = 200 and a distance of
    // 50 the text starts at 169.
    TextAt(x, d.y1 + h - 1 - (AlongStart(t.justify, 0, h, tw)), text);
  }
  // The direction is shared by all text of the font module; left at 1, later texts would run
  // upwards too.
  FontDirectionSet(0);
}

void ChartLabelAt(int x, int y, int font, int colour, const std::string& text, int direction) {
  const ChartRegion& c = E().lastChart;
  // The position counts from the corner of the last chart if there is one, otherwise the viewport
  // is reset first.
  if (E().haveLastChart)
    platform::View(c.x1, c.y1, c.x2, c.y2);
  else
    platform::ViewReset();
  FontUse(font);
  FontColorSet(Colour(colour));
  FontDirectionSet(direction);
  TextAt(x, y, text);
  FontDirectionSet(0);
}

}  // namespace chart::work
