/*
 * Turns the machine's text screen, with the graphics behind it, into the shortest practical stream
 * of terminal output. TermCellOf works out how one cell should look; Render compares a row of such
 * cells with shown_, its record of what the terminal already displays, and rewrites the stretches
 * that differ through MoveTo, SetStyle and Put. These three share the assumed cursor position and
 * style, so their output must reach the terminal complete and in order. Resize has to give the
 * size first and again at each change, which also forces a full redraw.
 */
#include "platform/frontend/terminal_screen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/text.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

// Both ends belong to the range.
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
  // Surrogate halves are not characters and have no valid UTF-8 form.
  if (c >= 0xD800 && c <= 0xDFFF) return true;
  // Cuts off everything from plane 14 up: tags, further variation selectors and the private
  // planes.
  return c > 0x10FFFF || c >= 0xE0000;
}


// Rows and columns count from 1. Each cell has two bytes, low byte first: row 1, column 3 is at
// offset 4.
uint16_t WordAt(const TextState& t, int row, int col) {
  size_t off = size_t((row - 1) * kTextCols + (col - 1)) * 2;
  return uint16_t(t.vram[off] | t.vram[off + 1] << 8);
}

// The attributes lie at the same cell offsets, kTextAttrOffset further on; the first byte of each
// pair is read.
uint8_t AttrAt(const TextState& t, int row, int col) {
  size_t off = size_t((row - 1) * kTextCols + (col - 1)) * 2;
  return t.vram[kTextAttrOffset + off];
}

// Machine colour numbers (bit 0 blue, bit 1 red, bit 2 green) to ANSI's (red 1, green 2, blue 4).
constexpr uint8_t kAnsi[8] = {0, 4, 1, 5, 2, 6, 3, 7};

// The 256-colour palette's cube and grey ramp.
constexpr int kCubeLevel[6] = {0, 95, 135, 175, 215, 255};

// The square of the distance is enough, as it is only compared with others of its kind.
int Distance(Rgb a, int r, int g, int b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

// Finds the nearest cube colour channel by channel, then lets a grey replace it if strictly
// closer. For (100, 100, 100) the cube offers level 95, index 59, at distance 75; grey 98 is at
// distance 12, so the result is 232 + 9 = 241. Indices below 16 are not returned, since terminals
// often let the user redefine them.
uint8_t Palette256(Rgb c) {
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kCubeLevel[i] - v) < std::abs(kCubeLevel[best] - v)) best = i;
    return best;
  };
  const int r = level(c.r), g = level(c.g), b = level(c.b);
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance = Distance(c, kCubeLevel[r], kCubeLevel[g], kCubeLevel[b]);
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const int d = Distance(c, v, v, v);
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + i;
    }
  }
  return uint8_t(best);
}

// An underlined space is not blank: its line shows, and so does the letter colour.
bool Blank(const TermCell& c) { return c.ch == U' ' && !c.underline; }

}  // namespace

bool TermIsWide(char32_t c) {
  if (c < 0x1100) return false;
  for (const Range& r : kWide)
    if (c >= r.lo && c <= r.hi) return true;
  return false;
}

// Terminals disagree on characters such as Greek letters, which some draw in one column and others
// in two. ASCII, half-width katakana and the wide ranges are taken as settled.
bool TermWidthUncertain(char32_t c) { return c >= 0x80 && !TermIsWide(c) && !(c >= 0xFF61 && c <= 0xFF9F); }

// Black is 0 at every colour depth, so it matches the ground Render lays down. Between 8 and 255
// colours the digital number is used: 2, red, becomes ANSI 1.
uint8_t TermColourOf(Rgb rgb, uint8_t digital, const TermLook& look) {
  if (look.colours < 8 || rgb == Rgb{}) return 0;
  if (look.colours < 256) return kAnsi[digital & 7];
  return Palette256(rgb);
}

