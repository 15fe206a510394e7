// QSHELL: a program of the package's shape that does nothing but show what
// happens: the hand-over block it was started with, the last menu choice and
// the last key. Its menu leads to itself, to a program that is not there and
// back to the main menu.
#include <cstdio>
#include <string>

#include "base/text.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

enum Menu { kShow = 1, kGo = 2, kQuit = 3 };
enum ShowItem { kList = 1, kTotals = 2, kChart = 4, kDetails = 5 };
enum GoItem { kSelf = 1, kMissing = 2 };

std::string gChoice = "なし";
std::string gKey = "なし";

void Line(int row, const std::string& text) {
  platform::Locate(row, 1);
  platform::Print(std::string(80, ' '));
  platform::Locate(row, 3);
  platform::Print(text);
}

void DrawPage() {
  ui::TextColorSet(7, 0);
  for (int r = 2; r <= 25; ++r) Line(r, "");
  ui::TextColorSet(6, 0);
  Line(3, "ＱＥＶ 農業簿記　メニューバー見本");
  ui::TextColorSet(7, 0);
  Line(5, "データ  : " + ui::DataPath());
  Line(6, "年度    : " + ui::EraName() + " " + std::to_string(ui::FiscalYear()) + "年");
  Line(7, "経営者  : " + base::TrimRight(ui::ManagerName()));
  Line(8, "グラフ  : " + std::to_string(ui::ChartSelection()));
  Line(10, "選択    : " + gChoice);
  Line(11, "キー    : " + gKey);
  Line(12, std::string("明細付き: ") + (ui::MenuItem(kShow, kDetails).state == 2 ? "有" : "無"));
  ui::TextColorSet(5, 0);
  Line(20, "GRPH(Alt)でメニュー  f1 一覧表  f2 集計表  f3 明細付き  f4 グラフ");
  Line(21, "移動: ＱＳＨＥＬＬ(自分へ)  ＢＯＬＤＥ(ありません)   終了: ＱＥＶへ戻る");
  ui::TextColorSet(7, 0);
}

// The access letter is the one in brackets at the end of a text.
void Entry(int menu, int item, int state, const std::string& text) {
  const size_t open = text.rfind('(');
  ui::MenuItemSet(menu, item, state, text, open == std::string::npos ? 0 : static_cast<int>(open) + 2);
}

void DefineMenuBar() {
  Entry(kShow, 0, 1, "表示(V)");
  Entry(kShow, kList, 1, "一覧表(L)");
  Entry(kShow, kTotals, 1, "集計表(T)");
  Entry(kShow, 3, 1, "-");
  Entry(kShow, kChart, 0, "グラフ(G)");
  Entry(kShow, kDetails, 2, "明細付き(D)");
  Entry(kGo, 0, 1, "移動(M)");
  Entry(kGo, kSelf, 1, "ＱＳＨＥＬＬ(S)");
  Entry(kGo, kMissing, 1, "ＢＯＬＤＥ(B)");
  Entry(kQuit, 0, 1, "終了(Q)");
  Entry(kQuit, 1, 1, "ＱＥＶへ戻る(Q)");
  ui::ShortcutSet(kShow, kList, ui::ExtendedKey(ui::key::F1));
  ui::ShortcutSet(kShow, kTotals, ui::ExtendedKey(ui::key::F2));
  ui::ShortcutSet(kShow, kDetails, ui::ExtendedKey(ui::key::F3));
  ui::ShortcutSet(kShow, kChart, ui::ExtendedKey(ui::key::F4));  // disabled: does nothing
  ui::MenuBarFinish();
}

std::string KeyName(const std::string& k) {
  if (k.size() == 2 && k[0] == '\0') {
    const uint8_t code = static_cast<uint8_t>(k[1]);
    switch (code) {
      case ui::key::Up: return "↑";
      case ui::key::Down: return "↓";
      case ui::key::Left: return "←";
      case ui::key::Right: return "→";
      case ui::key::Home: return "Home";
      case ui::key::End: return "End";
      case ui::key::PageUp: return "PageUp";
      case ui::key::PageDown: return "PageDown";
      case ui::key::Insert: return "Insert";
      case ui::key::Delete: return "Delete";
      case ui::key::ShiftTab: return "Shift+Tab";
      case ui::key::CtrlHome: return "Ctrl+Home";
      case ui::key::CtrlEnd: return "Ctrl+End";
      default: break;
    }
    if (code >= ui::key::F1 && code <= ui::key::F10) return "f" + std::to_string(code - ui::key::F1 + 1);
    char hex[8];
    std::snprintf(hex, sizeof hex, "00 %02X", code);
    return hex;
  }
  if (k.size() == 1) {
    const uint8_t c = static_cast<uint8_t>(k[0]);
    switch (c) {
      case ui::key::Enter: return "Enter";
      case ui::key::Esc: return "Esc";
      case ui::key::Tab: return "Tab";
      case ui::key::Backspace: return "BS";
      case ui::key::Blank: return "Space";
      default: break;
    }
    if (c < 0x20) return "Ctrl+" + std::string(1, static_cast<char>('@' + c));
  }
  return k;  // a character, a kanji typed through the front end
}

void OnMenu(int menu, int item) {
  gChoice = std::to_string(menu) + "-" + std::to_string(item) + " " + base::TrimRight(ui::MenuTitle(menu).title) + " " +
            base::TrimRight(ui::MenuItem(menu, item).text);
  if (menu == kShow && item == kDetails) ui::MenuItemToggle(kShow, kDetails);
  if (menu == kGo && item == kSelf) ui::HandOverTo("QSHELL.EXE");
  if (menu == kGo && item == kMissing) ui::HandOverTo("BOLDE.EXE");
  if (menu == kQuit) ui::HandOverTo("QEV.EXE");
  // Back here only when the operator gave up waiting for a program file.
  DrawPage();
}

void OnKey(const std::string& k) {
  gKey = KeyName(k);
  DrawPage();
}

void Body() {
  ui::LibraryTablesAllocate();
  ui::ProgramStart();
  DefineMenuBar();
  platform::CursorShow(false);
  DrawPage();
  ui::KeyLoop(OnKey, OnMenu);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "QSHELL.EXE");
  return platform::RunProgram(Body);
}
