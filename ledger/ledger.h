// The program VARD2: start-up, the tables it opens, the menu bar, the
// departments, the registration of opening book values and the ledger totals.
#pragma once

#include <string>

namespace ledger {

// The program's entry; never returns (the editing loop leaves only by a
// hand-over).
[[noreturn]] void LedgerStart();

// Opens GENKA, SAISYU, KISYUTYOBOKAKAKU and kanougendo with their indexes;
// an index the file lacks is created as the catalogue defines it and set.
// An index the stored rows cannot take is a damaged file: a box names it
// and the opening ends with 88. It is the program's open step: any error
// that leaves it is told and closes all files, then starts QEV.EXE when it
// is there, else ends the program with status 1.
void LedgerTablesOpen();

// The SAISYU record numbered k into slot k (k = 1-9), the first of a number
// in NOIDX order; slots without one stay empty (no limit).
void KindLimitTableLoad();
// Opens BUMON and reads up to six departments; without any it tells the
// operator and hands over to the main menu.
void DepartmentsLoad();
void OpeningValuesRegister();
void LedgerTotalsCompute();

// Every module of the ledger back to the state before start-up (tests).
void LedgerModuleReset();

// The database file of the ledger's tables.
std::string SuiDat();
std::string TouDat();

}  // namespace ledger