// Takes row and column from 1. The order matters: the graphics give the ground, the attribute and
// character go over it, reverse swaps the two, and the rule is added last.
TermCell TermCellOf(const TextState& text, const GraphicsCells* graphics, int row, int col, const TermLook& look) {
  TermCell cell;
  const GraphicsCell* g = graphics ? &(*graphics)[row - 1][col - 1] : nullptr;
  const uint8_t ground = g ? TermColourOf(g->rgb, g->digital, look) : 0;
  cell.bg = ground;
  const uint8_t attr = AttrAt(text, row, col);
  const bool shown = attr & kAttrVisible;  // the secret attribute: nothing shows
  uint8_t colour = 7;
  if (shown) {
    colour = kAnsi[((attr & kAttrBlue) ? 1 : 0) | ((attr & kAttrRed) ? 2 : 0) | ((attr & kAttrGreen) ? 4 : 0)];
    cell.underline = (attr & kAttrUnderline) ? 1 : 0;
    const uint16_t word = WordAt(text, row, col);
    const uint8_t lo = uint8_t(word & 0xFF), hi = uint8_t(word >> 8);
    if (hi == 0) {
      const char32_t c = SjisSingleToUnicode(lo);
      // The cell is a single column, so a wide character would push the rest of the row along; it
      // becomes '?' like one that cannot be shown.
      cell.ch = (Unsafe(c) || c == 0xFFFD || TermIsWide(c)) ? U'?' : c;
    } else if (lo & 0x80) {
      // Right half: covered by its left half, or a stray half that shows blank.
      const bool paired = col > 1 && WordAt(text, row, col - 1) == uint16_t(word & ~0x80u) &&
                          (AttrAt(text, row, col - 1) & kAttrVisible);
      if (paired) {
        // Word 0x30A1 pairs with 0x3021 on its left. The copy carries the left half's character
        // and colours, so any change there makes both cells differ from what is shown. The left
        // word has bit 7 clear, so the call does not recurse again.
        cell = TermCellOf(text, graphics, row, col - 1, look);
        cell.width = 0;
        return cell;
      }
      cell.ch = U' ';
    } else if (col < kTextCols && WordAt(text, row, col + 1) == uint16_t(word | 0x80)) {
      // A code without a Shift-JIS form becomes '?' but keeps width 2, since the right half still
      // reports itself as covered.
      const uint16_t sjis = SjisFromVramWord(word);
      const char32_t c = sjis ? SjisDoubleToUnicode(sjis) : U'?';
      cell.ch = (Unsafe(c) || c == 0xFFFD) ? U'?' : c;
      cell.width = 2;
    } else {
      cell.ch = U'?';  // a left half without its right half
    }
    if (attr & kAttrReverse) {
      // The letters' dots let the graphics through.
      if (look.colours >= 8) {
        // The ground becomes the letter colour and the letters take the graphics colour behind
        // them. With fewer than 8 colours there is nothing to swap, so the terminal's own reverse
        // is asked for.
        cell.bg = colour;
        colour = ground;
      } else {
        cell.reverse = 1;
      }
    }
  }
  cell.fg = look.colours >= 8 ? colour : 7;
  if (g && g->rule && !cell.underline) {
    // The rule as an underline: in its own colour under a blank, in the
    // letters' colour under text unless the terminal takes underline colours.
    cell.underline = 1;
    const uint8_t rule = TermColourOf(g->ruleRgb, g->ruleDigital, look);
    if (cell.ch == U' ') {
      cell.fg = look.colours >= 8 ? rule : 7;
    } else if (look.underlineColours) {
      cell.underlineRgb = int32_t(g->ruleRgb.r) << 16 | int32_t(g->ruleRgb.g) << 8 | g->ruleRgb.b;
    }
  }
  // Without this, a change of colour on an empty cell would count as a difference and be sent for
  // nothing.
  if (Blank(cell)) cell.fg = 7;  // blanks look alike in any letter colour
  return cell;
}

