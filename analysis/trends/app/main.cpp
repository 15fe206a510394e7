// ZOVI1 and ZOVI1B: the statement trend and cash-flow charts.
#include "trends.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
  return ui::ProgramMain(argc, argv, trends::kSecondBuild ? "ZOVI1B.EXE" : "ZOVI1.EXE", trends::StatementChartMain);
}
