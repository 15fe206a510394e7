/*
 * Draws dots, lines, boxes, fills, ellipses and images into the bit planes of the drawing page.
 * Logical coordinates pass through the window scaling and the viewport offset to become absolute
 * dots, which are clipped before a Canvas writes them, since Canvas checks no bounds. Window and
 * viewport live in one shared state that later calls build on, and the fills share scratch
 * buffers, so the code is not meant for several threads at once. Operations that draw end by
 * raising a counter that the front end reads.
 */
#include "platform/draw.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/reset.h"

namespace platform {

namespace {

// Physical coordinates far off the screen are pulled in to this bound so the
// line arithmetic stays inside 64 bits; nothing that far out is ever drawn.
constexpr int64_t kFar = int64_t(1) << 28;

// The window edges are used only while window is set. screenOrientation makes y grow downwards;
// otherwise wy2 is the top edge.
struct DrawState {
  ViewRect view;
  bool window = false;
  bool screenOrientation = false;
  double wx1 = 0, wy1 = 0, wx2 = 1, wy2 = 1;  // sorted: wx1 < wx2, wy1 < wy2
};
DrawState g;

// Where a drawing operation writes: the drawing page's planes of the mode.
struct Canvas {
  // Plane p holds bit p of the colours, eight dots to a byte with the leftmost in bit 7. For x =
  // 10 that is byte 1, bit 5, mask 0x20.
  uint8_t* plane[kGraphicsPlanes];
  int bits;
  int mask;
  Canvas() {
    // Page and depth are read once here, so a Canvas is made afresh for each operation and not
    // kept across a mode or page change.
    int page = DrawPage();
    bits = ColourBits();
    mask = (1 << bits) - 1;
    for (int p = 0; p < kGraphicsPlanes; ++p) plane[p] = GraphicsPlane(page, p);
  }
  int Get(int x, int y) const {
    size_t off = size_t(y) * kGraphicsPitch + size_t(x >> 3);
    int bit = 7 - (x & 7);
    int c = 0;
    for (int p = 0; p < bits; ++p) c |= ((plane[p][off] >> bit) & 1) << p;
    return c;
  }
  void Set(int x, int y, int colour) {
    size_t off = size_t(y) * kGraphicsPitch + size_t(x >> 3);
    uint8_t m = uint8_t(0x80 >> (x & 7));
    // Only the mode's own planes are touched; higher bits of colour are ignored.
    for (int p = 0; p < bits; ++p) {
      if (colour & (1 << p))
        plane[p][off] |= m;
      else
        plane[p][off] &= uint8_t(~m);
    }
  }
  // Row y, byte column bx: the masked bits take pattern[p] in plane p.
  void Merge(int y, int bx, uint8_t m, const uint8_t* pattern) {
    size_t off = size_t(y) * kGraphicsPitch + size_t(bx);
    for (int p = 0; p < bits; ++p) plane[p][off] = uint8_t((plane[p][off] & ~m) | (pattern[p] & m));
  }
};

// The front end reads the counter from another process.
void Touched() { std::atomic_ref<uint32_t>(M().session.graphicsSeq).fetch_add(1, std::memory_order_relaxed); }

// Halves go up: 2.5 gives 3 and -1.5 gives -1. The bounds are compared as doubles, before the
// cast, because casting a value beyond int64_t is undefined.
int64_t RoundDot(double v) {
  if (!(v == v)) return kFar;  // NaN lands nowhere
  double r = std::floor(v + 0.5);
  if (r > double(kFar)) return kFar;
  if (r < -double(kFar)) return -kFar;
  return int64_t(r);
}

// The distance between the first and last dot, not the number of dots, so that both window edges
// land exactly on the viewport's edges. It is 0 for a viewport one dot wide.
double ViewW() { return double(g.view.x2 - g.view.x1); }
double ViewH() { return double(g.view.y2 - g.view.y1); }

double ToViewX(double x) {
  if (!g.window) return x;
  // With a window of 0 to 100 on a viewport of 0 to 639, x = 50 gives 319.5, which RoundDot takes
  // to 320.
  return (x - g.wx1) * ViewW() / (g.wx2 - g.wx1);
}
double ToViewY(double y) {
  if (!g.window) return y;
  if (g.screenOrientation) return (y - g.wy1) * ViewH() / (g.wy2 - g.wy1);
  return (g.wy2 - y) * ViewH() / (g.wy2 - g.wy1);
}

// Logical point to absolute screen dot.
int64_t AbsX(double x) { return RoundDot(ToViewX(x)) + g.view.x1; }
int64_t AbsY(double y) { return RoundDot(ToViewY(y)) + g.view.y1; }

bool InView(int64_t x, int64_t y) {
  return x >= g.view.x1 && x <= g.view.x2 && y >= g.view.y1 && y <= g.view.y2;
}

// Rounds towards minus infinity where C++ division truncates: -3 / 2 gives -2 here.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Dot k of the line lies at majorStart + k along the major axis and at
// minorStart + k * dMinor / n, rounded half up, along the minor one, each
// counted in its axis's direction.
void LineAbs(Canvas& c, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour, uint16_t style) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xMajor = adx >= ady;
  int64_t n = xMajor ? adx : ady;
  int64_t dMinor = xMajor ? ady : adx;
  int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  int sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
  // From here on, lo and hi bound the major axis and mlo and mhi the minor one, whichever of x and
  // y that is.
  int64_t lo = xMajor ? g.view.x1 : g.view.y1, hi = xMajor ? g.view.x2 : g.view.y2;
  int64_t mlo = xMajor ? g.view.y1 : g.view.x1, mhi = xMajor ? g.view.y2 : g.view.x2;
  int64_t k0, k1;
  // Clips along the major axis by limiting the step number rather than moving the end points, so
  // slope and style stay those of the full line. A line starting at x = -100 in a viewport from 0
  // begins at k = 100.
  if (sMajor > 0) {
    k0 = lo - majorStart;
    k1 = hi - majorStart;
  } else {
    k0 = majorStart - hi;
    k1 = majorStart - lo;
  }
  k0 = std::max<int64_t>(k0, 0);
  k1 = std::min<int64_t>(k1, n);
  for (int64_t k = k0; k <= k1; ++k) {
    // Bit 15 of the style belongs to the first dot and the pattern repeats after 16: 0xFF00 draws
    // eight dots and leaves the next eight as they are.
    if (!(style & (0x8000 >> (k & 15)))) continue;
    // From (0,0) to (4,2), n is 4 and dMinor 2, which gives y = 0, 1, 1, 2, 2. A line of one dot
    // has n = 0 and must skip the division.
    int64_t minor = minorStart + sMinor * (n == 0 ? 0 : FloorDiv(2 * k * dMinor + n, 2 * n));
    // Skips rather than stops, because the line may still enter the viewport further on.
    if (minor < mlo || minor > mhi) continue;
    int64_t major = majorStart + sMajor * k;
    if (xMajor)
      c.Set(int(major), int(minor), colour);
    else
      c.Set(int(minor), int(major), colour);
  }
}

void BoxFillAbs(Canvas& c, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<int64_t>(x1, g.view.x1);
  x2 = std::min<int64_t>(x2, g.view.x2);
  y1 = std::max<int64_t>(y1, g.view.y1);
  y2 = std::min<int64_t>(y2, g.view.y2);
  // Nothing is left after clipping. Past this point the coordinates are on the viewport and fit
  // the byte arithmetic.
  if (x1 > x2 || y1 > y2) return;
  uint8_t pattern[kGraphicsPlanes];
  for (int p = 0; p < kGraphicsPlanes; ++p) pattern[p] = (colour >> p) & 1 ? 0xFF : 0x00;
  int bx1 = int(x1 >> 3), bx2 = int(x2 >> 3);
  // Masks for the partly covered end bytes. For x from 10 to 20, byte 1 gets 0x3F (dots 10 to 15)
  // and byte 2 gets 0xF8 (dots 16 to 20).
  uint8_t m1 = uint8_t(0xFF >> (x1 & 7)), m2 = uint8_t(0xFF << (7 - (x2 & 7)));
  for (int y = int(y1); y <= int(y2); ++y) {
    // Both ends share a byte, so only the bits common to both masks may change.
    if (bx1 == bx2) {
      c.Merge(y, bx1, m1 & m2, pattern);
      continue;
    }
    c.Merge(y, bx1, m1, pattern);
    for (int bx = bx1 + 1; bx < bx2; ++bx) c.Merge(y, bx, 0xFF, pattern);
    c.Merge(y, bx2, m2, pattern);
  }
}

// Scratch buffers of the fill, kept between calls.
std::vector<uint8_t> g_region;
// The dot colours as they were before the fill. The region is found from this copy, and FillWrite
// runs only when it is complete.
std::vector<uint8_t> g_colours;
struct Seed {
  int x, y;
};
std::vector<Seed> g_seeds;

// Marks, in g_region (viewport-sized), the 4-connected dots reachable from
// the start that are not the boundary colour. Returns false when nothing is.
bool FillRegion(const Canvas& c, int64_t sx, int64_t sy, int boundary) {
  if (!InView(sx, sy)) return false;
  const ViewRect v = g.view;
  const int w = v.x2 - v.x1 + 1, h = v.y2 - v.y1 + 1;
  g_colours.resize(size_t(w) * h);
  // The marks must start at 0 because open() reads them; g_colours needs no clearing, as the loop
  // below sets each dot.
  g_region.assign(size_t(w) * h, 0);
  // Colour of every viewport dot, decoded a byte of each plane at a time.
  for (int y = 0; y < h; ++y) {
    const size_t rowOff = size_t(v.y1 + y) * kGraphicsPitch;
    uint8_t* out = &g_colours[size_t(y) * w];
    for (int x = 0; x < w;) {
      int ax = v.x1 + x;
      size_t off = rowOff + size_t(ax >> 3);
      uint8_t b[kGraphicsPlanes] = {};
      for (int p = 0; p < c.bits; ++p) b[p] = c.plane[p][off];
      for (int bit = 7 - (ax & 7); bit >= 0 && x < w; --bit, ++x) {
        int col = 0;
        for (int p = 0; p < c.bits; ++p) col |= ((b[p] >> bit) & 1) << p;
        out[x] = uint8_t(col);
      }
    }
  }
  const int x0 = int(sx - v.x1), y0 = int(sy - v.y1);
  // Reduced to the mode's colours, as the decoded dots are; an unmasked value might match none of
  // them.
  const uint8_t bound = uint8_t(boundary & c.mask);
  if (g_colours[size_t(y0) * w + x0] == bound) return false;
  auto open = [&](int x, int y) {
    size_t i = size_t(y) * w + x;
    return !g_region[i] && g_colours[i] != bound;
  };
  g_seeds.clear();
  g_seeds.push_back({x0, y0});
  // Works by runs: a seed grows left and right as far as the row is open, the run is marked, and
  // the rows above and below are searched for new seeds. It ends because marked dots are no longer
  // open.
  while (!g_seeds.empty()) {
    Seed s = g_seeds.back();
    g_seeds.pop_back();
    // An earlier run may have covered this seed since it was pushed.
    if (!open(s.x, s.y)) continue;
    int l = s.x, r = s.x;
    while (l > 0 && open(l - 1, s.y)) --l;
    while (r < w - 1 && open(r + 1, s.y)) ++r;
    std::fill(&g_region[size_t(s.y) * w + l], &g_region[size_t(s.y) * w + r] + 1, uint8_t(1));
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      // One seed per open stretch is enough. If the run spans 0 to 5 and the next row is open at
      // 0, 1, 4 and 5, seeds go to 0 and 4; a stretch reaching beyond the run is widened when its
      // seed is taken.
      for (int x = l; x <= r; ++x) {
        bool o = open(x, ny);
        if (o && !inRun) g_seeds.push_back({x, ny});
        inRun = o;
      }
    }
  }
  return true;
}

