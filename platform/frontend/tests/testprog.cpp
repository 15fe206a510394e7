// Small programs for the session tests, one role per executable:
//   HOFIRST   changes the chart flag, leaves its pid on the screen, registers an
//             exit hook, leaves files open and hands over to HOSECOND
//   HOSECOND  shows what arrived (block, argv, pid, hook, the files) and hands
//             over to QEV
//   HOFAIL    ends with an error nobody traps
//   HOECHO    shows every key, the shift state, the mouse and the beeps until "q",
//             with the input front end on ("k" switches it over)
//   HOTYPE    draws a full screen, then prints the keys typed at the cursor
//   HOWRITE   writes a file of 1 MiB, then hands over to QEV
//   HOPRINT   prints a line through the DOS printer device, then hands over to QEV
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/fep.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace {

using namespace platform;

std::string Hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

void Line(int row, const std::string& text) {
  Locate(row, 1);
  Print(text);
}

void First() {
  Line(1, "FIRST");
  Line(20, "PID=" + std::to_string(getpid()));
  // Files left open for the next program: written, read half-way, binary.
  Open("C:\\QEV\\CARRY.TXT", OpenMode::Output, 3);
  PrintTo(3, "AB");
  Open("C:\\QEV\\LINES.TXT", OpenMode::Output, 4);
  PrintTo(4, "one\r\ntwo\r\n");
  Close(4);
  Open("C:\\QEV\\LINES.TXT", OpenMode::Input, 4);
  LineInput(4);
  Open("C:\\QEV\\BIN.DAT", OpenMode::Binary, 5);
  PrintTo(5, "xyz");
  HandOver().chartSelection = int16_t(HandOver().chartSelection + 100);
  ExitHookAdd([] { HandOver().unused2 = 0x77; });
  ProgramChain("HOSECOND.EXE");
}

void Second(int argc, char** argv) {
  const HandOverBlock& h = HandOver();
  Line(1, "SECOND");
  Line(2, "DATA=" + DataPath());
  Line(3, "ERA=" + std::string(h.eraName, sizeof h.eraName));
  Line(4, "YEAR=" + std::to_string(h.fiscalYear));
  Line(5, "MGR=" + std::string(h.managerName, sizeof h.managerName) + "|");
  Line(6, "CHART=" + std::to_string(h.chartSelection));
  Line(7, "HOOK=" + std::to_string(h.unused2));
  Line(8, "ARGV=" + std::to_string(argc) + " " + argv[0]);
  Line(9, "NAME=" + std::string(M().session.programName));
  Line(10, "CWD=" + std::string(M().dos.currentDir[2]));
  Line(21, "PID=" + std::to_string(getpid()));
  PrintTo(3, "CD");
  Close(3);
  std::string line = LineInput(4);
  PrintTo(5, "!");
  Close(0);
  auto whole = [](const std::string& name) {
    Open(name, OpenMode::Input, 6);
    std::string text = LineInput(6);
    Close(6);
    return text;
  };
  Line(11, "FILES=" + whole("C:\\QEV\\CARRY.TXT") + " " + line + " " + whole("C:\\QEV\\BIN.DAT"));
  ProgramChain("QEV");
}

void FepSwitch(bool on) {
  uint16_t block[2] = {5, uint16_t(on ? 0x8002 : 0x8000)};
  MsKanjiCall(block);
  Line(23, std::string("FEP=") + (on ? "1" : "0"));
}

void Echo() {
  Line(1, "ECHO READY");
  FepSwitch(true);
  int n = 0, grphUps = 0;
  bool grph = false;
  for (;;) {
    Line(24, "BEEPS=" + std::to_string(BeepCount()));
    uint8_t shift = ShiftState();
    if (grph && !(shift & kShiftGrph)) Line(22, "GRPH UPS=" + std::to_string(++grphUps));
    grph = shift & kShiftGrph;
    Line(2, "SHIFT=" + Hex(shift, 2));
    int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    MouseInt33(ax, bx, cx, dx);
    Line(3, "MOUSE=" + std::to_string(cx) + "," + std::to_string(dx) + " " + std::to_string(bx) + "   ");
    if (!KeyWaiting()) continue;
    uint16_t w = KeyRead();
    shift = ShiftState();  // GRPH as it stands while the key is taken
    ++n;
    std::string ch = (w & 0xFF) >= 0x20 && (w & 0xFF) < 0x7F ? std::string(1, char(w & 0xFF)) : ".";
    Line(4, "KEY=" + Hex(w, 4) + " " + ch + " GRPH=" + ((shift & kShiftGrph) ? "1" : "0") + " N=" +
                std::to_string(n) + "   ");
    // A log of the last keys, one row each.
    Line(5 + (n - 1) % 15, Hex(w, 4) + ((shift & kShiftGrph) ? "G" : " ") + "   ");
    if ((w & 0xFF) == 'q') ProgramChain("QEV.EXE");
    if ((w & 0xFF) == 'k') FepSwitch(!FepOn());
  }
}

// A screen as full as a ledger's: menu bar, frame, a page of figures.
void Type() {
  Color(0, 5);
  Locate(1, 1);
  Print(Sj(u8" ファイル(F)  編集(E)  表示(V)  印刷(P)  終了(Q)                                  "));
  Color(7, 0);
  Locate(2, 1);
  PutRawBytes("\x98" + std::string(78, '\x95') + "\x99");
  for (int r = 3; r <= 22; ++r) {
    Locate(r, 1);
    PutRawBytes("\x96");
    Color(r % 7 + 1, 0);
    Print(Sj(u8" 建物  減価償却費  普通預金  ") + std::to_string(100000 + r * 12345) + Sj(u8" 円  平成 8年 農業"));
    Color(7, 0);
    Locate(r, 80);
    PutRawBytes("\x96");
  }
  Locate(23, 1);
  PutRawBytes("\x9A" + std::string(78, '\x95') + "\x9B");
  Locate(24, 2);
  CursorShow(true);
  for (;;) {
    uint16_t w = KeyRead();
    uint8_t ch = uint8_t(w & 0xFF);
    if (ch == 'q') ProgramChain("QEV.EXE");
    if (ch >= 0x20 && ch < 0x7F) Print(std::string(1, char(ch)));
  }
}

void Write() {
  Open("C:\\QEV\\BIG.TXT", OpenMode::Output, 1);
  for (int i = 0; i < 16; ++i) PrintTo(1, std::string(65536, 'x'));
  Close(1);
  ProgramChain("QEV");
}

void PrintJob() {
  Open("PRN", OpenMode::Output, 1);
  PrintTo(1, "PRINTED\r\n\x0C");
  Close(1);
  ProgramChain("QEV");
}

}  // namespace

int main(int argc, char** argv) {
  Boot(argc, argv, TESTPROG_NAME);
  return RunProgram([&] {
    std::string role = TESTPROG_NAME;
    if (role == "HOFIRST.EXE") First();
    else if (role == "HOSECOND.EXE") Second(argc, argv);
    else if (role == "HOFAIL.EXE") Raise(kErrFileNotFound, "on purpose");
    else if (role == "HOTYPE.EXE") Type();
    else if (role == "HOWRITE.EXE")
      Write();
    else if (role == "HOPRINT.EXE")
      PrintJob();
    else Echo();
  });
}
