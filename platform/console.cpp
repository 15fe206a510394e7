/*
 * Turns a byte stream into cells of the text screen and hands out waiting keys one byte at a time.
 * On output, Byte steers each byte through a small state machine: escape sequences are collected
 * and carried out by Sequence, and the rest goes to Control or PutChar. The cursor and its pending
 * wrap live in the machine's text state, shared with Print, while the attribute, a half-read
 * sequence, a waiting lead byte and the Ctrl-C handler live in C() and last from one write to the
 * next. On input, NextByte filters the key buffer, and its callers do the polling or waiting.
 */
#include "platform/console.h"

#include <algorithm>

#include "base/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr uint8_t kWhite = kAttrVisible | kAttrRed | kAttrGreen | kAttrBlue;
constexpr uint8_t kColourBits = kAttrRed | kAttrGreen | kAttrBlue;
constexpr int kMaxParams = 16;
// Keeps p * 10 + 9 far from overflow however many digits arrive.
constexpr int kParamCap = 9999;
constexpr uint8_t kCtrlC = 0x03;

enum class Parse : uint8_t { Text, Escape, Csi };

struct ConsoleModule {
  uint8_t attr = kWhite;
  Parse state = Parse::Text;
  uint8_t marker = 0;  // a private marker after ESC "[" (">" of "[>5h")
  int params[kMaxParams] = {};
  int paramCount = 0;
  // Tells a number being read from an omitted one when ";" comes.
  bool inParam = false;
  int pendingLead = -1;  // a lead byte waiting for its trail byte
  uint8_t breakFlag = 0;
  std::function<void()> ctrlC;
};

ConsoleModule& C() {
  static ConsoleModule c;
  return c;
}

void PutChar(uint16_t word, int cells) { TextPutChar(word, cells, C().attr, 1, kTextRows); }

void PutSingle(uint8_t b) { PutChar(b, 1); }

// The column stays. Clearing the pending wrap makes a full 80-column line followed by CR LF move
// down one row, not two.
void LineFeed() {
  TextState& t = M().text;
  t.pendingWrap = 0;
  if (t.cursorRow >= kTextRows) TextScrollUp(1, kTextRows, C().attr);
  else ++t.cursorRow;
}

// Both columns are included. The blanks take the current attribute, so a reverse setting shows in
// the cleared area.
void BlankCells(int row, int fromCol, int toCol) {
  for (int c = fromCol; c <= toCol; ++c) TextCellSet(row, c, 0x0020, C().attr);
}

void Colours() {
  ConsoleModule& c = C();
  if (c.paramCount == 0) c.attr = kWhite;
  // Parameters act from left to right and add up: "0;4;31" gives plain white, then underline, then
  // red.
  for (int i = 0; i < c.paramCount; ++i) {
    int p = c.params[i];
    if (p == 0) {
      c.attr = kWhite;
    } else if (p == 4) {
      c.attr |= kAttrUnderline;
    } else if (p == 5) {
      c.attr |= kAttrBlink;
    } else if (p == 7) {
      c.attr |= kAttrReverse;
    } else if (p >= 30 && p <= 37) {
      int ansi = p - 30;  // bit 0 red, bit 1 green, bit 2 blue
      // The bits are mapped one by one because text VRAM orders them differently: 35 gives 5, red
      // and blue, so magenta.
      uint8_t colour = uint8_t(((ansi & 1) ? kAttrRed : 0) | ((ansi & 2) ? kAttrGreen : 0) |
                               ((ansi & 4) ? kAttrBlue : 0));
      // Only the colour is replaced; underline, blink and reverse stay until a 0.
      c.attr = uint8_t((c.attr & ~kColourBits) | colour);
    }
  }
}

// Runs once, at the final byte. A missing first parameter counts as 0, and a combination that
// matches no branch has no effect.
void Sequence(uint8_t final) {
  ConsoleModule& c = C();
  int first = c.paramCount > 0 ? c.params[0] : 0;
  if (c.marker == 0 && final == 'm') {
    Colours();
  } else if (c.marker == '>' && c.paramCount == 1 && first == 5 && (final == 'h' || final == 'l')) {
    CursorShow(final == 'l');
  } else if (c.marker == 0 && final == 'J' && c.paramCount == 1 && first == 2) {
    for (int r = 1; r <= kTextRows; ++r) BlankCells(r, 1, kTextCols);
    Locate(1, 1);
  } else if (c.marker == 0 && final == 'K' && first == 0 && c.paramCount <= 1) {
    TextState& t = M().text;
    BlankCells(t.cursorRow, t.pendingWrap ? kTextCols : t.cursorCol, kTextCols);
  }
}

void Control(uint8_t b) {
  TextState& t = M().text;
  switch (b) {
    case '\r':
      t.cursorCol = 1;
      t.pendingWrap = 0;
      break;
    case '\n': LineFeed(); break;
    case 0x08:
      if (t.pendingWrap) t.pendingWrap = 0;
      else if (t.cursorCol > 1) --t.cursorCol;
      break;
    case '\t':
      // Column 8 goes to 0 + 9 = 9 and column 9 to 8 + 9 = 17; column 75 would give 81 and is held
      // at 80.
      if (!t.pendingWrap) t.cursorCol = int16_t(std::min(kTextCols, (t.cursorCol - 1) / 8 * 8 + 9));
      break;
    case 0x07: Beep(); break;
    case 0x1B:
      C().state = Parse::Escape;
      break;
    default: break;  // dropped
  }
}

