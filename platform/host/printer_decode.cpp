/*
 * Turns the bytes of a print job into positioned marks on pages, and those pages into plain text.
 * One decoder object reads the job front to back: a byte either prints a character or acts as a
 * command, and both work on shared state such as pitch, magnification, margin and position. A mark
 * carries dot coordinates as well as a line and cell number, and the text form places it by the
 * latter. Marks of a line get their common bottom when a line feed or the page's end closes the
 * line. Input that does not fit is noted and decoding goes on.
 */
#include "platform/host/printer_decode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/host/png.h"
#include "platform/sjis.h"

namespace platform {
namespace {

constexpr double kDpi = kPrinterDotsPerInch;
constexpr double kCell = kDpi / 17;  // the text grid: one condensed character
constexpr double kGlyph = 24;        // character height, kanji width
constexpr double kNarrowKanji = 20;  // kanji after FS "D" or FS "F"
constexpr double kPicaPitch = kDpi / 10;
constexpr double kDefaultPage = 66 * kDpi / 6;
constexpr double kMaxDots = 4000;
constexpr size_t kListMax = 255;  // an ESC "(" list longer than this has lost its "."

// Rounds to the nearest cell: 128 dots, a stop after 8 pica characters, is 13.6 cells and gives
// 14.
int CellOf(double x) { return int(std::lround(x / kCell)); }

// Keeps a reference to the job, which must outlive it, and serves for one Run, since that moves
// the result out.
class Decoder {
 public:
  explicit Decoder(const std::string& job) : in_(job) {}

  DecodedJob Run() {
    while (i_ < in_.size()) Step();
    // A job that ends without FF still gets its last page, while one that ends right after FF
    // gains no blank page.
    if (touched_ || !page_.marks.empty()) FinishPage();
    return std::move(out_);
  }

 private:
  const std::string& in_;
  size_t i_ = 0;
  DecodedJob out_;
  PrintedPage page_;
  // Set by a line feed, so that a page of nothing but empty lines still counts as a page.
  bool touched_ = false;

  bool kanji_ = false;
  double pitch_ = kPicaPitch;
  int vmag_ = 1, hmag_ = 1;
  bool shiftOut_ = false;
  double scaleV_ = 1, scaleH_ = 1;
  double kanjiWidth_ = kGlyph;
  double margin_ = 0;
  // Dots from the margin, in ascending order; Tab relies on the order.
  std::vector<double> stops_;
  double lineFeed_ = kDpi / 6;
  double pageLength_ = kDefaultPage;
  double imageDot_ = 1;
  double x_ = 0, y_ = 0;
  // The text grid position runs apart from x_ and y_: a pica character moves x_ by 16 dots but
  // cell_ by one.
  int line_ = 0, cell_ = 0;
  bool lineStart_ = true;
  size_t lineFirst_ = 0;  // the first mark of the line being printed

  uint8_t Byte(size_t at) const { return uint8_t(in_[at]); }

  void Note(const std::string& what) {
    if (out_.notes.size() < kDecodeNotesMax) {
      char where[32];
      std::snprintf(where, sizeof where, "byte %zu: ", i_);
      out_.notes.push_back(where + what);
    }
  }

  static std::string Hex(unsigned v, int digits = 2) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*Xh", digits, v);
    return b;
  }

  // n ASCII digits at i_; -1 (and a note) when they are not.
  int Digits(int n, const char* command) {
    if (i_ + size_t(n) > in_.size()) {
      Note(std::string("job ends inside ") + command);
      // Jumping to the end stops Run, so the leftover digits are not printed as text.
      i_ = in_.size();
      return -1;
    }
    int v = 0;
    for (int k = 0; k < n; ++k) {
      uint8_t c = Byte(i_ + size_t(k));
      if (c < '0' || c > '9') {
        Note(std::string(command) + " wants " + std::to_string(n) + " digits");
        i_ += size_t(n);
        return -1;
      }
      v = v * 10 + (c - '0');
    }
    i_ += size_t(n);
    return v;
  }

  // The text up to and with a ".", which is consumed; false when none comes
  // soon enough (then nothing is consumed).
  bool List(std::string& text, const char* command) {
    size_t end = in_.find('.', i_);
    if (end == std::string::npos || end - i_ > kListMax) {
      Note(std::string(command) + " without its closing \".\"");
      return false;
    }
    text = in_.substr(i_, end - i_);
    i_ = end + 1;
    return true;
  }

