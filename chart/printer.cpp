/*
 * Sends text, commands and raw bytes to the printer by two routes: single bytes through the BIOS,
 * and bit image data straight to the printer port with a ready wait of its own. Command strings
 * are built first as plain text with fixed-width decimal numbers, and a number that does not fit
 * yields an empty string, so a broken command is never sent. A job is framed by PrintJobStart and
 * PrintJobFinish, which compare the platform's count of dropped bytes before and after. The port
 * route keeps a separate count, which the job's end does not consult.
 */
#include "chart/printer.h"

#include <cstdio>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "ui/msgbox.h"

namespace chart {
namespace {

constexpr uint16_t kGetaJis = 0x222E;  // 〓, for codes without a JIS code

struct Routines {
  bool portGivenUp = false;
  uint64_t droppedAtStart = 0;
  uint64_t portDropped = 0;
};

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
Routines& R() {
  static Routines r;
  return r;
}

// Reads two bytes, so the caller must have found a double-byte character at i.
uint16_t JisOf(const std::string& text, size_t i) {
  uint16_t jis = platform::SjisToJis(uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1])));
  return jis ? jis : kGetaJis;
}

// Gives n with leading zeros, or an empty string when it needs more digits or is negative: with 3
// digits 47 becomes "047" and 1000 becomes "". The buffer holds at most 7 digits.
std::string Fixed(int n, int digits) {
  int limit = 1;
  for (int k = 0; k < digits; ++k) limit *= 10;
  if (n < 0 || n >= limit) return {};
  char b[8];
  std::snprintf(b, sizeof b, "%0*d", digits, n);
  return b;
}

bool PortReady() { return platform::InPort(platform::kPrinterStatusPort) & 0x04; }

}  // namespace

int16_t PrinterReady() {
  bool carry = false;
  uint16_t ax = platform::DosIoctlOutputStatus(4, &carry);
  return !carry && ax == 0x01FF ? 1 : 0;
}

void PrinterByteSend(int code) {
  if (code < 0 || code > 255) return;
  platform::PrinterBiosOut(uint8_t(code));
}

void PrinterTextSend(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    size_t len = base::SjisCharLength(text, i);
    if (len == 1) {
      PrinterByteSend(uint8_t(text[i]));
    } else {
      uint16_t jis = JisOf(text, i);
      // Each double-byte character switches kanji mode on and off by itself, so single-byte
      // characters around it need no prefix.
      PrinterByteSend(0x1B);
      PrinterByteSend('K');
      PrinterByteSend(jis >> 8);
      PrinterByteSend(jis & 0xFF);
      PrinterByteSend(0x1B);
      PrinterByteSend('H');
    }
    i += len;
  }
}

void PrinterKanjiLine(const std::string& text) {
  PrinterByteSend(0x1B);
  PrinterByteSend('K');
  for (size_t i = 0; i < text.size();) {
    size_t len = base::SjisCharLength(text, i);
    if (len == 1) {
      // In kanji mode every character takes two bytes; the leading zero keeps the pairs aligned.
      PrinterByteSend(0);
      PrinterByteSend(uint8_t(text[i]));
    } else {
      uint16_t jis = JisOf(text, i);
      PrinterByteSend(jis >> 8);
      PrinterByteSend(jis & 0xFF);
    }
    i += len;
  }
  PrinterByteSend(0x1B);
  PrinterByteSend('H');
  PrinterByteSend(0x0D);
  PrinterByteSend(0x0A);
}

void PrinterPortWrite(const std::string& bytes) {
  Routines& r = R();
  for (char c : bytes) {
    if (!PortReady()) {
      // After one timeout later bytes are dropped without waiting, so a dead printer costs a
      // single wait and not one per byte.
      if (r.portGivenUp) {
        ++r.portDropped;
        continue;
      }
      uint64_t since = platform::ClockMs();
      while (!PortReady() && platform::ClockMs() - since < kPortWaitMs) platform::Idle();
      // The loop also ends on time running out, so the port is asked once more before giving up.
      if (!PortReady()) {
        r.portGivenUp = true;
        ++r.portDropped;
        continue;
      }
    }
    r.portGivenUp = false;
    // The data byte goes out before the two control writes; keep this order for each byte.
    platform::OutPort(platform::kPrinterDataPort, uint8_t(c));
    platform::OutPort(platform::kPrinterControlPort, 0x0E);
    platform::OutPort(platform::kPrinterControlPort, 0x0F);
  }
}

