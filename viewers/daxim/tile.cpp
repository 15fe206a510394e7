#include "viewers/daxim/tile.h"

#include <algorithm>
#include <bit>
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

// The columns of one tile row as the row step sees them.
struct RowColumns {
  int count = 0;      // drawn byte columns
  int lastDots = 8;   // source dots of the last drawn column (fewer only in the picture's last column)
};

// Walks the rows of a tile from its lowest drawn line up. For each row the
// reader stands at the source of the first drawn column, and row(columns,
// planes) reads the row's drawn columns and gives their four plane bytes.
template <typename Row>
void TileRows(DibHeader& picture, const TileGeometry& g, bool wholeUpperPlanes, Row&& row) {
  const int bits = BitsPerPixel(picture);
  const int64_t width = picture.info.width;
  const int64_t pictureLast = g.firstColumn + (width - 1) / 8;
  RowColumns columns;
  columns.count = g.drawLast - g.drawFirst + 1;
  columns.lastDots = g.drawLast == pictureLast ? int((width - 1) % 8) + 1 : 8;
  const uint8_t lastMask = TopBits(g.lastValid);
  const int64_t skipped = g.drawFirst - g.firstColumn;
  uint8_t planes[4][kColumns];
  for (int line = g.lowest; line >= g.top; --line) {
    // A column of 8 dots takes as many source bytes as a dot has bits.
    int64_t rowStart = int64_t(picture.file.offBits) + (g.bottom - line) * g.rowLength;
    DibReaderSeek(picture.reader, rowStart + skipped * bits, 0);
    row(columns, planes);
    const uint32_t lineStart = uint32_t(line * kColumns + g.drawFirst);
    const int last = columns.count - 1;
    for (int p = 0; p < 4; ++p) {
      platform::GvramWriteBytes(p, lineStart, planes[p], size_t(last));
      PutByte(p, lineStart + uint32_t(last), planes[p][last], p > 0 && wholeUpperPlanes ? 0xFF : lastMask);
    }
  }
}

int Byte(DibReader& r) {
  int c = DibReaderGetc(r);
  return c < 0 ? 0xFF : c;
}

// Error diffusion over one row of 8-bit dots. The row in hand and the next
// row hold 641 signed 16-bit accumulators a channel (and one slot before dot
// 0 that takes the share dropped there and is never read); the share to the
// right is carried in a register, which sums as the accumulator would.
// pick(s, residual) chooses a dot's colour number for the three channel
// values s (blue, green, red) and gives the residuals.
class Diffusion {
 public:
  Diffusion() {
    std::memset(store_, 0, sizeof store_);
    for (int ch = 0; ch < 3; ++ch) {
      cur_[ch] = store_[0][ch] + 1;
      next_[ch] = store_[1][ch] + 1;
    }
  }

  template <typename Pick>
  void Row(const uint8_t (*table)[4], const uint8_t* indexes, int dots, uint8_t* numbers, Pick&& pick) {
    for (int ch = 0; ch < 3; ++ch) std::memset(next_[ch] - 1, 0, sizeof store_[0][0]);
    int right[3] = {0, 0, 0};
    for (int x = 0; x < dots; ++x) {
      const uint8_t* bgr = table[indexes[x]];
      int s[3], r[3];
      for (int ch = 0; ch < 3; ++ch) s[ch] = bgr[ch] + int16_t(cur_[ch][x] + right[ch]);
      numbers[x] = uint8_t(pick(s, r));
      const int side = x + (x & 1) * 2 - 1;  // down-left at an even x, down-right at an odd one
      for (int ch = 0; ch < 3; ++ch) {
        const int share = (2 * r[ch] + r[ch]) / 8;
        right[ch] = share;
        next_[ch][x] = int16_t(next_[ch][x] + share);
        next_[ch][side] = int16_t(next_[ch][side] + r[ch] / 4);
      }
    }
    for (int ch = 0; ch < 3; ++ch) std::swap(cur_[ch], next_[ch]);
  }

 private:
  int16_t store_[2][3][kDiffusionDots + 1];
  int16_t* cur_[3];
  int16_t* next_[3];
};

// An 8-bit tile: the dots of each row are read, worked out by pick and packed
// into the planes.
template <typename Pick>
int Tile256Draw(DibHeader& picture, int64_t x, int64_t y, Pick&& pick) {
  TileGeometry g;
  if (!TileGeometryOf(picture, x, y, g)) return 0;
  auto diffusion = std::make_unique<Diffusion>();
  DibReader& r = picture.reader;
  TileRows(picture, g, false, [&](const RowColumns& columns, uint8_t (*planes)[kColumns]) {
    // A picture's last column of four dots or fewer has only four source bytes.
    const int lastBytes = columns.lastDots > 4 ? 8 : 4;
    const int dots = (columns.count - 1) * 8 + lastBytes;
    uint8_t indexes[kColumns * 8], numbers[kColumns * 8] = {};
    DibReaderRead(r, indexes, dots, 0);  // a byte past the end of the data is colour index 0
    diffusion->Row(picture.colourTable, indexes, dots, numbers, pick);
    for (int c = 0; c < columns.count; ++c) {
      unsigned bits[4] = {0, 0, 0, 0};
      for (int i = 0; i < 8; ++i) {
        const unsigned n = numbers[c * 8 + i];
        for (int p = 0; p < 4; ++p) bits[p] |= ((n >> p) & 1) << (7 - i);
      }
      for (int p = 0; p < 4; ++p) planes[p][c] = uint8_t(bits[p]);
    }
  });
  return 1;
}

