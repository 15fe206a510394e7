/*
 * Guards a print job at both ends: it holds the operator at an error window until the printer is
 * ready or Esc is pressed, and ends the job whether its lines return or throw.
 */
#include "chart/printwait.h"

#include "chart/printer.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/window.h"

namespace chart {

bool PrinterSetUpWait() {
  while (PrinterReady() != 1) {
    ui::WindowOpen(3, 12, 5, 18, 45, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プリント");
    ui::WindowLocate(3, 2);
    ui::WindowPrint(1, "プリント設定エラー");
    ui::WindowLocate(5, 2);
    ui::WindowPrint(1, "プリンターに用紙を入れ設定してください");
    ui::WindowLocate(7, 2);
    ui::WindowPrint(1, "なにかキーを押してください");
    std::string key;
    while (key.empty()) key = platform::Inkey();
    // Closed before the key is tested, so giving up leaves no window behind and a retry opens it
    // afresh.
    ui::WindowClose(3);
    if (key == "\x1B") return false;
  }
  return true;
}

void PrintingWindowOpen(int handle, const std::string& title) {
  ui::WindowOpen(handle, 12, 45, 18, 70, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, title);
  ui::WindowLocate(3, 2);
  ui::WindowPrint(1, "プリント中");
  ui::WindowLocate(5, 2);
  ui::WindowPrint(1, "中止　ＥＳＣキーを押す");
}

void PrintJobRun(const std::function<void()>& print) {
  try {
    print();
  } catch (...) {
    platform::PrinterJobEnd();
    throw;
  }
  platform::PrinterJobEnd();
}

bool PrintEscPressed() { return platform::Inkey() == "\x1B"; }

}  // namespace chart