  // A part that is not one to four digits becomes -1 and keeps its place: "8,x,12345" gives 8, -1,
  // -1, and an empty text gives a single -1. The length limit also keeps stoi in range.
  static std::vector<int> Numbers(const std::string& text, char sep) {
    std::vector<int> out;
    size_t at = 0;
    while (at <= text.size()) {
      size_t next = text.find(sep, at);
      if (next == std::string::npos) next = text.size();
      std::string part = text.substr(at, next - at);
      if (!part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos)
        out.push_back(std::stoi(part));
      else
        out.push_back(-1);
      at = next + 1;
    }
    return out;
  }

  // Characters of one line stand on a common bottom: a magnified one grows
  // down from the line, the others move down to its foot.
  void FinishLine() {
    double tallest = 0;
    for (size_t k = lineFirst_; k < page_.marks.size(); ++k)
      if (page_.marks[k].kind != PrintMark::Kind::Image) tallest = std::max(tallest, page_.marks[k].height);
    for (size_t k = lineFirst_; k < page_.marks.size(); ++k) {
      PrintMark& m = page_.marks[k];
      // With heights 24 and 48 on one line, the smaller character moves down 24 dots and the
      // taller stays. Images hang from the top of the line and neither move nor count.
      if (m.kind != PrintMark::Kind::Image) m.y += tallest - m.height;
    }
    // Closes the line, so the second call, when a line feed also ends the page, does not shift the
    // same marks again.
    lineFirst_ = page_.marks.size();
  }

  // Pitch, margin, column and the other modes carry over to the next page. The length recorded is
  // the one in force when the page ends, and a page without marks is stored too.
  void FinishPage() {
    FinishLine();
    lineFirst_ = 0;
    page_.length = pageLength_;
    out_.pages.push_back(std::move(page_));
    page_ = PrintedPage{};
    touched_ = false;
    y_ = 0;
    line_ = 0;
  }

  // Leaves the line open: what is printed next overprints it and shares its common bottom.
  void CarriageReturn() {
    x_ = margin_;
    cell_ = CellOf(margin_);
    lineStart_ = true;
  }

  // Keeps the horizontal position; returning to the margin takes a CR.
  void LineFeed() {
    FinishLine();
    touched_ = true;
    y_ += lineFeed_;
    ++line_;
    // The tolerance absorbs rounding in the running sum: 66 feeds of 26.67 dots must reach 1760.
    // Any excess is dropped, as the new page starts at 0.
    if (y_ >= pageLength_ - 0.01) FinishPage();
  }

  // Goes to the first stop right of the current position; without one, the position stays.
  void Tab() {
    lineStart_ = false;
    for (double s : stops_) {
      if (margin_ + s > x_ + 0.01) {
        x_ = margin_ + s;
        // The cell may be ahead of the dots: ten kanji scaled to half width take 120 dots but 20
        // cells, so a stop at dot 128 (cell 14) must not pull it back.
        cell_ = std::max(cell_, CellOf(x_));
        return;
      }
    }
  }

  // Blanks advance the position without leaving a mark, so they erase nothing in the text form.
  void Put(PrintMark m, bool visible) {
    lineStart_ = false;
    m.x = x_;
    m.y = y_;
    m.line = line_;
    m.cell = cell_;
    x_ += m.width;
    cell_ += m.cells;
    if (visible) page_.marks.push_back(std::move(m));
  }

  void Ank(uint8_t code) {
    PrintMark m;
    m.kind = PrintMark::Kind::Ank;
    m.code = code;
    // At pica pitch, a horizontal factor of 2 together with SO gives 16 * 2 * 2 = 64 dots, yet two
    // cells, because SO does not count on the text grid.
    m.width = pitch_ * hmag_ * (shiftOut_ ? 2 : 1);
    m.height = kGlyph * vmag_;
    m.cells = hmag_;
    Put(std::move(m), code != 0x20);
  }

