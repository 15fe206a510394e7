// Writes bitmap fonts as a font file in the new executable format: an old
// header whose word at 24 is 40h and whose word at 60 gives the new header,
// the new header with its segment-table and resource-table words both
// pointing at the resource table, and one font resource (type 8008h) per font
// in the version 2.0 raster layout: the 118-byte header, the character table
// (4 bytes a character, first to last, then one closing entry), the glyphs in
// column strips of 8 dots from the top row down, and the face name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/bdf2fon/bdf.h"

namespace bdf2fon {

struct FonFace {
  const BdfFont* font = nullptr;
  int points = 0;  // 0: the BDF's point size, rounded
};

struct FonOptions {
  std::string face;         // the face name of every font, at most 31 bytes
  std::string module = "FONTS";
  int charset = 128;
  int vertRes = 96, horizRes = 96;
  int first = 0x20, last = 0xDF;
  std::vector<std::pair<int, int>> blanks;  // code ranges written as blank glyphs
  int defaultCode = 0x20;                   // inside first..last
  int internalLeading = 0;
};

// The font file's bytes. Codes the BDF lacks are blank glyphs of the default
// code's width. Throws std::runtime_error for options out of range and for a
// font too big for the layout's 16-bit offsets.
std::string FonWrite(const std::vector<FonFace>& faces, const FonOptions& options);

}  // namespace bdf2fon