// Plain text of a row, without graphics. Covered right halves are skipped so that a double-width
// character appears once, and trailing blanks are cut.
std::string TermRowText(const TextState& text, int row) {
  std::string out;
  const TermLook look;
  for (int col = 1; col <= kTextCols; ++col) {
    TermCell c = TermCellOf(text, nullptr, row, col, look);
    if (c.width == 0) continue;
    platform::Utf8Append(out, c.ch);
  }
  return base::TrimRight(out);
}

TermScreen::TermScreen(TermCaps caps, HostCharset charset) : caps_(std::move(caps)), host_(charset) {
  // Read from caps_, as the parameter has been moved from by now.
  look_.colours = caps_.colours;
  look_.underlineColours = !caps_.underlineColour.empty();
}

void TermScreen::Resize(int rows, int cols) {
  rows_ = std::max(1, rows);
  cols_ = std::max(1, cols);
  // What the terminal kept after a change of size is unknown, so shown_ no longer counts; clearing
  // notice_ lets the notice be centred anew.
  valid_ = false;
  notice_ = false;
}

// Counts from 0, unlike the machine's cells, and appends the shortest sequence that gets there. A
// curCol_ of -1 means the column is unknown: relative moves are then ruled out, though a column
// address still works within the row. Capabilities that come back empty are passed over.
void TermScreen::MoveTo(std::string& out, int row, int col) {
  if (curCol_ >= cols_) curCol_ = -1;  // past the last column: where the terminal is depends on it
  if (row == curRow_ && col == curCol_) return;
  std::string best = caps_.MoveTo(row, col);
  auto consider = [&](const std::string& s) {
    if (!s.empty() && s.size() < best.size()) best = s;
  };
  if (row == curRow_) {
    if (curCol_ >= 0 && col > curCol_) consider(caps_.Right(col - curCol_));
    if (curCol_ >= 0 && col < curCol_) consider(caps_.Left(curCol_ - col));
    consider(caps_.Column(col));
  }
  out += best;
  curRow_ = row;
  curCol_ = col;
}