// Writes the marked region; pattern(y, p) gives plane p's byte for screen row y.
template <typename PatternFn>
void FillWrite(Canvas& c, PatternFn pattern) {
  // Relies on g_region as FillRegion left it, so the viewport must not change between the two
  // calls.
  const ViewRect v = g.view;
  const int w = v.x2 - v.x1 + 1, h = v.y2 - v.y1 + 1;
  uint8_t rowPattern[kGraphicsPlanes];
  for (int y = 0; y < h; ++y) {
    const uint8_t* mark = &g_region[size_t(y) * w];
    const int ay = v.y1 + y;
    // Asked once per row and plane, so a pattern can vary by row but repeats every eight dots
    // across.
    for (int p = 0; p < kGraphicsPlanes; ++p) rowPattern[p] = pattern(ay, p);
    for (int x = 0; x < w;) {
      int ax = v.x1 + x;
      int bx = ax >> 3;
      uint8_t m = 0;
      for (int bit = 7 - (ax & 7); bit >= 0 && x < w; --bit, ++x)
        if (mark[x]) m |= uint8_t(1 << bit);
      if (m) c.Merge(ay, bx, m, rowPattern);
    }
  }
}

// The sign is dropped because Circle reads it separately, as the wish for a radius line. Exactly
// kTwoPi is kept: fmod would make it 0 and turn a full circle into a single dot.
double NormAngle(double a) {
  a = std::fabs(a);
  if (!(a == a)) return 0;
  if (a <= kTwoPi) return a;
  return std::fmod(a, kTwoPi);
}

}  // namespace

