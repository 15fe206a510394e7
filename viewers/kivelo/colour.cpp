#include "viewers/kivelo/colour.h"

#include <new>

#include "viewers/kivelo/stream.h"

namespace kivelo {

namespace {

inline int16_t Hi(int x, int k) { return int16_t((int32_t(int16_t(x)) * k) >> 16); }

const FrameComponent& ScanFrameComponent(const Decoder& d, int c) { return d.frame.comp[d.scan.comp[c].frame]; }

inline int16_t SampleAt(const Decoder& d, int c, int row, int col) {
  return d.blocks[c][row >> 3][col >> 3][(row & 7) * 8 + (col & 7)];
}

}  // namespace

Rgb8 YccPixel(int16_t y, int16_t cb, int16_t cr) {
  int16_t base = int16_t(Hi(int16_t(y + 2048), 16384) + 2);
  auto clamp = [](int s) -> uint8_t {
    if (s < 0) return 0;
    s >>= 2;
    return uint8_t(s > 255 ? 255 : s);
  };
  Rgb8 p;
  p.r = clamp(int16_t(base + Hi(cr, 22970)));
  int16_t sg = int16_t(base - Hi(cb, 5638)), cg = Hi(cr, 11700);
  p.g = sg < cg ? 0 : clamp(int16_t(sg - cg));
  p.b = clamp(int16_t(base + Hi(cb, 29032)));
  return p;
}

uint8_t GreyOf(int16_t sample) {
  int16_t v = int16_t(int16_t(sample + 8) / 16);
  if (v < -128) return 0;
  if (v < 128) return uint8_t(v + 128);
  return 255;
}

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
    for (int j = 0; j < 8; ++j) {
      Rgb8 p = YccPixel(y[j], cb[j], cr[j]);
      r[j] = p.r, g[j] = p.g, b[j] = p.b;
    }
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
    for (int j = 0; j < 16; ++j) {
      Rgb8 p = YccPixel(d.blocks[0][0][j >> 3][8 * i + (j & 7)], cb[j >> 1], cr[j >> 1]);
      r[j] = p.r, g[j] = p.g, b[j] = p.b;
    }
  }
}

void YccRow22(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  for (int i = 0; i < 16; ++i) {
    uint8_t* r = lb.Line(0, i) + x;
    uint8_t* g = lb.Line(1, i) + x;
    uint8_t* b = lb.Line(2, i) + x;
    const int16_t* cb = d.blocks[1][0][0] + 8 * (i >> 1);
    const int16_t* cr = d.blocks[2][0][0] + 8 * (i >> 1);
    const int16_t* y = d.blocks[0][i >> 3][0] + 8 * (i & 7);
    const int16_t* y2 = d.blocks[0][i >> 3][1] + 8 * (i & 7);
    for (int j = 0; j < 16; ++j) {
      Rgb8 p = YccPixel(j < 8 ? y[j] : y2[j - 8], cb[j >> 1], cr[j >> 1]);
      r[j] = p.r, g[j] = p.g, b[j] = p.b;
    }
  }
}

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
    for (int j = 0; j < width; ++j) {
      Rgb8 p = YccPixel(SampleAt(d, 0, row[0], j * h[0] / f.hmax), SampleAt(d, 1, row[1], j * h[1] / f.hmax),
                        SampleAt(d, 2, row[2], j * h[2] / f.hmax));
      r[j] = p.r, g[j] = p.g, b[j] = p.b;
    }
  }
}

void GreyRowCopy(Decoder& d, int x) {
  LineBuffers& lb = d.lines;
  const FrameComponent& fc = ScanFrameComponent(d, 0);
  for (int i = 0; i < 8 * fc.v; ++i) {
    uint8_t* out = lb.Line(0, i) + x;
    for (int j = 0; j < 8 * fc.h; ++j) out[j] = GreyOf(SampleAt(d, 0, i, j));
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
  bool chromaOne = cb.h == 1 && cb.v == 1 && cr.h == 1 && cr.v == 1;
  if (chromaOne && y.h == 1 && y.v == 1) return YccRow11;
  if (chromaOne && y.h == 2 && y.v == 1) return YccRow21;
  if (chromaOne && y.h == 2 && y.v == 2) return YccRow22;
  return YccRowConvert;
}

RowConverter GreyConverterChoose(const Decoder& d) {
  const FrameComponent& fc = ScanFrameComponent(d, 0);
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
      ++d.histogram[(p.r >> 4) * 256 + (p.g >> 4) * 16 + (p.b >> 4)];
    }
}

}  // namespace kivelo
