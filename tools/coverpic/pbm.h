// Portable bitmaps (PBM), the form the cover pictures are drawn in: P4 (raw)
// and P1 (plain) read, P4 written. A dot of 1 is ink.
//
// What a reader may rely on:
//   - PbmRead takes exactly one picture: the magic, white space and "#"
//     comments, the width and the height (decimal), then the dots: for P4
//     one white-space byte and ceil(width / 8) bytes a line, bit 7 the left
//     dot (the bits past the width are ignored); for P1 a "0" or "1" a dot,
//     white space and comments between them allowed. Nothing may follow the
//     dots but white space (P1) or nothing at all (P4).
//   - A picture outside 1..maxWidth by 1..maxHeight dots is refused before its
//     dots are read; so is anything else that does not follow the form. The
//     reason is one line naming what was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace coverpic {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;  // row-major, 1 ink, 0 paper

  uint8_t At(int x, int y) const { return dots[size_t(y) * size_t(width) + size_t(x)]; }
  void Set(int x, int y, uint8_t v) { dots[size_t(y) * size_t(width) + size_t(x)] = v; }
};

Bitmap BitmapBlank(int width, int height);

// True with the picture, or false with the reason.
bool PbmRead(std::string_view bytes, int maxWidth, int maxHeight, Bitmap& out, std::string& reason);
std::string PbmWrite(const Bitmap& picture);

}  // namespace coverpic
