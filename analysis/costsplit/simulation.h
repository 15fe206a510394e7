// The simulation switch: a window of two-state buttons that picks the set
// shown (the current year or the simulation) and fills the simulation in one
// of four ways, then a window for the simulation's main-product sales.
//
// - "本年度費用" shows the current year as it stands.
// - "シミュレーション" alone shows the simulation as it stands.
// - "書込み": the current account names with no amounts; "本年度コピー": the
//   current rows and ratios (positions mapped by the simulation's row
//   count) with row 60's sales; both keep at most 49 accounts and say so.
// - "資金繰りコピー": the cash-flow plan or its draft (sikinguri, NENNO 1
//   or 3): sales lines summed into department 1's sales, cost lines as rows
//   with their thirteen amounts summed into department 1 (the first record
//   of each name only), then the four imputed-cost rows and an empty one;
//   at most 44 cost lines. The whole-farm column is then not derived.
// - "ファイル読込み": the simulation saved before (rows from 101, the
//   sales of 160, the headings and display mode of 201-207, ratios from
//   1001, and the variable and fixed totals of 185 and 187 as saved).
// Every way but a cancelled one ends in the sales window; Esc or a menu
// choice closes a window without changing the set shown (a menu choice
// stays pending for the key loop).
#pragma once

namespace costsplit {

void SimulationSwitch();

}  // namespace costsplit
