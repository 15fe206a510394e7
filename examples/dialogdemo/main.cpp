// DLGDEMO: one dialog window with a name field and three buttons. "登録"
// shows the name below the window, "消去" empties the field, "終了" asks
// before it goes back to the main menu.
#include <string>

#include "platform/text.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_parts.h"
#include "ui/menu.h"
#include "ui/menutable.h"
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

// The name kept while the dialog is closed for the "終了" box.
std::string gName = "農業";
ui::FieldFocus gFocus;

void Quit() {
  gName = ui::EditFieldText(kField);
  ui::WindowClose(0);
  AskQuit();
  OpenDialog(gName);
  gFocus = ui::FieldFocus{};
}

ui::MenuTable MenuTable() {
  return {
      {kMenuQuit, 0, "終了(Q)", 6},
      {kMenuQuit, 1, "ＱＥＶへ戻る(Q)", 14, Quit, ui::ExtendedKey(ui::key::F10)},
  };
}

// The field, then the buttons in turn: Tab and Down go on, Shift+Tab and Up
// back, both round; Left and Right go round the buttons. While the input is
// in the field, "登録" is the default button.
void DialogLoop() {
  OpenDialog(gName);
  ui::FieldFocus& f = gFocus;
  const auto toField = [&] {
    f.inField = true;
    ui::ButtonFocusMove(f.button, kRegister);
  };
  const auto toButton = [&](int b) {
    f.inField = false;
    ui::ButtonFocusMove(f.button, b);
  };
  for (;;) {
    // Kanji go into the field through the input front end, on only there.
    ui::FepControl(f.inField ? "ON" : "OFF");
    const bool wasInField = f.inField;
    const int e = ui::FieldDialogStep(f);
    int pressed = e == ui::event::Button ? ui::DialogQuery(ui::query::Button) : 0;
    if (e == ui::event::EditField) toField();
    if (e == ui::event::Tab || (e == ui::event::Down && !wasInField)) {
      if (wasInField)
        toButton(1);
      else if (f.button == kButtons)
        toField();
      else
        toButton(f.button + 1);
    }
    if (e == ui::event::ShiftTab || e == ui::event::Up) {
      if (wasInField)
        toButton(kButtons);
      else if (f.button == 1)
        toField();
      else
        toButton(f.button - 1);
    }
    if ((e == ui::event::Left || e == ui::event::Right) && !f.inField)
      toButton(e == ui::event::Left ? (f.button == 1 ? kButtons : f.button - 1) : (f.button % kButtons) + 1);
    if (e == ui::event::Enter || e == ui::event::Blank) pressed = f.inField ? kRegister : f.button;
    if (e == ui::event::Esc) pressed = kQuit;

    if (e == ui::event::Menu) {
      ui::MenuChoiceRun(MenuTable());
    } else if (pressed == kRegister) {
      gName = ui::EditFieldText(kField);
      Line(17, "登録しました：" + gName);
    } else if (pressed == kClear) {
      ui::EditFieldOpen(kField, "", 2, 10, 7, 0, 30, 30);
      toField();
    } else if (pressed == kQuit) {
      Quit();
    }
  }
}

void Start() {
  ui::Program p;
  p.menu = MenuTable();
  p.firstScreen = DrawPage;
  p.loop = DialogLoop;
  ui::ProgramRun(p);
}

}  // namespace

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "DLGDEMO.EXE", Start); }
