/*
 * Runs the dialog in which a department, a plan and a scale are chosen. ChartDialog waits for one
 * event at a time and answers it by moving the focus, held in Focus, or by changing the record or
 * scale in the choice and redrawing that list. The two edit fields keep their own text until the
 * dialog is confirmed; they are read then, while the window is still open. The fixed-cost change
 * passes from run to run through State().
 */
#include "analysis/breakeven/dialog.h"

#include "analysis/breakeven/arith.h"
#include "analysis/breakeven/state.h"
#include "base/number.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/window.h"

namespace breakeven {

namespace {

constexpr int kWindow = 1;
constexpr int kListRow = 4, kListCol = 4;
constexpr int kScaleRow = 14, kScaleCol = 33, kScales = 3;
constexpr int kSelectButton = 1, kScaleButton = 2, kConfirmButton = 3;
constexpr int kPlanField = 1, kRatioField = 2;

// The selected entry of a list in 7 on 0, the others in the window's 0 on 7.
void Entry(int row, int col, const std::string& text, bool selected) {
  // The colours go back to 0 on 7 after the entry, since the window's other texts are printed
  // without setting any.
  ui::WindowColorSet(selected ? 7 : 0, selected ? 0 : 7);
  ui::WindowPrintAt(row, col, text);
  ui::WindowColorSet(0, 7);
}

void ListDraw(const BreakEvenFigures& figures, int selected) {
  for (int k = 1; k <= kRecords; ++k) Entry(kListRow + k - 1, kListCol, figures[size_t(k)].name, k == selected);
}

void ScaleDraw(int K) {
  static const char* const kTexts[kScales] = {"１倍", "２倍", "４倍"};
  for (int k = 1; k <= kScales; ++k) Entry(kScaleRow + k - 1, kScaleCol, kTexts[k - 1], k == K);
}

// Called with 0 when the window opens and again, under the same field number, with the chosen
// department's ratio.
void RatioFieldOpen(const std::string& text) { ui::EditFieldOpen(kRatioField, text, 8, 30, 0, 6, 7, 7); }

void DialogOpen(const BreakEvenFigures& figures, const ChartChoice& c) {
  ui::WindowOpen(kWindow, 3, 10, 22, 78, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "損益分岐点分析図");
  ui::WindowPrintAt(2, 5, "部門選択");
  ui::WindowBox(1, 1, 20, 16);
  ListDraw(figures, c.record);
  ui::WindowBox(1, 22, 10, 48);
  ui::WindowPrintAt(2, 30, "投資計画");
  ui::WindowPrintAt(4, 25, "固定費の増加（減）額");
  ui::EditFieldOpen(kPlanField, base::Str(State().dF), 5, 30, 0, 6, 10, 10);
  ui::WindowPrintAt(7, 25, "予測限界利益率");
  RatioFieldOpen(base::Str(0));
  ui::WindowPrintAt(8, 36, "％");
  ui::WindowBox(11, 22, 19, 48);
  ui::WindowPrintAt(12, 29, "スケール倍率");
  ScaleDraw(c.K);
  ui::ButtonOpen(kSelectButton, 1, "選択", 19, 5, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(kScaleButton, 1, "選択", 18, 31, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(kConfirmButton, 1, "確認", 18, 55, 0, 0, ui::kButtonPush);
  ui::WindowBox(1, 49, 13, 69);
  ui::WindowPrintAt(2, 55, "グラフ中");
  const std::pair<int, const char*> help[] = {{4, "←→　"},
                                              {5, "売上高の移動"},
                                              {6, "↑↓　"},
                                              {7, "売上高の移動(×10)"},
                                              {8, "ROLLUP ROLLDOWN"},
                                              {9, "固定費の移動"},
                                              {10, "f.10"},
                                              {11, "ハードコピー"},
                                              {15, "カーソル移動"},
                                              {16, "TABキー"}};
  for (const auto& [row, text] : help) ui::WindowPrintAt(row, 50, text);
}

void ZeroTell() { ui::MessageBox(1, "データが０円です", 10, 10, 13, 30, "", "", ""); }

// Where the keys and the mouse work: a button, or an edit field (field > 0).
struct Focus {
  // Keeps its last value while a field has the focus; a field above 0 takes precedence, so test
  // the field first.
  int button = kSelectButton;
  int field = 0;
  void ToButton(int b) {
    button = b;
    field = 0;
  }
};

}  // namespace

std::string MarginalRatioDefault(const Department& d) {
  // Sales of 0 give an empty text without a message; only break-even sales of 0 are told.
  if (d.B == Money{}) {
    ZeroTell();
    return "";
  }
  return MarginalRatioText(d);
}

bool ChartDialog(const BreakEvenFigures& figures, ChartChoice& c) {
  // Record and scale start at 1 in every dialog. The kept fixed-cost change comes in through the
  // plan field's opening text, not through the choice.
  c = ChartChoice{};
  DialogOpen(figures, c);
  Focus f;
  // The department is chosen: on to the plan, with the department's own
  // ratio offered as the forecast.
  const auto chosen = [&] {
    f.field = kPlanField;
    RatioFieldOpen(MarginalRatioDefault(figures[size_t(c.record)]));
  };
  for (;;) {
    ui::DialogRun(f.field ? 0 : f.button, f.field);
    const int ev = ui::DialogQuery(0);
    if (ev == ui::event::Esc) {
      // Leaves State().dF as it was, though the choice may already hold a changed record or scale;
      // the caller should go by the result alone.
      ui::WindowClose(kWindow);
      return false;
    }
    if (ev == ui::event::Button) {
      const int b = ui::DialogQuery(ui::query::Button);
      if (b == kSelectButton) chosen();
      if (b == kScaleButton) f.ToButton(kConfirmButton);
    } else if (ev == ui::event::EditField) {
      f.field = ui::DialogQuery(ui::query::EditField);
    } else if (ev == ui::event::Enter) {
      // Enter walks the whole path: department, plan field, ratio field, scale, confirm. The last
      // break leaves the loop, not just this chain.
      if (f.field == kPlanField)
        f.field = kRatioField;
      else if (f.field == kRatioField)
        f.ToButton(kScaleButton);
      else if (f.button == kSelectButton)
        chosen();
      else if (f.button == kScaleButton)
        f.ToButton(kConfirmButton);
      else
        break;
    } else if (ev == ui::event::Tab) {
      // The two fields count as one stop for Tab, which circles through department, plan field,
      // scale and confirm.
      if (f.field)
        f.ToButton(kScaleButton);
      else if (f.button == kSelectButton)
        chosen();
      else
        f.ToButton(f.button == kScaleButton ? kConfirmButton : kSelectButton);
    } else if (ev == ui::event::Up) {
      if (f.field == kPlanField) {
        f.ToButton(kSelectButton);
      } else if (f.field == kRatioField) {
        f.field = kPlanField;
      } else if (f.button == kSelectButton) {
        // The selection stops at the ends of the list instead of wrapping. The ratio field keeps
        // its old text until the department is chosen with Enter, Tab or the button.
        if (c.record > 1) --c.record;
        ListDraw(figures, c.record);
      } else if (f.button == kScaleButton) {
        if (c.K > 1) --c.K;
        ScaleDraw(c.K);
      } else {
        f.ToButton(kScaleButton);
      }
    } else if (ev == ui::event::Down) {
      if (f.field == kPlanField) {
        f.field = kRatioField;
      } else if (f.field == kRatioField) {
        f.ToButton(kScaleButton);
      } else if (f.button == kSelectButton) {
        if (c.record < kRecords) ++c.record;
        ListDraw(figures, c.record);
      } else if (f.button == kScaleButton) {
        // Down changes the scale here and does not move on, so the confirm button is reached from
        // the scale by Enter, Tab or the button. From confirm, both Up and Down lead back to the
        // scale.
        if (c.K < kScales) ++c.K;
        ScaleDraw(c.K);
      } else {
        f.ToButton(kScaleButton);
      }
    }
  }
  c.dF = Money::FromDouble(base::Val(ui::EditFieldText(kPlanField)));
  // The field holds a percentage and the result a fraction of four decimals: 35.567 becomes
  // 0.3557. Text that is not a number counts as 0.
  c.MR = Money::FromDouble(base::Val(ui::EditFieldText(kRatioField)) / 100);
  // Stored before B is checked, so the typed change survives a refused record.
  State().dF = c.dF;
  const Money B = figures[size_t(c.record)].B;
  if (B == Money{}) ZeroTell();
  if (B < Money{}) ui::MessageBox(1, "データがマイナスです", 10, 10, 13, 34, "", "", "");
  ui::WindowClose(kWindow);
  // ChartGeometryOf divides by a span made from B, so a chart must not be started on 0.
  return B > Money{};
}

}  // namespace breakeven
