// MELKA: the cover page tool.
#include "cover/cover.h"
#include "ui/shell.h"

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "MELKA.EXE", cover::CoverToolStart); }
