// Asset rows as the ledger holds them: the GENKA record and the figures
// computed beside it, the five slots of the page, the ledger totals, the nine
// asset kinds, era years, elapsed years and the useful-life rates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/era_year.h"
#include "base/text.h"
#include "db/layout.h"
#include "db/money.h"
#include "db/tables.h"
#include "ledger/arith.h"
#include "ui/shell.h"

namespace ledger {

// File numbers of the ledger's tables.
constexpr int kFileSaisyu = 1;
constexpr int kFileGenkin = 2;
constexpr int kFileTrofe = 3;
constexpr int kFileGenka = 5;
constexpr int kFileBumon = 6;
constexpr int kFileKisyu = 10;
constexpr int kFileKanou = 11;
constexpr int kFileNovar = 14;

constexpr int kPageSlots = 5;

// The figures computed for one record.
struct DepreciationRow {
  double ElapsedYears = 0.0;
  Money Rate;
  Money ShownOpeningValue;
  Money OpeningBookValue;
  int16_t Months = 0;
  Money ClosingBalance;
  Money YearDepreciation;
  Money BusinessPart;
  Money DepreciableLimit;
  Money AccumulatedToLastYear;
  Money AnnualDepreciation;
  Money AutomaticOpeningValue;
};

struct AssetSlot {
  db::Record record{db::kGenkaLayout};
  DepreciationRow row;
};

struct LedgerTotals {
  Money SYUT, SYOK, DepreciableLimit, AnnualDepreciation, AccumulatedToLastYear, ShownOpeningValue,
      BusinessPart, HouseholdPart, YearDepreciation, ClosingBalance;
  bool operator==(const LedgerTotals&) const = default;
};

struct AssetKind {
  const char* name;         // SYUR
  const char* account;      // AccountCode of the asset
  const char* accountName;  // as postings and checks name it
};
constexpr int kAssetKinds = 9;
// Kinds 1 to 9; entry 0 is the empty kind.
const std::array<AssetKind, kAssetKinds + 1>& AssetKinds();
// 1-9 for one of the nine names (trailing blanks ignored), else 0.
int AssetKindOf(const std::string& syur);
// The kind of a GENKA record as it is compared and printed: zero bytes of a
// field never written count as blanks, trailing blanks go.
std::string KindText(const db::Record& genka);
// The nine names in kind order, as the kind choices offer them.
std::vector<std::string> AssetKindNames();

struct UsefulLife {
  int16_t life;
  float rate;
};
constexpr int kUsefulLives = 44;
const std::array<UsefulLife, kUsefulLives>& UsefulLifeTable();
// The rate of a useful life as Money; false (rate untouched) for a life
// the table has no entry for.
bool RateOfLife(int life, Money& rate);

// Era years are read and written as base/era_year.h says.
using base::EraOf;
using base::kEraHeisei;
using base::kEraShowa;
// The year number written after the era.
int EraYearNumber(const std::string& eraYear);
// A disposal year read with its era, as a Heisei year number (a Showa year
// lies before every Heisei fiscal year); false when the field holds no
// disposal (no era, or a year of 0).
bool DisposalHeiseiYear(const std::string& hain, int& heiseiYear);
// Whole bytes of zero, as a record that was never written holds them.
using base::AllZeroBytes;

// What the ledger keeps for the program's life.
struct LedgerState {
  std::array<AssetSlot, kPageSlots + 1> page;  // LedgerPage: slots 1-5; 0 is the work record
  LedgerTotals totals;
  std::array<db::Record, kAssetKinds + 1> kindLimits;  // KindLimitTable, slots 1-9
  std::vector<db::Record> departments;                 // DepartmentTable, up to six
  int currentSlot = 1;
  bool SimulationActive = false;
  int SimulationYear = 0;
  bool SearchMode = false;
  bool KindTotalsMode = false;
  LedgerState();
};
LedgerState& Ledger();
void LedgerReset();

// FiscalYear of the hand-over block; the year elapsed years count to.
using ui::FiscalYear;
int YearInForce();

// Years of use up to the end of a year, the first year counted in twelfths;
// 0 for a record without an era.
double ElapsedYearsOf(const db::Record& genka, int year);

void AssetElapsedYears(int slot);
// A life the table lacks gives a rate of 0.
void AssetRateLookup(int slot);

void RowTotalsAdd(int slot);
void RowTotalsSubtract(int slot);
void RowTotalsAdd();
void RowTotalsSubtract();

void PageShiftDown();
void PageShiftUp();
// A slot holding an empty record numbered no.
void SlotEmpty(int slot, int16_t no);

}  // namespace ledger