  void Kanji(uint16_t jis) {
    PrintMark m;
    m.kind = PrintMark::Kind::Kanji;
    m.code = jis;
    m.width = kanjiWidth_ * hmag_ * scaleH_;
    m.height = kGlyph * vmag_ * scaleV_;
    m.cells = 2 * hmag_;
    Put(std::move(m), true);
  }

  void Image(size_t count) {
    PrintMark m;
    m.kind = PrintMark::Kind::Image;
    size_t have = std::min(count, in_.size() - i_);
    if (have < count) Note("job ends inside a bit image");
    m.columns.assign(in_.begin() + long(i_), in_.begin() + long(i_ + have));
    i_ += have;
    m.dotWidth = imageDot_;
    m.dotHeight = 2;
    // The announced count sets the width even when the data is cut short. 320 columns of one dot
    // are 320 dots, or 34 cells.
    m.width = double(count) * imageDot_;
    m.height = 8 * m.dotHeight;
    m.cells = count ? std::max(1, int(std::lround(m.width / kCell))) : 0;
    Put(std::move(m), have > 0);
  }

  void Control(uint8_t b) {
    switch (b) {
      case 0x09: Tab(); break;
      case 0x0A: LineFeed(); break;
      case 0x0C:
        FinishPage();
        // FinishPage resets just the vertical position, so the return to the margin is done here.
        CarriageReturn();
        break;
      case 0x0D: CarriageReturn(); break;
      case 0x0E: shiftOut_ = true; break;
      case 0x0F:
        shiftOut_ = false;
        // SI also ends the FS "m" scaling, but leaves the ESC "e" magnification alone.
        scaleV_ = scaleH_ = 1;
        break;
      case 0x1B: Escape(); break;
      case 0x1C: FileSeparator(); break;
      case 0x00: break;  // a printer takes NUL as nothing
      default: Note("control byte " + Hex(b) + " ignored"); break;
    }
  }

  // Runs with i_ just past ESC. An unknown command consumes its letter alone, so any parameters
  // after it are read as ordinary input.
  void Escape() {
    if (i_ >= in_.size()) {
      Note("job ends after ESC");
      return;
    }
    uint8_t c = Byte(i_++);
    switch (c) {
      case 'K': kanji_ = true; break;
      case 'H': kanji_ = false; break;
      case 'N':
      case 'P': pitch_ = kPicaPitch; break;
      case 'E': pitch_ = kDpi / 12; break;
      case 'Q': pitch_ = kDpi / 17; break;
      case 'A': lineFeed_ = kDpi / 6; break;
      case 'B': lineFeed_ = kDpi / 8; break;
      case 'D': imageDot_ = 2; break;
      case 'M': imageDot_ = 1; break;
      case 'L': {
        int n = Digits(3, "ESC L");
        if (n < 0) break;
        bool atStart = lineStart_;
        // Fixed in dots at the present pitch: 010 at pica is 160 dots, and a later pitch change
        // does not move it.
        margin_ = n * pitch_;
        // A margin set before anything is printed on the line moves the line.
        if (atStart) CarriageReturn();
        break;
      }
      case '/': Digits(3, "ESC /"); break;
      case 'T': {
        int n = Digits(2, "ESC T");
        // 15 gives 15 * 160 / 120 = 20 dots; 00 keeps the paper still, though the line number
        // still goes up.
        if (n >= 0) lineFeed_ = n * kDpi / 120;
        break;
      }
      case 'e': {
        // Digits moves i_ past both digits, so their place is kept to read them separately; a 0
        // then counts as 1.
        size_t at = i_;
        int n = Digits(2, "ESC e");
        if (n < 0) break;
        int v = Byte(at) - '0', h = Byte(at + 1) - '0';
        vmag_ = v ? v : 1;
        hmag_ = h ? h : 1;
        break;
      }
      case 'O':
        if (i_ < in_.size()) ++i_;
        else Note("job ends inside ESC O");
        break;
      case 'v': {
        std::string list;
        if (!List(list, "ESC v")) break;
        std::vector<int> n = Numbers(list, ',');
        if (n.empty() || n[0] <= 0) {
          Note("ESC v without a page length");
          break;
        }
        // Takes effect at the next line feed or page end, also for the page already begun.
        pageLength_ = n[0] * kDpi / 6;
        break;
      }
      case '(': {
        std::string list;
        if (!List(list, "ESC (")) break;
        stops_.clear();
        for (int n : Numbers(list, ',')) {
          if (n < 0) {
            Note("ESC ( with a stop that is not a number");
            continue;
          }
          // Stored without the margin, which Tab adds, so a later margin change moves the stops
          // along.
          stops_.push_back(n * pitch_);
        }
        std::sort(stops_.begin(), stops_.end());
        break;
      }
      case 'S': {
        int n = Digits(4, "ESC S");
        // The columns are taken raw, so a data byte such as 1Bh does not start a command.
        if (n >= 0) Image(size_t(n));
        break;
      }
      default: Note("unknown command ESC " + Hex(c)); break;
    }
  }

