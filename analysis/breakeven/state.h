// What the break-even chart keeps for the whole run of the program: the
// figures of the last chart run, the plan's fixed-cost change offered again
// in the next one, the colour style and the colour table it sets.
#pragma once

#include <array>

#include "analysis/breakeven/figures.h"

namespace breakeven {

struct ProgramState {
  BreakEvenFigures figures;
  Money dF;             // the plan's fixed-cost change of the last chart run
  int colourStyle = 0;  // 0 to 3
  // COL(1..4): COL(3) paints the outside of the chart box, COL(4) the box
  // and the panels; COL(1) and COL(2) are set but not used.
  std::array<int, 5> col{};
};

ProgramState& State();

}  // namespace breakeven
