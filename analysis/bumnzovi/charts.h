// The chart screens: a comparison (line or bar), a composition pie and a
// distribution scatter of what Shown() holds, drawn by the chart engine on
// the 640x400 screen; and the two chart options of menu 4.
//
// Each screen closes every open file, clears both screens, selects display
// mode 88 (a refused mode is told and nothing drawn), draws, then waits:
// Return or Esc leaves (both screens cleared), f·10 prints a hard copy.
// What the engine finds wrong in the data (no series, no department) it
// keeps in its error word and draws nothing; the screen still waits.
#pragma once

#include <string>

#include "chart/chart.h"

namespace bumnzovi {

// mode 1 the fixed items, 2 the chosen items, 3 the chosen items per unit.
void ComparisonChartScreen(int series, int mode);
void PieChartScreen(const std::string& itemName);
void ScatterChartScreen(const std::string& xTitle, const std::string& yTitle);

// The frames, titles and legend window every chart of the program shares,
// in the colours of the graph options.
void ChartEnvironmentPrepare(chart::ChartEnvironment& env);

// Line (Esc too) or bar charts, asked in a message box.
void GraphTypeToggle();
// Colour style 1 to 3 picked from a list (0 when cancelled), then applied.
void GraphColorDialog();
// Style 0 or 1: black windows; 2: chart window 10, data window 0; 3: 10, 11.
void GraphColorApply(int style);

}  // namespace bumnzovi