uint64_t PrinterPortDroppedBytes() { return R().portDropped; }

std::string TextPad(const std::string& text, int mode, int width) {
  const std::string trimmed = base::TrimRight(text);
  if (trimmed.empty()) return " ";
  const size_t w = width > 0 ? size_t(width) : 0;
  // Mode 0 measures the untrimmed text, other modes the trimmed one. "AB" with two trailing blanks
  // at width 4 stays whole in mode 0 but becomes "AB" and one blank otherwise.
  if (mode == 0) return text.size() < w ? trimmed : base::SjisCut(text, width);
  return trimmed.size() < w ? trimmed + " " : base::SjisCut(text, width);
}

std::string TabStopList(std::initializer_list<int> columns) {
  std::string out;
  for (int c : columns) {
    std::string n = Fixed(c, 3);
    // Columns 3, 47 and 1000 give "003,047."; the order is the caller's, nothing is sorted.
    if (n.empty()) continue;
    if (!out.empty()) out += ',';
    out += n;
  }
  return out + ".";
}

namespace pr201 {

std::string LeftMargin(int columns) {
  std::string n = Fixed(columns, 3);
  return n.empty() ? n : "\x1B" "L" + n;
}

std::string EscSlash(int n) {
  std::string d = Fixed(n, 3);
  return d.empty() ? d : "\x1B" "/" + d;
}

std::string LineFeedPitch(int n) {
  std::string d = Fixed(n, 2);
  return d.empty() ? d : "\x1B" "T" + d;
}

std::string Magnification(int vertical, int horizontal) {
  if (vertical < 1 || vertical > 9 || horizontal < 1 || horizontal > 9) return {};
  // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
  // escape.
  return std::string("\x1B" "e") + char('0' + vertical) + char('0' + horizontal);
}

std::string PageFormat(const std::string& list) { return "\x1B" "v" + list; }
std::string TabStops(const std::string& list) { return "\x1B" "(" + list; }
std::string CharScaling(const std::string& list) { return "\x1C" "m" + list; }

std::string BitImage(const std::string& columns) {
  // The count has four digits, so more than 9999 columns give an empty string.
  std::string n = Fixed(int(columns.size()), 4);
  return n.empty() ? n : "\x1B" "S" + n + columns;
}

}  // namespace pr201

std::string PrintLayoutSetup(const PrintLayout& l) {
  std::string out = l.lead;
  // Zero is a real setting and is sent; only negative values mean absent.
  if (l.leftMargin >= 0) out += pr201::LeftMargin(l.leftMargin);
  if (l.escSlash >= 0) out += pr201::EscSlash(l.escSlash);
  if (l.lineFeedPitch >= 0) out += pr201::LineFeedPitch(l.lineFeedPitch);
  if (!l.pageFormat.empty()) out += pr201::PageFormat(l.pageFormat);
  out += l.pitch;
  if (!l.tabStops.empty()) out += pr201::TabStops(l.tabStops);
  return out;
}

void PrintLayoutSend(const PrintLayout& layout) {
  // Without the cast a byte above 7Fh could turn negative, and PrinterByteSend would ignore it.
  for (char c : PrintLayoutSetup(layout)) PrinterByteSend(uint8_t(c));
}

void PrintJobStart() { R().droppedAtStart = platform::PrinterDroppedBytes(); }

bool PrintJobFinish() {
  const bool fileWhole = platform::PrinterJobFinish();
  // Compared after the job is finished, so bytes dropped while finishing count as well.
  const bool taken = platform::PrinterDroppedBytes() == R().droppedAtStart;
  // Moves the mark on, so these losses are not reported again by a later finish.
  R().droppedAtStart = platform::PrinterDroppedBytes();
  if (fileWhole && taken) return true;
  ui::MessageBox(1, kPrintIncompleteText, 10, 20, 14, 62, "", "", "");
  return false;
}

void PrinterRoutinesReset() { R() = Routines{}; }

namespace {
// The constant exists for its initialiser, which registers the reset at program start; nothing
// reads its value.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("chart.printer", platform::ResetLayer::Charts, PrinterRoutinesReset);
}  // namespace

}  // namespace chart