// The nearest-entry search of the normal way. The search takes an entry as
// the best when each of its three distances is no larger than the best's, so
// from the best so far it goes on to the first later entry that is no farther
// in any channel. For every channel value v (0-255) and entry j a table holds
// the entries whose distance in that channel is no larger than j's; the
// three tables together give the next best at once. Channel values outside
// 0-255 are taken as 0 or 255: the entries lie within, so the order of any
// two distances stays the same. The tables are kept for the reduced table
// they were made for.
struct NearestSearch {
  uint8_t reduced[16][3] = {};
  bool made = false;
  uint16_t noFarther[3][256][16];

  void For(const uint8_t (&table)[16][3]) {
    if (made && std::memcmp(reduced, table, sizeof reduced) == 0) return;
    std::memcpy(reduced, table, sizeof reduced);
    for (int ch = 0; ch < 3; ++ch)
      for (int v = 0; v < 256; ++v)
        for (int j = 0; j < 16; ++j) {
          uint16_t mask = 0;
          const int dj = std::abs(v - table[j][ch]);
          for (int e = 0; e < 16; ++e)
            if (std::abs(v - table[e][ch]) <= dj) mask = uint16_t(mask | 1u << e);
          noFarther[ch][v][j] = mask;
        }
    made = true;
  }

  int Best(const int (&s)[3]) const {
    const uint16_t* m0 = noFarther[0][std::clamp(s[0], 0, 255)];
    const uint16_t* m1 = noFarther[1][std::clamp(s[1], 0, 255)];
    const uint16_t* m2 = noFarther[2][std::clamp(s[2], 0, 255)];
    int best = 0;
    for (;;) {
      const unsigned later = unsigned(m0[best] & m1[best] & m2[best]) & (0xFFFFu << (best + 1));
      if (later == 0) return best;
      best = std::countr_zero(later);
    }
  }
};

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
  TileRows(picture, g, true, [&](const RowColumns& columns, uint8_t (*planes)[kColumns]) {
    for (int c = 0; c < columns.count; ++c) {
      planes[0][c] = uint8_t(Byte(r));
      planes[1][c] = planes[2][c] = planes[3][c] = 0;
    }
  });
  return 1;
}

int Tile16Draw(DibHeader& picture, int64_t x, int64_t y) {
  TileGeometry g;
  if (!TileGeometryOf(picture, x, y, g)) return 0;
  DibReader& r = picture.reader;
  TileRows(picture, g, false, [&](const RowColumns& columns, uint8_t (*planes)[kColumns]) {
    for (int c = 0; c < columns.count; ++c) {
      unsigned bits[4] = {0, 0, 0, 0};
      // Four bytes of two dots each, the high nibble first and leftmost.
      for (int i = 0; i < 8; i += 2) {
        const unsigned b = unsigned(Byte(r));
        for (int p = 0; p < 4; ++p) bits[p] |= ((b >> (4 + p)) & 1) << (7 - i) | ((b >> p) & 1) << (6 - i);
      }
      for (int p = 0; p < 4; ++p) planes[p][c] = uint8_t(bits[p]);
    }
  });
  return 1;
}

int Tile256FastDraw(DibHeader& picture, int64_t x, int64_t y) {
  // Blue, green and red give bits 0, 2 and 1 of the colour number.
  return Tile256Draw(picture, x, y, [](const int (&s)[3], int (&r)[3]) {
    static constexpr int kBit[3] = {1, 4, 2};
    int n = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const bool on = s[ch] >= 255;
      n |= on ? kBit[ch] : 0;
      r[ch] = on ? s[ch] - 255 : s[ch];
    }
    return n;
  });
}

int Tile256DitherDraw(DibHeader& picture, int64_t x, int64_t y) {
  static NearestSearch search;
  search.For(picture.reduced);
  return Tile256Draw(picture, x, y, [&](const int (&s)[3], int (&r)[3]) {
    const int best = search.Best(s);
    for (int ch = 0; ch < 3; ++ch) r[ch] = (s[ch] / 16 - picture.reduced[best][ch] / 16) * 16;
    return best;
  });
}

int Tile256TwoScreenNotice(DibHeader&, int64_t, int64_t) {
  platform::ConsoleWrite("256 色画像表示 2 画面切替版は未実装です.\r\n");
  return 1;
}

}  // namespace daxim