void Pset(double x, double y, int colour) {
  int64_t ax = AbsX(x), ay = AbsY(y);
  if (!InView(ax, ay)) return;
  Canvas c;
  c.Set(int(ax), int(ay), colour);
  Touched();
}

int Point(double x, double y) {
  int64_t ax = AbsX(x), ay = AbsY(y);
  // Outside the viewport there is no colour to report; -1 cannot be mistaken for one.
  if (!InView(ax, ay)) return -1;
  return Canvas().Get(int(ax), int(ay));
}

void Line(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  Canvas c;
  LineAbs(c, AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), colour, style);
  Touched();
}

void LineBox(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  Canvas c;
  int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
  // The four edges are separate lines, so the style starts anew at each. A corner belongs to two
  // edges and is set if either one draws it.
  LineAbs(c, ax1, ay1, ax2, ay1, colour, style);
  LineAbs(c, ax1, ay2, ax2, ay2, colour, style);
  LineAbs(c, ax1, ay1, ax1, ay2, colour, style);
  LineAbs(c, ax2, ay1, ax2, ay2, colour, style);
  Touched();
}

void LineBoxFill(double x1, double y1, double x2, double y2, int colour) {
  Canvas c;
  BoxFillAbs(c, AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), colour);
  Touched();
}

void Paint(double x, double y, int colour, int boundary) {
  Canvas c;
  if (!FillRegion(c, AbsX(x), AbsY(y), boundary)) return;
  FillWrite(c, [&](int, int p) { return uint8_t((colour >> p) & 1 ? 0xFF : 0x00); });
  Touched();
}

