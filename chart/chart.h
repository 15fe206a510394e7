// The chart engine zovib: bar, column, line, scatter and pie charts on the
// graphics screen from a description record, ChartEnvironment, and the
// caller's data. A program sets a chart mode with ChartScreenSet, fills a
// record with ChartEnvironmentInit, changes the fields it wants and calls one
// drawing operation; problems are left in ChartError() for it to test.
//
// What a caller may rely on:
// - Nothing here raises or ends the program. Every operation clears
//   ChartError() at its start. Codes below 100 are warnings (the field is
//   corrected, in the engine's copy and in what is written back, and the
//   chart is drawn); 100 and above stop the operation before anything is
//   drawn or written back:
//     15  log base not above 0, or 1, on a logarithmic axis: base 10
//     20  scale factor 0 on an axis that is not autoscaled: factor 1
//     25  the mode cannot be set or is not a chart mode (84, 87, 88, 97,
//         98), or no chart mode has been set (drawing and analysing too)
//     30  chart style not 1 or 2: style 1
//     105 no room for the data window, the category labels or the pie
//     110 a legend window given (autosize 0) with a negative corner or a
//         width or height of 0 or less
//     135 chart type outside what the operation draws (1-3 series, 4
//         scatter, 5 pie; 1-5 for ChartEnvironmentInit, which then leaves
//         the record as it was)
//     155 first series above last series
//     160 number of points 0 or less
//     165 a palette array without exactly 16 entries (chart/palette.h)
//     170 ChartPaletteGet before any chart mode
//     175 no font loaded and the built-in 8x8 font cannot be registered or
//         loaded
//     209 a data array shorter than the points or the series range asked
//         for, or a first series below 1: nothing is read past an end
//     200 + n  the operation met system error n and went on
// - Data: values are 32-bit floats; arithmetic is in double. kMissingValue,
//   NaN and the infinities are missing points, never drawn. Arrays are
//   0-based in C++: point p of a one-series array is values[p - 1]; series s
//   (s >= 1, the caller's numbering first..last) is values[s - 1] and its
//   point p values[s - 1][p - 1]; the series labels likewise
//   seriesLabels[s - 1]. Labels and titles are Shift-JIS, measured and drawn
//   without trailing blanks; a label cut to a width keeps double-byte
//   characters whole.
// - A drawing operation validates and analyses first (scales the value
//   axes, lays out titles, axes and legend inside the chart window), writes
//   its work copy back into the caller's record (computed scale minimum,
//   maximum, interval, factor, caption, tick format and decimals; the data
//   window's corners; an autosized legend's window; the normalised chart
//   window; corrected fields), then draws: the chart window and data window
//   (background, border), the titles, the axes with grid and labels (not for
//   pies), the series or slices, and the legend (series range and pie
//   operations only). The ...Analyze twins do the same but draw nothing.
// - Coordinates: the chart window is in screen dots; the data window and
//   the legend window are relative to the chart window's top-left corner. A
//   chart window off the screen or of zero width or height is the whole
//   screen. Every colour, style and pattern field is a palette index
//   (chart/palette.h): index 16 and later reuse entries 2 to 15.
// - Text goes through the font module (chart/font.h) in loaded fonts chosen
//   by number; with no font loaded the engine registers the built-in 8x8
//   font and loads it. An operation leaves the viewport and the world window
//   reset, the font direction 0 and no text window.
// - ChartLabelHorizontal/Vertical write in the last chart window drawn or
//   analysed (the whole screen before any).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace chart {

// The value that marks a point that is not drawn.
constexpr float kMissingValue = -3.4e38f;

enum ChartType { kBar = 1, kColumn = 2, kLine = 3, kScatter = 4, kPie = 5 };

struct ChartRegion {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int background = 0;
  int border = 0;  // 0 none, -1 drawn
  int borderStyle = 0;
  int borderColour = 0;
};

struct ChartTitle {
  std::string text;  // up to 70 bytes count; trailing blanks ignored
  int font = 0;      // a loaded font number
  int colour = 0;
  int justify = 0;  // 1 left, 2 centred, 3 right
};

struct ChartAxis {
  int grid = 0;
  int gridStyle = 0;
  ChartTitle title;
  int colour = 0;
  int labelled = 0;   // -1: tick labels drawn
  int rangeType = 0;  // 1 linear, 2 logarithmic
  float logBase = 0;
  int autoscale = 0;  // -1: minimum, maximum, interval and factor chosen by the engine
  float scaleMin = 0, scaleMax = 0, scaleFactor = 0;
  ChartTitle scaleTitle;  // the caption of the scale factor
  int tickFont = 0;
  float tickInterval = 0;
  int tickFormat = 0;  // 1 plain, 2 with exponent
  int tickDecimals = 0;
};

