// VARD2: the depreciation asset ledger.
#include "ledger/ledger.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "VARD2.EXE", ledger::LedgerStart); }
