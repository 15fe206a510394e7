// The program DORNU, the raised-livestock ledger: its start-up, the tables it
// opens under their file numbers and its menu table.
//
// DORNU traps no error: an engine or DOS error ends it with the number, and
// what the interrupted action had written is rolled back (ui/shell.h). Every
// action that writes more than one row waits for nothing between its first
// write and its last, so that it lands whole at the next wait for a key.
#pragma once

#include <string>

#include "ui/menutable.h"

namespace livestock {

// File numbers, as every part of the program opens them.
constexpr int kFileGenkin = 1;
constexpr int kFileDornui = 2;
constexpr int kFileKamoku = 3;
constexpr int kFileGenka = 4;
constexpr int kFileTrofe = 5;
constexpr int kFileBumon = 6;
constexpr int kFileIbumon = 9;
constexpr int kFileTekiyou = 11;

// The program's entry; never returns (the editing loop leaves only by a
// hand-over).
[[noreturn]] void LivestockLedgerStart();
// DORNUI, BUMON, KAMOKU, TEKIYOU and IBUMON from SUI.DAT.
void LivestockTablesOpen();

// The menu table of the running program, and its bar made again.
ui::MenuTable& LivestockMenu();
void LivestockMenuDefine();

// The answer in a year-end window to its push buttons 1 ("書込") and 2
// ("中止"): a press, or Enter on the focused one; Esc is 2. Up and Down
// (vertical) or Left and Right move the focus to 1 and 2. A menu choice is
// not taken up there: the bar is made again and the question stays.
bool WriteAnswered(bool vertical);

std::string SuiDat();
std::string TouDat();

}  // namespace livestock
