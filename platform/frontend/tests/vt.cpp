/*
 * Plays a terminal byte by byte into a grid of cells, so that what was sent can be compared as a
 * screen. Feed splits the stream into characters for Put and control sequences for Csi; both work
 * on the shared cursor and the current colours and attributes. Parser state lives in the object,
 * so a sequence or a UTF-8 character may be split between two Feed calls. The first failure is
 * kept for good, and later calls to Feed go on parsing but return false.
 */
#include "vt.h"

#include <cstdlib>

#include "platform/frontend/terminal_screen.h"
#include "platform/sjis.h"

namespace vt {

namespace {


// An empty field becomes -1, so callers can tell it from a written 0: "5;;7" gives 5, -1, 7. The
// added ";" closes the last field, and even an empty string gives one entry, which is why Csi may
// read p[0] unchecked.
std::vector<int> Numbers(const std::string& s) {
  std::vector<int> out;
  std::string cur;
  for (char c : s + ";") {
    if (c == ';' || c == ':') {
      out.push_back(cur.empty() ? -1 : std::atoi(cur.c_str()));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

}  // namespace

Terminal::Terminal(int rows, int cols, bool ambiguousWide)
    : rows_(rows), cols_(cols), cells_(size_t(rows * cols)), ambiguousWide_(ambiguousWide) {}

void Terminal::Fail(const std::string& what) {
  // Keeps the first error; later ones are often just its consequences.
  if (error_.empty()) error_ = what;
}

bool Terminal::Feed(const std::string& bytes) {
  for (unsigned char b : bytes) {
    if (need_ > 0) {
      // The byte that breaks a character is dropped with it, not read again as a new start.
      if ((b & 0xC0) != 0x80) {
        Fail("broken UTF-8");
        need_ = 0;
        continue;
      }
      // Each continuation byte adds six bits: E4 BA 9C goes 0x4, 0x13A, 0x4E9C.
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--need_ == 0) {
        if (cp_ >= 0x80 && cp_ < 0xA0) Fail("C1 control as UTF-8");
        Put(cp_);
      }
      continue;
    }
    switch (state_) {
      case 0:
        if (b == 0x1B) {
          state_ = 1;
        } else if ((b == '\r' || b == '\n') && !alt_) {
          // Lines of text on the main screen: the launcher's words after a session.
          if (b == '\r')
            col_ = 0;
          else if (row_ + 1 < rows_)
            ++row_;
        } else if (b < 0x20 || b == 0x7F) {
          Fail("control byte " + std::to_string(b));
        } else if (b < 0x80) {
          Put(b);
        } else if (b >= 0xC2 && b <= 0xF4) {
          // The lead byte tells how many bytes follow; the mask below keeps its payload bits. C0
          // and C1 are refused above, as they could only start overlong forms.
          need_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
          cp_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
        } else {
          Fail("stray byte " + std::to_string(b));
        }
        break;
      case 1:
        if (b == '[') {
          state_ = 2;
          params_.clear();
        } else if (b == '(') {
          state_ = 3;
        } else {
          Fail(std::string("ESC ") + char(b));
          state_ = 0;
        }
        break;
      case 2:
        if (b >= 0x30 && b <= 0x3F) {
          params_ += char(b);
        } else if (b >= 0x40 && b <= 0x7E) {
          state_ = 0;
          Csi(params_, char(b));
        } else {
          Fail("bad CSI byte");
          state_ = 0;
        }
        break;
      case 3:
        if (b != 'B') Fail("a character set other than ASCII");
        state_ = 0;
        break;
    }
  }
  return error_.empty();
}

void Terminal::Csi(const std::string& params, char final) {
  if (!params.empty() && params[0] == '?') {
    // Modes 7 and 12 are accepted without effect. The four mouse modes share one flag, so the last
    // one set or reset decides.
    if (final != 'h' && final != 'l') return Fail("CSI ? " + params + final);
    bool on = final == 'h';
    for (int n : Numbers(params.substr(1))) {
      switch (n) {
        case 25: cursorVisible_ = on; break;
        case 1049: alt_ = on; break;
        case 7:
        case 12: break;
        case 1000:
        case 1002:
        case 1003:
        case 1006: mouse_ = on; break;
        default: return Fail("mode " + std::to_string(n));
      }
    }
    return;
  }
  // The colon form of an underline colour: 58:2::r:g:b or 58:2:r:g:b.
  if (final == 'm' && params.rfind("58:2:", 0) == 0) {
    auto n = Numbers(params.substr(5));
    // The double colon leaves an empty first field: "58:2::10:20:30" gives -1, 10, 20, 30. Without
    // it three numbers remain in both forms, here packed as 0x0A141E.
    if (!n.empty() && n[0] == -1) n.erase(n.begin());
    if (n.size() != 3) return Fail("SGR " + params);
    underlineRgb_ = n[0] << 16 | n[1] << 8 | n[2];
    return;
  }
  auto p = Numbers(params);
  switch (final) {
    case 't':  // xterm's title stack, around the alternate screen
      if (p.size() == 3 && (p[0] == 22 || p[0] == 23)) return;
      return Fail("CSI " + params + "t");
    case 'G': {
      int c = p[0] > 0 ? p[0] : 1;
      if (c > cols_) return Fail("column outside the terminal");
      col_ = c - 1;
      return;
    }
    case 'D': {
      int n = p[0] > 0 ? p[0] : 1;
      // After a character in the last column col_ equals cols_, so it is first brought back: at 80
      // columns, 2 to the left of there is index 77.
      col_ = std::max(0, std::min(col_, cols_ - 1) - n);
      return;
    }
    case 'H': {
      int r = p.size() > 0 && p[0] > 0 ? p[0] : 1, c = p.size() > 1 && p[1] > 0 ? p[1] : 1;
      // A position outside the grid is an error here, not clamped.
      if (r > rows_ || c > cols_) return Fail("cursor outside the terminal");
      row_ = r - 1;
      col_ = c - 1;
      return;
    }
    case 'C': {
      int n = p[0] > 0 ? p[0] : 1;
      col_ = std::min(cols_ - 1, col_ + n);
      return;
    }
    case 'J':
      if (p[0] != 2) return Fail("CSI J other than 2");
      // Blanks take the current colours but no underline or reverse; the cursor stays.
      for (auto& c : cells_) c = Cell{U' ', fg_, bg_};
      return;
    case 'm':
      for (size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        // A bare "CSI m" arrives as -1 and resets like 0.
        if (n <= 0) {
          fg_ = 7;
          bg_ = 0;
          underline_ = reverse_ = false;
          underlineRgb_ = -1;
        } else if (n >= 30 && n <= 37) {
          fg_ = n - 30;
        } else if (n >= 40 && n <= 47) {
          bg_ = n - 40;
        } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
          (n == 38 ? fg_ : bg_) = p[i + 2];
          // Steps over the 5 and the palette index, which would otherwise be read as attributes of
          // their own.
          i += 2;
        } else if (n == 4 || n == 24) {
          underline_ = n == 4;
        } else if (n == 7 || n == 27) {
          reverse_ = n == 7;
        } else if (n == 59) {
          underlineRgb_ = -1;
        } else {
          return Fail("SGR " + std::to_string(n));
        }
      }
      return;
    default: return Fail(std::string("CSI ") + params + final);
  }
}

// Leaves the cell's colours and attributes as they were.
void Terminal::Blank(int row, int col) {
  Cell& c = cells_[size_t(row * cols_ + col)];
  c.ch = U' ';
  c.cont = false;
}

void Terminal::Put(char32_t ch) {
  bool wide = platform::TermIsWide(ch) || (ambiguousWide_ && platform::TermWidthUncertain(ch));
  if (col_ >= cols_) col_ = cols_ - 1;  // no automatic wrap
  if (wide && col_ + 1 >= cols_) return Fail("wide character at the right edge");
  // Writing over half of a wide character blanks the other half, as terminals do.
  auto clear = [&](int col) {
    Cell& c = cells_[size_t(row_ * cols_ + col)];
    if (c.cont && col > 0) Blank(row_, col - 1);
    if (col + 1 < cols_ && cells_[size_t(row_ * cols_ + col + 1)].cont) Blank(row_, col + 1);
  };
  // Must run before the new cells are written, while the old cont flags still show which halves
  // belong together.
  clear(col_);
  if (wide) clear(col_ + 1);
  Cell& c = cells_[size_t(row_ * cols_ + col_)];
  c = Cell{ch, fg_, bg_, underline_, underlineRgb_, reverse_, false};
  if (wide) cells_[size_t(row_ * cols_ + col_ + 1)] = Cell{U' ', fg_, bg_, underline_, underlineRgb_, reverse_, true};
  // May leave col_ at cols_, just past the edge; the next Put then overwrites the last column.
  col_ += wide ? 2 : 1;
}

bool Terminal::SameCells(const Terminal& other) const {
  auto looks = [](Cell c) {
    // Underline and reverse make the letter colour visible even on a blank, so it is dropped only
    // without them. The background still counts.
    if (c.ch == U' ' && !c.underline && !c.cont && !c.reverse) c.fg = -1;
    if (!c.underline) c.underlineRgb = -1;
    return c;
  };
  if (cells_.size() != other.cells_.size()) return false;
  for (size_t i = 0; i < cells_.size(); ++i)
    if (!(looks(cells_[i]) == looks(other.cells_[i]))) return false;
  return true;
}

std::string Terminal::Row(int row) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) {
    const Cell& cell = At(row, c);
    // The right half is skipped, so a wide character appears once in the string.
    if (!cell.cont) platform::Utf8Append(out, cell.ch);
  }
  size_t e = out.find_last_not_of(' ');
  out.erase(e == std::string::npos ? 0 : e + 1);
  return out;
}

}  // namespace vt
