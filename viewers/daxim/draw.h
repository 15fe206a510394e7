// Drawing one picture: its palette step and its tiles, chosen by the colour
// count and the 256-colour mode, through a reader opened for the drawing.
#pragma once

#include <cstdint>

#include "viewers/daxim/header.h"

namespace daxim {

enum class Mode256 : int { Fast = 0, Normal = 1, TwoScreen = 2 };

constexpr int kDrawn = 0, kDrawFailed = 1, kNotDrawable = 2;

// With tiling the picture repeats across and down the screen from (x, y);
// without, one tile is drawn. A DOS error while reading fails the picture
// as a read past the end of a table does. The reader is closed again.
int DibDraw(DibHeader& picture, int v, int x, int y, bool tile, Mode256 mode);

}  // namespace daxim
