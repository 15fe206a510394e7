// The 16 colours of a picture: chosen from the histogram of its block
// colours (six methods, option -p), read from or written to its .rgb file,
// and the table of the nearest entry for every 4-bit colour.
//
// Counts, thresholds and distances are wide enough for any picture: counts
// and thresholds 32 bits, distances 64 bits. At most 16 frequent cells become
// fixed entries; with no candidate left the missing entries repeat the last
// one chosen (black when nothing was chosen).
#pragma once

#include <cstdint>
#include <string>

#include "viewers/kivelo/decoder.h"

namespace kivelo {

// Distance of two level colours (0-15 a primary) with colour weight w.
int64_t ColourDistance(int r1, int r2, int g1, int g2, int b1, int b2, int64_t w);

// Chooses the palette from Decoder::histogram by method opt.palette (1-6).
// 1024 or more target colours print "このデータはパスなの。" and end with 0.
void PaletteChoose(Decoder& d);

// Fills Decoder::nearest from the palette.
void NearestColourTableBuild(Decoder& d);
inline int NearestIndex(const Decoder& d, uint8_t r, uint8_t g, uint8_t b) {
  return d.nearest[(r >> 4) * 256 + (g >> 4) * 16 + (b >> 4)];
}

// Where a DOS file name's extension starts (its last "." after the last ":"
// or "\\"; a 5Ch trail byte is no separator), npos when it has none.
size_t ExtensionDot(const std::string& name);
// The palette file's name: the picture's name with its extension replaced
// by ".rgb".
std::string RgbPaletteFileName(const std::string& pictureName);
// Palette file contents: 48 level bytes (value >> 4) and back (byte x 17,
// kept to 8 bits).
std::string RgbPaletteBytes(const Palette& palette);
Palette RgbPaletteFromBytes(const uint8_t* bytes);

}  // namespace kivelo
