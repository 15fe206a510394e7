// The item selection list: the list rows of Items() in a box of 18 rows,
// each with its selection number; Return on a row chooses it into the first
// free of the 15 slots, or frees its slot again.
//
// Keys: Up and Down move the cursor and scroll at the box's edges (with 29
// rows the top row ranges over 1 to 12; with 18 the list never scrolls);
// ROLL UP and ROLL DOWN move by 15 rows; Tab goes between the list and the
// buttons, Left and Right between "<確認>" and "<中止>"; Up on the buttons
// goes back to the list's last row. Return on "<確認>" or Esc anywhere
// leaves keeping the slots; Return on "<中止>" cancels.
#pragma once

namespace bumnzovi {

// Fills Items().slots; cancelled becomes -1 on "<中止>" and is left as the
// caller put it otherwise. The screen is cleared on leaving.
void ItemSelectionList(int& cancelled);

// Items() made for a list of count rows, list row r standing for work row
// map(r) and titled with its name cut to 19 bytes.
void ItemListMake(int count, int (*map)(int));

}  // namespace bumnzovi
