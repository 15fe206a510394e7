// RASTO: the blue-return settlement statements.
#include "statements/statements.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "RASTO.EXE", statements::StatementsMain); }
