/*
 * Transforms an 8 x 8 block of dequantised coefficients to samples in place, with the same Pass
 * over the eight rows and then the eight columns. Each pass rounds, so swapping the two could
 * change the low bits.
 */
#include "viewers/kivelo/idct.h"

namespace kivelo {

namespace {

// Half of cos(pi/4), cos(pi/8) and sin(pi/8), times 65536; the next line has half of cos(k pi/16)
// for k = 1, 3, 5, 7.
constexpr int kC4 = 23170, kC2 = 30274, kS2 = 12540;
constexpr int kK1 = 32138, kK3 = 27246, kK5 = 18205, kK7 = 6393;

// x * k / 65536 rounded toward minus infinity.
inline int16_t Hi(int16_t x, int k) { return int16_t((int32_t(x) * k) >> 16); }
inline int16_t Add(int a, int b) { return int16_t(a + b); }
inline int16_t Sub(int a, int b) { return int16_t(a - b); }

// One 8-point pass over x[0], x[step], ... x[7 * step].
inline void Pass(int16_t* x, int step) {
  int16_t x0 = x[0], x1 = x[step], x2 = x[2 * step], x3 = x[3 * step];
  int16_t x4 = x[4 * step], x5 = x[5 * step], x6 = x[6 * step], x7 = x[7 * step];
  if ((x1 | x2 | x3 | x4 | x5 | x6 | x7) == 0) {
    // Every other product is 0: what the full pass gives.
    int16_t flat = Hi(x0, kC4);
    for (int i = 0; i < 8; ++i) x[i * step] = flat;
    return;
  }
  int16_t a0 = Hi(x0, kC4), a4 = Hi(x4, kC4);
  int16_t a = Add(a0, a4), b = Sub(a0, a4);
  int16_t f = Sub(Hi(x2, kS2), Hi(x6, kC2));
  int16_t g = Add(Hi(x2, kC2), Hi(x6, kS2));
  // Even inputs give e0 to e3, odd inputs r, t, u and v; output i is their sum and output 7 - i
  // their difference.
  int16_t e0 = Add(a, g), e3 = Sub(a, g), e1 = Add(b, f), e2 = Sub(b, f);
  int16_t r = Add(Hi(x1, kK1), Hi(x3, kK3));
  int16_t t = Sub(Hi(x1, kK3), Hi(x3, kK7));
  int16_t u = Sub(Hi(x1, kK5), Hi(x3, kK1));
  int16_t v = Sub(Hi(x1, kK7), Hi(x3, kK5));
  // A zero input adds nothing, as Hi(0, k) is 0.
  if (x5 != 0) {
    r = Add(r, Hi(x5, kK5));
    t = Sub(t, Hi(x5, kK1));
    u = Add(u, Hi(x5, kK7));
    v = Add(v, Hi(x5, kK3));
  }
  if (x7 != 0) {
    r = Add(r, Hi(x7, kK7));
    t = Sub(t, Hi(x7, kK5));
    u = Add(u, Hi(x7, kK3));
    v = Sub(v, Hi(x7, kK1));
  }
  x[0] = Add(e0, r);
  x[7 * step] = Sub(e0, r);
  x[step] = Add(e1, t);
  x[6 * step] = Sub(e1, t);
  x[2 * step] = Add(e2, u);
  x[5 * step] = Sub(e2, u);
  x[3 * step] = Add(e3, v);
  x[4 * step] = Sub(e3, v);
}

}  // namespace

void IdctRows(int16_t* block) {
  for (int row = 0; row < 8; ++row) Pass(block + 8 * row, 1);
}

void IdctColumns(int16_t* block) {
  for (int col = 0; col < 8; ++col) Pass(block + col, 8);
}

void IdctBlock(int16_t* block) {
  IdctRows(block);
  IdctColumns(block);
}

}  // namespace kivelo
