#include "cover/print.h"

#include <vector>

#include "base/sjis.h"
#include "base/text.h"
#include "chart/printer.h"
#include "cover/cover.h"
#include "cover/picture.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace cover {

namespace {

using namespace chart::pr201;

constexpr int kPrintWindow = 1;
constexpr int kListLines = 25;

// Takes a waiting key, if any: true for Esc. Other keys are dropped.
bool EscTyped() { return platform::Inkey() == std::string(1, ui::key::Esc); }

void Send(const std::string& text) { chart::PrinterTextSend(text); }
void Port(const std::string& bytes) { chart::PrinterPortWrite(bytes); }

void ListColumn(int entry) {
  Send(kTab + "［" + Cover().marks[entry] + "］" + CoverLedgerList()[entry]);
}

// The sheet up to its form feed; false when Esc stopped it.
bool CoverSheetSend(const std::vector<std::string>& bands) {
  CoverState& c = Cover();
  Send(kCrLf + kKanjiOut);
  Send(CharScaling("1/1,2/1."));
  Send(LeftMargin(20));
  Send("ＱＥＶ 農業簿記" + kSi + "    Ver.041");
  Send(kCrLf + kCrLf);
  Send("    " + CoverPrintText(c.eraText) + " " + CoverPrintText(c.yearText) + "年度　　　　    経営主　" +
       CoverPrintText(ui::ManagerName()) + kCrLf);
  Port(kCrLf);
  Port(kCrLf);
  Send(LeftMargin(35));
  // The preamble goes out once more after the last band.
  for (size_t b = 0;; ++b) {
    if (EscTyped()) return false;
    Port(kCrLf);
    Port(kKanjiOut);
    Port(LineFeedPitch(12));
    Port(kEscD);
    if (b >= bands.size()) break;
    Port(BitImage(bands[b]));
  }
  Port(kCrLf);
  Port(kCrLf);
  Send(kEscM + LeftMargin(0) + kEscA);
  Send(TabStops(chart::TabStopList({3, 47, 91})));
  for (int i = 1; i <= kListLines; ++i) {
    if (EscTyped()) return false;
    ListColumn(i);
    ListColumn(i + kListLines);
    if (!base::TrimRight(CoverLedgerList()[i + 2 * kListLines]).empty()) ListColumn(i + 2 * kListLines);
    Send(kCrLf);
  }
  Send(kFf);
  return true;
}

}  // namespace

std::string CoverPrintText(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (uint8_t(ch) < 0x20 || uint8_t(ch) == 0x7F) ch = ' ';
  return base::SjisWholeCharacters(out);
}

void PrinterReadyWait() {
  while (platform::PrinterBiosStatus() == 0)
    ui::MessageBox(1, "　　　プリントエラー　　    ||　プリンターの設定がしてありません（用紙）", 15, 30, 19, 75, "", "",
                   "");
  ui::TextColorSet(7, 0);
}

void CoverPrint() {
  CoverState& c = Cover();
  const std::vector<std::string> bands = ZodiacPictureRead(c.pictureFile);
  PrinterReadyWait();
  ui::WindowOpen(kPrintWindow, 10, 20, 15, 40, 0, 6, 0, 6, 5, 0, 0, 0, 0, 1, "印刷中");
  ui::WindowLocate(2, 5);
  ui::WindowPrint(1, "印刷中です");
  ui::WindowLocate(4, 5);
  ui::WindowPrint(1, "中止  ＥＳＣ");
  for (int k = 1; k <= kCoverEntries; ++k)
    if (c.marks[k] != kMarked) c.marks[k] = kUnmarked;
  chart::PrintJobStart();
  CoverSheetSend(bands);
  // Whether the sheet was ejected or Esc stopped it, nothing more belongs to
  // this job; a printer that stopped taking bytes on the way is told.
  chart::PrintJobFinish();
  ui::WindowClose(kPrintWindow);
  platform::CloseAll();
  ui::TextColorSet(7, 0);
}

}  // namespace cover
