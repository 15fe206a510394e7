/*
 * Fills the current set from the summary, ratio and department tables, and deletes stored ratios
 * when a set is cleared. The tables must be open and their indexes set before the loads run,
 * because the reads follow index order. The account load also fixes the account count, on which
 * ratio positions and the range of the current clear depend.
 */
#include "analysis/costsplit/books.h"

#include <string>

#include "analysis/costsplit/arith.h"
#include "analysis/costsplit/costsplit.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ui/shell.h"

namespace costsplit {

namespace summary = db::bunsekisoukatu;
namespace ratio = db::variableratio;

namespace {

// The 79 account rows plus the total row that follows them.
constexpr int kSummaryRowsKept = kCurrentAccounts + 1;
constexpr int16_t kCurrentRatioRowsEnd = 1000;
constexpr int16_t kSimulationRatioFirst = 1001;

}  // namespace

void CostTablesOpen() {
  ui::HandOverLastWordSet(3);
  const std::string data = ui::DataPath();
  if (!db::TableIsOpen(kFileSummary)) db::CatalogueTableOpen(data, "BUNSEKISOUKATU", kFileSummary);
  if (!db::TableIsOpen(kFileDepartments)) db::CatalogueTableOpen(data, "BUMON", kFileDepartments);
  if (!db::TableIsOpen(kFileRatios)) db::CatalogueTableOpen(data, "VariableRatio", kFileRatios);
}

void CostTablesIndexSet() {
  db::IndexSet(kFileSummary, "noidx");
  db::IndexSet(kFileDepartments, "BUIDX");
  db::IndexSet(kFileRatios, "NOIDX");
  // DepartmentsLoad reads on from the current record without positioning the table itself, so the
  // first department must be current here.
  db::MoveFirst(kFileDepartments);
}

void CostAccountsLoad() {
  DecompositionSet& s = State().current;
  s.Clear();
  int kept = 0;
  db::Record r(db::kBunsekisoukatuLayout);
  db::MoveFirst(kFileSummary);
  while (!db::TableEof(kFileSummary) && kept < kSummaryRowsKept) {
    db::RecordRetrieve(kFileSummary, r);
    const std::string name = r.Str(summary::KAMOKU);
    // Zero bytes count as blanks here, so a name padded with either still matches.
    if (base::Trim(base::ZeroBytesAsBlanks(name)) != "計") {
      CostRow& row = s.rows[size_t(++kept)];
      row.name = name;
      for (int c = 1; c <= kColumns; ++c) row.amount[size_t(c)] = r.Amount(summary::KIN, c);
      // Tested after the row is stored, so this row is kept and becomes the total.
      if (base::SjisMid(name, 5, 2) == "総生") break;
    }
    db::MoveNext(kFileSummary);
  }
  // The last row kept is the total, not an account: 21 rows give 20 accounts, and none give 0.
  s.accounts = kept > 0 ? kept - 1 : 0;

  db::IndexSet(kFileRatios, "NOIDX");
  db::SeekEqual(kFileRatios, {int16_t(1)});
  db::Record q(db::kVariableRatioLayout);
  // p counts the rows read, not their NO: rows 1, 2 and 5 fill positions 1, 2 and 3.
  for (int p = 1; p <= s.RatioCapacity() && !db::TableEof(kFileRatios); ++p) {
    db::RecordRetrieve(kFileRatios, q);
    if (q.I16(ratio::NO) >= kCurrentRatioRowsEnd) break;
    s.RatioSet(p, q.I16(ratio::RATIO));
    db::MoveNext(kFileRatios);
  }
}

void DepartmentsLoad() {
  CostSplitState& g = State();
  std::array<Heading, kColumns + 1>& h = g.current.headings;
  h = {};
  h[1].name = base::FitField("総 合", 16);
  db::Record r(db::kBumonLayout);
  // The Bof and Eof tests cover an empty table and one with fewer than six departments; headings
  // not reached keep their zero bytes.
  for (int k = 2; k <= kColumns && !db::TableBof(kFileDepartments) && !db::TableEof(kFileDepartments); ++k) {
    db::RecordRetrieve(kFileDepartments, r);
    h[size_t(k)].code = r.Str(db::bumon::BUMONO);
    h[size_t(k)].name = r.Str(db::bumon::BUMONN);
    db::MoveNext(kFileDepartments);
  }
  g.simulation.headings = h;
}

void CurrentRatiosClear() {
  DecompositionSet& s = State().current;
  SetRatiosClear(s, false);
  // With 20 accounts this is 120, so a stored row NO 121 survives the clear.
  const int last = kDepartments * s.accounts;
  db::Record q(db::kVariableRatioLayout);
  db::SeekGreaterOrEqual(kFileRatios, {int16_t(1)});
  // There is no MoveNext: the loop counts on each delete bringing up the following row.
  while (!db::TableEof(kFileRatios)) {
    db::RecordRetrieve(kFileRatios, q);
    if (q.I16(ratio::NO) > last) break;
    db::RecordDelete(kFileRatios);
  }
}

void SimulationRatiosClear() {
  SetRatiosClear(State().simulation, true);
  db::SeekEqual(kFileRatios, {kSimulationRatioFirst});
  while (!db::TableEof(kFileRatios)) db::RecordDelete(kFileRatios);
}

}  // namespace costsplit
