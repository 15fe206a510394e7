/*
 * Parses the text of a BDF font into glyphs drawn on a common cell. The main loop reads a line at
 * a time and moves between the font's header, a glyph's properties and its bitmap rows. Rows are
 * collected as text and turned into '0' and '1' strings at ENDCHAR, when the box, the advance and
 * the font's ascent and descent are all needed. Input that breaks a checked rule ends the parse
 * with an exception naming the line, so a caller gets no half-read font.
 */
#include "tools/bdf2fon/bdf.h"

#include <sstream>
#include <stdexcept>

#include "base/number.h"

namespace bdf2fon {

namespace {

struct Box {
  int w = 0, h = 0, x = 0, y = 0;
  bool set = false;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// Reads the first want numbers and ignores what follows: SIZE 16 75 75 with want 1 gives 16.
std::vector<int> Numbers(std::istringstream& in, size_t want, int line, const std::string& key) {
  std::vector<int> v;
  long n;
  while (v.size() < want && in >> n) v.push_back(int(n));
  if (v.size() < want) Fail(line, key + " needs " + std::to_string(want) + " numbers");
  return v;
}

// The value of a property line: a quoted string with "" for a quote, or the
// rest of the line.
std::string PropertyText(const std::string& rest) {
  size_t q = rest.find('"');
  if (q == std::string::npos) return rest;
  std::string out;
  // A doubled quote stands for one and a single quote ends the value, so "A ""B""" becomes A "B".
  for (size_t i = q + 1; i < rest.size(); ++i) {
    if (rest[i] == '"') {
      if (i + 1 < rest.size() && rest[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      break;
    }
    out += rest[i];
  }
  return out;
}

}  // namespace

const BdfGlyph* BdfFont::Find(int encoding) const {
  for (const BdfGlyph& g : glyphs)
    if (g.encoding == encoding) return &g;
  return nullptr;
}

BdfFont BdfParse(const std::string& text) {
  BdfFont font;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  bool started = false, haveAscent = false, haveDescent = false, inChar = false;
  Box fontBox, box;
  BdfGlyph glyph;
  int sizePoints = 0;
  std::vector<std::string> bitmap;
  bool inBitmap = false;

  // Fills in what the header left out from the font's box: height 16 with y -2 gives ascent 14 and
  // descent 2. The flags make later calls return at once.
  auto resolveMetrics = [&](int line) {
    if (haveAscent && haveDescent) return;
    if (!fontBox.set) Fail(line, "the font has neither FONT_ASCENT/FONT_DESCENT nor FONTBOUNDINGBOX");
    if (!haveAscent) font.ascent = fontBox.h + fontBox.y;
    if (!haveDescent) font.descent = -fontBox.y;
    haveAscent = haveDescent = true;
  };
  auto finishChar = [&](int line) {
    resolveMetrics(line);
    const Box& b = box.set ? box : fontBox;
    if (int(bitmap.size()) != b.h) Fail(line, "the bitmap has " + std::to_string(bitmap.size()) + " rows, BBX says " + std::to_string(b.h));
    if (glyph.advance < 0 || glyph.advance > 4096) Fail(line, "DWIDTH out of range");
    const int height = font.Height();
    if (height <= 0) Fail(line, "the font's cell has no rows");
    glyph.rows.assign(size_t(height), std::string(size_t(glyph.advance), '0'));
    // Rows are padded to whole bytes of two hex digits: width 9 gives 2 bytes, so 4 digits.
    const size_t rowChars = size_t((b.w + 7) / 8) * 2;
    for (int j = 0; j < b.h; ++j) {
      const std::string& hex = bitmap[size_t(j)];
      if (hex.size() < rowChars) Fail(line, "a bitmap row is shorter than BBX's width");
      for (int i = 0; i < b.w; ++i) {
        int d = base::HexDigit(hex[size_t(i / 4)]);
        if (d < 0) Fail(line, "a bitmap row is not hexadecimal");
        // The leftmost dot is the digit's top bit: dot 5 is in digit 1 with mask 4.
        if (!(d & (8 >> (i % 4)))) continue;
        // Row 0 is the top of the cell. With ascent 14, a box of height 10 at y 0 starts at row 14
        // - 10 = 4.
        const int row = font.ascent - (b.y + b.h) + j, col = b.x + i;
        if (row < 0 || row >= height || col < 0 || col >= glyph.advance)
          Fail(line, "a dot of glyph " + std::to_string(glyph.encoding) + " lies outside the font's cell");
        glyph.rows[size_t(row)][size_t(col)] = '1';
      }
    }
    // A glyph with a negative encoding is checked like the others but not kept.
    if (glyph.encoding >= 0) font.glyphs.push_back(glyph);
  };

  while (std::getline(lines, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream in(raw);
    std::string key;
    if (!(in >> key)) continue;
    // Comes before the keywords, so that between BITMAP and ENDCHAR a line is taken as a row
    // whatever it says.
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        inChar = false;
        finishChar(lineNo);
      } else {
        bitmap.push_back(key);
      }
      continue;
    }
    if (!started) {
      if (key != "STARTFONT") Fail(lineNo, "not a BDF font (no STARTFONT)");
      started = true;
      continue;
    }
    if (key == "COMMENT") continue;
    std::string rest;
    std::getline(in, rest);
    std::istringstream args(rest);
    if (key == "SIZE") {
      sizePoints = Numbers(args, 1, lineNo, key)[0];
    } else if (key == "FONTBOUNDINGBOX") {
      auto v = Numbers(args, 4, lineNo, key);
      fontBox = {v[0], v[1], v[2], v[3], true};
    } else if (key == "FONT_ASCENT") {
      font.ascent = Numbers(args, 1, lineNo, key)[0];
      haveAscent = true;
    } else if (key == "FONT_DESCENT") {
      font.descent = Numbers(args, 1, lineNo, key)[0];
      haveDescent = true;
    } else if (key == "POINT_SIZE") {
      font.pointSize = Numbers(args, 1, lineNo, key)[0];
    } else if (key == "COPYRIGHT") {
      font.copyright = PropertyText(rest);
    } else if (key == "STARTCHAR") {
      if (inChar) Fail(lineNo, "STARTCHAR inside a glyph");
      inChar = true;
      // Starts from nothing, so a glyph without its own BBX falls back to the font's box and not
      // to the previous glyph's.
      glyph = BdfGlyph{};
      box = Box{};
      bitmap.clear();
    } else if (inChar && key == "ENCODING") {
      glyph.encoding = Numbers(args, 1, lineNo, key)[0];
      if (glyph.encoding < 0) glyph.encoding = -1;
    } else if (inChar && key == "DWIDTH") {
      glyph.advance = Numbers(args, 1, lineNo, key)[0];
    } else if (inChar && key == "BBX") {
      auto v = Numbers(args, 4, lineNo, key);
      if (v[0] < 0 || v[1] < 0 || v[0] > 4096 || v[1] > 4096) Fail(lineNo, "BBX out of range");
      box = {v[0], v[1], v[2], v[3], true};
    } else if (inChar && key == "BITMAP") {
      if (!box.set && !fontBox.set) Fail(lineNo, "a glyph without BBX in a font without FONTBOUNDINGBOX");
      inBitmap = true;
    } else if (key == "ENDCHAR") {
      Fail(lineNo, "ENDCHAR without BITMAP");
    } else if (key == "ENDFONT") {
      break;
    }
  }
  // Reached at ENDFONT or at the end of the text, so a font cut off inside a glyph is refused.
  if (inChar || inBitmap) Fail(lineNo, "the last glyph has no ENDCHAR");
  if (!started) Fail(lineNo, "not a BDF font (no STARTFONT)");
  // Needed for a font without glyphs, where finishChar has not done it.
  resolveMetrics(lineNo);
  // POINT_SIZE is in tenths of a point and SIZE in points, so 16 becomes 160.
  if (font.pointSize == 0) font.pointSize = sizePoints * 10;
  return font;
}

}  // namespace bdf2fon
