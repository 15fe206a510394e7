// Small fonts for the font tests: BDF texts written from pictures of their
// glyphs ('#' a set dot), and font files made of them by bdf2fon's writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/layout.h"
#include "tools/bdf2fon/bdf.h"
#include "tools/bdf2fon/fon.h"

namespace chart::samples {

struct Glyph {
  int code;
  std::vector<std::string> rows;  // the whole cell, one string a row
};

// A BDF text whose glyphs fill their cells (BBX = the cell).
inline std::string Bdf(int ascent, int descent, const std::vector<Glyph>& glyphs, int pointSize = 100) {
  std::string s = "STARTFONT 2.1\nFONT -test\nSIZE 10 96 96\nFONTBOUNDINGBOX 16 " + std::to_string(ascent + descent) +
                  " 0 " + std::to_string(-descent) + "\nSTARTPROPERTIES 3\nFONT_ASCENT " + std::to_string(ascent) +
                  "\nFONT_DESCENT " + std::to_string(descent) + "\nPOINT_SIZE " + std::to_string(pointSize) +
                  "\nENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
  for (const Glyph& g : glyphs) {
    const size_t w = g.rows.empty() ? 0 : g.rows[0].size();
    s += "STARTCHAR c" + std::to_string(g.code) + "\nENCODING " + std::to_string(g.code) + "\nDWIDTH " +
         std::to_string(w) + " 0\nBBX " + std::to_string(w) + " " + std::to_string(g.rows.size()) + " 0 " +
         std::to_string(-descent) + "\nBITMAP\n";
    for (const std::string& row : g.rows) {
      std::string hex;
      for (size_t byte = 0; byte < (w + 7) / 8 || (w == 0 && byte == 0); ++byte) {
        int v = 0;
        for (size_t bit = 0; bit < 8; ++bit)
          if (8 * byte + bit < w && row[8 * byte + bit] == '#') v |= 0x80 >> bit;
        static const char* digits = "0123456789ABCDEF";
        hex += digits[v >> 4];
        hex += digits[v & 15];
      }
      s += hex + "\n";
    }
    s += "ENDCHAR\n";
  }
  return s + "ENDFONT\n";
}

// Font "Tiny": 4 rows (ascent 3), codes 20h-43h, proportional: the blank 3
// wide, "A" 10 wide (two strips), "B" 3 wide, "C" 5 wide; 21h-40h blank.
inline std::vector<Glyph> TinyGlyphs() {
  return {
      {0x20, {"...", "...", "...", "..."}},
      {0x41, {"##.......#", ".#......##", "..#####...", "#########."}},
      {0x42, {"#.#", ".#.", "###", "..."}},
      {0x43, {"#####", "#....", "#....", "#####"}},
  };
}

inline std::string TinyBdf(int pointSize = 100) { return Bdf(3, 1, TinyGlyphs(), pointSize); }

inline bdf2fon::FonOptions TinyOptions() {
  bdf2fon::FonOptions o;
  o.face = "Tiny";
  o.first = 0x20;
  o.last = 0x43;
  return o;
}

// A font file of the BDF texts, each with its point size.
inline std::string Fon(const std::vector<std::pair<std::string, int>>& fonts,
                       const bdf2fon::FonOptions& options = TinyOptions()) {
  std::vector<bdf2fon::BdfFont> parsed;
  for (auto& f : fonts) parsed.push_back(bdf2fon::BdfParse(f.first));
  std::vector<bdf2fon::FonFace> faces;
  for (size_t i = 0; i < parsed.size(); ++i) faces.push_back({&parsed[i], fonts[i].second});
  return bdf2fon::FonWrite(faces, options);
}

// Where the writer puts things, read back from the file itself.
inline uint16_t U16(const std::string& s, size_t at) { return db::LoadLe<uint16_t>(s.data() + at); }
inline size_t NeOffset(const std::string& file) { return U16(file, 60); }
inline size_t ResourceTable(const std::string& file) { return NeOffset(file) + U16(file, NeOffset(file) + 34); }
// The file offset of font i's resource.
inline size_t FontAt(const std::string& file, size_t i) {
  const size_t t = ResourceTable(file);
  return size_t(U16(file, t + 2 + 8 + 12 * i)) << U16(file, t);
}

inline void Put16(std::string& s, size_t at, int v) { db::StoreLe<uint16_t>(&s[at], uint16_t(v)); }

}  // namespace chart::samples