// Appends only what differs from style_, the style the terminal is in. The letter colour is
// ignored for a blank, so a run of spaces between coloured words costs nothing.
void TermScreen::SetStyle(std::string& out, const TermCell& c) {
  const bool fgShows = !Blank(c) || c.reverse;
  const bool ulColour = c.underline && look_.underlineColours;
  if (styleKnown_ && (!fgShows || c.fg == style_.fg) && c.bg == style_.bg && c.underline == style_.underline &&
      c.reverse == style_.reverse && (!ulColour || c.underlineRgb == style_.underlineRgb))
    return;
  if (caps_.ecmaSgr) {
    std::string params;
    auto add = [&](const std::string& p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    if (!styleKnown_) {
      add("0");
      style_ = TermCell{};
      style_.fg = 255;  // unknown after the reset: the terminal's own
      style_.bg = 255;
    }
    if (fgShows && c.fg != style_.fg) {
      // Colours 0 to 7 have short codes: red on blue is "31;44". Higher ones need the indexed
      // form, such as "38;5;241".
      add(c.fg < 8 ? "3" + std::to_string(c.fg) : "38;5;" + std::to_string(c.fg));
      style_.fg = c.fg;
    }
    if (c.bg != style_.bg) {
      add(c.bg < 8 ? "4" + std::to_string(c.bg) : "48;5;" + std::to_string(c.bg));
      style_.bg = c.bg;
    }
    if (c.underline != style_.underline) add(c.underline ? "4" : "24");
    if (c.reverse != style_.reverse) add(c.reverse ? "7" : "27");
    if (!params.empty()) out += "\x1b[" + params + "m";
    style_.underline = c.underline;
    style_.reverse = c.reverse;
    styleKnown_ = true;
  } else {
    // Without ECMA codes attributes are not switched off singly: everything is reset and built up
    // again, the reset coming first because it would wipe out the rest.
    out += caps_.reset;
    if (c.reverse) out += caps_.reverse;
    if (look_.colours >= 8) out += caps_.Foreground(c.fg) + caps_.Background(c.bg);
    if (c.underline) out += caps_.underline;
    style_ = c;
    // The reset leaves the underline in the letters' colour; recording that makes the step below
    // send c's own colour if it has one.
    style_.underlineRgb = -1;
    styleKnown_ = true;
  }
  if (ulColour && c.underlineRgb != style_.underlineRgb) {
    // Back to the letters' colour is ECMA-48's 59.
    out += c.underlineRgb >= 0 ? caps_.UnderlineColour(c.underlineRgb) : std::string("\x1b[59m");
    style_.underlineRgb = c.underlineRgb;
  }
}

// Expects the cursor on cell i, and shown_ still holding the old contents of this cell and its
// right neighbour. Leaves curCol_ where the terminal now stands, or -1 if that depends on the
// terminal.
void TermScreen::Put(std::string& out, const TermCell* want, int i) {
  const TermCell& c = want[i];
  if (c.width == 0) return;
  const std::string& bytes = host_.Encode(c.ch);
  const bool missing = bytes == "?" && c.ch != U'?';  // no form in the terminal's character set
  const bool uncertain = !missing && TermWidthUncertain(c.ch);
  const int row = curRow_, col = curCol_;
  if (c.width == 2 && uncertain) {
    // Its right cell must be blank in a terminal that gives the character
    // one column, and must not be written after it in one that gives two.
    const TermCell& right = shown_[row][col + 1];
    const TermCell& left = shown_[row][col];
    TermCell blank = c;
    blank.ch = U' ';
    blank.width = 1;
    // The right cell needs no clearing if it is already a space on the same ground, or if it was
    // the right half of another uncertain character in the same style, which left it blank.
    const bool clean = (right.width == 1 && Blank(right) == Blank(blank) && right.ch == U' ' &&
                        right.bg == blank.bg && right.underline == blank.underline &&
                        (!blank.underline || right.fg == blank.fg)) ||
                       (right.width == 0 && left.width == 2 && TermWidthUncertain(left.ch) && left.bg == c.bg &&
                        left.underline == c.underline && (!c.underline || left.fg == c.fg));
    if (!clean) {
      SetStyle(out, blank);
      out += "  ";
      // Two spaces surely take two columns, so the position is still known and MoveTo can step
      // back to write the character over them.
      curCol_ += 2;
      MoveTo(out, row, col);
    }
  }
  SetStyle(out, c);
  if (missing) {
    out += '?';
    if (c.width == 2) out += ' ';
    curCol_ += c.width;
    return;
  }
  out += bytes;
  if (uncertain) {
    // MoveTo cannot take its early return now, so the next cell is addressed outright and a wrong
    // guess does not shift the rest of the row.
    curCol_ = -1;  // one column or two: the terminal's choice
  } else if (c.width == 2 && !TermIsWide(c.ch)) {
    out += ' ';  // a narrow glyph still fills both cells of its character
    curCol_ += 2;
  } else {
    curCol_ += c.width;
  }
}

// Each line comes with its width in columns, 0 meaning one column per byte. The Japanese line
// needs it stated because its UTF-8 length is larger: 12 wide characters and 2 spaces make the 26,
// and the size text is added.
std::string TermScreen::Notice() {
  const std::string need = std::to_string(kTextCols) + " x " + std::to_string(kTextRows);
  const std::vector<std::pair<std::string, int>> lines = {
      {reinterpret_cast<const char*>(u8"端末を ") + need + reinterpret_cast<const char*>(u8" 以上にしてください"),
       int(need.size()) + 26},
      {"The terminal is " + std::to_string(cols_) + " x " + std::to_string(rows_) + "; the screen needs " + need +
           ".",
       0},
  };
  std::string out;
  const int top = std::max(0, (rows_ - int(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + int(i) < rows_; ++i) {
    std::string text = lines[i].first;
    int width = lines[i].second ? lines[i].second : int(text.size());
    if (width > cols_) {
      if (lines[i].second) continue;  // a line of wide characters that does not fit is left out
      text.resize(size_t(cols_));
      width = cols_;
    }
    // Centred, with positions from 0: two lines on 24 rows start at row 11.
    out += caps_.MoveTo(top + int(i), (cols_ - width) / 2);
    out += host_.FromUtf8(text);
  }
  return out;
}

// Returns the bytes to send, an empty string if nothing changed, and records them as already
// displayed; output that is thrown away leaves shown_ wrong until the next Resize.
std::string TermScreen::Render(const TextState& text, const GraphicsCells* graphics) {
  std::string out;
  auto ground = [&] {
    // Black ground as the PC-9801 has, whatever the terminal's own.
    styleKnown_ = false;
    TermCell black;
    // A visible character makes SetStyle send the letter colour too, which it would skip for a
    // space. The 'x' itself is not printed.
    black.ch = U'x';
    SetStyle(out, black);
  };
  if (rows_ < kTextRows || cols_ < kTextCols) {
    // Sent once; later calls return nothing until Resize clears notice_.
    if (!notice_) {
      ground();
      out += caps_.clear + caps_.hideCursor + Notice();
      notice_ = true;
      valid_ = false;
      cursorShown_ = 0;
      curRow_ = curCol_ = -1;
    }
    return out;
  }
  if (!valid_) {
    ground();
    out += caps_.clear;
    // Clearing also takes the cursor to the top left corner.
    curRow_ = curCol_ = 0;
    for (auto& row : shown_)
      for (auto& c : row) c = TermCell{};
    // Neither shown nor hidden is known, so the end of this call sends one or the other.
    cursorShown_ = -1;
    valid_ = true;
  }
  const int rows = kTextRows, cols = kTextCols;
  std::string cells;
  bool hidCursor = false;
  TermCell want[kTextCols];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kTextCols; ++c) want[c] = TermCellOf(text, graphics, r + 1, c + 1, look_);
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
      // Takes up to four unchanged cells into the run, as rewriting them is about as cheap as a
      // cursor move. Changes at columns 10 and 15 make one run; at 10 and 16 they make two.
      int end = c, last = c;
      while (end < cols) {
        if (!(want[end] == shown[end])) last = end;
        else if (end - last > 4) break;
        ++end;
      }
      // The right half goes with its character, so shown_ is brought up to date for both cells.
      if (want[last].width == 2 && last + 1 < cols) ++last;
      // Hidden before the first change so that the cursor is not seen jumping about while cells
      // are written; the end of the call shows it again if wanted.
      if (!hidCursor && cursorShown_ == 1) {
        cells += caps_.hideCursor;
        cursorShown_ = 0;
        hidCursor = true;
      }
      MoveTo(cells, r, start);
      for (int i = start; i <= last; ++i) {
        if (i > start && want[i].width != 0) MoveTo(cells, r, i);  // after a character of uncertain width
        Put(cells, want, i);
        // Updated after Put, which looks at the old contents to decide whether to clear the right
        // cell.
        shown[i] = want[i];
      }
      c = last + 1;
    }
  }
  out += cells;
  const int crow = text.cursorRow - 1, ccol = text.cursorCol - 1;
  // A cursor position off the screen counts as hidden.
  const bool show = text.cursorVisible && crow >= 0 && crow < rows && ccol >= 0 && ccol < cols;
  if (show) {
    // Moved before it is shown, so it appears in its final place.
    MoveTo(out, crow, ccol);
    if (cursorShown_ != 1) out += caps_.showCursor;
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  return out;
}

}  // namespace platform
