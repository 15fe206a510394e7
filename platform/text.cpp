/*
 * Keeps the text screen in the machine's VRAM and writes characters to it at a cursor. Print,
 * PutRawBytes and TextPutChar all end in PutCells, which wraps, scrolls, blanks cut double-width
 * characters and moves the cursor. The cursor, the print window, the colours and the pending wrap
 * flag are shared by these routes, so a change made through one affects the next. The private
 * helpers do not check rows and columns; their callers must pass cells on the screen. Public
 * functions that change what is shown count up textSeq through Touched, while Locate, Color and
 * ViewPrint do not.
 */
#include "platform/text.h"

#include <algorithm>
#include <atomic>

#include "base/sjis.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// A space with a zero high byte, so it never counts as half of a double-width character.
constexpr uint16_t kBlankWord = 0x0020;

TextState& T() { return M().text; }

// Rows and columns start at 1: row 2, column 3 is at 160 + 4 = 164.
uint32_t CellOffset(int row, int col) { return uint32_t((row - 1) * 160 + (col - 1) * 2); }

bool InScreen(int row, int col) { return row >= 1 && row <= kTextRows && col >= 1 && col <= kTextCols; }

// The count is atomic, but the relaxed order only says that something changed; it does not order
// the VRAM writes around it.
void Touched() { std::atomic_ref<uint32_t>(M().session.textSeq).fetch_add(1, std::memory_order_relaxed); }

uint16_t WordAt(int row, int col) {
  const uint8_t* v = T().vram + CellOffset(row, col);
  return uint16_t(v[0] | (v[1] << 8));
}

void WordSet(int row, int col, uint16_t word) {
  uint8_t* v = T().vram + CellOffset(row, col);
  v[0] = uint8_t(word & 0xFF);
  v[1] = uint8_t(word >> 8);
}

// Attributes use the same cell offsets as characters, kTextAttrOffset further on. Only the even
// byte of the pair is written.
void AttrSet(int row, int col, uint8_t attr) { T().vram[kTextAttrOffset + CellOffset(row, col)] = attr; }

// A double-width character has a non-zero high byte; its right half carries
// 80h in the low byte.
bool IsLeftHalf(uint16_t w) { return (w >> 8) != 0 && (w & 0x80) == 0; }
// A pair stored as 2110h and 2190h is a left and a right half. Single-byte codes of 80h and up
// have a zero high byte and are neither.
bool IsRightHalf(uint16_t w) { return (w >> 8) != 0 && (w & 0x80) != 0; }

// Before a cell is overwritten: the other half of a double-width character
// standing there must not survive as half a glyph.
void ReleaseCell(int row, int col) {
  uint16_t w = WordAt(row, col);
  // The neighbour is blanked only if it really is the matching half, so an unrelated character
  // beside a stray half is kept. Its attribute does not change.
  if (IsLeftHalf(w) && col < kTextCols && IsRightHalf(WordAt(row, col + 1))) WordSet(row, col + 1, kBlankWord);
  if (IsRightHalf(w) && col > 1 && IsLeftHalf(WordAt(row, col - 1))) WordSet(row, col - 1, kBlankWord);
}

void ScrollRows(int top, int bottom, uint8_t attr) {
  TextState& t = T();
  // Going down from the top, each row is read before it is overwritten. With top equal to bottom
  // nothing is copied and the row is just blanked.
  for (int r = top; r < bottom; ++r) {
    std::copy_n(t.vram + CellOffset(r + 1, 1), 160, t.vram + CellOffset(r, 1));
    std::copy_n(t.vram + kTextAttrOffset + CellOffset(r + 1, 1), 160, t.vram + kTextAttrOffset + CellOffset(r, 1));
  }
  for (int c = 1; c <= kTextCols; ++c) {
    WordSet(bottom, c, kBlankWord);
    AttrSet(bottom, c, attr);
  }
}

// To column 1 of the next row, scrolling rows top..bottom at the last one.
void NewLine(int top, int bottom, uint8_t attr) {
  TextState& t = T();
  t.pendingWrap = 0;
  t.cursorCol = 1;
  // With a window of rows 5 to 10, a cursor on row 10 stays there and the window scrolls. A cursor
  // on row 12 moves to 13, and one on the last screen row scrolls the window although it stands
  // outside it.
  if (t.cursorRow == bottom || t.cursorRow >= kTextRows) ScrollRows(top, bottom, attr);
  else ++t.cursorRow;
}

