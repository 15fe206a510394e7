// ZOVIG: the break-even chart.
#include "analysis/breakeven/program.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "ZOVIG.EXE", breakeven::BreakEvenChartMain); }
