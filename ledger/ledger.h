// The program VARD2: start-up, the tables it opens, the menu bar, the
// departments, the registration of opening book values and the ledger totals.
#pragma once

#include <string>

#include "platform/errors.h"

namespace ledger {

// The program's entry; never returns (the editing loop leaves only by a
// hand-over).
[[noreturn]] void LedgerStart();

// Opens GENKA, SAISYU, KISYUTYOBOKAKAKU and kanougendo with their indexes;
// a missing "noidx" on kanougendo is created and the setting retried.
void LedgerTablesOpen();
// The handler in force while the tables are opened: closes all files and
// starts QEV.EXE when it is there, else ends the program.
[[noreturn]] void LedgerErrorHandler(const platform::BasicError& error);

// Up to nine SAISYU records, the n-th into slot n.
void KindLimitTableLoad();
void MenuBarDefine();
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