void NewLine() { NewLine(T().viewTop, T().viewBottom, CurrentAttr()); }

// Places one character of `cells` cells (1 or 2) at the cursor and moves on;
// a line that runs on scrolls rows top..bottom.
void PutCells(uint16_t word, int cells, uint8_t attr, int top, int bottom) {
  TextState& t = T();
  // NewLine clears the flag and sets column 1, so the width test below cannot move down a second
  // time.
  if (t.pendingWrap) NewLine(top, bottom, attr);
  if (cells == 2 && t.cursorCol == kTextCols) NewLine(top, bottom, attr);  // no room for both halves
  int row = t.cursorRow, col = t.cursorCol;
  // Both target cells are released before anything is written; afterwards the old halves could no
  // longer be recognised.
  ReleaseCell(row, col);
  if (cells == 2) ReleaseCell(row, col + 1);
  WordSet(row, col, word);
  AttrSet(row, col, attr);
  if (cells == 2) {
    WordSet(row, col + 1, uint16_t(word | 0x80));
    AttrSet(row, col + 1, attr);
  }
  int last = col + cells - 1;
  // A two-cell character at column 79 ends in column 80 and leaves the wrap pending; at column 78
  // it ends in 79 and the cursor goes to 80.
  if (last >= kTextCols) {
    t.cursorCol = kTextCols;
    t.pendingWrap = 1;
  } else {
    t.cursorCol = int16_t(last + 1);
  }
}

void PutCells(uint16_t word, int cells) { PutCells(word, cells, CurrentAttr(), T().viewTop, T().viewBottom); }

}  // namespace

uint8_t TextVramPeek(uint32_t offset) { return offset < kTextVramSize ? T().vram[offset] : 0; }

void TextVramPoke(uint32_t offset, uint8_t value) {
  if (offset >= kTextVramSize) return;
  T().vram[offset] = value;
  Touched();
}

uint16_t TextCharWord(int row, int col) { return InScreen(row, col) ? WordAt(row, col) : 0; }

uint8_t TextAttr(int row, int col) {
  return InScreen(row, col) ? T().vram[kTextAttrOffset + CellOffset(row, col)] : 0;
}

// Stores the cell exactly as given: the cursor stays, and the other half of a double-width
// character is not blanked.
void TextCellSet(int row, int col, uint16_t word, uint8_t attr) {
  if (!InScreen(row, col)) return;
  WordSet(row, col, word);
  AttrSet(row, col, attr);
  Touched();
}

uint16_t VramWordFromSjis(uint8_t lead, uint8_t trail) {
  uint16_t jis = SjisToJis(uint16_t(lead << 8 | trail));
  if (jis == 0) return 0;
  // Shift-JIS 889Fh is JIS 3021h, which gives 10h in the low byte and 21h in the high byte: 2110h.
  return uint16_t(((jis >> 8) - 0x20) | ((jis & 0xFF) << 8));
}

uint16_t SjisFromVramWord(uint16_t word) {
  uint8_t high = uint8_t(word >> 8);
  if (high == 0) return 0;
  // Masking with 7Fh drops the right-half mark, so 2110h and 2190h both give 889Fh.
  uint16_t jis = uint16_t((((word & 0x7F) + 0x20) << 8) | high);
  return JisToSjis(jis);
}

void Locate(int row, int col) {
  if (!InScreen(row, col)) Raise(kErrIllegalFunction, "LOCATE out of the screen");
  TextState& t = T();
  t.cursorRow = int16_t(row);
  t.cursorCol = int16_t(col);
  // Otherwise the next character would first start a new line and miss the place just set.
  t.pendingWrap = 0;
}

int CursorRow() { return T().cursorRow; }
int CursorCol() { return T().cursorCol; }
bool CursorWrapPending() { return T().pendingWrap != 0; }

void CursorShow(bool visible) {
  T().cursorVisible = visible ? 1 : 0;
  Touched();
}