void PaintTile(double x, double y, const std::string& tile, int boundary) {
  if (tile.empty()) return;
  Canvas c;
  if (!FillRegion(c, AbsX(x), AbsY(y), boundary)) return;
  const size_t perRow = size_t(c.bits);
  // A row of the tile takes one byte per plane, and a started row counts: with 4 planes, 10 bytes
  // make 3 rows, and planes 2 and 3 of the last row get 0.
  const size_t rows = (tile.size() + perRow - 1) / perRow;
  FillWrite(c, [&](int ay, int p) {
    // The row is chosen by the absolute screen line, so areas painted separately with one tile fit
    // together.
    size_t i = (size_t(ay) % rows) * perRow + size_t(p);
    return uint8_t(size_t(p) < perRow && i < tile.size() ? uint8_t(tile[i]) : 0);
  });
  Touched();
}

void Circle(double x, double y, double r, int colour, double start, double end, double aspect) {
  Canvas c;
  const int64_t cx = AbsX(x), cy = AbsY(y);
  // The radius is measured in horizontal window units, so only the x scale applies to it.
  double rad = std::fabs(r) * (g.window ? ViewW() / (g.wx2 - g.wx1) : 1.0);
  if (!(rad == rad) || rad > double(kFar)) rad = double(kFar);
  aspect = std::fabs(aspect);
  if (!(aspect == aspect)) aspect = 1.0;
  // The longer half-axis gets the full radius: r = 100 gives 100 by 50 for aspect 0.5 and 50 by
  // 100 for aspect 2.
  double rx = rad, ry = rad * aspect;
  if (aspect > 1.0) {
    rx = rad / aspect;
    ry = rad;
  }
  // signbit also catches -0.0, which a comparison with 0 would miss.
  const bool radiusStart = std::signbit(start), radiusEnd = std::signbit(end);
  const double s = NormAngle(start), e = NormAngle(end);
  double sweep = e - s;
  // An arc may run through angle 0: from 5 to 1 the difference of -4 becomes about 2.28.
  if (sweep < 0) sweep += kTwoPi;
  auto at = [&](double t) {
    // The sine is subtracted because screen rows grow downwards while angles run
    // counter-clockwise.
    return std::pair<int64_t, int64_t>{cx + RoundDot(rx * std::cos(t)), cy - RoundDot(ry * std::sin(t))};
  };
  const auto first = at(s);
  // A full turn reuses the first dot, so rounding cannot leave the ellipse open.
  const auto last = sweep >= kTwoPi ? first : at(s + sweep);
  // Chords of about two dots follow the ellipse closely enough.
  double n = std::ceil(sweep * std::max(rx, ry) / 2.0);
  // A full circle of radius 100 gives 315 chords. At least 8 keep a small arc round, the upper
  // limit bounds the time for huge radii, and 0 remains only for an empty sweep, drawn as one dot
  // below.
  int steps = int(std::clamp(n, sweep > 0 ? 8.0 : 0.0, 16384.0));
  auto prev = first;
  if (steps == 0) LineAbs(c, first.first, first.second, first.first, first.second, colour, 0xFFFF);
  for (int i = 1; i <= steps; ++i) {
    auto p = i == steps ? last : at(s + sweep * i / steps);
    LineAbs(c, prev.first, prev.second, p.first, p.second, colour, 0xFFFF);
    prev = p;
  }
  if (radiusStart) LineAbs(c, cx, cy, first.first, first.second, colour, 0xFFFF);
  if (radiusEnd) LineAbs(c, cx, cy, last.first, last.second, colour, 0xFFFF);
  Touched();
}

