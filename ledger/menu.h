// VARD2's menu bar as one table: the seven titles and their items, the
// shortcuts F1, F4 and F5, and what every item does.
#pragma once

#include "ui/menutable.h"

namespace ledger {

// A fresh table, as the program starts with it.
ui::MenuTable LedgerMenuTable();
// The table of the running program (the one its bar was made from).
ui::MenuTable& LedgerMenu();

}  // namespace ledger
