// The chart environment: the engine's state and ChartError, the chart
// screen mode, the record's defaults, and the order of work every drawing
// and analysing operation follows: validate, copy the data, scale, lay out,
// write the work copy back, draw.
#include <cstdlib>

#include "base/text.h"
#include "chart/chartwork.h"
#include "chart/font.h"
#include "chart/fontstate.h"
#include "chart/glyph.h"
#include "chart/palette.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/reset.h"

namespace chart {

namespace work {

Engine& E() {
  // A local static is built on the first call, so the state can be used from another file's static
  // initialiser whatever the order of initialisation. ChartEngineReset assigns into this same
  // object, so references to it stay valid.
  static Engine engine;
  return engine;
}

}  // namespace work

using work::E;
using work::Operation;

namespace {

// What an operation was given, before it is checked.
struct Input {
  Operation op = Operation::Series;
  // The spans only look into the caller's arrays, which must outlive the call to Run. Those an
  // operation does not use stay empty.
  std::span<const std::string> labels{}, seriesLabels{};
  // single carries the values of a one-series chart or a pie and the y values of a one-series
  // scatter chart; singleX is set only for the latter.
  std::span<const float> single{}, singleX{};
  std::span<const std::vector<float>> table{}, tableX{};
  std::span<const int> explode{};
  // Operations without a series range keep first = last = 1, which passes the range check in
  // Analyse and gives a series count of 1.
  int n = 0, first = 1, last = 1;
};

bool ChartMode(long long mode) { return mode == 84 || mode == 87 || mode == 88 || mode == 97 || mode == 98; }

// Runs one drawing step; a system error is told as 200 + its number and the
// next step goes on.
template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (const platform::BasicError& e) {
    // The code replaces whatever was there, a warning or an earlier step's error, so the last
    // failure is the one reported. System error 5 becomes 205. Exceptions of other types pass
    // through.
    E().error = work::kErrSystem + e.number();
  }
}

// The built-in font's number in the registry, 0 when it is not there.
int BuiltinRegistered() {
  // The built-in font is recognised by address, not by name: a registry entry is the built-in one
  // when its table starts just past the header of the built-in font's own memory.
  const auto builtin = BuiltinFontAddress();
  const auto& reg = fontstate::F().registry;
  for (size_t i = 0; i < reg.size(); ++i)
    if (reg[i].memory && reg[i].memTable.data() == builtin.data() + kFontHeaderSize) return int(i + 1);
  return 0;
}

bool FontReady() {
  int registered = 0, loaded = 0;
  FontCountGet(registered, loaded);
  // Any loaded font is enough, so fonts the program has loaded itself are left as they are.
  if (loaded > 0) return true;
  // The font may be registered without being loaded. Looking it up first avoids a second
  // registration of the same memory.
  int number = BuiltinRegistered();
  if (!number) {
    if (!FontRegisterMemory(BuiltinFontAddress())) return false;
    FontCountGet(registered, loaded);
    // Font numbers count from 1 in registry order, so the count after a registration is taken as
    // the new font's number.
    number = registered;
  }
  return FontLoad("N" + std::to_string(number)) > 0;
}

bool TypeAccepted(Operation op, int type) {
  switch (op) {
    case Operation::Single:
    case Operation::Series: return type >= kBar && type <= kLine;
    case Operation::ScatterSingle:
    case Operation::Scatter: return type == kScatter;
    case Operation::Pie: return type == kPie;
  }
  // Reached only by a value outside the enumeration, which no type satisfies.
  return false;
}

void AxisCheck(ChartAxis& a) {
  // Written as !(logBase > 0), the test catches NaN as well, which logBase <= 0 would let through.
  // Base 1 is refused because its logarithm is 0 and cannot serve as a divisor.
  if (a.rangeType == 2 && (!(a.logBase > 0) || a.logBase == 1)) {
    E().error = work::kErrLogBase;
    a.logBase = 10;
  }
  // An autoscaled axis gets its factor from the engine, so a 0 there is normal. When both
  // corrections apply, the later code, 20, is the one that remains.
  if (!a.autoscale && a.scaleFactor == 0) {
    E().error = work::kErrScaleFactor;
    a.scaleFactor = 1;
  }
}

template <typename T>
bool Holds(std::span<const T> s, int count) {
  // A negative count becomes a huge size_t and fails the test. Longer arrays are accepted.
  return s.size() >= size_t(count);
}

bool TableHolds(std::span<const std::vector<float>> t, const Input& in) {
  // Rows are found by the caller's series number, so a range of 3 to 5 needs 5 rows in the table
  // although only rows 3 to 5 are checked for n values. A first below 1 must be refused before s -
  // 1 is used as an index.
  if (in.first < 1 || t.size() < size_t(in.last)) return false;
  for (int s = in.first; s <= in.last; ++s)
    if (t[size_t(s - 1)].size() < size_t(in.n)) return false;
  return true;
}

// Analyse calls this after n and the series range have been checked and before Gather, which
// copies without testing the lengths of the value arrays. Series labels must reach up to last, not
// just cover the number of series drawn.
bool ArraysHold(const Input& in) {
  switch (in.op) {
    case Operation::Single: return Holds(in.labels, in.n) && Holds(in.single, in.n);
    case Operation::Series:
      return Holds(in.labels, in.n) && TableHolds(in.table, in) && Holds(in.seriesLabels, in.last);
    case Operation::ScatterSingle: return Holds(in.single, in.n) && Holds(in.singleX, in.n);
    case Operation::Scatter:
      return TableHolds(in.table, in) && TableHolds(in.tableX, in) && Holds(in.seriesLabels, in.last);
    case Operation::Pie: return Holds(in.labels, in.n) && Holds(in.single, in.n) && Holds(in.explode, in.n);
  }
  return false;
}

void WindowNormalise(ChartRegion& r) {
  // Sorting the corners first lets the tests below look at one side each. On a screen 640 dots
  // wide, 500 to 100 becomes 100 to 500, while an x2 of 640 is off the screen and selects all of
  // it. The zero corners left by ChartEnvironmentInit have no width, so a default record also gets
  // the whole screen.
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  if (r.x1 < 0 || r.y1 < 0 || r.x2 > E().screenW - 1 || r.y2 > E().screenH - 1 || r.x1 == r.x2 || r.y1 == r.y2) {
    r.x1 = r.y1 = 0;
    r.x2 = E().screenW - 1;
    r.y2 = E().screenH - 1;
  }
}

void Gather(work::Work& w, const Input& in) {
  const size_t n = size_t(in.n);
  // Scatter operations pass no category labels, so the loop must also stop at the end of the span.
  for (size_t p = 0; p < n && p < in.labels.size(); ++p) w.labels.push_back(base::TrimRight(in.labels[p]));
  auto table = [&](std::span<const std::vector<float>> t, std::vector<float>& out) {
    // Exactly n values are taken from each row, even a longer one, which keeps the layout [s * n +
    // p] with s counted from first. With first = 2 and n = 6, point 1 of series 3 lands at index
    // 6.
    for (int s = in.first; s <= in.last; ++s) out.insert(out.end(), t[size_t(s - 1)].begin(), t[size_t(s - 1)].begin() + ptrdiff_t(n));
  };
  switch (in.op) {
    case Operation::Single: w.ys.assign(in.single.begin(), in.single.begin() + ptrdiff_t(n)); break;
    case Operation::Series: table(in.table, w.ys); break;
    case Operation::ScatterSingle:
      w.xs.assign(in.singleX.begin(), in.singleX.begin() + ptrdiff_t(n));
      w.ys.assign(in.single.begin(), in.single.begin() + ptrdiff_t(n));
      break;
    case Operation::Scatter:
      table(in.tableX, w.xs);
      table(in.table, w.ys);
      break;
    case Operation::Pie:
      w.ys.assign(in.single.begin(), in.single.begin() + ptrdiff_t(n));
      w.explode.assign(in.explode.begin(), in.explode.begin() + ptrdiff_t(n));
      // A pie's legend names its slices, so it takes the labels already trimmed above.
      w.legendLabels = w.labels;
      break;
  }
  if (in.op == Operation::Series || in.op == Operation::Scatter)
    for (int s = in.first; s <= in.last; ++s) w.legendLabels.push_back(base::TrimRight(in.seriesLabels[size_t(s - 1)]));
}

// Validation and analysis into w; false when the operation stops.
bool Analyse(work::Work& w, const ChartEnvironment& env, const Input& in) {
  // The checks run from the engine's state to the caller's data, and the first fatal one ends the
  // operation. Warnings only correct the work copy and go on, so a later warning or fatal code
  // replaces an earlier one.
  E().error = 0;
  if (!E().mode) {
    E().error = work::kErrMode;
    return false;
  }
  if (!FontReady()) {
    E().error = work::kErrFont;
    return false;
  }
  // Corrections and computed values go into this copy. The caller's record stays untouched until
  // Run sees success.
  w.env = env;
  w.op = in.op;
  ChartEnvironment& e = w.env;
  if (!TypeAccepted(in.op, e.type)) {
    E().error = work::kErrType;
    return false;
  }
  if (e.style != 1 && e.style != 2) {
    E().error = work::kErrStyle;
    e.style = 1;
  }
  // A pie has no axes, so odd axis fields in its record raise no warning.
  if (in.op != Operation::Pie) {
    AxisCheck(e.x);
    AxisCheck(e.y);
  }
  // n must be known to be positive before it is converted to size_t in the array checks and in
  // Gather.
  if (in.n <= 0) {
    E().error = work::kErrPoints;
    return false;
  }
  if (in.first > in.last) {
    E().error = work::kErrSeriesRange;
    return false;
  }
  if (!ArraysHold(in)) {
    E().error = work::kErrArray;
    return false;
  }
  WindowNormalise(e.chartWindow);
  // Both corners belong to the window, hence the + 1: 0 to 639 is 640 dots.
  w.W = e.chartWindow.x2 - e.chartWindow.x1 + 1;
  w.H = e.chartWindow.y2 - e.chartWindow.y1 + 1;
  w.n = in.n;
  w.count = in.last - in.first + 1;
  using work::AxisKind;
  // Bars lie on their side, so their values run along x and the categories along y. A pie leaves
  // both kinds at None.
  switch (e.type) {
    case kBar: w.xKind = AxisKind::Value, w.yKind = AxisKind::Category; break;
    case kColumn:
    case kLine: w.xKind = AxisKind::Category, w.yKind = AxisKind::Value; break;
    case kScatter: w.xKind = w.yKind = AxisKind::Value; break;
    default: break;
  }
  // One-series operations have no series labels to list, so they show no legend whatever the
  // record says.
  w.legendShown = e.legend.legend && in.op != Operation::Single && in.op != Operation::ScatterSingle;
  Gather(w, in);
  work::DataCopy(w);
  work::Autoscale(w);
  // Layout has set the error itself when it returns false. The last chart window below is then
  // left as it was, so labels still refer to the last chart that succeeded.
  if (!work::Layout(w)) return false;
  E().lastChart = e.chartWindow;
  E().haveLastChart = true;
  return true;
}

// Windows come first, since their backgrounds would otherwise cover what is already drawn. Each
// part is a step of its own: if the titles fail, the series and the legend are still drawn.
void Draw(const work::Work& w) {
  Step([&] { work::DrawWindows(w); });
  Step([&] { work::DrawTitles(w); });
  if (w.op == Operation::Pie) {
    Step([&] { work::DrawPie(w); });
  } else {
    Step([&] { work::DrawAxes(w); });
    Step([&] { work::DrawSeries(w); });
  }
  if (w.legendShown) Step([&] { work::DrawLegend(w); });
}

// The state every operation leaves: no viewport, no world window, text
// left to right without a text window.
void Leave() {
  platform::ViewReset();
  platform::WindowReset();
  FontTextWindowSet(0, 0, 0, 0, 0);
  FontDirectionSet(0);
}

void Run(ChartEnvironment& env, const Input& in, bool draw) {
  // A viewport or world window left over from the program would shift or scale the chart's dots,
  // so both are cleared before anything is measured.
  platform::ViewReset();
  platform::WindowReset();
  FontTextWindowSet(0, 0, 0, 0, 0);
  work::Work w;
  if (Analyse(w, env, in)) {
    // The record is written back before drawing, so the caller has the computed fields even when a
    // drawing step meets a system error.
    env = w.env;
    if (draw) Draw(w);
  }
  // The code is kept aside while Leave restores the screen and font state, so the caller sees the
  // operation's own result.
  const int error = E().error;
  Leave();
  E().error = error;
}

void Label(int x, int y, int font, int colour, const std::string& text, int direction) {
  // Labels do not go through Analyse, so the error is cleared and a font made ready here. The
  // record of the last chart window is only used, not changed.
  E().error = 0;
  if (FontReady())
    Step([&] { work::ChartLabelAt(x, y, font, colour, text, direction); });
  else
    E().error = work::kErrFont;
  const int error = E().error;
  Leave();
  E().error = error;
}

Input SingleInput(Operation op, std::span<const std::string> labels, std::span<const float> values, int n) {
  // first and last are not named and keep their default of 1.
  return {.op = op, .labels = labels, .single = values, .n = n};
}

Input SeriesInput(std::span<const std::string> labels, std::span<const std::vector<float>> values, int n, int first,
                  int last, std::span<const std::string> seriesLabels) {
  return {.op = Operation::Series, .labels = labels, .seriesLabels = seriesLabels, .table = values, .n = n,
          .first = first, .last = last};
}

Input ScatterSingleInput(std::span<const float> x, std::span<const float> y, int n) {
  // The order turns round here: y goes into single, where the other one-series operations keep
  // their values, and x into singleX.
  return {.op = Operation::ScatterSingle, .single = y, .singleX = x, .n = n};
}

Input ScatterInput(std::span<const std::vector<float>> x, std::span<const std::vector<float>> y, int n, int first,
                   int last, std::span<const std::string> seriesLabels) {
  // As in the one-series form, y takes the place of the ordinary values and x goes into the extra
  // table.
  return {.op = Operation::Scatter, .seriesLabels = seriesLabels, .table = y, .tableX = x, .n = n, .first = first,
          .last = last};
}

Input PieInput(std::span<const std::string> labels, std::span<const float> values, std::span<const int> explode,
               int n) {
  return {.op = Operation::Pie, .labels = labels, .single = values, .explode = explode, .n = n};
}

void ChartReset() { ChartEngineReset(); }

// The registration is a side effect of initialising this constant at program start. Nothing reads
// the value, hence maybe_unused.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("chart.engine", platform::ResetLayer::Charts, ChartReset);

}  // namespace

