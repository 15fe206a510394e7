#include "viewers/daxim/tile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"

namespace daxim {

namespace {

constexpr int kColumns = 80;
constexpr int kLines = 400;
constexpr int kDiffusionDots = 641;

int64_t FloorDiv8(int64_t v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

uint8_t TopBits(int k) { return uint8_t(0xFF00 >> k); }

int BitsPerPixel(const DibHeader& picture) {
  switch (picture.colourCount) {
    case 2: return 1;
    case 16: return 4;
    default: return 8;
  }
}

void PutByte(int plane, uint32_t offset, uint8_t value, uint8_t mask) {
  if (mask != 0xFF) value = uint8_t((value & mask) | (platform::GvramRead(plane, offset) & ~mask));
  platform::GvramWrite(plane, offset, value);
}

// Walks the rows of a tile from its lowest drawn line up. For every drawn
// byte column, column(sourceDots, dot0, planes) reads the column's source
// bytes (the reader stands at them) and gives the four plane bytes;
// sourceDots is 8 but in the picture's last column, dot0 the number of the
// column's first dot from the first drawn one. rowStart() runs before each row.
template <typename Column, typename RowStart>
void TileRows(DibHeader& picture, const TileGeometry& g, bool wholeUpperPlanes, Column&& column, RowStart&& rowStart) {
  const int bits = BitsPerPixel(picture);
  const int64_t width = picture.info.width;
  const int64_t pictureLast = g.firstColumn + (width - 1) / 8;
  const int lastDots = int((width - 1) % 8) + 1;
  const uint8_t lastMask = TopBits(g.lastValid);
  for (int line = g.lowest; line >= g.top; --line) {
    rowStart();
    int64_t firstIndex = g.drawFirst - g.firstColumn;
    int64_t rowStartAt = int64_t(picture.file.offBits) + (g.bottom - line) * g.rowLength;
    // A column of 8 dots takes as many source bytes as a dot has bits.
    DibReaderSeek(picture.reader, rowStartAt + firstIndex * bits, 0);
    for (int col = g.drawFirst; col <= g.drawLast; ++col) {
      int sourceDots = col == pictureLast ? lastDots : 8;
      uint8_t planes[4];
      column(sourceDots, (col - g.drawFirst) * 8, planes);
      uint32_t offset = uint32_t(line * kColumns + col);
      uint8_t mask = col == g.drawLast ? lastMask : 0xFF;
      PutByte(0, offset, planes[0], mask);
      for (int p = 1; p < 4; ++p) PutByte(p, offset, planes[p], wholeUpperPlanes ? 0xFF : mask);
    }
  }
}

int Byte(DibReader& r) {
  int c = DibReaderGetc(r);
  return c < 0 ? 0xFF : c;
}

// The accumulators of error diffusion for the three channels.
struct Diffusion {
  int16_t rows[2][3][kDiffusionDots];
  int now = 0;

  Diffusion() { std::memset(rows, 0, sizeof rows); }
  void RowStart() {
    // The row just drawn hands its "next row" shares to this one.
    now ^= 1;
    std::memset(rows[now ^ 1], 0, sizeof rows[0]);
  }
  int Carried(int ch, int x) const { return rows[now][ch][x]; }
  void Spread(int ch, int x, int r) {
    int16_t* cur = rows[now][ch];
    int16_t* next = rows[now ^ 1][ch];
    int share = (2 * r + r) / 8;
    cur[x + 1] = int16_t(cur[x + 1] + share);
    next[x] = int16_t(next[x] + share);
    int quarter = r / 4;
    if (x & 1) next[x + 1] = int16_t(next[x + 1] + quarter);
    else if (x > 0) next[x - 1] = int16_t(next[x - 1] + quarter);
  }
};

// An 8-bit tile: colour(index of the dot's colour, x) gives the dot's colour number.
template <typename Colour>
int Tile256Draw(DibHeader& picture, int64_t x, int64_t y, Colour&& colour) {
  TileGeometry g;
  if (!TileGeometryOf(picture, x, y, g)) return 0;
  auto diffusion = std::make_unique<Diffusion>();
  // The first row starts from zeros: RowStart swaps to the cleared half.
  diffusion->now = 1;
  DibReader& r = picture.reader;
  TileRows(
      picture, g, false,
      [&](int sourceDots, int x0, uint8_t planes[4]) {
        // A picture's last column of four dots has only four source bytes.
        int dots = sourceDots > 4 ? 8 : 4;
        std::memset(planes, 0, 4);
        for (int i = 0; i < dots; ++i) {
          int c = DibReaderGetc(r);
          int n = colour(c < 0 ? 0 : c, x0 + i, *diffusion);
          for (int p = 0; p < 4; ++p)
            if (n & (1 << p)) planes[p] |= uint8_t(0x80 >> i);
        }
      },
      [&] { diffusion->RowStart(); });
  return 1;
}

}  // namespace

bool TileGeometryOf(const DibHeader& picture, int64_t x, int64_t y, TileGeometry& g) {
  const int64_t width = picture.info.width, height = picture.info.height;
  if (width < 1 || height < 1) return false;
  int64_t first = FloorDiv8(x);
  int64_t last = first + (width - 1) / 8;
  if (first >= kColumns || last < 0 || last < first) return false;
  int64_t bottom = y + height - 1;
  if (bottom < 0 || y >= kLines || bottom < y) return false;
  g.firstColumn = first;
  g.drawFirst = int(std::max<int64_t>(first, 0));
  g.drawLast = int(std::min<int64_t>(last, kColumns - 1));
  g.lastValid = last > kColumns - 1 ? 8 : int((width - 1) % 8) + 1;
  g.bottom = bottom;
  g.lowest = int(std::min<int64_t>(bottom, kLines - 1));
  g.top = int(std::max<int64_t>(y, 0));
  switch (BitsPerPixel(picture)) {
    case 1: g.rowLength = ((width + 7) / 8 + 3) / 4 * 4; break;
    case 4: g.rowLength = 4 * ((width + 7) / 8); break;
    default: g.rowLength = 4 * ((width + 3) / 4); break;
  }
  return true;
}

int Tile2Draw(DibHeader& picture, int64_t x, int64_t y) {
  TileGeometry g;
  if (!TileGeometryOf(picture, x, y, g)) return 0;
  DibReader& r = picture.reader;
  TileRows(
      picture, g, true,
      [&](int, int, uint8_t planes[4]) {
        planes[0] = uint8_t(Byte(r));
        planes[1] = planes[2] = planes[3] = 0;
      },
      [] {});
  return 1;
}

int Tile16Draw(DibHeader& picture, int64_t x, int64_t y) {
  TileGeometry g;
  if (!TileGeometryOf(picture, x, y, g)) return 0;
  DibReader& r = picture.reader;
  TileRows(
      picture, g, false,
      [&](int, int, uint8_t planes[4]) {
        std::memset(planes, 0, 4);
        for (int k = 0; k < 4; ++k) {
          int b = Byte(r);
          int dots[2] = {b >> 4, b & 0x0F};
          for (int h = 0; h < 2; ++h) {
            uint8_t bit = uint8_t(0x80 >> (2 * k + h));
            for (int p = 0; p < 4; ++p)
              if (dots[h] & (1 << p)) planes[p] |= bit;
          }
        }
      },
      [] {});
  return 1;
}

int Tile256FastDraw(DibHeader& picture, int64_t x, int64_t y) {
  return Tile256Draw(picture, x, y, [&](int index, int dot, Diffusion& d) {
    const uint8_t* bgr = picture.colourTable[index];
    static constexpr int kBit[3] = {1, 4, 2};  // blue, green, red
    int n = 0;
    for (int ch = 0; ch < 3; ++ch) {
      int s = bgr[ch] + d.Carried(ch, dot);
      int residual = s;
      if (s >= 255) {
        n |= kBit[ch];
        residual = s - 255;
      }
      d.Spread(ch, dot, residual);
    }
    return n;
  });
}

int Tile256DitherDraw(DibHeader& picture, int64_t x, int64_t y) {
  int entries[16][3];
  for (int e = 0; e < 16; ++e)
    for (int ch = 0; ch < 3; ++ch) entries[e][ch] = picture.reduced[e][ch];
  return Tile256Draw(picture, x, y, [&](int index, int dot, Diffusion& d) {
    const uint8_t* bgr = picture.colourTable[index];
    int s[3];
    for (int ch = 0; ch < 3; ++ch) s[ch] = bgr[ch] + d.Carried(ch, dot);
    int best = 0;
    int b0 = std::abs(s[0] - entries[0][0]), b1 = std::abs(s[1] - entries[0][1]), b2 = std::abs(s[2] - entries[0][2]);
    for (int e = 1; e < 16; ++e) {
      int d0 = std::abs(s[0] - entries[e][0]), d1 = std::abs(s[1] - entries[e][1]), d2 = std::abs(s[2] - entries[e][2]);
      if (d0 <= b0 && d1 <= b1 && d2 <= b2) {
        best = e;
        b0 = d0;
        b1 = d1;
        b2 = d2;
      }
    }
    for (int ch = 0; ch < 3; ++ch) d.Spread(ch, dot, (s[ch] / 16 - entries[best][ch] / 16) * 16);
    return best;
  });
}

int Tile256TwoScreenNotice(DibHeader&, int64_t, int64_t) {
  platform::ConsoleWrite("256 色画像表示 2 画面切替版は未実装です.\r\n");
  return 1;
}

}  // namespace daxim
