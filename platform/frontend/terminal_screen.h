// The text screen on a character terminal: the machine's cells turned into
// UTF-8 with colours, sent as the difference to what the terminal shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace platform {

// One cell as the terminal shows it.
struct TermCell {
  char32_t ch = U' ';
  uint8_t width = 1;  // 1, 2 (left half of a wide character), 0 (its right half)
  uint8_t colour = 7; // 0..7 in the machine's numbering (1 blue, 2 red, 4 green)
  uint8_t reverse = 0;
  uint8_t underline = 0;
  bool operator==(const TermCell&) const = default;
};

// Whether the terminal gives a character two columns.
bool TermIsWide(char32_t c);

// The cell (1-based) of the machine's text screen as the terminal shows it:
// nothing from the screen ever becomes a control character or an escape.
TermCell TermCellOf(const TextState& text, int row, int col);

// A row of the text screen as UTF-8 (double-width characters once).
std::string TermRowText(const TextState& text, int row);

class TermScreen {
 public:
  // The terminal's size; cells outside it are not drawn.
  void Resize(int rows, int cols);
  // The next Render repaints everything.
  void Invalidate() { valid_ = false; }
  // The bytes that bring the terminal from what it shows to the machine's
  // screen (and its cursor); remembers the result.
  std::string Render(const TextState& text);

 private:
  void MoveTo(std::string& out, int row, int col);
  void SetStyle(std::string& out, const TermCell& c);
  void Put(std::string& out, const TermCell& c);

  TermCell shown_[kTextRows][kTextCols];
  bool valid_ = false;
  int rows_ = kTextRows, cols_ = kTextCols;
  int curRow_ = -1, curCol_ = -1;  // terminal cursor, 0-based; -1 unknown
  int styleColour_ = -1, styleReverse_ = -1, styleUnderline_ = -1;
  int cursorShown_ = -1;
};

}  // namespace platform
