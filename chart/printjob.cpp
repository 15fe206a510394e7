// What print procedures share around their lines: the wait for a ready
// printer, the printing window, the run of a job with its cut-job retry.
#include "chart/printer.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace chart {

bool PrinterReadyWait() {
  while (PrinterReady() != 1) {
    ui::WindowOpen(3, 12, 5, 18, 45, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プリント");
    ui::WindowLocate(3, 2);
    ui::WindowPrint(1, "プリント設定エラー");
    ui::WindowLocate(5, 2);
    ui::WindowPrint(1, "プリンターに用紙を入れ設定してください");
    ui::WindowLocate(7, 2);
    ui::WindowPrint(1, "なにかキーを押してください");
    const std::string key = ui::KeyWait();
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

namespace {

// A job the printer could not take whole is gone; retry (true) or cancel.
bool CutJobRetry() {
  const int answer = ui::MessageBox(1,
                                    "  プリントできませんでした | |"
                                    "印刷の途中でディスクがいっぱいになりました | |"
                                    "再試行　確認ボタン　　中止　ＥＳＣキー",
                                    10, 12, 16, 68, "", "", "");
  ui::TextColorSet(7, 0);
  return answer != 0;
}

}  // namespace

void PrintJobRun(int window, const std::string& title, const std::function<void()>& lines) {
  for (;;) {
    if (!PrinterReadyWait()) return;
    PrintingWindowOpen(window, title);
    const uint64_t droppedBefore = platform::PrinterDroppedBytes();
    bool cut = false;
    try {
      lines();
    } catch (const platform::BasicError& e) {
      if (e.number() != platform::kErrDiskFull) {
        platform::PrinterJobEnd();
        throw;
      }
      cut = true;
    } catch (...) {
      platform::PrinterJobEnd();
      throw;
    }
    const bool stopped = !PrinterTaking();  // the lines stop early when the printer goes off
    cut = !platform::PrinterJobFinish() || cut;
    ui::WindowClose(window);
    if (cut) {
      if (!CutJobRetry()) return;
      continue;
    }
    // A printer that went off mid-job: the operator must not take the pages
    // for the whole print.
    if (stopped || platform::PrinterDroppedBytes() != droppedBefore)
      ui::MessageBox(1, kPrintIncompleteText, 10, 20, 14, 62, "", "", "");
    return;
  }
}

bool PrintEscPressed() { return platform::Inkey() == "\x1B"; }

bool PrinterTaking() { return PrinterReady() == 1; }

bool PaperEjectAsk() {
  const int answer =
      ui::MessageBox(1, " 用紙の排出　する -- yes　　しない -- no　", 10, 15, 13, 65, "yes", "no", "");
  if (answer == 1) {
    PrinterTextSend(pr201::kFf);
    return false;
  }
  for (int i = 0; i < 9; ++i) PrinterTextSend(pr201::kCrLf);
  return true;
}

}  // namespace chart
