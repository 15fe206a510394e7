/*
 * Turns the blocks of one decoded MCU into 8-bit pixels in the line buffers, and counts block
 * colours for the palette. The buffers must be requested before a converter runs; the two choosers
 * return the converter that fits the scan's factors. Blocks are indexed by position in the scan
 * but sampling factors by position in the frame, and ScanFrameComponent links the two.
 * DcGreyConvert and HistogramAdd read only element 0 of a block.
 */
#include "viewers/kivelo/colour.h"

#include <new>

#include "viewers/kivelo/stream.h"

namespace kivelo {

namespace {

inline int16_t Hi(int16_t x, int k) { return int16_t((int32_t(x) * k) >> 16); }

const FrameComponent& ScanFrameComponent(const Decoder& d, int c) { return d.frame.comp[d.scan.comp[c].frame]; }

inline int16_t SampleAt(const Decoder& d, int c, int row, int col) {
  return d.blocks[c][row >> 3][col >> 3][(row & 7) * 8 + (col & 7)];
}

}  // namespace

namespace {

// The chroma part of a pixel's colour, once per chroma sample.
struct Chroma {
  int16_t r, gb, gr, b;
};

// The factors are JFIF's 1.402, 0.344, 0.714 and 1.772 times 65536 / 4, so 16-fold samples come
// out in quarter pixel steps. A cr of 160, ten steps above the middle, gives r = 56, or 14 whole
// steps.
inline Chroma ChromaOf(int16_t cb, int16_t cr) { return Chroma{Hi(cr, 22970), Hi(cb, 5638), Hi(cr, 11700), Hi(cb, 29032)}; }

// s >> 2 within 0-255 (a negative s gives 0).
inline uint8_t Level(int16_t s) {
  int v = s >> 2;
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Works in quarter pixel steps; the 2 in base makes Level round. Y = 0 gives 512 + 2 = 514, and
// 514 >> 2 is 128. Base stays within -8190 to 8193 and each chroma term within 14516 of 0, so the
// later sums fit 16 bits.
inline void PixelStore(int16_t y, const Chroma& c, uint8_t* r, uint8_t* g, uint8_t* b) {
  int16_t base = int16_t((int16_t(y + 2048) >> 2) + 2);  // the high word of (Y + 2048) x 16384, plus 2
  *r = Level(int16_t(base + c.r));
  int16_t sg = int16_t(base - c.gb);
  *g = sg < c.gr ? 0 : Level(int16_t(sg - c.gr));
  *b = Level(int16_t(base + c.b));
}

}  // namespace

Rgb8 YccPixel(int16_t y, int16_t cb, int16_t cr) {
  Rgb8 p;
  PixelStore(y, ChromaOf(cb, cr), &p.r, &p.g, &p.b);
  return p;
}

uint8_t GreyOf(int16_t sample) {
  // Divides toward zero instead of shifting: 20 gives 28 / 16 = 1 and so 129, -30 gives -22 / 16 =
  // -1 and so 127.
  int v = int16_t(sample + 8) / 16;
  return uint8_t(v < -128 ? 0 : v < 128 ? v + 128 : 255);
}

// Rounds up, so a partly filled MCU counts: x = 641 with hmax 2 gives 656 / 16 = 41.
int McusAcross(const Frame& f) { return (f.x + 8 * f.hmax - 1) / (8 * f.hmax); }
int McusDown(const Frame& f) { return (f.y + 8 * f.vmax - 1) / (8 * f.vmax); }

void LineBuffersRequest(Decoder& d, int components) {
  LineBuffers& lb = d.lines;
  lb.width = 8 * d.frame.hmax * McusAcross(d.frame);
  lb.lines = 8 * d.frame.vmax;
  try {
    for (int c = 0; c < 3; ++c) lb.plane[c].assign(c < components ? size_t(lb.width) * size_t(lb.lines) : 0, 0);
  } catch (const std::bad_alloc&) {
    LineBuffersRelease(d);
    Fail(d, kExitUnsupported, "メモリーが足りません。\n");
  }
}

void LineBuffersRelease(Decoder& d) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  for (auto& p : d.lines.plane) std::vector<uint8_t>().swap(p);
}

void YccRow11(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  for (int i = 0; i < 8; ++i) {
    uint8_t* r = lb.Line(0, i) + x;
    uint8_t* g = lb.Line(1, i) + x;
    uint8_t* b = lb.Line(2, i) + x;
    const int16_t* y = d.blocks[0][0][0] + 8 * i;
    const int16_t* cb = d.blocks[1][0][0] + 8 * i;
    const int16_t* cr = d.blocks[2][0][0] + 8 * i;
    for (int j = 0; j < 8; ++j) PixelStore(y[j], ChromaOf(cb[j], cr[j]), r + j, g + j, b + j);
  }
}

void YccRow21(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  for (int i = 0; i < 8; ++i) {
    uint8_t* r = lb.Line(0, i) + x;
    uint8_t* g = lb.Line(1, i) + x;
    uint8_t* b = lb.Line(2, i) + x;
    const int16_t* cb = d.blocks[1][0][0] + 8 * i;
    const int16_t* cr = d.blocks[2][0][0] + 8 * i;
    const int16_t* y0 = d.blocks[0][0][0] + 8 * i;
    const int16_t* y1 = d.blocks[0][0][1] + 8 * i;
    for (int j = 0; j < 8; ++j) {
      // A chroma sample covers pixels 2j and 2j + 1: j = 5 takes samples 2 and 3 of the second
      // luma block for pixels 10 and 11.
      const int16_t* y = j < 4 ? y0 + 2 * j : y1 + 2 * (j - 4);
      Chroma c = ChromaOf(cb[j], cr[j]);
      PixelStore(y[0], c, r + 2 * j, g + 2 * j, b + 2 * j);
      PixelStore(y[1], c, r + 2 * j + 1, g + 2 * j + 1, b + 2 * j + 1);
    }
  }
}

void YccRow22(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  for (int i = 0; i < 16; i += 2) {
    uint8_t *r0 = lb.Line(0, i) + x, *g0 = lb.Line(1, i) + x, *b0 = lb.Line(2, i) + x;
    uint8_t *r1 = lb.Line(0, i + 1) + x, *g1 = lb.Line(1, i + 1) + x, *b1 = lb.Line(2, i + 1) + x;
    const int16_t* cb = d.blocks[1][0][0] + 8 * (i >> 1);
    const int16_t* cr = d.blocks[2][0][0] + 8 * (i >> 1);
    for (int half = 0; half < 2; ++half) {
      const int16_t* y0 = d.blocks[0][i >> 3][half] + 8 * (i & 7);
      const int16_t* y1 = y0 + 8;
      for (int j = 0; j < 4; ++j) {
        Chroma c = ChromaOf(cb[4 * half + j], cr[4 * half + j]);
        int at = 8 * half + 2 * j;
        PixelStore(y0[2 * j], c, r0 + at, g0 + at, b0 + at);
        PixelStore(y0[2 * j + 1], c, r0 + at + 1, g0 + at + 1, b0 + at + 1);
        PixelStore(y1[2 * j], c, r1 + at, g1 + at, b1 + at);
        PixelStore(y1[2 * j + 1], c, r1 + at + 1, g1 + at + 1, b1 + at + 1);
      }
    }
  }
}

// Takes any mix of factors by scaling each output position to the component's own grid; h <= hmax
// and v <= vmax keep the index inside its blocks. With h = 2 and hmax = 3, columns 0 to 5 read
// samples 0, 0, 1, 2, 2, 3.
void YccRowConvert(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  const Frame& f = d.frame;
  int width = 8 * f.hmax;
  int h[3], v[3];
  for (int c = 0; c < 3; ++c) {
    h[c] = ScanFrameComponent(d, c).h;
    v[c] = ScanFrameComponent(d, c).v;
  }
  for (int i = 0; i < 8 * f.vmax; ++i) {
    uint8_t* r = lb.Line(0, i) + x;
    uint8_t* g = lb.Line(1, i) + x;
    uint8_t* b = lb.Line(2, i) + x;
    int row[3];
    for (int c = 0; c < 3; ++c) row[c] = i * v[c] / f.vmax;
    for (int j = 0; j < width; ++j)
      PixelStore(SampleAt(d, 0, row[0], j * h[0] / f.hmax),
                 ChromaOf(SampleAt(d, 1, row[1], j * h[1] / f.hmax), SampleAt(d, 2, row[2], j * h[2] / f.hmax)), r + j,
                 g + j, b + j);
  }
}

void GreyRowCopy(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  const FrameComponent& fc = ScanFrameComponent(d, 0);
  for (int i = 0; i < 8 * fc.v; ++i) {
    uint8_t* out = lb.Line(0, i) + x;
    for (int k = 0; k < fc.h; ++k) {
      const int16_t* in = d.blocks[0][i >> 3][k] + 8 * (i & 7);
      for (int j = 0; j < 8; ++j) out[8 * k + j] = GreyOf(in[j]);
    }
  }
}

void GreyRowConvert(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  const Frame& f = d.frame;
  const FrameComponent& fc = ScanFrameComponent(d, 0);
  for (int i = 0; i < 8 * f.vmax; ++i) {
    uint8_t* out = lb.Line(0, i) + x;
    int row = i * fc.v / f.vmax;
    for (int j = 0; j < 8 * f.hmax; ++j) out[j] = GreyOf(SampleAt(d, 0, row, j * fc.h / f.hmax));
  }
}

void DcGreyConvert(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  const Frame& f = d.frame;
  const FrameComponent& fc = ScanFrameComponent(d, 0);
  for (int i = 0; i < f.vmax; ++i)
    for (int j = 0; j < f.hmax; ++j)
      lb.Line(0, i)[x / 8 + j] = GreyOf(d.blocks[0][i * fc.v / f.vmax][j * fc.h / f.hmax][0]);
}

RowConverter YccConverterChoose(const Decoder& d) {
  const FrameComponent &y = ScanFrameComponent(d, 0), &cb = ScanFrameComponent(d, 1), &cr = ScanFrameComponent(d, 2);
  // The special routines hard-code which blocks they read, so all factors must match exactly; luma
  // 1 x 2, for example, falls through to YccRowConvert.
  bool chromaOne = cb.h == 1 && cb.v == 1 && cr.h == 1 && cr.v == 1;
  if (chromaOne && y.h == 1 && y.v == 1) return YccRow11;
  if (chromaOne && y.h == 2 && y.v == 1) return YccRow21;
  if (chromaOne && y.h == 2 && y.v == 2) return YccRow22;
  return YccRowConvert;
}

RowConverter GreyConverterChoose(const Decoder& d) {
  const FrameComponent& fc = ScanFrameComponent(d, 0);
  // GreyRowCopy writes 8 * fc.h columns and 8 * fc.v lines, which fills the MCU only when both
  // factors equal the frame's maximum.
  return fc.h == d.frame.hmax && fc.v == d.frame.vmax ? GreyRowCopy : GreyRowConvert;
}

void HistogramAdd(Decoder& d) {
  const Frame& f = d.frame;
  for (int i = 0; i < f.vmax; ++i)
    for (int j = 0; j < f.hmax; ++j) {
      int16_t dc[3];
      for (int c = 0; c < 3; ++c) {
        const FrameComponent& fc = ScanFrameComponent(d, c);
        dc[c] = d.blocks[c][i * fc.v / f.vmax][j * fc.h / f.hmax][0];
      }
      Rgb8 p = YccPixel(dc[0], dc[1], dc[2]);
      // The top four bits of r, g and b form the index: (255, 128, 0) counts in 15 * 256 + 8 * 16
      // + 0 = 3968.
      ++d.histogram[(p.r >> 4) * 256 + (p.g >> 4) * 16 + (p.b >> 4)];
    }
}

}  // namespace kivelo