void View(int x1, int y1, int x2, int y2, int fill, int border) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A rectangle wholly off the screen is ignored, and the old viewport stays.
  if (x2 < 0 || y2 < 0 || x1 >= kGraphicsWidth || y1 >= kGraphicsHeight) return;
  ViewRect v{std::max(x1, 0), std::max(y1, 0), std::min(x2, kGraphicsWidth - 1),
             std::min(y2, kGraphicsHeight - 1)};
  Canvas c;
  if (border >= 0 && border <= 15) {
    // The border lies one dot outside the new viewport and LineAbs clips to g.view, so the default
    // rectangle stands in while it is drawn.
    g.view = ViewRect{};
    const int bx1 = v.x1 - 1, by1 = v.y1 - 1, bx2 = v.x2 + 1, by2 = v.y2 + 1;
    LineAbs(c, bx1, by1, bx2, by1, border, 0xFFFF);
    LineAbs(c, bx1, by2, bx2, by2, border, 0xFFFF);
    LineAbs(c, bx1, by1, bx1, by2, border, 0xFFFF);
    LineAbs(c, bx2, by1, bx2, by2, border, 0xFFFF);
  }
  // Must precede the fill, which clips to g.view.
  g.view = v;
  if (fill >= 0 && fill <= 15) BoxFillAbs(c, v.x1, v.y1, v.x2, v.y2, fill);
  Touched();
}

void ViewReset() { g.view = ViewRect{}; }
ViewRect ViewGet() { return g.view; }

void WindowSet(double x1, double y1, double x2, double y2, bool screenOrientation) {
  // Equal edges would make the scaling divide by zero, so such a call leaves the old window in
  // force.
  if (x1 == x2 || y1 == y2) return;
  if (!(x1 == x1 && x2 == x2 && y1 == y1 && y2 == y2)) return;
  g.window = true;
  g.screenOrientation = screenOrientation;
  // Sorting the edges means that the order of the arguments cannot mirror the picture; only
  // screenOrientation decides the direction of y.
  g.wx1 = std::min(x1, x2);
  g.wx2 = std::max(x1, x2);
  g.wy1 = std::min(y1, y2);
  g.wy2 = std::max(y1, y2);
}

