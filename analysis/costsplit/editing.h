// The key loop of TENSALO: each round one mouse-aware number entry at the
// cursor's cell (chart/mouseinput.h), then the key that ended it.
//
// - Return stores: a cost cell (columns 50 and 69, simulation only) takes
//   the typed number, 0 when nothing was typed; a ratio cell (53 and 72)
//   takes it only when something was typed. Then the cursor goes down a row;
//   on the last row (21) the table scrolls while accounts remain below.
//   Typing on the total row or an empty row stores nothing.
// - Up and Down move and scroll alike without storing; Tab swaps the
//   department pairs 1-2 and 4-5; Right and Left move over the cells and
//   shift the departments at the ends; Esc saves and hands over.
// - An entry that ends without a store after typing redraws its row.
// - The menu: "Q" saves and hands over as Esc; the two clears ask first;
//   "ｼﾐｭﾚｰｼｮﾝ切替" switches sets; "PRINT" prints whatever its item.
#pragma once

#include <string>

#include "ui/menutable.h"

namespace costsplit {

// The three menus, no shortcuts.
ui::MenuTable CostSplitMenuTable();

// One round of the loop: the entry and its key.
void CostSplitRound();
// The loop; leaves only by the hand-over.
[[noreturn]] void CostSplitLoop();

// The cursor back on a cell of the shown set after a switch: a cost cell
// becomes the ratio cell beside it in the current year, and the top row
// comes down so that the last account can still reach row 21.
void CursorAfterSwitch();

}  // namespace costsplit
