// The windows print procedures share: the wait for a ready printer and the
// printing window.
#include "chart/printer.h"
#include "platform/keyboard.h"
#include "ui/window.h"

namespace chart {

namespace {
std::string KeyWait() {
  for (;;) {
    std::string k = platform::Inkey();
    if (!k.empty()) return k;
  }
}
}  // namespace

bool PrinterReadyWait() {
  while (PrinterReady() != 1) {
    ui::WindowOpen(3, 12, 5, 18, 45, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プリント");
    ui::WindowLocate(3, 2);
    ui::WindowPrint(1, "プリント設定エラー");
    ui::WindowLocate(5, 2);
    ui::WindowPrint(1, "プリンターに用紙を入れ設定してください");
    ui::WindowLocate(7, 2);
    ui::WindowPrint(1, "なにかキーを押してください");
    const std::string key = KeyWait();
    ui::WindowClose(3);
    if (key == "\x1B") return false;
  }
  return true;
}

void PrintingWindowOpen() {
  ui::WindowOpen(2, 12, 45, 18, 70, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プント");
  ui::WindowLocate(3, 2);
  ui::WindowPrint(1, "プリント中");
  ui::WindowLocate(5, 2);
  ui::WindowPrint(1, "中止　ＥＳＣキーを押す");
}

}  // namespace chart
