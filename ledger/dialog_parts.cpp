#include "ledger/dialog_parts.h"

#include "base/text.h"
#include "ledger/arith.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace ledger {

void WindowAt(int row, int col, const std::string& text) {
  ui::WindowLocate(row, col);
  ui::WindowPrint(1, base::ZeroBytesAsBlanks(text));
}

namespace {

bool IsPush(int handle) {
  const int i = ui::ButtonFind(handle);
  return i != 0 && ui::ButtonTable()[i].type == ui::kButtonPush;
}

}  // namespace

void ButtonFocusMove(int& focus, int to) {
  if (focus != to && IsPush(focus)) ui::ButtonStateSet(focus, 1);
  if (IsPush(to)) ui::ButtonStateSet(to, 2);
  focus = to;
}

void FieldLeave(FieldFocus& f) {
  f.inField = false;
  ButtonFocusMove(f.button, 1);
}

int FieldDialogStep(FieldFocus& f) {
  ui::DialogRun(f.inField ? 0 : f.button, f.inField ? 1 : 0);
  const int ev = ui::DialogQuery(0);
  if (ev == ui::event::EditField) f.inField = true;
  if (ev == ui::event::Down && f.inField) FieldLeave(f);
  return ev;
}

int16_t TypedNumber(const std::string& text) { return RoundToInt16(Val(text)); }

}  // namespace ledger
