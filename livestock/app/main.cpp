// DORNU: the raised-livestock ledger.
#include "livestock/livestock.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "DORNU.EXE", livestock::LivestockLedgerStart); }
