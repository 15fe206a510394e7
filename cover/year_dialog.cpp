// "D: 会計年度": the era and year the cover prints, typed as the operator
// likes; the hand-over block keeps its own. The dialog has no cancel.
#include "cover/cover.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace cover {

namespace {

constexpr int kWindow = 1;
constexpr int kEraField = 1, kYearField = 2, kConfirm = 1;
constexpr int kOnButton = 0;  // the focus: a field's handle, or the button

// The input front end is on in the era field only.
void FocusTo(int& focus, int to) {
  focus = to;
  ui::FepControl(to == kEraField ? "ON" : "OFF");
}

}  // namespace

void CoverYearDialog() {
  CoverState& c = Cover();
  ui::MenuDisable();
  ui::WindowOpen(kWindow, 10, 40, 15, 70, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "会計年度入力");
  ui::WindowLocate(3, 23);
  ui::WindowPrint(1, "年度");
  ui::EditFieldOpen(kEraField, c.eraText, 3, 8, 0, 6, 6, 6);
  ui::EditFieldOpen(kYearField, c.yearText, 3, 16, 0, 6, 5, 5);
  ui::ButtonOpen(kConfirm, 1, "確認", 6, 13, 0, 0, ui::kButtonPush);
  int focus = kOnButton;
  FocusTo(focus, kEraField);
  for (bool accepted = false; !accepted;) {
    ui::DialogRun(focus == kOnButton ? kConfirm : 0, focus);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: accepted = true; break;
      case ui::event::EditField: FocusTo(focus, ui::DialogQuery(ui::query::EditField)); break;
      case ui::event::Enter:
        if (focus == kOnButton)
          accepted = true;
        else
          FocusTo(focus, focus == kEraField ? kYearField : kOnButton);
        break;
      case ui::event::Up:
        if (focus == kOnButton)
          FocusTo(focus, kYearField);
        else if (focus == kYearField)
          FocusTo(focus, kEraField);
        break;
      case ui::event::Down:
        if (focus != kOnButton) FocusTo(focus, focus == kEraField ? kYearField : kOnButton);
        break;
      default: break;
    }
  }
  c.eraText = ui::EditFieldText(kEraField);
  c.yearText = ui::EditFieldText(kYearField);
  ui::WindowClose(kWindow);
  ui::MenuEnable();
  // Off again outside the fields, also when the button was clicked from the era field.
  ui::FepControl("OFF");
}

}  // namespace cover
