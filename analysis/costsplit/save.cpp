/*
 * Writes the computed results back to the summary and ratio tables and hands over to the next
 * program. CostSplitSave saves the current set first and then the simulation, if it has rows.
 * Except when the ratio table is empty, rows go through SaveByKey, which needs the table's active
 * index to be the one on its number. CurrentRatiosSave selects that index for the ratio table, so
 * it has to run before the simulation's ratios are written.
 */
#include "analysis/costsplit/save.h"

#include <string>

#include "analysis/costsplit/costsplit.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace costsplit {

namespace summary = db::bunsekisoukatu;
namespace ratio = db::variableratio;

namespace {

constexpr int16_t kVariableRow = 85, kFixedRow = 87;
constexpr int16_t kSalesRow = 160, kSimulationVariableRow = 185, kSimulationFixedRow = 187;
constexpr int16_t kHeadingRows = 200;
constexpr int16_t kSimulationRatios = 1000;

// The update relies on the cursor position the seek left behind, so nothing may move it in
// between.
void SaveByKey(int fileNo, int16_t no, const db::Record& r) {
  db::SeekEqual(fileNo, {no});
  if (db::TableEof(fileNo))
    db::RecordInsert(fileNo, r);
  else
    db::RecordUpdate(fileNo, r);
}

void SummaryWrite(int16_t no, const std::string& name, const Columns& amounts) {
  db::Record r(db::kBunsekisoukatuLayout);
  r.SetStr(summary::KAMOKU, name);
  r.SetI16(summary::NO, no);
  for (int c = 1; c <= kColumns; ++c) r.SetAmount(summary::KIN, amounts[size_t(c)], c);
  SaveByKey(kFileSummary, no, r);
}

void RatioWrite(int16_t no, int16_t value) {
  db::Record r(db::kVariableRatioLayout);
  r.SetI16(ratio::NO, no);
  r.SetI16(ratio::RATIO, value);
  SaveByKey(kFileRatios, no, r);
}

// From the first row after no on.
template <typename Stop>
void DeleteAfter(int fileNo, int16_t no, Stop stop) {
  db::Record r(db::TableLayout(fileNo));
  db::SeekGreater(fileNo, {no});
  // There is no MoveNext: the loop depends on RecordDelete leaving the next row current. The row
  // that satisfies stop is read but kept.
  while (!db::TableEof(fileNo)) {
    db::RecordRetrieve(fileNo, r);
    if (stop(r)) break;
    db::RecordDelete(fileNo);
  }
}

void CurrentRatiosSave() {
  const DecompositionSet& s = State().current;
  // Three accounts give 7 x 3 - 1 = 20 ratios, numbered 1 to 20. Rows above last are left as they
  // are.
  const int last = 7 * s.accounts - 1;
  db::IndexSet(kFileRatios, "NOIDX");
  db::MoveFirst(kFileRatios);
  // An empty table takes plain inserts, since no number can be there to look up; otherwise each
  // ratio is sought first.
  if (db::TableBof(kFileRatios) == -1) {
    db::Record r(db::kVariableRatioLayout);
    for (int p = 1; p <= last; ++p) {
      r.SetI16(ratio::NO, int16_t(p));
      r.SetI16(ratio::RATIO, s.Ratio(p));
      db::RecordInsert(kFileRatios, r);
    }
    return;
  }
  for (int p = 1; p <= last; ++p) RatioWrite(int16_t(p), s.Ratio(p));
}

void SimulationSave() {
  const CostSplitState& g = State();
  const DecompositionSet& s = g.simulation;
  const int m = s.accounts;
  for (int j = 1; j <= m; ++j)
    SummaryWrite(int16_t(kSimulationFirstRow - 1 + j), s.rows[size_t(j)].name, s.rows[size_t(j)].amount);
  // With m = 3 the accounts take rows 101 to 103 and the total 104. A longer simulation saved
  // earlier may have left rows from 105 on, which the delete below removes.
  const int16_t totalRow = int16_t(kSimulationFirstRow + m);
  SummaryWrite(totalRow, "総生産費用", s.Total().amount);
  // The stop keeps the delete off the sales, totals and heading rows, whose numbers lie above the
  // account range.
  DeleteAfter(kFileSummary, totalRow, [](const db::Record& r) { return r.I16(summary::NO) >= kSimulationRowsEnd; });

  SummaryWrite(kSalesRow, "主産物価格", g.mainProductSales);
  SummaryWrite(kSimulationVariableRow, "変動費", s.variableTotal);
  SummaryWrite(kSimulationFixedRow, "固定費", s.fixedTotal);
  for (int k = 1; k <= kColumns; ++k) {
    Columns mode{};
    // The display mode travels in the first amount of each heading row, where SavedSimulationRead
    // picks it up.
    mode[1] = Money::Yen(g.displayMode);
    const Heading& h = s.headings[size_t(k)];
    SummaryWrite(int16_t(kHeadingRows + k), h.code + h.name, mode);
  }

  for (int p = 1; p <= kDepartments * m; ++p) RatioWrite(int16_t(kSimulationRatios + p), s.Ratio(p));
  // Deletes to the end of the table, so the simulation's ratios must be the highest numbers in it.
  // With m = 3, 1001 to 1018 are written and everything from 1019 on goes.
  DeleteAfter(kFileRatios, int16_t(kSimulationRatios + kDepartments * m), [](const db::Record&) { return false; });
}

}  // namespace

void CostSplitSave() {
  const CostSplitState& g = State();
  // Without current accounts the simulation is not saved either, even if it has rows.
  if (g.current.accounts == 0) return;
  CurrentRatiosSave();
  SummaryWrite(kVariableRow, "変動費", g.current.variableTotal);
  SummaryWrite(kFixedRow, "固定費", g.current.fixedTotal);
  if (g.simulation.accounts == 0) return;
  SimulationSave();
}

void BreakEvenAnalysisRun() {
  for (;;) {
    if (ui::ProgramFileFound("LUMPA.EXE", "LUMPA.EXE")) {
      // Colours and screen are reset after the program is found, so a missing file leaves the
      // screen standing behind the box.
      ui::TextColorSet(7, 0);
      platform::Cls();
      platform::ProgramChain("LUMPA.EXE");
    }
    if (ui::MessageBox(1, "ファイル LUMPA.EXE がありません | | 中止　ＥＳＣ", 10, 10, 14, 50, "", "", "") == 0) return;
  }
}

}  // namespace costsplit
