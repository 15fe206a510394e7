// BUMNZOVI: the department comparison graphs.
#include "analysis/bumnzovi/bumnzovi.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
  return ui::ProgramMain(argc, argv, "BUMNZOVI.EXE", bumnzovi::DepartmentComparisonMain);
}
