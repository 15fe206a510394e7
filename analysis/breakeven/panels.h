// The three value panels left of the chart box, and the colour styles.
//
// The upper panel shows the department's own figures once; the lower one the
// figures at the sales marker, redrawn at every marker move; the plan panel,
// only with an investment plan, the plan's figures at the marker, redrawn
// at every marker move and every shift of the plan's fixed cost. Labels are
// kanji from the character generator; values are drawn in the current font
// (font 2), so without a font file they are not drawn.
#pragma once

#include "analysis/breakeven/run.h"

namespace breakeven {

// The upper and lower panels with their labels and values.
void PanelsDraw(const ChartRun& run);
// The lower panel's values at the marker.
void SalesPointPanel(const ChartRun& run);
// The plan panel with its labels and values (nothing without a plan).
void PlanPanelDraw(const ChartRun& run);
// The plan panel's values at the marker and the plan's offset.
void InvestmentPlanPanel(const ChartRun& run);

// A box in colour frame whose inside is filled with colour fill.
void FramedBox(int x1, int y1, int x2, int y2, int frame, int fill);

// The operator's choice of a colour style ("カラー １" to "カラー ３"; 0 when
// cancelled), kept for the whole run of the program, then ChartColorApply.
void ChartColorDialog();
// COL(1..4) from the style: 0 and 1 (0, 0, 0, 0), 2 (10, 0, 9, 0), 3
// (10, 11, 9, 8).
void ChartColorApply();

}  // namespace breakeven
