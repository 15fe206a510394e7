// The trend graph: two stacked bars a column (the left side's items and the
// right side's), each item a box filled with its own tile, over a rounded
// amount axis, with the legend panel, the titles and, for the cash flow, the
// dotted line through each month's balance.
//
// Until the world mapping is set, coordinates are screen dots; from then on
// x runs from -60 at the left edge to 579 at the right, y from f - 40 at
// the bottom up to 359 at the top, so that (0, 0) is the foot of the graph
// panel's left edge when the floor f is 0.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/sjis.h"
#include "chart/font.h"
#include "chart/hardcopy.h"
#include "platform/draw.h"
#include "trends.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace trends {

namespace {

constexpr double kPanelHeight = 290.9090846038063;  // dots the largest sum reaches
// The highest tick lies below this y. With a floor of 0 the panel's top edge, screen row 41, is y
// 318, so the axis covers the panel and ends just short of the next tick.
constexpr int kTickTop = 320;
constexpr int kTickLimit = 400;  // a guard: no unit gives this many ticks below the top
constexpr int kFloorLowest = -32768;
constexpr int kFrameColour = 4, kPanelColour = 7, kBarColour = 5, kLineColour = 7;
constexpr int kLegendColour = 5, kTitleColour = 3, kAxisColour = 7;

// Entry 0 stays empty. Entries 1-6 belong to the left side's items and 7-12 to the right side's,
// and both the legend and the bars index by that rule. FillTilesBuild must run before anything is
// drawn from it.
std::array<Tile, 13> gTiles;

Tile TileOf(std::initializer_list<uint8_t> bytes) { return Tile(bytes.begin(), bytes.end()); }

float PowerOfTen(int i) { return float(std::pow(10.0, i)); }

// ---- The legend ----

struct LegendBox {
  // Screen dots, so bottom is the larger number. fillY is a point between the two where the tile
  // painting starts.
  int bottom, top, tile, fillY;
};
struct Legend {
  std::vector<LegendBox> left, right;
  // The number of heights here decides how many titles are written, so each list needs one entry
  // per box on its side.
  std::vector<int> leftTextY, rightTextY;
};

// kind must be 1 to 3, in the order of the three entries below. The tile numbers must agree with
// those BarsDraw uses, or the legend would name the wrong bars.
const Legend& LegendOf(int kind) {
  static const std::vector<LegendBox> kYearsLeft = {
      {359, 289, 1, 339}, {289, 219, 2, 269}, {219, 149, 3, 199}, {149, 79, 4, 129}};
  static const Legend kLegends[3] = {
      {kYearsLeft,
       {{359, 260, 7, 300}, {260, 200, 8, 240}, {200, 140, 9, 180}, {140, 80, 10, 120}},
       {320, 250, 180, 110},
       {310, 240, 180, 120}},
      {kYearsLeft,
       {{359, 280, 7, 300}, {280, 240, 8, 260}, {240, 200, 9, 220}, {200, 160, 10, 180}, {160, 120, 11, 140},
        {120, 80, 12, 100}},
       {320, 250, 180, 110},
       {310, 260, 220, 180, 140, 100}},
      {{{359, 295, 1, 340}, {295, 256, 2, 275}, {256, 217, 3, 236}, {217, 178, 4, 197}, {178, 139, 5, 158},
        {139, 100, 6, 119}},
       {{359, 280, 7, 300}, {280, 244, 8, 260}, {244, 208, 9, 224}, {208, 172, 10, 188}, {172, 136, 11, 152},
        {136, 100, 12, 116}},
       {320, 279, 238, 197, 156, 115},
       {310, 260, 222, 184, 146, 108}},
  };
  return kLegends[kind - 1];
}

int CharacterCount(const std::string& text) {
  int n = 0;
  // A double-byte character moves i by two bytes but counts once, so a title of four kanji gives 4
  // and not 8.
  for (size_t i = 0; i < text.size(); i += base::SjisCharLength(text, i)) ++n;
  return n;
}

void LegendBoxes(const std::vector<LegendBox>& boxes, int x1, int fillX) {
  for (const LegendBox& b : boxes) {
    // The outline comes before the tile because the painting stops at kFrameColour; without a
    // closed box it would run out over the panel.
    platform::LineBox(x1, b.bottom, x1 + 20, b.top, kFrameColour);
    platform::PaintTile(fillX, b.fillY, gTiles[size_t(b.tile)], kFrameColour);
  }
}

void LegendTexts(const Titles& titles, const std::vector<int>& ys, int x) {
  for (size_t i = 0; i < ys.size(); ++i) {
    // Titles count from 1 and the heights from 0.
    const std::string& title = titles[i + 1];
    chart::KanjiTextDrawAt(x, ys[i], title, LegendTextSize(CharacterCount(title)));
  }
}

void LegendDraw(const TrendData& t) {
  const Legend& l = LegendOf(t.TrendChartKind);
  LegendBoxes(l.left, 530, 540);
  LegendBoxes(l.right, 550, 560);
  chart::FontColorSet(kLegendColour);
  LegendTexts(t.TrendLeftTitles, l.leftTextY, 475);
  LegendTexts(t.TrendRightTitles, l.rightTextY, 575);
}

void TitlesDraw(const TrendData& t, int e) {
  chart::FontColorSet(kTitleColour);
  chart::KanjiTextDrawAt(240, 6, t.TrendChartTitle + "グラフ", 12);
  chart::KanjiTextDrawAt(270, 21, ui::ManagerName(), 12);
  chart::KanjiTextDrawAt(250, 384, t.TrendColumnLabel, 12);
  // The amount label upwards, its unit above it.
  chart::FontDirectionSet(1);
  chart::FontColorSet(kTitleColour);
  // The height returned is the length the label took up along the vertical, so the unit starts at
  // 200 - h, just past its end. With e = 3 the unit reads ×1000.
  const int h = chart::KanjiTextDrawAt(8, 200, t.TrendAmountLabel, 12);
  chart::FontTextDrawAt(8, 200 - h, " (×" + base::NumberText(int(std::lround(std::pow(10.0, e)))) + ")");
  // Back to level writing; the tick labels and column heads drawn afterwards would otherwise be
  // turned as well.
  chart::FontDirectionSet(0);
  // This colour is left set for the axis texts, which do not choose one themselves.
  chart::FontColorSet(kAxisColour);
}

// ---- Bars ----

struct Bar {
  // Left and right edge of the bar, and the x inside it where each box's tile painting starts.
  double x1, x2, xf;
};

// Stacks the items from the zero line in the given order.
void BarStack(const std::array<Money, kItems + 1>& items, const std::vector<int>& order, const Bar& bar, int tileBase,
              double k) {
  double s = 0;
  for (int item : order) {
    const double a = items[size_t(item)].ToDouble();
    // A zero amount would give a box without an inside, and the tile painting would have nothing
    // to stop it.
    if (a == 0) continue;
    platform::LineBox(bar.x1, s, bar.x2, s + a * k, kBarColour);
    // The middle of the box's height is inside it for negative amounts too, where the box runs
    // downwards from s.
    platform::PaintTile(bar.xf, s + a * k / 2, gTiles[size_t(item + tileBase)], kBarColour);
    s += a * k;
  }
}

// Items 1-6, those with a negative amount first (ZOVI1B: in item order).
std::vector<int> YearOrder(const std::array<Money, kItems + 1>& items) {
  std::vector<int> order;
  if constexpr (!kSecondBuild)
    for (int i = 1; i <= 6; ++i)
      if (items[size_t(i)].raw < 0) order.push_back(i);
  // With the negative items first, the stack goes down from zero and then climbs back, ending at
  // the signed sum. Amounts of -20 and 100 draw 0 to -20 and then -20 to 80, so the top agrees
  // with the sum that GraphLargestSum scales by.
  for (int i = 1; i <= 6; ++i)
    if (kSecondBuild || items[size_t(i)].raw >= 0) order.push_back(i);
  return order;
}

void BarsDraw(const TrendData& t, double k) {
  if (t.TrendMonthlyFlag == 0) {
    for (int c = 1; c <= 6; ++c) {
      const auto& left = t.TrendLeftRows[size_t(c)];
      const auto& right = t.TrendRightRows[size_t(c)];
      // Columns are 73 dots apart and the two bars of 20 dots share an edge: column 1 has its left
      // bar at 38-58 and its right bar at 58-78. Tile base 0 or 6 picks the side's tiles.
      BarStack(left, YearOrder(left), {73.0 * c - 35, 73.0 * c - 15, 73.0 * c - 18}, 0, k);
      BarStack(right, YearOrder(right), {73.0 * c - 15, 73.0 * c + 5, 73.0 * c - 12}, 6, k);
    }
    return;
  }
  const std::vector<int> inOrder = {1, 2, 3, 4, 5, 6};
  for (int c = 1; c <= kColumns; ++c) {
    // Thirteen columns need narrower bars: 10 dots each, 28 dots apart, meeting at 28 * c. Here
    // the items keep their own order whatever their sign.
    BarStack(t.TrendLeftRows[size_t(c)], inOrder, {28.0 * c - 10, 28.0 * c, 28.0 * c - 3}, 0, k);
    BarStack(t.TrendRightRows[size_t(c)], inOrder, {28.0 * c, 28.0 * c + 10, 28.0 * c + 5}, 6, k);
  }
  // The balance ("差引") of each month joined to the next.
  for (int c = 1; c < kColumns; ++c)
    platform::Line(28.0 * c + 5, t.TrendRightRows[size_t(c)][1].ToDouble() * k, 28.0 * c + 33,
                   t.TrendRightRows[size_t(c + 1)][1].ToDouble() * k, kLineColour, 0xAAAA);
}

void ColumnAxis(const TrendData& t, int f) {
  if (t.TrendMonthlyFlag == 0) {
    for (int i = 1; i <= 5; ++i) {
      platform::Line(73 * i - 15, f, 73 * i - 15, f - 6, kAxisColour);
      chart::FontTextDrawAt(73 * i - 20, f - 10, t.TrendColumnHeads[size_t(i)]);
    }
    return;
  }
  for (int i = 1; i <= kColumns; ++i) {
    platform::Line(28 * i, 0, 28 * i, -6, kAxisColour);
    chart::FontTextDrawAt(28 * i - 5, f - 10, t.TrendColumnHeads[size_t(i)]);
  }
}

}  // namespace