void CursorShape(int topLine, int bottomLine) {
  TextState& t = T();
  t.cursorTop = uint8_t(std::clamp(topLine, 0, 15));
  t.cursorBottom = uint8_t(std::clamp(bottomLine, 0, 15));
  Touched();
}

void Color(int fg, int bg) {
  TextState& t = T();
  t.colorFg = int16_t(fg & 7);
  t.colorBg = int16_t(bg & 7);
}

int ColorFg() { return T().colorFg; }
int ColorBg() { return T().colorBg; }

// Foreground 0 with background 4 gives green reversed; 7 with 4 gives plain white; 0 with 0 gives
// a visible cell with no colour bits.
uint8_t CurrentAttr() {
  const TextState& t = T();
  // Both colours set: the background cannot be shown on this screen, the
  // foreground wins.
  int colour = t.colorFg;
  uint8_t attr = kAttrVisible;
  if (t.colorFg == 0 && t.colorBg != 0) {
    colour = t.colorBg;
    attr |= kAttrReverse;
  }
  if (colour & 1) attr |= kAttrBlue;
  if (colour & 2) attr |= kAttrRed;
  if (colour & 4) attr |= kAttrGreen;
  return attr;
}

void Print(const std::string& text) {
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = uint8_t(text[i]);
    if (b == '\r' || b == '\n') {
      // CR LF is taken as one line end, while LF CR counts as two.
      if (b == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      NewLine();
    } else if (base::SjisIsLead(b) && i + 1 < n && base::SjisIsTrail(uint8_t(text[i + 1]))) {
      uint16_t word = VramWordFromSjis(b, uint8_t(text[i + 1]));
      ++i;
      // Beyond the JIS rows (user-defined, IBM block) there is no glyph; the
      // geta mark keeps the two cells that layouts count on.
      PutCells(word ? word : VramWordFromSjis(0x81, 0xAC), 2);
    } else {
      // A lead byte at the end of the text or without a valid trail byte also lands here and takes
      // one cell.
      PutCells(b, 1);
    }
  }
  Touched();
}

// After text that exactly fills a row, NewLine uses up the pending wrap, so no empty row follows.
void PrintLine(const std::string& text) {
  Print(text);
  NewLine();
  Touched();
}

// CR and LF are stored as characters here and do not end the line.
void PutRawBytes(const std::string& bytes) {
  for (unsigned char b : bytes) PutCells(b, 1);
  Touched();
}

void Cls() {
  TextState& t = T();
  uint8_t attr = CurrentAttr();
  // Rows outside the print window keep their contents.
  for (int r = t.viewTop; r <= t.viewBottom; ++r)
    for (int c = 1; c <= kTextCols; ++c) {
      WordSet(r, c, kBlankWord);
      AttrSet(r, c, attr);
    }
  t.cursorRow = t.viewTop;
  t.cursorCol = 1;
  t.pendingWrap = 0;
  Touched();
}

void ViewPrint(int top, int bottom) {
  // The check comes before any field is set, so a refused call leaves the old window and cursor in
  // place.
  if (top < 1 || bottom > kTextRows || top > bottom) Raise(kErrIllegalFunction, "VIEW PRINT rows");
  TextState& t = T();
  t.viewTop = int16_t(top);
  t.viewBottom = int16_t(bottom);
  t.cursorRow = int16_t(top);
  t.cursorCol = 1;
  t.pendingWrap = 0;
}

void ViewPrintReset() { ViewPrint(1, kTextRows); }

void TextPutChar(uint16_t word, int cells, uint8_t attr, int scrollTop, int scrollBottom) {
  if (scrollTop < 1 || scrollBottom > kTextRows || scrollTop > scrollBottom) {
    scrollTop = 1;
    scrollBottom = kTextRows;
  }
  // Shares the cursor and the pending wrap with Print; a cell count other than 2 is taken as 1.
  PutCells(word, cells == 2 ? 2 : 1, attr, scrollTop, scrollBottom);
  Touched();
}

void TextScrollUp(int top, int bottom, uint8_t fillAttr) {
  if (top < 1 || bottom > kTextRows || top > bottom) return;
  ScrollRows(top, bottom, fillAttr);
  Touched();
}

void Beep() {
  ++T().beeps;
  Touched();
}

uint32_t BeepCount() { return T().beeps; }

}  // namespace platform
