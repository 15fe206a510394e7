/*
 * Draws the chart of one run and then lets the keys move the sales marker and the plan's lines
 * over it. ChartRunOf turns the choices into dots, ChartDraw paints the picture and stores the
 * column and plan images in the run, and ChartKeys needs those images, so the three go in that
 * order. After drawing, the marker and the offset are the run's moving parts. They must keep
 * matching what is on the screen, because an image is removed by putting it again at the same
 * place.
 */
#include "analysis/breakeven/chart.h"

#include <algorithm>

#include "analysis/breakeven/panels.h"
#include "analysis/breakeven/state.h"
#include "chart/font.h"
#include "chart/hardcopy.h"
#include "chart/printer.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace breakeven {

namespace {

constexpr int kLineColour = 6, kTitleColour = 3, kAxisColour = 7, kAxisTextColour = 4;
constexpr int kProgressWindow = 1;
constexpr int kColumnTop = 17, kColumnBottom = 350;  // the marker's column, inside the box
constexpr int kShadeStep = 5;

// Rows grow downward: height 0 is row 352 and the full 336 dots is row 16. A height above 352
// gives a negative row, which is how lines that do not fit are detected.
double Y(double height) { return kBottom - height; }

// Every run reads the font file anew: what an earlier run loaded goes first.
void FontsLoad() {
  chart::FontCapacitySet(10, 10);
  if (chart::FontRegister("RIZID.FON") == 0) {
    // The run goes on after this message; ChartDraw is not told that the font is absent.
    ui::MessageBox(1, "RIZID.FON フォントファイルがありません", 10, 10, 13, 50, "", "", "");
    return;
  }
  chart::FontLoad("N1/N2/n3");
  chart::FontSelect(2);
}

void Titles(const ChartRun& run) {
  chart::FontDirectionSet(0);
  chart::FontColorSet(kTitleColour);
  chart::KanjiTextDrawAt(25, 10, "損益分岐点図表", 18);
  chart::KanjiTextDrawAt(32, 35, "部門 " + run.department.name, 14);
  chart::FontColorSet(kAxisTextColour);
}

void Axes(const ChartRun& run) {
  const Axis axis = AxisOf(run.g.B, run.g.K);
  // One spacing serves both axes because they share SC: a step of 500000 yen with B = 3725806 at K
  // 1 is about 26.5 dots.
  const double p = axis.step * run.g.SC;
  for (int i = 1; i <= axis.ticks; ++i) {
    platform::Line(kLeft + i * p, kBottom, kLeft + i * p, kBottom + 8, kAxisColour);
    platform::Line(kRight, kBottom - i * p, kRight + 6, kBottom - i * p, kAxisColour);
    if (i % 2 == 0) {
      chart::FontTextDrawAt(float(kLeft - 12 + i * p), kBottom + 12, TickLabel(axis, i));
      chart::FontTextDrawAt(kRight + 6, float(kBottom - 7 - i * p), TickLabel(axis, i));
    }
  }
  chart::FontTextDrawAt(kRight + 6, kBottom + 16, axis.unitText);
}

void Lines(const ChartRun& run) {
  const ChartGeometry& g = run.g;
  platform::Line(kLeft, Y(g.Fy), kRight, Y(g.Fy), kLineColour);
  platform::Line(kLeft, Y(g.Fy), kRight, Y(g.TCy), kLineColour);
  platform::Line(kLeft + g.BE, kBottom, kLeft + g.BE, kTop, kLineColour);
}

// Both early ends of ChartDraw pass through here, so the progress window is closed on those paths
// as well.
void LinesOutsideTell(const char* text, int col1) {
  ui::MessageBox(1, text, 10, col1, 15, 65, "", "", "");
  ui::WindowClose(kProgressWindow);
}

// The plan's lines drawn on the hidden page 1 and kept; false when they do
// not fit above the box's bottom.
bool PlanLinesKeep(ChartRun& run) {
  const ChartGeometry& g = run.g;
  // On a cleared page of their own the lines can be captured without any of the chart behind them.
  // Both ways out select page 0 again, or the later drawing would go to the hidden page.
  platform::DrawPageSet(1);
  platform::GraphicsClear();
  platform::Line(kLeft, Y(g.FP), kRight, Y(g.FP), kLineColour);
  platform::Line(kLeft, Y(g.FP), kRight, Y(g.TP), kLineColour);
  if (Y(g.TP) < 0 || Y(g.FP) < 0) {
    platform::DrawPageSet(0);
    LinesOutsideTell("経費、固定費の金額が図に入りません | |  スケール倍率を大きくして下さい", 25);
    return false;
  }
  run.plan = platform::ImageGet(kLeft, Y(g.FP), kRight, Y(g.TP));
  // The smaller row is the image's top. That is TP's row while costs rise with sales, but FP's
  // when MR is above 1 and the line falls.
  run.planTop = std::min(Y(g.FP), Y(g.TP));
  platform::DrawPageSet(0);
  return true;
}

// The view and window let the loop use box dots directly, sales b across and height a, at
// multiples of 5 from 5 to 335. Both are reset because the drawing that follows uses screen
// coordinates.
void Shading(const ChartRun& run) {
  platform::View(kLeft, kTop, kRight, kBottom);
  platform::WindowSet(0, 0, kBox, kBox);
  for (int a = kShadeStep; a < kBox; a += kShadeStep)
    for (int b = kShadeStep; b < kBox; b += kShadeStep)
      if (const int c = ShadeColour(run.g, a, b)) platform::Pset(b, a, c);
  platform::WindowReset();
  platform::ViewReset();
}

void LineLabels(const ChartRun& run) {
  const ChartGeometry& g = run.g;
  chart::FontColorSet(kTitleColour);
  chart::KanjiTextDrawAt(215, float(Y(g.Fy) + 16), "損失", 10);
  chart::KanjiTextDrawAt(515, float(Y(g.TCy) - 12), "利益", 10);
  chart::KanjiTextDrawAt(590, float(Y(g.Fy)), "固定費線", 12);
  chart::KanjiTextDrawAt(590, float(Y(g.TCy) - 8), "変動費線", 12);
  chart::KanjiTextDrawAt(590, kTop, "素収益線", 12);
  chart::KanjiTextDrawAt(350, 380, "(素  収  益)", 13);
  chart::FontDirectionSet(1);
  chart::KanjiTextDrawAt(180, 260, "(費用.損益.素収益)", 13);
  chart::FontDirectionSet(0);
}

void MarkerPut(const ChartRun& run) { platform::ImagePut(run.marker, kColumnTop, run.column); }
void PlanPut(const ChartRun& run) { platform::ImagePut(kLeft, run.planTop - run.offset, run.plan); }

// The first put erases the column at the old marker, so the marker may change only after it; the
// panels are redrawn with the new value before the column returns.
void MarkerMove(ChartRun& run, double to) {
  MarkerPut(run);
  run.marker = to;
  SalesPointPanel(run);
  InvestmentPlanPanel(run);
  MarkerPut(run);
}

// A positive shift raises the lines, since PlanPut subtracts the offset from the top row. The
// sales panel stays as it is: SalesPointAt uses the department's own fixed cost, which the plan
// does not touch.
void PlanShift(ChartRun& run, double by) {
  PlanPut(run);
  run.offset += by;
  PlanPut(run);
  InvestmentPlanPanel(run);
}

void HardCopy() {
  // The counter is compared with its value before this copy, so bytes dropped earlier do not raise
  // the message.
  const uint64_t dropped = chart::PrinterPortDroppedBytes();
  chart::ScreenHardCopy(7, 0, kHardCopyBoxText);
  if (chart::PrinterPortDroppedBytes() != dropped) ui::MessageBox(1, kPrinterNotReadyText, 10, 20, 14, 62, "", "", "");
}

}  // namespace

