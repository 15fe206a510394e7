// The dialog of a chart run: the department, an investment plan (a change
// of the fixed cost and a forecast marginal profit ratio) and the scale.
//
// The focus is on one of three buttons or in one of two edit fields and
// moves as the keys below say; the list and the scale choice move with Up
// and Down while their button has the focus. Confirming is Enter on "確認";
// Esc ends the run. The fixed-cost change is kept for the next run's dialog
// (ProgramState::dF).
#pragma once

#include "analysis/breakeven/figures.h"

namespace breakeven {

struct ChartChoice {
  int record = 1;  // 1 to kRecords
  int K = 1;       // the scale choice: 1, 2 or 3 ("１倍", "２倍", "４倍")
  Money dF;        // the plan's fixed-cost change
  Money MR;        // the forecast marginal profit ratio, a fraction
};

// Runs the dialog over the figures; true when it was confirmed on a record
// whose break-even sales are above 0. A record with 0 or less is refused
// with its message. The dialog's window is closed when this returns.
bool ChartDialog(const BreakEvenFigures& figures, ChartChoice& choice);

// The forecast ratio field's text for a record: MarginalRatioText, after
// "データが０円です" when the record's break-even sales are 0.
std::string MarginalRatioDefault(const Department& d);

}  // namespace breakeven
