/*
 * Paints the framed panels of labels and figures and sets the colour table their fill comes from.
 * A full draw puts down frames and labels, then calls a value function that wipes just its value
 * column and rewrites it, so that function can run again alone when the marker or the plan's
 * offset changes. The fill is read from the shared program state at each drawing, so a style must
 * be applied before the panels are drawn.
 */
#include "analysis/breakeven/panels.h"

#include <initializer_list>

#include "analysis/breakeven/state.h"
#include "chart/font.h"
#include "platform/draw.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace breakeven {

namespace {

constexpr int kFrameColour = 5;
constexpr int kLabelX = 7, kValueX = 105;
constexpr int kValueColour = 7, kPlanColour = 6;

int PanelFill() { return State().col[4]; }

struct Label {
  int y;
  const char* text;
  int size;
};

void Labels(std::initializer_list<Label> labels) {
  for (const Label& l : labels) chart::KanjiTextDrawAt(kLabelX, float(l.y), l.text, l.size);
}

}  // namespace

void FramedBox(int x1, int y1, int x2, int y2, int frame, int fill) {
  // The fill stops one dot inside the frame: for (2, 56) to (171, 183) it covers x 3 to 170 and y
  // 57 to 182.
  platform::LineBoxFill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill);
  platform::LineBox(x1, y1, x2, y2, frame);
}

void PanelsDraw(const ChartRun& run) {
  FramedBox(2, 56, 171, 183, kFrameColour, PanelFill());
  FramedBox(2, 183, 171, 237, kFrameColour, PanelFill());
  ui::TextColorSet(7, 0);
  chart::FontColorSet(kValueColour);
  Labels({{60, "売上高", 14},
          {78, "固定費", 14},
          {96, "変動費", 14},
          {114, "利益", 14},
          {132, "損益分岐点", 14},
          {150, "限界利益率", 14},
          {168, "損益分岐点比率", 13},
          {186, "Ｓ売上高", 14},
          {204, "Ｓ利益", 14},
          {222, "Ｓ損益分岐点比率", 12}});
  // The two value functions select no font themselves; they draw in whichever is current.
  chart::FontSelect(2);
  const ActualFigures a = ActualFiguresOf(run.department);
  chart::FontTextDrawAt(kValueX, 60, AmountField(a.S));
  chart::FontTextDrawAt(kValueX, 78, AmountField(a.F));
  chart::FontTextDrawAt(kValueX, 96, AmountField(a.V));
  chart::FontTextDrawAt(kValueX, 114, AmountField(a.profit));
  chart::FontTextDrawAt(kValueX, 132, AmountField(a.B));
  chart::FontTextDrawAt(kValueX, 150, RatioField(a.marginalRatio));
  chart::FontTextDrawAt(kValueX, 168, RatioField(a.breakEvenRatio));
  SalesPointPanel(run);
}

void SalesPointPanel(const ChartRun& run) {
  const SalesPointFigures s = SalesPointAt(run.g, run.marker);
  // Wipes the old values but keeps the labels left of 105 and the frame at 171 and 237.
  platform::LineBoxFill(105, 186, 170, 236, PanelFill());
  chart::FontColorSet(kValueColour);
  chart::FontTextDrawAt(kValueX, 186, AmountField(s.A));
  chart::FontTextDrawAt(kValueX, 204, AmountField(s.profit));
  chart::FontTextDrawAt(kValueX, 222, RatioField(s.breakEvenRatio));
}

void PlanPanelDraw(const ChartRun& run) {
  if (!run.g.plan) return;
  FramedBox(2, 237, 171, 383, kFrameColour, PanelFill());
  chart::FontColorSet(kPlanColour);
  chart::KanjiTextDrawAt(15, 240, "投資計画", 14);
  Labels({{258, "売上高", 14},
          {276, "固定費", 14},
          {294, "変動費", 14},
          {312, "利益", 14},
          {330, "損益分岐点", 14},
          {348, "限界利益率", 14},
          {366, "損益分岐点比率", 13}});
  InvestmentPlanPanel(run);
}

void InvestmentPlanPanel(const ChartRun& run) {
  if (!run.g.plan) return;
  const PlanFigures p = PlanFiguresAt(run.g, run.marker, run.offset);
  // From the first value's top line to the last one's bottom line: the
  // font's glyphs reach above 260 and below 375.
  platform::LineBoxFill(105, 258, 170, 377, PanelFill());
  chart::FontColorSet(kPlanColour);
  // Amounts are worked back from dots, so they are shown to the nearest thousand: a fixed cost of
  // 530,000 at a 60 % ratio breaks even at 883,333, shown as 883,000.
  chart::FontTextDrawAt(kValueX, 258, AmountField(ThousandRound(p.sales)));
  chart::FontTextDrawAt(kValueX, 276, AmountField(ThousandRound(p.fixed)));
  chart::FontTextDrawAt(kValueX, 294, AmountField(ThousandRound(p.variable)));
  chart::FontTextDrawAt(kValueX, 312, AmountField(ThousandRound(p.profit)));
  // At a ratio of 0 the plan's cost line runs parallel to the sales line, so there is no point to
  // show.
  chart::FontTextDrawAt(kValueX, 330, p.breakEven ? AmountField(ThousandRound(*p.breakEven)) : kFieldBlank);
  chart::FontTextDrawAt(kValueX, 348, RatioField(p.marginalRatio));
  chart::FontTextDrawAt(kValueX, 366, RatioField(p.breakEvenRatio));
}

void ChartColorDialog() {
  // The empty entry takes index 0, so the styles count from 1; cancelling replaces an earlier
  // choice with 0.
  State().colourStyle = ui::ListPick({"", "カラー １", "カラー ２", "カラー ３"}, 3, "カラー");
  ChartColorApply();
}

void ChartColorApply() {
  ProgramState& s = State();
  switch (s.colourStyle) {
    case 0:
    case 1: s.col = {0, 0, 0, 0, 0}; break;
    case 2: s.col = {0, 10, 0, 9, 0}; break;
    default: s.col = {0, 10, 11, 9, 8}; break;
  }
}

}  // namespace breakeven
