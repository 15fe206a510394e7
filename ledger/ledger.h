// The program VARD2: start-up, the tables it opens, the menu bar, the
// departments, the registration of opening book values and the ledger totals.
#pragma once

#include <string>

namespace ledger {

// The program's entry; never returns (the editing loop leaves only by a
// hand-over).
[[noreturn]] void LedgerStart();

// Opens GENKA, SAISYU, KISYUTYOBOKAKAKU and kanougendo with their indexes;
// a missing "noidx" on kanougendo is created and the setting retried. It is
// the program's open step: any other error closes all files and starts
// QEV.EXE when it is there, else ends the program with its number.
void LedgerTablesOpen();

// Up to nine SAISYU records, the n-th into slot n.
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
