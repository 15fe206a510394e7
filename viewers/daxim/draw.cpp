#include "viewers/daxim/draw.h"

#include <algorithm>

#include "viewers/daxim/palette.h"
#include "viewers/daxim/tile.h"

namespace daxim {

namespace {

constexpr int64_t kOneTile = 4000;  // a step that leaves the screen at once

using PaletteStep = int (*)(DibHeader&, int);
using TileStep = int (*)(DibHeader&, int64_t, int64_t);

bool StepsOf(uint32_t colourCount, Mode256 mode, PaletteStep& palette, TileStep& tile) {
  switch (colourCount) {
    case 2:
      palette = Palette2Set;
      tile = Tile2Draw;
      return true;
    case 16:
      palette = Palette16Set;
      tile = Tile16Draw;
      return true;
    case 256:
      switch (mode) {
        case Mode256::Fast:
          palette = Palette256FastSet;
          tile = Tile256FastDraw;
          break;
        case Mode256::TwoScreen:
          palette = Palette256TwoScreenSet;
          tile = Tile256TwoScreenNotice;
          break;
        case Mode256::Normal:
          palette = Palette256ReduceSet;
          tile = Tile256DitherDraw;
          break;
      }
      return true;
    default: return false;
  }
}

}  // namespace

int DibDraw(DibHeader& picture, int v, int x, int y, bool tile, Mode256 mode) {
  // The vertical step is the whole height: its low 16 bits alone could be 0
  // or negative, and the tiling would never leave the screen.
  int64_t stepY = tile ? int64_t(picture.info.height) : kOneTile;
  int64_t stepX = tile ? std::max<int64_t>(int64_t(picture.info.width) / 8 * 8, 8) : kOneTile;
  if (!DibReaderOpen(picture.reader, picture.name)) return kDrawFailed;
  PaletteStep paletteStep = nullptr;
  TileStep tileStep = nullptr;
  if (!StepsOf(picture.colourCount, mode, paletteStep, tileStep)) {
    DibReaderClose(picture.reader);
    return kNotDrawable;
  }
  if (!paletteStep(picture, v) || DibReaderFailed(picture.reader)) {
    DibReaderClose(picture.reader);
    return kDrawFailed;
  }
  for (int64_t ty = y; ty < 400; ty += stepY) {
    for (int64_t tx = x; tx < 640; tx += stepX) {
      if (!tileStep(picture, tx, ty) || DibReaderFailed(picture.reader)) {
        DibReaderClose(picture.reader);
        return kDrawFailed;
      }
    }
    if (stepY < 1) break;  // a tile of no height has already failed
  }
  DibReaderClose(picture.reader);
  return kDrawn;
}

}  // namespace daxim