const std::array<Tile, 13>& TrendFillTiles() { return gTiles; }

void FillTilesBuild() {
  gTiles = {
      Tile(),
      TileOf({0xAA, 0, 0, 0, 0, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0, 0}),
      TileOf({0xCC, 0xCC, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      TileOf({0, 0, 0x11, 0, 0, 0, 0x11, 0, 0, 0, 0, 0}),
      TileOf({0, 0xDD, 0xDD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      TileOf({0x11, 0, 0x11, 0, 0x22, 0, 0x22, 0, 0x44, 0, 0x44, 0, 0x88, 0, 0x88, 0}),
      TileOf({0x88, 0x88, 0x88, 0, 0, 0, 0, 0, 0x44, 0x44, 0x44, 0, 0, 0, 0, 0, 0x22, 0x22, 0x22, 0, 0, 0, 0, 0,
              0x11, 0x11, 0x11, 0}),
      TileOf({0, 0x81, 0, 0, 0, 0x42, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0x24, 0, 0, 0, 0x42, 0, 0, 0, 0x81, 0, 0}),
      TileOf({0x11, 0, 0x11, 0, 0x22, 0, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      TileOf({0x16, 0x16, 0, 0, 0, 0, 0, 0, 0x16, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x16, 0x16, 0, 0}),
      TileOf({0, 0, 0, 0, 0x55, 0, 0, 0, 0x55, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0, 0}),
      TileOf({0x88, 0x88, 0x88, 0, 0x55, 0, 0, 0}),
      TileOf({0, 0x42, 0, 0}),
  };
}

// d is a whole number from 1 to 10, raised to the next of 1, 2, 5 or 10. Outside that range s
// keeps the value the caller gave it.
void GraphScaleRound(float d, float& s) {
  if (d == 1) {
    s = 1;
  } else if (d == 2) {
    s = 2;
  } else if (d >= 3 && d <= 5) {
    s = 5;
  } else if (d >= 6 && d <= 10) {
    s = 10;
  }
}

// Longer titles get smaller letters to fit beside the boxes: four characters take size 12, five
// take 10 and six take 9.
int LegendTextSize(int characters) {
  if (characters < 5) return 12;
  return characters == 5 ? 10 : 9;
}

// Works out the scale from the largest sum: e is the power of ten the labels are divided by, u the
// amount between ticks and k the dots per yen. For 3,000,000 yen, e is 6, a tenth is 300,000, its
// leading digit 3 rounds to 5, so u is 500,000 and k about 0.000097.
GraphScale GraphScaleFor(Money m) {
  GraphScale g;
  g.M = m;
  const double yen = m.ToDouble();
  g.e = yen < 1e3 ? 1 : yen < 1e6 ? 3 : yen < 1e9 ? 6 : 0;
  const float t = float(yen / 10);
  // Nothing to scale: u and k are left as constructed, and this also keeps the division by yen
  // below from meeting zero.
  if (!(t > 0)) return g;
  float s = 0;
  if (t > 10) {
    int i = 1;
    while (!(t / PowerOfTen(i) < 10) && i < 40) ++i;
    GraphScaleRound(std::floor(t / PowerOfTen(i)), s);
    g.u = PowerOfTen(i) * s;
  } else if (t > 1) {
    GraphScaleRound(std::floor(t), s);
    g.u = s;
  } else {
    // For a tenth of 1 or less the power is multiplied in instead: 0.3 becomes 3 with i = 1,
    // rounds to 5 and gives a unit of 0.5.
    int i = 1;
    while (!(PowerOfTen(i) * t > 1) && i < 40) ++i;
    GraphScaleRound(std::floor(PowerOfTen(i) * t), s);
    g.u = s / PowerOfTen(i);
  }
  g.k = kPanelHeight / yen;
  return g;
}

std::vector<AxisTick> AxisTicks(const GraphScale& g) {
  std::vector<AxisTick> ticks;
  if (!(g.u > 0) || !(g.k > 0)) return ticks;
  const float unit = PowerOfTen(g.e);
  for (int j = 0; j <= kTickLimit; ++j) {
    // With the 3,000,000 yen scale, j = 3 stands at y 145 and is labelled as 1.5 millions; j = 7
    // would come to 339 and ends the loop.
    const int y = base::RoundHalfEven(double(g.u) * j * g.k);
    if (y >= kTickTop) break;
    ticks.push_back({y, base::Str(float(j) / unit * g.u)});
  }
  return ticks;
}

Money GraphLargestSum() {
  const TrendData& t = Trend();
  Money largest;
  // Keeps the column index inside the row arrays whatever count has been stored.
  const int columns = std::clamp(t.TrendColumnCount, 0, kColumns);
  for (int c = 1; c <= columns; ++c) {
    Money l, r;
    for (int i = 1; i <= 6; ++i) {
      l = Plus(l, t.TrendLeftRows[size_t(c)][size_t(i)]);
      r = Plus(r, t.TrendRightRows[size_t(c)][size_t(i)]);
    }
    // The items are added with their signs and the magnitude is taken of the sum, so a column that
    // comes out negative still counts for the scale.
    for (Money sum : {l, r}) largest = std::max(largest, Magnitude(sum));
  }
  return largest;
}

int GraphFloor(const GraphScale& g) {
  const TrendData& t = Trend();
  // Starts at zero, so positive amounts alone give a floor of 0. At 0.000097 dots a yen, an amount
  // of -500,000 gives -48, and the bottom of the world is then -88.
  Money lowest;
  for (int c = 1; c <= 6; ++c)
    lowest = std::min({lowest, t.TrendLeftRows[size_t(c)][1], t.TrendRightRows[size_t(c)][1]});
  if (lowest.raw == 0 || !(g.k > 0)) return 0;
  return std::max(kFloorLowest, base::RoundHalfEven(lowest.ToDouble() * g.k));
}

void StatementGraphDraw() {
  const TrendData& t = Trend();
  const GraphScale g = GraphScaleFor(GraphLargestSum());
  chart::FontRegister("RIZID.FON");
  chart::FontLoad("N1/N2/N3");
  chart::FontSelect(2);
  // The floor needs k, so the scale has to be worked out first.
  const int f = GraphFloor(g);

  // Frame, panels, legend and titles use screen dots and must come before WindowSet. Each Paint
  // starts one dot inside the box just drawn, whose colour is its limit.
  platform::LineBox(0, 0, 639, 399, kFrameColour);
  platform::Paint(1, 1, t.TrendColorPair[1], kFrameColour);
  platform::LineBox(60, 41, 460, 359, kPanelColour);
  platform::Paint(61, 42, t.TrendColorPair[2], kPanelColour);
  platform::LineBox(470, 41, 630, 359, kPanelColour);
  platform::Paint(471, 42, t.TrendColorPair[2], kPanelColour);
  LegendDraw(t);
  TitlesDraw(t, g.e);

  // The font module sets the text window again after each text it draws.
  platform::WindowSet(-60, f - 40, 579, 359);
  chart::FontTextWindowSet(-60, float(f - 40), 579, 359, 0);
  platform::Line(0, 0, 400, 0, kLineColour, 0x7777);
  for (const AxisTick& tick : AxisTicks(g)) {
    platform::Line(-6, tick.y, 0, tick.y, kAxisColour);
    chart::FontTextDrawAt(-35, tick.y + 10, tick.label);
  }
  ColumnAxis(t, f);
  // Without a positive scale the panel, legend and axis line still appear, but no bars.
  if (g.k > 0) BarsDraw(t, g.k);

  chart::ChartKeysUntilLeft();
  // Both windows go back to screen dots, or whatever is drawn next would be placed by the graph's
  // coordinates.
  platform::WindowReset();
  chart::FontTextWindowSet(0, 0, 0, 0, 0);
}

}  // namespace trends