ChartRun ChartRunOf(const Department& d, int K, Money dF, Money MR) {
  ChartRun run;
  run.department = d;
  run.g = ChartGeometryOf(d, K, dF, MR);
  run.marker = std::clamp(d.S.ToDouble() * run.g.SC + kLeft, double(kLeft), double(kRight));
  const KeySteps yen = KeyStepsOf(d.B);
  // Converted to dots once, so the key loop never handles yen: with B = 3725806 at K 1, 20000 yen
  // is about 1.06 dots and 200000 about 10.6.
  run.steps = {yen.small * run.g.SC, yen.big * run.g.SC};
  return run;
}

bool ChartDraw(ChartRun& run) {
  const ChartGeometry& g = run.g;
  const auto& col = State().col;
  FontsLoad();
  ui::WindowOpen(kProgressWindow, 10, 5, 13, 22, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "図作成中");
  ui::WindowPrintAt(2, 3, "分析図作成中");

  FramedBox(1, 1, 638, 398, 4, col[3]);
  FramedBox(kLeft, kTop, kRight, kBottom, 7, col[4]);
  platform::Line(kLeft, kBottom, kRight, kTop, kLineColour);
  Titles(run);
  Axes(run);
  PanelsDraw(run);
  Lines(run);
  if (g.plan) {
    if (!PlanLinesKeep(run)) return false;
    PlanPanelDraw(run);
  }
  platform::ScreenModeSet(88);
  // Taken after Lines has drawn the break-even line and before Shading, so no shading dots enter
  // the marker's image. It is one dot wide and stops short of the box's frame.
  run.column = platform::ImageGet(kLeft + g.BE, kColumnBottom, kLeft + g.BE, kColumnTop);
  Shading(run);
  LineLabels(run);
  MarkerPut(run);
  // PlanPut reads the offset, so it must be 0 before the plan's first put.
  run.offset = 0;
  // Without a plan too: TP is then the department's own cost at MR.
  if (Y(g.TP) < 0) {
    LinesOutsideTell("固定費の金額が図に入りません| |  スケール倍率を大きくして下さい", 30);
    return false;
  }
  if (g.plan) PlanPut(run);
  ui::WindowClose(kProgressWindow);
  // ChartKeys shows the mouse again when it ends, so a successful draw has to be followed by it.
  ui::MouseHide();
  return true;
}