  void FileSeparator() {
    if (i_ >= in_.size()) {
      Note("job ends after FS");
      return;
    }
    uint8_t c = Byte(i_++);
    switch (c) {
      case 'A': kanjiWidth_ = kGlyph; break;
      case 'D':
      case 'F': kanjiWidth_ = kNarrowKanji; break;
      case 'm': {
        std::string list;
        if (!List(list, "FS m")) break;
        size_t comma = list.find(',');
        auto fraction = [](const std::string& t, double& out) {
          size_t slash = t.find('/');
          if (slash == std::string::npos) return false;
          // A second slash stays in the last part, which Numbers turns into -1, so "1/2/3" is
          // refused; zeros are refused before the division.
          std::vector<int> nd = Numbers(t.substr(0, slash) + "," + t.substr(slash + 1), ',');
          if (nd.size() != 2 || nd[0] <= 0 || nd[1] <= 0) return false;
          out = double(nd[0]) / nd[1];
          return out <= 8;
        };
        double vs = 1, hs = 1;
        if (comma == std::string::npos || !fraction(list.substr(0, comma), vs) ||
            !fraction(list.substr(comma + 1), hs)) {
          Note("FS m wants a/b,c/d");
          break;
        }
        // Set once both fractions are valid, so a bad second one does not leave the scaling half
        // changed.
        scaleV_ = vs;
        scaleH_ = hs;
        break;
      }
      default: Note("unknown command FS " + Hex(c)); break;
    }
  }

  // Consumes at least one byte, which is what ends Run's loop. In kanji mode, control bytes in
  // first position still act; otherwise ESC "H" could not switch back.
  void Step() {
    uint8_t b = Byte(i_++);
    if (!kanji_) {
      if (b >= 0x20 && b != 0x7F) Ank(b);
      else if (b < 0x20) Control(b);
      return;
    }
    if (b == 0x00) {
      if (i_ >= in_.size()) {
        Note("job ends inside a kanji-mode character");
        return;
      }
      if (Byte(i_) >= 0x20) Ank(Byte(i_++));
      return;  // 00h before a control byte: the control byte acts next
    }
    if (b < 0x20) {
      Control(b);
      return;
    }
    // The first byte is dropped, but a control byte after it stays unread and acts in the next
    // step.
    if (i_ >= in_.size() || Byte(i_) < 0x20) {
      Note("kanji-mode byte " + Hex(b) + " without its second byte");
      return;
    }
    uint8_t c = Byte(i_++);
    uint16_t jis = uint16_t(b << 8 | c);
    // Both bytes must lie in 21h-7Eh. A code outside is noted but still takes a kanji's room, so
    // what follows keeps its place.
    if (b > 0x7E || c > 0x7E || c < 0x21 || b < 0x21) Note("no kanji " + Hex(jis, 4));
    Kanji(jis);
  }
};

std::string MarkText(const PrintMark& m) {
  std::string s;
  if (m.kind == PrintMark::Kind::Ank) {
    Utf8Append(s, m.code < 0x80 ? char32_t(m.code) : SjisSingleToUnicode(uint8_t(m.code)));
  } else {
    Utf8Append(s, PrintedKanjiUnicode(m.code));
  }
  return s;
}

// How much of text cell k of a band is inked.
char BandCell(const PrintMark& m, int k) {
  // Columns on a boundary count in both cells: at one dot a column, cell 0 covers columns 0-9 and
  // cell 1 columns 9-18.
  long from = long(std::floor(k * kCell / m.dotWidth)), to = long(std::ceil((k + 1) * kCell / m.dotWidth));
  to = std::min<long>(to, long(m.columns.size()));
  int set = 0, all = 0;
  for (long c = from; c < to; ++c) {
    set += __builtin_popcount(m.columns[size_t(c)]);
    all += 8;
  }
  // Also covers a cell past the end of the data, where all is 0 and the division below would fail.
  // Of 80 dots, 20 inked give 0.25 and '.'.
  if (!set) return ' ';
  double f = double(set) / all;
  return f < 1.0 / 3 ? '.' : f < 2.0 / 3 ? '+' : '#';
}

// Bounds the row, since a job that never returns to the margin keeps raising the cell number.
constexpr int kTextCellsMax = 2000;

struct TextCell {
  std::string text;  // empty: blank
  bool half = false; // the right half of the kanji in the cell before
};

}  // namespace