int ChartError() { return E().error; }

void ChartScreenSet(int mode) {
  E().error = 0;
  // The absolute value is taken in long long because that of the lowest int does not fit an int.
  const long long m = std::llabs(mode);
  // The limit is tested first, so a larger number never reaches ScreenModeSet.
  bool ok = m <= 255 && platform::ScreenModeSet(int(m));
  if (ok) {
    // The test dot puts back the colour it finds.
    platform::ViewReset();
    platform::WindowReset();
    const int colour = platform::Point(0, 0);
    // A negative colour means the dot cannot be read, so a mode that was set but has no graphics
    // is refused with error 25.
    ok = colour >= 0;
    if (ok) platform::Pset(0, 0, colour);
  }
  if (!ok) {
    E().error = work::kErrMode;
    return;
  }
  // The signed modes are compared: 88 after 88 returns here and keeps palettes the program has
  // changed, while -88 after 88 goes on and rebuilds them.
  if (mode == E().mode && E().palettes) return;
  if (!ChartMode(m)) {
    E().error = work::kErrMode;
    return;
  }
  E().aspect = m == 84 ? 0.5 : 1.0;
  // With a world window of 0 to 1 each way, x = 1 is the last column and y = 0 the bottom row, as
  // world y grows upwards. Adding 1 to those dot numbers gives the size: 639 becomes 640.
  platform::WindowSet(0, 0, 1, 1);
  E().screenW = platform::PhysicalX(1) + 1;
  E().screenH = platform::PhysicalY(0) + 1;
  platform::WindowReset();
  platform::ViewReset();
  E().mode = mode;
  E().highest = 15;
  // The sign must be stored before PalettesBuild runs, since a negative mode asks for solid fill
  // tiles.
  E().positive = mode > 0;
  work::PalettesBuild();
}