// Small steps stop at the box's edge, while a big step that would come too near an edge is
// ignored: with big at 10.6, Up needs a marker right of 228.6 and Down one left of 522.4.
void ChartKeys(ChartRun& run) {
  const double left = kLeft, right = kRight;
  const double small = run.steps.small, big = run.steps.big;
  for (;;) {
    const std::string k = ui::KeyWait();
    const double x = run.marker;
    if (k == ui::ExtendedKey(ui::key::Left)) {
      MarkerMove(run, x > left + small ? x - small : left);
    } else if (k == ui::ExtendedKey(ui::key::Right)) {
      MarkerMove(run, x < right - small ? x + small : right);
    } else if (k == ui::ExtendedKey(ui::key::Up)) {
      if (x > left + 10 + big) MarkerMove(run, x - big);
    } else if (k == ui::ExtendedKey(ui::key::Down)) {
      if (x < right - 11 - big) MarkerMove(run, x + big);
    } else if (k == ui::ExtendedKey(ui::key::PageDown)) {  // ROLL UP: the fixed cost grows
      // The position after the shift is tested first, so the plan line's right end stays below the
      // box's top; the branch below keeps the fixed-cost line above the bottom in the same way.
      if (run.g.plan && Y(run.g.TP) - run.offset - small > kTop) PlanShift(run, small);
    } else if (k == ui::ExtendedKey(ui::key::PageUp)) {  // ROLL DOWN
      if (run.g.plan && Y(run.g.FP) - run.offset + small < kBottom) PlanShift(run, -small);
    } else if (k == ui::ExtendedKey(ui::key::F10)) {
      HardCopy();
    } else if (k == std::string(1, ui::key::Enter) || k == std::string(1, ui::key::Esc)) {
      platform::CursorShow(true);
      ui::MouseShow();
      return;
    }
  }
}

}  // namespace breakeven