struct ChartLegend {
  int legend = 0;  // -1 shown
  // 1 and 3: entries stacked at the right edge of the chart window (3 also
  // narrows the data window to leave room); 2: rows centred at the bottom.
  int place = 0;
  int textColour = 0;
  int textFont = 0;
  int autosize = 0;  // -1 the engine sizes and places the legend window
  ChartRegion window;
};

struct ChartEnvironment {
  int type = 0;   // ChartType
  int style = 0;  // bars, columns: 1 side by side, 2 stacked; lines, scatter: 1 joined, 2 points; pie: 1 percentages, 2 none
  int dataFont = 0;
  ChartRegion chartWindow;
  ChartRegion dataWindow;
  ChartTitle mainTitle, subTitle;
  ChartAxis x, y;
  ChartLegend legend;
};

int ChartError();

// Selects display mode |mode| and prepares the engine for it: screen size,
// aspect (0.5 for 84, else 1), palettes (a negative mode: solid fill tiles).
// Selecting the same signed mode again keeps the palettes as they are.
void ChartScreenSet(int mode);

// Type 1 to 5, else error 135 and nothing changes. A style outside 1..2 is
// error 30 and style 1, written back to style too. Then every field is 0 or
// empty but: data font 1; chart window border -1, style 1, colour 1; data
// window border style 1, colour 1; every title font 1, colour 1, centred;
// each axis grid style 1, colour 1, labelled -1, linear, log base 10,
// autoscale -1, tick font 1; legend shown, place 3, text colour 1, font 1,
// autosize -1, window border style 1, colour 1.
void ChartEnvironmentInit(ChartEnvironment& env, int type, int& style);
void ChartEnvironmentInit(ChartEnvironment& env, int type, const int& style);

// Types 1 to 3, one series (palette index 1), no legend.
void ChartSingleSeriesDraw(ChartEnvironment& env, std::span<const std::string> labels,
                           std::span<const float> values, int n);
// Types 1 to 3, series first..last (series first uses palette index 1).
void ChartSeriesDraw(ChartEnvironment& env, std::span<const std::string> labels,
                     std::span<const std::vector<float>> values, int n, int first, int last,
                     std::span<const std::string> seriesLabels);
// Type 4: point p at (x[p - 1], y[p - 1]).
void ChartScatterSingleDraw(ChartEnvironment& env, std::span<const float> x, std::span<const float> y, int n);
void ChartScatterDraw(ChartEnvironment& env, std::span<const std::vector<float>> x,
                      std::span<const std::vector<float>> y, int n, int first, int last,
                      std::span<const std::string> seriesLabels);
// Type 5: slice i from values[i - 1] when above 0, pulled out when
// explode[i - 1] is not 0; the legend names all n labels.
void ChartPieDraw(ChartEnvironment& env, std::span<const std::string> labels, std::span<const float> values,
                  std::span<const int> explode, int n);

void ChartSingleSeriesAnalyze(ChartEnvironment& env, std::span<const std::string> labels,
                              std::span<const float> values, int n);
void ChartSeriesAnalyze(ChartEnvironment& env, std::span<const std::string> labels,
                        std::span<const std::vector<float>> values, int n, int first, int last,
                        std::span<const std::string> seriesLabels);
void ChartScatterSingleAnalyze(ChartEnvironment& env, std::span<const float> x, std::span<const float> y,
                               int n);
void ChartScatterAnalyze(ChartEnvironment& env, std::span<const std::vector<float>> x,
                         std::span<const std::vector<float>> y, int n, int first, int last,
                         std::span<const std::string> seriesLabels);
void ChartPieAnalyze(ChartEnvironment& env, std::span<const std::string> labels, std::span<const float> values,
                     std::span<const int> explode, int n);

// A number as the axes and pie labels write it:
// - a = |value|; with format 1 and a below 2^31 no exponent; otherwise
//   e = floor(log10 a) (0 for 0), a = a / 10^e, and with decimals of 0 or
//   less an a that rounds above 9 becomes a / 10 with e + 1;
// - decimals of 0 or less: a rounded to a whole number, halves to even;
//   otherwise min(decimals, 6) digits after the point, rounded halves to
//   even, a carry moving into the whole part ("2.00" for the float 1.995);
// - with an exponent "E", "+" when e is 0 or more, and e ("1.23E+8");
// - "-" in front of a negative value whose text is not all zeros.
// Arithmetic is in double on the float as given.
std::string ChartNumberFormat(float value, int decimals, int format);

// The text left to right, or upwards, with its top-left (its start) at
// (x, y) in dots of the last chart window, in loaded font `font` and
// palette colour `colour`.
void ChartLabelHorizontal(int x, int y, int font, int colour, const std::string& text);
void ChartLabelVertical(int x, int y, int font, int colour, const std::string& text);

// The engine as a process that has drawn nothing: no mode, no palettes, no
// error, no last chart window (tests, program start).
void ChartEngineReset();

}  // namespace chart