void ChartEnvironmentInit(ChartEnvironment& env, int type, int& style) {
  E().error = 0;
  // The type is checked before the style or the record is touched, so a refused call changes
  // nothing but the error.
  if (type < kBar || type > kPie) {
    E().error = work::kErrType;
    return;
  }
  if (style != 1 && style != 2) {
    E().error = work::kErrStyle;
    style = 1;
  }
  // Starting from an empty record removes whatever an earlier chart wrote back, such as computed
  // scales and window corners. The data window's border flag stays 0, so only the chart window
  // gets a border by default.
  env = ChartEnvironment{};
  env.type = type;
  env.style = style;
  env.dataFont = 1;
  env.chartWindow.border = -1;
  env.chartWindow.borderStyle = 1;
  env.chartWindow.borderColour = 1;
  env.dataWindow.borderStyle = 1;
  env.dataWindow.borderColour = 1;
  for (ChartTitle* t : {&env.mainTitle, &env.subTitle, &env.x.title, &env.x.scaleTitle, &env.y.title,
                        &env.y.scaleTitle}) {
    t->font = 1;
    t->colour = 1;
    t->justify = 2;
  }
  for (ChartAxis* a : {&env.x, &env.y}) {
    a->gridStyle = 1;
    a->colour = 1;
    a->labelled = -1;
    a->rangeType = 1;
    a->logBase = 10;
    a->autoscale = -1;
    a->tickFont = 1;
  }
  env.legend.legend = -1;
  env.legend.place = 3;
  env.legend.textColour = 1;
  env.legend.textFont = 1;
  env.legend.autosize = -1;
  env.legend.window.borderStyle = 1;
  env.legend.window.borderColour = 1;
}