DecodedJob PrinterDecode(const std::string& job) { return Decoder(job).Run(); }

// Code 2B24h is looked up as 2C24h, for example; a zero from JisToSjis means there is no such
// character.
char32_t PrintedKanjiUnicode(uint16_t jis) {
  // Row 11 holds the narrow forms of row 12's ruled-line pieces, cell for cell.
  if ((jis >> 8) == 0x2B && (jis & 0xFF) >= 0x24 && (jis & 0xFF) <= 0x6F) jis = uint16_t(jis + 0x100);
  const uint16_t sjis = JisToSjis(jis);
  return sjis ? SjisDoubleToUnicode(sjis) : char32_t(0xFFFD);
}

// Replays the marks in printing order onto sparse rows, so later ones win; the map then yields the
// rows from top to bottom.
std::string PrintedPageText(const PrintedPage& page) {
  std::map<int, std::vector<TextCell>> lines;
  auto put = [&](int line, int cell, std::string text, bool wide) {
    if (cell < 0 || cell + (wide ? 2 : 1) > kTextCellsMax) return;
    std::vector<TextCell>& row = lines[line];
    size_t need = size_t(cell + (wide ? 2 : 1));
    if (row.size() < need) row.resize(need);
    auto clear = [&](size_t c) {
      // Overprinting half of a kanji leaves no half of it.
      if (row[c].half && c > 0) row[c - 1] = TextCell{};
      if (c + 1 < row.size() && row[c + 1].half) row[c + 1] = TextCell{};
      row[c] = TextCell{};
    };
    clear(size_t(cell));
    if (wide) clear(size_t(cell) + 1);
    row[size_t(cell)].text = std::move(text);
    if (wide) row[size_t(cell) + 1].half = true;
  };
  for (const PrintMark& m : page.marks) {
    if (m.kind == PrintMark::Kind::Image) {
      for (int k = 0; k < m.cells; ++k) {
        char c = BandCell(m, k);
        if (c != ' ') put(m.line, m.cell + k, std::string(1, c), false);
      }
    } else {
      const bool wide = m.kind == PrintMark::Kind::Kanji;
      // A full-width blank shows where nothing else is, and erases nothing.
      if (wide && m.code == 0x2121) {
        auto it = lines.find(m.line);
        if (it != lines.end() && size_t(m.cell) + 1 < it->second.size() + 1) {
          const std::vector<TextCell>& row = it->second;
          // The right half of a kanji has no text of its own but counts as occupied.
          auto used = [&](size_t c) { return c < row.size() && (row[c].half || !row[c].text.empty()); };
          if (used(size_t(m.cell)) || used(size_t(m.cell) + 1)) continue;
        }
      }
      put(m.line, m.cell, MarkText(m), wide);
    }
  }
  std::string out;
  int next = 0;
  for (auto& [line, row] : lines) {
    std::string text;
    for (const TextCell& c : row) {
      if (c.half) continue;
      text += c.text.empty() ? " " : c.text;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) continue;
    out.append(size_t(line - next), '\n');
    out += text;
    out += '\n';
    next = line + 1;
  }
  return out;
}

std::string DecodedJobText(const DecodedJob& job) {
  std::string out;
  for (size_t p = 0; p < job.pages.size(); ++p) {
    // An empty page adds no text, but its separator remains, so pages can still be counted.
    if (p) out += "\f\n";
    out += PrintedPageText(job.pages[p]);
  }
  return out;
}

}  // namespace platform
