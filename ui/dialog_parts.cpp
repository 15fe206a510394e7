// The field-over-buttons step and the tick list.
#include "ui/dialog_parts.h"

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace ui {

void FieldLeave(FieldFocus& f) {
  f.inField = false;
  ButtonFocusMove(f.button, 1);
}

int FieldDialogStep(FieldFocus& f) {
  DialogRun(f.inField ? 0 : f.button, f.inField ? f.field : 0);
  const int ev = DialogQuery(0);
  if (ev == event::EditField) f.inField = true;
  if (ev == event::Down && f.inField) FieldLeave(f);
  return ev;
}

bool TickListRun(const TickList& d, std::vector<bool>& ticked) {
  const int n = static_cast<int>(d.ticks.size());
  const int confirm = n + 1, cancel = n + 2;
  WindowOpen(d.window, d.row1, d.col1, d.row2, d.col2, d.foreground, d.background, d.foreground, d.background,
             d.highlight, 0, 0, 0, 0, 1, d.title);
  if (!d.text.empty()) WindowPrintAt(d.textRow, d.textCol, d.text);
  for (int b = 1; b <= n; ++b)
    ButtonOpen(b, 1, d.ticks[static_cast<size_t>(b - 1)], d.tickRow + b - 1, d.tickCol, 0, 0, kButtonTick);
  ButtonOpen(confirm, 1, d.confirm, d.confirmRow, d.confirmCol, 0, 0, kButtonPush);
  ButtonOpen(cancel, 1, d.cancel, d.cancelRow, d.cancelCol, 0, 0, kButtonPush);

  int focus = 1;
  int result = -1;  // 1 confirmed, 0 cancelled
  while (result < 0) {
    DialogRun(focus, 0);
    const int ev = DialogQuery(0);
    switch (ev) {
      case event::Button: {
        const int b = DialogQuery(query::Button);
        if (b >= 1 && b <= n) {
          ButtonFocusMove(focus, b);
          ButtonToggle(b);
        } else if (b == confirm || b == cancel) {
          result = b == confirm;
        }
        break;
      }
      case event::Enter:
        if (focus <= n) {
          ButtonToggle(focus);
          ButtonFocusMove(focus, focus + 1);
        } else {
          result = focus == confirm;
        }
        break;
      case event::Esc:
      case event::Menu: result = d.escConfirms; break;
      case event::Down:
        if (focus < cancel) ButtonFocusMove(focus, focus + 1);
        break;
      case event::Up:
        if (focus > 1) ButtonFocusMove(focus, focus - 1);
        break;
      case event::Left:
      case event::Right:
        if (d.sideKeysChoose) ButtonFocusMove(focus, ev == event::Left ? confirm : cancel);
        break;
      default: break;
    }
  }
  ticked.assign(static_cast<size_t>(n), false);
  for (int b = 1; b <= n; ++b) ticked[static_cast<size_t>(b - 1)] = ButtonState(b) == 2;
  return result == 1;
}

}  // namespace ui
