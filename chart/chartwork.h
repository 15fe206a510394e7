// The chart engine's own state and the work copy of one operation, shared by
// its parts: the environment and errors (environment.cpp), the palettes
// (palette.cpp), data and scaling (scale.cpp), layout, windows and axes
// (layout.cpp), series and legend (series.cpp), pies (pie.cpp).
//
// Invariants of a work copy once Analyse has succeeded: the chart window is
// sorted and on the screen; W and H are its size; the data window lies
// inside it with a width and height of at least 1; every value axis has
// max != min and an interval above 0 with a tick count of at most
// kMaxTicks; a category axis runs from 0 to 1 with interval 1 / n.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart.h"

namespace chart::work {

enum Error {
  kErrLogBase = 15,
  kErrScaleFactor = 20,
  kErrMode = 25,
  kErrStyle = 30,
  kErrNoRoom = 105,
  kErrLegendWindow = 110,
  kErrType = 135,
  kErrSeriesRange = 155,
  kErrPoints = 160,
  kErrPaletteArray = 165,
  kErrPaletteMode = 170,
  kErrFont = 175,
  kErrSystem = 200,
  kErrArray = 209,
};

constexpr int kMaxTicks = 1000;

struct Palette {
  std::array<int, 16> colours{};
  std::array<uint16_t, 16> lineStyles{};
  std::array<std::string, 16> tiles;
  std::array<int, 16> plotChars{};
  std::array<uint16_t, 16> borderStyles{};
};

struct Engine {
  int mode = 0;  // the signed mode last set, 0 none
  int screenW = 0, screenH = 0;
  double aspect = 1.0;
  int highest = 0;  // 15 once a chart mode is set
  bool positive = true;
  bool palettes = false;
  Palette palette;
  int error = 0;
  ChartRegion lastChart;  // absolute; valid when haveLastChart
  bool haveLastChart = false;
};
Engine& E();

// The palette entries an index names.
int Colour(int index);
uint16_t LineStyle(int index);
uint16_t BorderStyle(int index);
const std::string& Tile(int index);
int PlotChar(int index);
void PalettesBuild();

struct Metrics {
  int ascent = 0, pixelHeight = 0, internalLeading = 0, averageWidth = 0, maximumWidth = 0;
};
// Selects loaded font n and reads its metrics.
Metrics FontUse(int n);
// The width of a text in the current font (0 for none).
int TextWidth(const std::string& text);
// A text without its trailing blanks (titles: its first 70 bytes).
std::string Trimmed(const std::string& text);
// The text cut at its end, whole characters, until it is at most width wide
// in the current font.
std::string CutToWidth(const std::string& text, int width);

enum class Operation { Single, Series, ScatterSingle, Scatter, Pie };
enum class AxisKind { None, Category, Value };

// A title pair's block: top gap, first height, gap, second height, bottom gap.
struct TitleBlock {
  int top = 0, h1 = 0, gap = 0, h2 = 0, bottom = 0;
  int Total() const { return top + h1 + gap + h2 + bottom; }
};

struct LegendLayout {
  int count = 0;
  int rows = 0, cols = 0;
  int rowHeight = 0, colWidth = 0;
  int symbolSize = 0, symbolWidth = 0, labelOffset = 0;
  int padX = 0, padY = 0;
  bool columnMajor = false;  // a given window fills top-down
  std::vector<std::string> labels;  // as drawn (cut to a given window's columns)
};

struct Work {
  ChartEnvironment env;
  Operation op = Operation::Series;
  int n = 0;      // points
  int count = 0;  // series
  // values(point, series) at [s * n + p], p and s from 0; scatter's x values
  // likewise in xs.
  std::vector<float> ys, xs;
  std::vector<std::string> labels;        // categories (pie: slices), trimmed
  std::vector<std::string> legendLabels;  // series (pie: slices), trimmed
  std::vector<int> explode;
  AxisKind xKind = AxisKind::None, yKind = AxisKind::None;
  int W = 0, H = 0;
  // Plotting divisors: the factors of autoscaled axes, else 1.
  double xDivisor = 1, yDivisor = 1;
  bool staggered = false;
  int xWidest = 0, yWidest = 0;  // widest tick labels of value axes
  TitleBlock mainBlock, xBlock, yBlock;
  bool legendShown = false;
  LegendLayout legend;
  double pieRadius = 0;
};

// scale.cpp
void DataCopy(Work& w);
void Autoscale(Work& w);
void TickIntervals(Work& w);
bool IsMissing(float v);

// layout.cpp: false with the error set when there is no room.
bool Layout(Work& w);
TitleBlock TitlePairBlock(const ChartTitle& first, const ChartTitle& second);
void DrawWindows(const Work& w);
void DrawTitles(const Work& w);
void DrawAxes(const Work& w);
// ChartLabelHorizontal (direction 0) and ChartLabelVertical (1).
void ChartLabelAt(int x, int y, int font, int colour, const std::string& text, int direction);

// Dots of the widened data window (the series' viewport) for axis values.
struct Mapping {
  double left = 0, top = 0, right = 0, bottom = 0;  // chart-window dots
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  double X(double v) const { return left + (v - xmin) * (right - left) / (xmax - xmin); }
  double Y(double v) const { return top + (ymax - v) * (bottom - top) / (ymax - ymin); }
};
Mapping DataMapping(const Work& w);
// Makes the widened data window the viewport; returns its mapping with the
// viewport's own dots (left and top 0).
Mapping DataViewport(const Work& w);
void ChartViewport(const Work& w);
// Draws a region's background and border in the current viewport.
void RegionDraw(const ChartRegion& r, int width, int height);
// Draws text with its top-left at (x, y) dots of the current viewport.
void TextAt(double x, double y, const std::string& text);
// The viewport narrowed to a rectangle of its own dots (clipped to it) for
// the life of the object: a fill bounded by an outline inside the rectangle
// finds the same dots, looking at no more of the screen than it needs.
// Dots of the narrowed viewport are the old ones less (ox, oy).
class NarrowView {
 public:
  NarrowView(double x1, double y1, double x2, double y2);
  ~NarrowView();
  NarrowView(const NarrowView&) = delete;
  NarrowView& operator=(const NarrowView&) = delete;
  bool Empty() const { return empty_; }
  int ox = 0, oy = 0;

 private:
  int x1_, y1_, x2_, y2_;  // the viewport to put back
  bool empty_ = true;
};

// A box drawn as columns and legend symbols are: cleared, outlined in colour
// 1, painted with the entry's tile, outlined in the entry's colour.
void BoxDraw(double x1, double y1, double x2, double y2, int index);

// series.cpp
void LegendLayoutMake(Work& w);  // sets the error 110
void DrawSeries(const Work& w);
void DrawLegend(const Work& w);

// pie.cpp
bool PieLayout(Work& w);  // the radius; false with error 105
void DrawPie(const Work& w);

}  // namespace chart::work
