// DLGDEMO: one dialog window with a name field and three buttons. "登録"
// shows the name below the window, "消去" empties the field, "終了" asks
// before it goes back to the main menu.
#include <string>

#include "platform/session.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace {

constexpr int kWindow = 1;
constexpr int kField = 1;
enum Button { kRegister = 1, kClear = 2, kQuit = 3 };
constexpr int kButtons = 3;
constexpr int kMenuQuit = 1;

void Line(int row, const std::string& text) {
  ui::TextColorSet(7, 0);
  platform::Locate(row, 1);
  platform::Print(std::string(80, ' '));
  platform::Locate(row, 3);
  platform::Print(text);
}

void DrawPage() {
  for (int r = 2; r <= 25; ++r) Line(r, "");
  ui::TextColorSet(6, 0);
  Line(3, "ＱＥＶ 農業簿記　ダイアログ見本");
  Line(21, "Tab で移動　Enter で登録　Esc で終了　マウスでボタンを押せます");
}

void OpenDialog(const std::string& name) {
  ui::WindowOpen(kWindow, 7, 16, 13, 63, 0, 7, 0, 7, 14, -1, 0, 0, -1, 1, "名前の登録");
  ui::WindowLocate(2, 3);
  ui::WindowPrint(-1, "氏名：");
  ui::EditFieldOpen(kField, name, 2, 10, 7, 0, 30, 30);
  ui::WindowSeparator(5);
  ui::ButtonOpen(kRegister, 2, "登録", 7, 6, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(kClear, 1, "消去", 7, 20, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(kQuit, 1, "終了", 7, 34, 0, 0, ui::kButtonPush);
}

// Asks before going back to the main menu; returns when the operator stays.
void AskQuit() {
  if (ui::MessageBox(1, "終了しますか", 10, 25, 14, 55, "はい", "いいえ", "") != 1) return;
  ui::HandOverTo("QEV.EXE");
  DrawPage();
  Line(19, "ＱＥＶ．ＥＸＥ が見つかりません");
}

void Body() {
  ui::LibraryTablesAllocate();
  ui::ProgramStart();
  ui::MenuItemSet(kMenuQuit, 0, 1, "終了(Q)", 6);
  ui::MenuItemSet(kMenuQuit, 1, 1, "ＱＥＶへ戻る(Q)", 14);
  ui::ShortcutSet(kMenuQuit, 1, ui::ExtendedKey(ui::key::F10));
  ui::MenuBarFinish();
  platform::CursorShow(false);
  DrawPage();

  std::string name = "農業";
  OpenDialog(name);
  // focus 0 is the field, 1 to 3 the buttons.
  int focus = 0;
  auto setFocus = [&](int to) {
    if (focus > 0) ui::ButtonStateSet(focus, 1);
    focus = (to + kButtons + 1) % (kButtons + 1);
    ui::ButtonStateSet(focus > 0 ? focus : kRegister, 2);
  };
  for (;;) {
    ui::DialogRun(focus, focus == 0 ? kField : 0);
    int e = ui::DialogQuery(0);
    int pressed = e == ui::event::Button ? ui::DialogQuery(ui::query::Button) : 0;
    if (e == ui::event::EditField) setFocus(0);
    if (e == ui::event::Tab || e == ui::event::Down) setFocus(focus + 1);
    if (e == ui::event::ShiftTab || e == ui::event::Up) setFocus(focus - 1);
    if ((e == ui::event::Left || e == ui::event::Right) && focus > 0)
      setFocus(e == ui::event::Left ? (focus == 1 ? kButtons : focus - 1) : (focus % kButtons) + 1);
    if (e == ui::event::Enter || e == ui::event::Blank) pressed = focus > 0 ? focus : kRegister;
    if (e == ui::event::Esc || e == ui::event::Menu) pressed = kQuit;
    if (e == ui::event::Menu) ui::MenuQuery(0);

    if (pressed == kRegister) {
      name = ui::EditFieldText(kField);
      Line(17, "登録しました：" + name);
    } else if (pressed == kClear) {
      ui::EditFieldOpen(kField, "", 2, 10, 7, 0, 30, 30);
      setFocus(0);
    } else if (pressed == kQuit) {
      name = ui::EditFieldText(kField);
      ui::WindowClose(0);
      AskQuit();
      OpenDialog(name);
      focus = 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "DLGDEMO.EXE");
  return platform::RunProgram(Body);
}