void ChartEnvironmentInit(ChartEnvironment& env, int type, const int& style) {
  // This overload takes literals and constants. A bad style is corrected in the local copy and in
  // the record, and the caller learns of it only through error 30.
  int s = style;
  ChartEnvironmentInit(env, type, s);
}

void ChartSingleSeriesDraw(ChartEnvironment& env, std::span<const std::string> labels,
                           std::span<const float> values, int n) {
  Run(env, SingleInput(Operation::Single, labels, values, n), true);
}

void ChartSeriesDraw(ChartEnvironment& env, std::span<const std::string> labels,
                     std::span<const std::vector<float>> values, int n, int first, int last,
                     std::span<const std::string> seriesLabels) {
  Run(env, SeriesInput(labels, values, n, first, last, seriesLabels), true);
}

void ChartScatterSingleDraw(ChartEnvironment& env, std::span<const float> x, std::span<const float> y, int n) {
  Run(env, ScatterSingleInput(x, y, n), true);
}

void ChartScatterDraw(ChartEnvironment& env, std::span<const std::vector<float>> x,
                      std::span<const std::vector<float>> y, int n, int first, int last,
                      std::span<const std::string> seriesLabels) {
  Run(env, ScatterInput(x, y, n, first, last, seriesLabels), true);
}

