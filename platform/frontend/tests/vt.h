// A strict little terminal for the tests: it understands exactly the
// sequences the terminal front end may send and reports anything else. It
// may give the characters whose width terminals disagree on two columns, as
// a terminal set for East Asian widths does.
#pragma once

#include <string>
#include <vector>

namespace vt {

struct Cell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // 0-7 ANSI, 16-255 the 256-colour palette
  bool underline = false;
  int underlineRgb = -1;  // -1: the letters' colour
  bool reverse = false;
  bool cont = false;   // right half of a wide character
  bool operator==(const Cell&) const = default;
};

class Terminal {
 public:
  explicit Terminal(int rows = 25, int cols = 80, bool ambiguousWide = false);
  // False once anything unexpected arrived (see error()).
  bool Feed(const std::string& bytes);
  const std::string& error() const { return error_; }
  std::string Row(int row) const;  // 1-based, UTF-8, trailing blanks cut
  const Cell& At(int row, int col) const { return cells_[size_t((row - 1) * cols_ + (col - 1))]; }
  int cursorRow() const { return row_ + 1; }
  int cursorCol() const { return col_ + 1; }
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return alt_; }
  bool mouseReports() const { return mouse_; }
  // Whether both show the same: a blank's letter colour does not show.
  bool SameCells(const Terminal& other) const;

 private:
  void Fail(const std::string& what);
  void Csi(const std::string& params, char final);
  void Put(char32_t c);
  void Blank(int row, int col);

  int rows_, cols_;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  bool ambiguousWide_;
  int fg_ = 7, bg_ = 0;
  bool underline_ = false, reverse_ = false;
  int underlineRgb_ = -1;
  bool cursorVisible_ = true, alt_ = false, mouse_ = false;
  std::string error_;
  // Parser.
  int state_ = 0;  // 0 ground, 1 escape, 2 CSI, 3 a character set designation
  std::string params_;
  char32_t cp_ = 0;
  int need_ = 0;
};

}  // namespace vt