void WindowReset() { g.window = false; }
bool WindowActive() { return g.window; }

// Relative to the viewport's corner, unlike AbsX, which adds view.x1.
int PhysicalX(double x) { return int(RoundDot(ToViewX(x))); }
int PhysicalY(double y) { return int(RoundDot(ToViewY(y))); }

double LogicalX(double px) {
  if (!g.window) return px;
  double w = ViewW();
  // The inverse of ToViewX, for a dot counted from the viewport's left edge. A viewport one dot
  // wide has no scale to invert and gives the left window edge.
  return w == 0 ? g.wx1 : g.wx1 + px * (g.wx2 - g.wx1) / w;
}

double LogicalY(double py) {
  if (!g.window) return py;
  double h = ViewH();
  // With a height of one dot the answer is the window's top edge, which depends on the
  // orientation.
  if (h == 0) return g.screenOrientation ? g.wy1 : g.wy2;
  if (g.screenOrientation) return g.wy1 + py * (g.wy2 - g.wy1) / h;
  return g.wy2 - py * (g.wy2 - g.wy1) / h;
}

Image ImageGet(double x1, double y1, double x2, double y2) {
  int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
  if (ax1 > ax2) std::swap(ax1, ax2);
  if (ay1 > ay2) std::swap(ay1, ay2);
  // Clips to the whole screen, not to the viewport as drawing does. The image shrinks to the part
  // that is there: columns -5 to 10 give a width of 11.
  ax1 = std::max<int64_t>(ax1, 0);
  ay1 = std::max<int64_t>(ay1, 0);
  ax2 = std::min<int64_t>(ax2, kGraphicsWidth - 1);
  ay2 = std::min<int64_t>(ay2, kGraphicsHeight - 1);
  Image img;
  if (ax1 > ax2 || ay1 > ay2) return img;
  img.width = int(ax2 - ax1 + 1);
  img.height = int(ay2 - ay1 + 1);
  img.dots.resize(size_t(img.width) * img.height);
  Canvas c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.dots[size_t(y) * img.width + x] = uint8_t(c.Get(int(ax1) + x, int(ay1) + y));
  return img;
}

void ImagePut(double x, double y, const Image& image, PutMode mode) {
  // The loops below index dots by width and height, so an image holding fewer dots than it claims
  // is not drawn.
  if (image.width <= 0 || image.height <= 0 ||
      image.dots.size() < size_t(image.width) * size_t(image.height))
    return;
  const int64_t ax = AbsX(x), ay = AbsY(y);
  Canvas c;
  for (int j = 0; j < image.height; ++j) {
    const int64_t py = ay + j;
    if (py < g.view.y1 || py > g.view.y2) continue;
    for (int i = 0; i < image.width; ++i) {
      const int64_t px = ax + i;
      if (px < g.view.x1 || px > g.view.x2) continue;
      // An image may hold colours the current mode lacks; the mask cuts them down.
      int src = image.dots[size_t(j) * image.width + i] & c.mask;
      int old = c.Get(int(px), int(py));
      int v = src;
      switch (mode) {
        case PutMode::Pset: v = src; break;
        // The complement within the mode's colours: with 4 planes, 5 becomes 10.
        case PutMode::Preset: v = ~src & c.mask; break;
        case PutMode::And: v = old & src; break;
        case PutMode::Or: v = old | src; break;
        // Putting the same image twice at one place restores what was there.
        case PutMode::Xor: v = old ^ src; break;
      }
      c.Set(int(px), int(py), v);
    }
  }
  Touched();
}

// Drops viewport and window only; the dots on the screen stay.
void DrawReset() { g = DrawState{}; }

namespace {
// The constant exists for its initialiser, which hands DrawReset to the platform layer's resets at
// program start.
[[maybe_unused]] const bool kResetJoined =
    ModuleResetJoin("platform.draw", ResetLayer::Platform, DrawReset);
}  // namespace

}  // namespace platform
