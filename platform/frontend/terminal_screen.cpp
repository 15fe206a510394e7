#include "platform/frontend/terminal_screen.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

struct Range {
  char32_t lo, hi;
};

// East Asian Wide and Fullwidth, as terminals count them.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// Characters that would steer the terminal rather than show: controls,
// combining and zero-width marks, direction overrides, non-characters.
bool Unsafe(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
  if (c >= 0x0300 && c <= 0x036F) return true;
  if (c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F))
    return true;
  if ((c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF)) return true;
  if (c >= 0xD800 && c <= 0xDFFF) return true;
  return c > 0x10FFFF || c >= 0xE0000;
}


uint16_t WordAt(const TextState& t, int row, int col) {
  size_t off = size_t((row - 1) * kTextCols + (col - 1)) * 2;
  return uint16_t(t.vram[off] | t.vram[off + 1] << 8);
}

uint8_t AttrAt(const TextState& t, int row, int col) {
  size_t off = size_t((row - 1) * kTextCols + (col - 1)) * 2;
  return t.vram[kTextAttrOffset + off];
}

// Machine colour numbers to SGR colour digits (ANSI order: red 1, green 2, blue 4).
constexpr char kAnsi[8] = {'0', '4', '1', '5', '2', '6', '3', '7'};

}  // namespace

bool TermIsWide(char32_t c) {
  if (c < 0x1100) return false;
  for (const Range& r : kWide)
    if (c >= r.lo && c <= r.hi) return true;
  return false;
}

TermCell TermCellOf(const TextState& text, int row, int col) {
  TermCell cell;
  uint8_t attr = AttrAt(text, row, col);
  if (!(attr & kAttrVisible)) return cell;  // the secret attribute: nothing shows
  cell.colour = uint8_t(((attr & kAttrBlue) ? 1 : 0) | ((attr & kAttrRed) ? 2 : 0) | ((attr & kAttrGreen) ? 4 : 0));
  cell.reverse = (attr & kAttrReverse) ? 1 : 0;
  cell.underline = (attr & kAttrUnderline) ? 1 : 0;
  uint16_t word = WordAt(text, row, col);
  uint8_t lo = uint8_t(word & 0xFF), hi = uint8_t(word >> 8);
  if (hi == 0) {
    char32_t c = SjisSingleToUnicode(lo);
    cell.ch = (Unsafe(c) || c == 0xFFFD || TermIsWide(c)) ? U'?' : c;
  } else if (lo & 0x80) {
    // Right half: covered by its left half, or a stray half that shows blank.
    bool paired = col > 1 && WordAt(text, row, col - 1) == uint16_t(word & ~0x80u) &&
                  (AttrAt(text, row, col - 1) & kAttrVisible);
    if (paired) {
      TermCell left = TermCellOf(text, row, col - 1);
      cell = left;
      cell.width = 0;
      return cell;
    }
    cell.ch = U' ';
  } else if (col < kTextCols && WordAt(text, row, col + 1) == uint16_t(word | 0x80)) {
    uint16_t sjis = SjisFromVramWord(word);
    char32_t c = sjis ? SjisDoubleToUnicode(sjis) : U'?';
    cell.ch = (Unsafe(c) || c == 0xFFFD) ? U'?' : c;
    cell.width = 2;
  } else {
    cell.ch = U'?';  // a left half without its right half
  }
  if (cell.ch == U' ' && !cell.reverse && !cell.underline) cell.colour = 7;  // blanks look alike
  return cell;
}

std::string TermRowText(const TextState& text, int row) {
  std::string out;
  for (int col = 1; col <= kTextCols; ++col) {
    TermCell c = TermCellOf(text, row, col);
    if (c.width == 0) continue;
    platform::Utf8Append(out, c.ch);
  }
  return base::TrimRight(out);
}

void TermScreen::Resize(int rows, int cols) {
  rows_ = std::max(1, rows);
  cols_ = std::max(1, cols);
  valid_ = false;
}