void ChartPieDraw(ChartEnvironment& env, std::span<const std::string> labels, std::span<const float> values,
                  std::span<const int> explode, int n) {
  Run(env, PieInput(labels, values, explode, n), true);
}

void ChartSingleSeriesAnalyze(ChartEnvironment& env, std::span<const std::string> labels,
                              std::span<const float> values, int n) {
  // With draw false, Run still writes the computed layout back, so a program can read or change it
  // before it draws.
  Run(env, SingleInput(Operation::Single, labels, values, n), false);
}

void ChartSeriesAnalyze(ChartEnvironment& env, std::span<const std::string> labels,
                        std::span<const std::vector<float>> values, int n, int first, int last,
                        std::span<const std::string> seriesLabels) {
  Run(env, SeriesInput(labels, values, n, first, last, seriesLabels), false);
}

void ChartScatterSingleAnalyze(ChartEnvironment& env, std::span<const float> x, std::span<const float> y,
                               int n) {
  Run(env, ScatterSingleInput(x, y, n), false);
}

void ChartScatterAnalyze(ChartEnvironment& env, std::span<const std::vector<float>> x,
                         std::span<const std::vector<float>> y, int n, int first, int last,
                         std::span<const std::string> seriesLabels) {
  Run(env, ScatterInput(x, y, n, first, last, seriesLabels), false);
}

void ChartPieAnalyze(ChartEnvironment& env, std::span<const std::string> labels, std::span<const float> values,
                     std::span<const int> explode, int n) {
  Run(env, PieInput(labels, values, explode, n), false);
}

void ChartLabelHorizontal(int x, int y, int font, int colour, const std::string& text) {
  Label(x, y, font, colour, text, 0);
}

void ChartLabelVertical(int x, int y, int font, int colour, const std::string& text) {
  // Direction 1 writes upwards. Leave sets the font direction back to 0 afterwards.
  Label(x, y, font, colour, text, 1);
}

// Only the engine's own state is replaced; registered and loaded fonts live in the font module and
// stay. Drawing and analysing then stop with error 25 until ChartScreenSet succeeds again.
void ChartEngineReset() { E() = work::Engine{}; }

}  // namespace chart
