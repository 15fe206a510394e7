// QSHELL: a program of the package's shape that does nothing but show what
// happens: the hand-over block it was started with, the last menu choice and
// the last key. Its menu leads to itself, to a program that is not there and
// back to the main menu.
#include <cstdio>
#include <functional>
#include <string>

#include "base/text.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/menutable.h"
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

// Every choice is shown on the page; some do more first. The access letter
// is the one in brackets at the end of a text.
ui::MenuEntry Entry(int menu, int item, const std::string& text, std::function<void()> then = {},
                    const std::string& shortcut = {}, int state = 1) {
  const size_t open = text.rfind('(');
  const int access = open == std::string::npos ? 0 : static_cast<int>(open) + 2;
  std::function<void()> handler;
  if (item > 0)
    handler = [menu, item, then] {
      gChoice = std::to_string(menu) + "-" + std::to_string(item) + " " + base::TrimRight(ui::MenuTitle(menu).title) +
                " " + base::TrimRight(ui::MenuItem(menu, item).text);
      if (then) then();
      // Back here after a hand-over only when the operator gave up waiting
      // for the program file.
      DrawPage();
    };
  return {menu, item, text, access, handler, shortcut, state};
}

ui::MenuTable MenuTable() {
  const auto f = [](uint8_t key) { return ui::ExtendedKey(key); };
  return {
      Entry(kShow, 0, "表示(V)"),
      Entry(kShow, kList, "一覧表(L)", {}, f(ui::key::F1)),
      Entry(kShow, kTotals, "集計表(T)", {}, f(ui::key::F2)),
      Entry(kShow, 3, "-"),
      Entry(kShow, kChart, "グラフ(G)", {}, f(ui::key::F4), 0),  // disabled: its shortcut does nothing
      Entry(kShow, kDetails, "明細付き(D)", [] { ui::MenuItemToggle(kShow, kDetails); }, f(ui::key::F3), 2),
      Entry(kGo, 0, "移動(M)"),
      Entry(kGo, kSelf, "ＱＳＨＥＬＬ(S)", ui::HandOver("QSHELL.EXE")),
      Entry(kGo, kMissing, "ＢＯＬＤＥ(B)", ui::HandOver("BOLDE.EXE")),
      Entry(kQuit, 0, "終了(Q)"),
      Entry(kQuit, 1, "ＱＥＶへ戻る(Q)", ui::HandOver("QEV.EXE")),
  };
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

void OnKey(const std::string& k) {
  gKey = KeyName(k);
  DrawPage();
}

void Start() {
  ui::Program p;
  p.menu = MenuTable();
  p.firstScreen = DrawPage;
  p.onKey = OnKey;
  ui::ProgramRun(p);
}

}  // namespace

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "QSHELL.EXE", Start); }
