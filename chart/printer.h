// The printer routines every print procedure shares: the ready test, bytes,
// text and kanji lines to the printer, texts cut to a width, and the PC-PR201
// command strings the programs send. Amounts with thousands separators are
// base::NumberCommaFormat (base/format.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace chart {

// 1 when DOS reports the printer handle (4) ready (AX = 01FFh from I/O
// control 4407h), else 0. Sends nothing.
int16_t PrinterReady();
// One byte through the printer BIOS (INT 1Ah AH=11h). Codes outside 0-255
// are ignored.
void PrinterByteSend(int code);
// A Shift-JIS text: single-byte characters as they are, each double-byte
// character as ESC "K", its JIS row and cell bytes, ESC "H". A double-byte
// code with no JIS code goes out as the geta mark, as the screen shows it.
void PrinterTextSend(const std::string& text);
// One line in kanji mode: ESC "K", 00h + byte per single-byte character and
// the JIS bytes per double-byte one, ESC "H", CR, LF.
void PrinterKanjiLine(const std::string& text);
// The bytes through the printer port (the way bit images go), each after the
// port reports ready. The wait is a poll point;
// a printer that stays busy for kPortWaitMs is given up on: the byte and
// every later one are dropped until the printer reports ready again.
void PrinterPortWrite(const std::string& bytes);
constexpr uint64_t kPortWaitMs = 30000;
// The bytes PrinterPortWrite has dropped since the program started: a
// caller that compares the count before and after a job knows whether the
// printer took all of it.
uint64_t PrinterPortDroppedBytes();

// The text fitted to a width (bytes), never padded:
//   blank or empty text: one blank;
//   mode 0: shorter than width (trailing blanks counted): without trailing
//     blanks; otherwise its first width bytes;
//   other modes: shorter than width without trailing blanks: that and one
//     blank; otherwise its first width bytes.
// A cut never splits a double-byte character (it stops before it).
std::string TextPad(const std::string& text, int mode, int width);

// "003,047,091.": the text of tab stops (three-digit columns, ascending)
// that follows ESC "(". Columns outside 0-999 are left out.
std::string TabStopList(std::initializer_list<int> columns);

// The PC-PR201 command strings. What each does on paper is the printer's.
namespace pr201 {
inline const std::string kKanjiIn = "\x1B" "K";   // two-byte JIS characters follow
inline const std::string kKanjiOut = "\x1B" "H";  // single-byte characters again
inline const std::string kEscQ = "\x1B" "Q";
inline const std::string kEscE = "\x1B" "E";
inline const std::string kEscO0 = "\x1B" "O0";
inline const std::string kEscD = "\x1B" "D";
inline const std::string kEscM = "\x1B" "M";
inline const std::string kEscA = "\x1B" "A";
inline const std::string kFsA = "\x1C" "A";
inline const std::string kFsD = "\x1C" "D";
inline const std::string kFsF = "\x1C" "F";
inline const std::string kSi = "\x0F";
inline const std::string kTab = "\x09";
inline const std::string kCr = "\x0D";
inline const std::string kCrLf = "\x0D\x0A";
inline const std::string kFf = "\x0C";

// The builders give "" for a number out of range.
std::string LeftMargin(int columns);                 // ESC "L" nnn
std::string EscSlash(int n);                         // ESC "/" nnn
std::string LineFeedPitch(int n);                    // ESC "T" nn
std::string Magnification(int vertical, int horizontal);  // ESC "e" vh, digits 1-9
std::string PageFormat(const std::string& list);     // ESC "v" "66,06,59."
std::string TabStops(const std::string& list);       // ESC "(" + a TabStopList
std::string CharScaling(const std::string& list);    // FS "m" "1/1,1/2."
std::string BitImage(const std::string& columns);    // ESC "S" nnnn + one byte a dot column
}  // namespace pr201

// The set-up of one print job, sent before its first line in this order:
// lead bytes, left margin, ESC "/", line feed pitch, page format, pitch and
// scaling commands, tab stops. Numbers below 0 and empty texts are left out.
struct PrintLayout {
  std::string lead;         // e.g. SI, or the lone CR some jobs start with
  int leftMargin = -1;
  int escSlash = -1;
  int lineFeedPitch = -1;
  std::string pageFormat;   // the text after ESC "v"
  std::string pitch;        // command strings
  std::string tabStops;     // a TabStopList
};
std::string PrintLayoutSetup(const PrintLayout& layout);
void PrintLayoutSend(const PrintLayout& layout);

// The windows of a print procedure. PrinterReadyWait: while PrinterReady is
// not 1, window 3 ("プリント") asks for paper and a key, tested again after
// the key; Esc gives up (false, nothing sent). PrintingWindowOpen: the window
// (rows 12-18, columns 45-70; window 2 "プント" unless the procedure names
// its own) while the job prints, with how to stop it; the caller closes it.
bool PrinterReadyWait();
void PrintingWindowOpen(int handle = 2, const std::string& title = "プント");

// One print job after the operator confirmed it: PrinterReadyWait (the
// operator may give up there), the printing window under that handle and
// title, the lines, the job's end and the window closed. A job the printer
// could not take whole (its file cut by a full disk) is removed, and a box
// asks whether to print it again (the job runs again from the ready wait)
// or not; a job the printer stopped taking part-way is told as
// PrintJobFinish tells it. An error other than a full disk ends the job and
// goes on to the caller.
void PrintJobRun(int window, const std::string& title, const std::function<void()>& lines);

// Between two lines: whether a key waits and it is Esc (a poll point when
// none waits; the key is taken either way), and whether the printer still
// takes what it is sent (a job whose file could not be written is not
// ready any more). A print loop stops when the first is true or the second
// false.
bool PrintEscPressed();
bool PrinterTaking();

// At the end of a table the operator is asked whether to eject the sheet:
// yes sends a form feed, no feeds nine lines so that the next print goes on
// on the same sheet. Returns whether the sheet was kept.
bool PaperEjectAsk();

// The end of a print job, as every print procedure makes it. PrintJobStart
// notes what the printer has dropped so far (before the job's first byte);
// PrintJobFinish ends the job (platform::PrinterJobFinish: a job whose file
// could not be written whole is removed) and, when the printer did not take
// every byte since (it was not ready, or the file failed), tells the
// operator in a message box that the print is not complete. Returns whether
// the printer took the whole job.
void PrintJobStart();
bool PrintJobFinish();
inline const std::string kPrintIncompleteText = "印刷は完全ではありません | |プリンターが途中で受け取れなくなりました";

// Forgets the port's give-up state and the job's start (tests).
void PrinterRoutinesReset();

}  // namespace chart