void Byte(uint8_t b) {
  ConsoleModule& c = C();
  if (c.state != Parse::Text) {
    if (b < 0x20 || b == 0x7F) {
      // There is no return here, so the byte goes on to Control below, and an ESC starts a new
      // sequence.
      c.state = Parse::Text;  // a control byte ends the sequence
    } else if (c.state == Parse::Escape) {
      if (b == '[') {
        c.state = Parse::Csi;
        c.marker = 0;
        c.paramCount = 0;
        c.inParam = false;
      } else {
        c.state = Parse::Text;  // a two-byte sequence: swallowed
      }
      return;
    } else {
      if (b >= '0' && b <= '9') {
        if (!c.inParam) {
          if (c.paramCount < kMaxParams) c.params[c.paramCount++] = 0;
          c.inParam = true;
        }
        // A digit has always opened or found a slot by now, so the index lies between 0 and 15.
        int& p = c.params[c.paramCount - 1];
        p = std::min(kParamCap, p * 10 + (b - '0'));
      } else if (b == ';') {
        // An omitted number before ";" is stored as 0, so ";31" reads as 0 and 31. After digits
        // nothing is added.
        if (!c.inParam && c.paramCount < kMaxParams) c.params[c.paramCount++] = 0;
        c.inParam = false;
      } else if (b >= 0x3C && b <= 0x3F && c.paramCount == 0 && !c.inParam && c.marker == 0) {
        c.marker = b;
      } else if (b < 0x20 || b > 0x3F) {
        c.state = Parse::Text;
        Sequence(b);
      }
      return;
    }
  }
  // A lead byte can wait only in the Text state: an ESC after it comes through here first and
  // flushes it.
  if (c.pendingLead >= 0) {
    uint8_t lead = uint8_t(c.pendingLead);
    c.pendingLead = -1;
    if (base::SjisIsTrail(b)) {
      uint16_t word = VramWordFromSjis(lead, b);
      // A pair without a VRAM word shows as 81ACh, still two cells wide, so the columns after it
      // keep their places.
      PutChar(word ? word : VramWordFromSjis(0x81, 0xAC), 2);
      return;
    }
    // The lead byte is shown alone, and b is then handled afresh, perhaps as a new lead byte.
    PutSingle(lead);
  }
  if (b < 0x20 || b == 0x7F) {
    Control(b);
  } else if (base::SjisIsLead(b)) {
    c.pendingLead = b;
  } else {
    PutSingle(b);
  }
}

// Keys without a character byte are nothing to the console.
bool NextByte(uint16_t& word, bool take) {
  // Keys with a zero low byte are removed even when take is false, so a mere look sees the first
  // character key behind them.
  for (;;) {
    if (!KeyPeek(word)) return false;
    if ((word & 0xFF) != 0) {
      if (take) KeyTake(word);
      return true;
    }
    KeyTake(word);
  }
}

void RunCtrlC() {
  // Calling a copy lets the handler install another one or reset the console while it runs.
  std::function<void()> handler = C().ctrlC;
  if (handler) handler();
  else ProgramEnd(0);
}

}  // namespace

void ConsoleWrite(const std::string& bytes) {
  for (unsigned char b : bytes) Byte(b);
}

// With no "$", find returns npos and substr keeps the whole text.
void ConsoleDollarPrint(std::string_view text) { ConsoleWrite(std::string(text.substr(0, text.find('$')))); }

uint8_t ConsoleAttr() { return C().attr; }

int ConsoleDirectInput() {
  PollPoint();
  uint16_t word;
  return NextByte(word, true) ? int(word & 0xFF) : -1;
}

uint8_t ConsoleRawInput() {
  for (uint16_t word;;) {
    if (NextByte(word, true)) return uint8_t(word & 0xFF);
    Idle();
  }
}

uint8_t ConsoleInput() {
  for (;;) {
    uint8_t b = ConsoleRawInput();
    if (b != kCtrlC) return b;
    RunCtrlC();
  }
}

bool ConsoleStatus() {
  PollPoint();
  uint16_t word;
  while (NextByte(word, false)) {
    if ((word & 0xFF) != kCtrlC) return true;
    // The loop only peeked, so the 03h must be taken here or it would be found again forever. Keys
    // behind it are then looked at without another poll.
    KeyTake(word);
    RunCtrlC();
  }
  return false;
}

void ConsoleKeyFlush() { KeyBufferClear(); }

uint8_t BreakFlag() { return C().breakFlag; }
void BreakFlagSet(uint8_t on) { C().breakFlag = on ? 1 : 0; }

void CtrlCHandlerSet(std::function<void()> handler) { C().ctrlC = std::move(handler); }

// Replaces all module state at once; the screen and the cursor are left alone.
void ConsoleReset() { C() = ConsoleModule{}; }

namespace {
// The constant exists for its initializer, which registers ConsoleReset when the program loads.
[[maybe_unused]] const bool kResetJoined = ModuleResetJoin("platform.console", ResetLayer::Platform, ConsoleReset);
}  // namespace

}  // namespace platform
