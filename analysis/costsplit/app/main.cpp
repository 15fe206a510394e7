// TENSALO: the fixed and variable cost decomposition.
#include "analysis/costsplit/start.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "TENSALO.EXE", costsplit::CostSplitMain); }
