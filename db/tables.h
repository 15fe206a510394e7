// The tables the programs share: their layouts (each program's own copy is
// one of these), the database file that holds each, and their indexes.
#pragma once

#include <string>
#include <vector>

#include "db/engine.h"
#include "db/layout.h"

namespace db {

inline constexpr const char* kSuiDat = "SUI.DAT";  // ledgers and master tables
inline constexpr const char* kTouDat = "TOU.DAT";  // journal side

// TOU.DAT
extern const RecordLayout kGenkinLayout;          // GENKIN, journal lines, 85 bytes
extern const RecordLayout kTrofeLayout;           // TROFE, adjusting-entry links, 10
extern const RecordLayout kNovartaisyakuLayout;   // NOVARTAISYAKU, opening balance sheet, 33
extern const RecordLayout kBunsekisoukatuLayout;  // BUNSEKISOUKATU, analysis summary, 86
extern const RecordLayout kBunaomodoLayout;       // bunaomodo, unsold-products mode, 2

// SUI.DAT
extern const RecordLayout kGenkaLayout;       // GENKA with MEIS of 25 bytes (asset ledger), 127
extern const RecordLayout kGenkaLayoutLong;   // GENKA with MEIS of 27 bytes (livestock ledger), 129
extern const RecordLayout kSaisyuLayout;      // SAISYU, 6
extern const RecordLayout kKisyutyobokakakuLayout;  // KISYUTYOBOKAKAKU, 10
extern const RecordLayout kKanougendoLayout;  // kanougendo, 10
extern const RecordLayout kBumonLayout;       // BUMON, 20
extern const RecordLayout kKyunentorokuLayout;  // KYUNENTOROKU, 31
extern const RecordLayout kGiskenosiLayout;   // giskenosi, 61
extern const RecordLayout kSikinguriLayout;   // sikinguri, 129
extern const RecordLayout kSikintansyukuLayout;  // sikintansyuku, 2
extern const RecordLayout kRoudouLayout;      // ROUDOU, 20
extern const RecordLayout kDornuiLayout;      // DORNUI, 94
extern const RecordLayout kKamokuLayout;      // KAMOKU, 19
extern const RecordLayout kTekiyouLayout;     // TEKIYOU, 20
extern const RecordLayout kIbumonLayout;      // IBUMON, 4
extern const RecordLayout kVariableRatioLayout;  // VariableRatio, 4
extern const RecordLayout kBukamokuLayout;    // bukamoku, 31
extern const RecordLayout kTekbikLayout;      // tekbik, 50
extern const RecordLayout kDornuiwimpaLayout;  // DORNUIWIMPA, 112
extern const RecordLayout kKeieikeisuuLayout;  // KEIEIKEISUU, 32
extern const RecordLayout kEinokeikakuLayout;  // einokeikaku, 34
extern const RecordLayout kKantan2Layout;     // KANTAN2, 43

struct TableDef {
  const char* layoutName;  // the table's name, or a name of its own for a second layout
  const char* table;
  const char* dbFile;      // kSuiDat or kTouDat
  const RecordLayout* layout;
  std::vector<IndexDef> indexes;  // as a data set of the current version has them
};

// Every shared table, one entry per layout.
const std::vector<TableDef>& TableCatalogue();
// By layout name (the table's name, or "GENKA27"), without regard to case.
const TableDef* TableDefFind(const std::string& layoutName);

// Indexes the books outside leave on GENKIN (their columns are this
// system's choice); a fixture may create them for the repair tool.
const std::vector<IndexDef>& GenkinOutsideIndexes();

}  // namespace db
