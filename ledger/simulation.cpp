#include "ledger/simulation.h"

#include "base/text.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/dialog_parts.h"
#include "ledger/screen.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_parts.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

FiscalYearFigures::FiscalYearFigures() : saved_(Ledger().SimulationActive) { Ledger().SimulationActive = false; }
FiscalYearFigures::~FiscalYearFigures() { Ledger().SimulationActive = saved_; }

AssetSlot BooksFigures(const AssetSlot& shown) {
  if (!Ledger().SimulationActive) return shown;
  AssetSlot books = shown;
  books.row = DepreciationRow();
  db::Record& r = books.record;
  if (r.Amount(db::genka::SYUT) <= Money{}) {
    // A price-less asset depreciates nothing, whatever an earlier
    // computation left in the record.
    r.SetAmount(db::genka::SYOUKYAKU, Money{});
    return books;
  }
  books.row.ElapsedYears = ElapsedYearsOf(r, FiscalYear());
  if (!RateOfLife(r.I16(db::genka::TAI), books.row.Rate)) books.row.Rate = Money{};
  DepreciationInputs in;
  in.fiscalYear = FiscalYear();
  in.hasAssetLimit = AssetLimitFind(r.I16(db::genka::NO), in.assetLimit);
  const int k = AssetKindOf(r.Str(db::genka::SYUR));
  in.kindLimit = k ? &Ledger().kindLimits[k] : nullptr;
  DepreciationCompute(r, books.row, in);
  return books;
}

void LedgerSimulate() {
  LedgerState& g = Ledger();
  ui::WindowOpen(1, 10, 10, 15, 50, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "ｼﾐｭﾚｰｼｮﾝ");
  ui::WindowPrintAt(1, 7, "シミュレーション （予測）");
  ui::WindowPrintAt(2, 5, "現年度より大きい年を入力して下さい");
  ui::WindowPrintAt(4, 5, base::ZeroBytesAsBlanks(ui::EraName()) + "        年度");
  ui::EditFieldOpen(1, SignedNumberText(g.SimulationYear), 4, 12, 0, 5, 4, 5);
  ui::ButtonOpen(1, 1, "実行", 6, 10, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 2, "現年度", 6, 25, 0, 0, ui::kButtonPush);
  ui::FieldFocus f{false, 2};
  // The field is reached from the buttons with Up (or a click) and left with
  // Enter or Down for "実行", so the year can be typed without a mouse.
  for (bool done = false; !done;) {
    int chosen = 0;
    switch (ui::FieldDialogStep(f)) {
      case ui::event::Button: chosen = ui::DialogQuery(ui::query::Button); break;
      case ui::event::Enter:
        if (f.inField)
          ui::FieldLeave(f);
        else
          chosen = f.button;
        break;
      case ui::event::Up: f.inField = true; break;
      case ui::event::Left:
      case ui::event::Right:
        if (!f.inField) ui::ButtonFocusMove(f.button, 3 - f.button);
        break;
      case ui::event::Esc:
        g.SimulationActive = false;
        done = true;
        break;
      default: break;
    }
    if (chosen == 1) {
      g.SimulationYear = TypedNumber(ui::EditFieldText(1));
      g.SimulationActive = g.SimulationYear >= FiscalYear();
      done = true;
    } else if (chosen == 2) {
      g.SimulationActive = false;
      done = true;
    }
  }
  TitleDraw(g.SimulationActive ? g.SimulationYear : FiscalYear());
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
}

}  // namespace ledger
