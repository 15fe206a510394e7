// The text screen on a character terminal: the machine's cells turned into
// the terminal's characters and colours, with the graphics under them as the
// terminal's graphics approximation gives them (a cell's background, a thin
// rule as an underline), sent as the difference to what the terminal shows.
//
// Characters whose width terminals disagree on (everything but ASCII, the
// East Asian wide characters and half-width katakana: box drawing, arrows,
// Greek, Cyrillic, the PC-9801's graphic pieces) are never followed by a
// character that relies on where the terminal left the cursor: the next one
// is placed explicitly, and a double-width cell holding one is blanked
// first, so the layout holds whether the terminal gives it one column or two.
//
// A terminal smaller than the screen (80 x 25) shows a short centred notice
// with the size needed instead; the whole screen is drawn again once it is
// large enough.
#pragma once

#include <cstdint>
#include <string>

#include "platform/frontend/terminal_caps.h"
#include "platform/host/compose.h"
#include "platform/host/locale.h"
#include "platform/machine.h"

namespace platform {

// One cell as the terminal shows it.
struct TermCell {
  char32_t ch = U' ';
  uint8_t width = 1;      // 1, 2 (left half of a double-width character), 0 (its right half)
  uint8_t fg = 7, bg = 0; // terminal colours: 0-7 in ANSI order (1 red, 2 green, 4 blue), 16-255 the 256
  uint8_t reverse = 0;    // terminals without colours: reverse video
  uint8_t underline = 0;
  int32_t underlineRgb = -1;  // 0xRRGGBB where the terminal takes underline colours; -1: the letters' colour
  bool operator==(const TermCell&) const = default;
};

// How a terminal shows colours: 0 (none), 8 or 256, and whether it takes
// underline colours.
struct TermLook {
  int colours = 8;
  bool underlineColours = false;
};

// Whether the terminal gives a character two columns.
bool TermIsWide(char32_t c);
// Whether terminals disagree on the character's width.
bool TermWidthUncertain(char32_t c);
// The terminal colour nearest to a graphics colour.
uint8_t TermColourOf(Rgb rgb, uint8_t digital, const TermLook& look);

// The cell (1-based) of the machine's screen as the terminal shows it, over
// the graphics cells when given: nothing from the screen ever becomes a
// control character or an escape.
TermCell TermCellOf(const TextState& text, const GraphicsCells* graphics, int row, int col, const TermLook& look);

// A row of the text screen as UTF-8 (double-width characters once).
std::string TermRowText(const TextState& text, int row);

class TermScreen {
 public:
  explicit TermScreen(TermCaps caps = {}, HostCharset charset = HostCharset::Utf8);
  // The terminal's size.
  void Resize(int rows, int cols);
  // The next Render repaints everything.
  void Invalidate() { valid_ = false; }
  const TermLook& look() const { return look_; }
  // The bytes that bring the terminal from what it shows to the machine's
  // screen (and its cursor); remembers the result.
  std::string Render(const TextState& text, const GraphicsCells* graphics = nullptr);

 private:
  void MoveTo(std::string& out, int row, int col);
  void SetStyle(std::string& out, const TermCell& c);
  void Put(std::string& out, const TermCell* row, int col);
  std::string Notice();

  TermCaps caps_;
  HostText host_;
  TermLook look_;
  TermCell shown_[kTextRows][kTextCols];
  bool valid_ = false;
  bool notice_ = false;
  int rows_ = kTextRows, cols_ = kTextCols;
  int curRow_ = -1, curCol_ = -1;  // terminal cursor, 0-based; -1 unknown
  TermCell style_;
  bool styleKnown_ = false;
  int cursorShown_ = -1;
};

}  // namespace platform
