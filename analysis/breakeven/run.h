// One chart run after its dialog: the department and choices it draws, the
// sales marker, the plan's fixed-cost shift and the images the keys put.
#pragma once

#include "analysis/breakeven/arith.h"
#include "platform/draw.h"

namespace breakeven {

struct ChartRun {
  Department department;
  ChartGeometry g;
  double marker = kLeft;  // SalesMarker: screen x, kLeft..kRight, put at the nearest dot
  double offset = 0;      // PlanOffset: dots the plan's fixed cost moved up
  KeySteps steps;         // in dots
  platform::Image column;  // the break-even column, one dot wide
  platform::Image plan;    // the plan's two lines
  double planTop = 0;      // the plan image's top edge at offset 0
};

}  // namespace breakeven