void TermScreen::MoveTo(std::string& out, int row, int col) {
  if (row == curRow_ && col == curCol_) return;
  if (row == curRow_ && col > curCol_ && curCol_ >= 0 && curCol_ < cols_) {
    out += "\x1b[" + (col - curCol_ == 1 ? std::string() : std::to_string(col - curCol_)) + "C";
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  curRow_ = row;
  curCol_ = col;
}

void TermScreen::SetStyle(std::string& out, const TermCell& c) {
  if (c.colour == styleColour_ && c.reverse == styleReverse_ && c.underline == styleUnderline_) return;
  // A plain blank looks the same in any colour on the black ground.
  if (c.ch == U' ' && !c.reverse && !c.underline && styleReverse_ == 0 && styleUnderline_ == 0) return;
  if (!c.reverse && styleReverse_ == 0 && c.underline == styleUnderline_) {
    out += "\x1b[3";
    out += kAnsi[c.colour & 7];
    out += 'm';
    styleColour_ = c.colour;
    return;
  }
  // Black ground as the PC-9801 has; reversed cells are black on the colour.
  out += "\x1b[0;";
  if (c.reverse) {
    out += "30;4";
    out += kAnsi[c.colour & 7];
  } else {
    out += '3';
    out += kAnsi[c.colour & 7];
    out += ";40";
  }
  if (c.underline) out += ";4";
  out += 'm';
  styleColour_ = c.colour;
  styleReverse_ = c.reverse;
  styleUnderline_ = c.underline;
}

void TermScreen::Put(std::string& out, const TermCell& c) {
  if (c.width == 0) return;
  SetStyle(out, c);
  platform::Utf8Append(out, c.ch);
  int cols = 1;
  if (c.width == 2) {
    if (TermIsWide(c.ch)) cols = 2;
    else {
      out += ' ';  // a narrow glyph still fills both cells of its character
      cols = 2;
    }
  }
  curCol_ += cols;
}

std::string TermScreen::Render(const TextState& text) {
  std::string out;
  if (!valid_) {
    TermCell blank;
    styleColour_ = styleReverse_ = styleUnderline_ = -1;
    SetStyle(out, blank);
    out += "\x1b[H\x1b[2J";
    curRow_ = curCol_ = 0;
    for (auto& row : shown_)
      for (auto& c : row) c = blank;
    cursorShown_ = -1;
    valid_ = true;
  }
  int rows = std::min(rows_, kTextRows), cols = std::min(cols_, kTextCols);
  std::string cells;
  bool hidCursor = false;
  TermCell want[kTextCols];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kTextCols; ++c) want[c] = TermCellOf(text, r + 1, c + 1);
    // A wide character cut by the terminal's right edge shows as a blank.
    if (cols < kTextCols && want[cols - 1].width == 2) want[cols - 1] = TermCell{};
    TermCell* shown = shown_[r];
    int c = 0;
    while (c < cols) {
      if (want[c] == shown[c]) {
        ++c;
        continue;
      }
      int start = c;
      // Never start in the middle of a wide character, wanted or shown.
      while (start > 0 && (want[start].width == 0 || shown[start].width == 0)) --start;
      int end = c, last = c;
      while (end < cols) {
        if (!(want[end] == shown[end])) last = end;
        else if (end - last > 4) break;
        ++end;
      }
      if (want[last].width == 2 && last + 1 < cols) ++last;
      if (!hidCursor && cursorShown_ == 1) {
        cells += "\x1b[?25l";
        cursorShown_ = 0;
        hidCursor = true;
      }
      MoveTo(cells, r, start);
      for (int i = start; i <= last; ++i) {
        Put(cells, want[i]);
        shown[i] = want[i];
      }
      c = last + 1;
    }
  }
  out += cells;
  int crow = text.cursorRow - 1, ccol = text.cursorCol - 1;
  bool show = text.cursorVisible && crow >= 0 && crow < rows && ccol >= 0 && ccol < cols;
  if (show) {
    MoveTo(out, crow, ccol);
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  return out;
}

}  // namespace platform
