// The tile steps: one copy of the picture drawn with its top left corner at
// (x, y) straight into the four planes of the drawing page, one screen line
// at a time from the bottom, reading the pixel rows through the picture's
// open reader. Each returns 1, or 0 when the tile lies wholly outside the
// screen (or the picture has no width or height).
//
// Geometry: byte columns floor(x / 8) to that + (Width - 1) / 8, clipped to
// 0-79; lines y to y + Height - 1, clipped to 0-399 (all in 64 bits). The
// last drawn byte of a row is merged under the mask of its valid dots (all 8
// when the picture runs on past column 79); the others are written whole.
// A pixel byte past the end of the data reads as FFh in 1- and 4-bit
// pictures and as colour index 0 in 8-bit ones.
#pragma once

#include <cstdint>

#include "viewers/daxim/header.h"

namespace daxim {

struct TileGeometry {
  int64_t firstColumn = 0;      // floor(x / 8), before clipping
  int drawFirst = 0, drawLast = 0;  // byte columns drawn, 0-79
  int lastValid = 8;            // valid dots in the last drawn byte
  int64_t bottom = 0;           // y + Height - 1
  int top = 0, lowest = 0;      // lines drawn: lowest (the first) up to top
  int64_t rowLength = 0;        // bytes a row in the file
};

// False when the tile draws nothing at all.
bool TileGeometryOf(const DibHeader& picture, int64_t x, int64_t y, TileGeometry& g);

int Tile2Draw(DibHeader& picture, int64_t x, int64_t y);
int Tile16Draw(DibHeader& picture, int64_t x, int64_t y);
// Eight fixed colours, error diffusion per channel at the threshold 255.
int Tile256FastDraw(DibHeader& picture, int64_t x, int64_t y);
// The nearest of the reduced table's 16 entries, error diffusion towards it.
int Tile256DitherDraw(DibHeader& picture, int64_t x, int64_t y);
// Draws nothing: the two-screen mode is only a message.
int Tile256TwoScreenNotice(DibHeader& picture, int64_t x, int64_t y);

}  // namespace daxim
