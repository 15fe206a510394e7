/*
 * Decodes one MCU a call from the byte reader into d.blocks. The low bitCount bits of bitBuffer
 * are the ones still unread; BitsFill adds plain bytes, and ByteLoad handles FFh and an empty read
 * buffer. Each MCU decoder first does the restart step, then takes the blocks in coded order. DC
 * predictors live in the frame's components and carry over from block to block, so MCUs must be
 * decoded in sequence.
 */
#include "viewers/kivelo/entropy.h"

#include "viewers/kivelo/idct.h"
#include "viewers/kivelo/stream.h"

namespace kivelo {

const uint8_t kZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

namespace {

constexpr int kMaxCategory = 11;

// One data byte: FFh must be followed by 00h, which is dropped.
void ByteLoad(Decoder& d) {
  uint8_t b = JpegByteRead(d);
  if (b == 0xFF) {
    uint8_t next = JpegByteRead(d);
    if (next != 0) Failf(d, kExitFormat, "データ中にマーカー(%X)が現れました。\n", unsigned(next));
  }
  d.bitBuffer = d.bitBuffer << 8 | b;
  d.bitCount += 8;
}

// Takes whole bytes ahead from the read buffer while they are plain data;
// an FFh is left for ByteLoad.
inline void BitsFill(Decoder& d) {
  ByteReader& r = d.reader;
  while (d.bitCount <= 56 && r.unread > 0 && r.buffer[r.pos] != 0xFF) {
    d.bitBuffer = d.bitBuffer << 8 | r.buffer[r.pos++];
    --r.unread;
    d.bitCount += 8;
  }
}

// Bytes up to n bits: an FFh is loaded only when its bits are needed.
[[gnu::noinline]] void BitsNeed(Decoder& d, int n) {
  BitsFill(d);
  while (d.bitCount < n) ByteLoad(d);
}

inline uint32_t Bits(Decoder& d, int n) {
  // Without this, n = 0 with a full buffer would shift by 64, which is undefined.
  if (n == 0) return 0;
  if (d.bitCount < n) BitsNeed(d, n);
  d.bitCount -= n;
  return uint32_t(d.bitBuffer >> d.bitCount) & ((1u << n) - 1);
}

// A code longer than the lookahead, or too few bits ahead for it: bit by bit
// from the shortest length.
[[gnu::noinline]] int CodeSlow(Decoder& d, const HuffmanTable& t) {
  int len = t.shortest;
  int32_t value = int32_t(Bits(d, len));
  // A value at or above end needs another bit. With shortest = 2, end[2] = 2, first[3] = 4 and
  // end[3] = 6, the bits 101 read as 2, then 5: the second symbol of length 3.
  while (value >= t.end[len]) {
    if (len == 16) return 0;
    value = value << 1 | int32_t(Bits(d, 1));
    ++len;
  }
  return t.symbols[t.index[len] + value - t.first[len]];
}

inline int Code(Decoder& d, const HuffmanTable& t) {
  if (d.bitCount < kFastBits) BitsFill(d);
  if (d.bitCount >= kFastBits) {
    // Peeks at nine bits; a hit takes only the code's own length. An entry for symbol 0 still
    // differs from 0 through its length.
    uint16_t hit = t.fast[(d.bitBuffer >> (d.bitCount - kFastBits)) & ((1u << kFastBits) - 1)];
    if (hit) {
      d.bitCount -= hit >> 8;
      return hit & 0xFF;
    }
  }
  return CodeSlow(d, t);
}

inline int16_t Extend(uint32_t v, int s) {
  if (s == 0) return 0;
  int32_t value = int32_t(v);
  // A clear top bit means a negative value: for s = 3, 5 stays 5 and 2 becomes 2 - 7 = -5.
  if (value < (1 << (s - 1))) value -= (1 << s) - 1;
  return int16_t(value);
}

inline int16_t Mul16(int16_t a, uint16_t b) { return int16_t(uint32_t(a) * b); }

int16_t DcDifference(Decoder& d, const HuffmanTable& t) {
  int s = Code(d, t);
  if (s > kMaxCategory) return 0;
  return Extend(Bits(d, s), s);
}

// Steps over the AC codes of one block.
void AcSkip(Decoder& d, const HuffmanTable& t) {
  for (int p = 1; p < 64;) {
    int rs = Code(d, t);
    int r = rs >> 4, s = rs & 15;
    if (s != 0) {
      // The value is dropped, but its bits must be taken as in BlockDecode, or the next code would
      // start in the wrong place.
      Bits(d, s);
      p += r + 1;
    } else if (r == 15) {
      p += 16;
    } else {
      break;
    }
  }
}

}  // namespace

void BitReaderReset(Decoder& d) {
  d.bitBuffer = 0;
  d.bitCount = 0;
}

void BitReaderRelease(Decoder& d) {
  int whole = d.bitCount / 8;
  // These bytes still lie just before pos: ByteLoad runs only when its bits are needed at once, so
  // whole bytes left over came from BitsFill, one file byte each.
  d.reader.pos -= whole;
  d.reader.unread += whole;
  d.bitCount -= whole * 8;
  d.bitBuffer = whole == 8 ? 0 : d.bitBuffer >> (whole * 8);
}

uint32_t BitsRead(Decoder& d, int n) { return Bits(d, n); }

int HuffmanCodeDecode(Decoder& d, const HuffmanTable& t) { return Code(d, t); }

void RestartMarkerRead(Decoder& d) {
  // Gives back the bytes read ahead before the reset, so that the marker search starts right after
  // the last byte used.
  BitReaderRelease(d);
  BitReaderReset(d);
  while (JpegByteRead(d) != 0xFF) {
  }
  uint8_t b;
  do b = JpegByteRead(d);
  while (b == 0xFF);
  if (b < 0xD0 || b > 0xD7) Failf(d, kExitFormat, "データ中に予期しないマーカー(%X)が現れました。\n", unsigned(b));
  if (d.pass == 1 && d.opt.info >= 5) Printf(d, "RST%d: ", b - 0xD0);
  d.restartCountdown = d.restartInterval;
  for (FrameComponent& c : d.frame.comp) c.predictor = 0;
}

void RestartStep(Decoder& d) {
  if (d.restartInterval == 0) return;
  // The MCU that reads the marker is the first of its interval: with an interval of 4, the fourth
  // MCU after it reads the next marker.
  if (d.restartCountdown <= 1) RestartMarkerRead(d);
  else --d.restartCountdown;
}

bool BlockDecode(Decoder& d, int c, int16_t* coef) {
  const ScanComponent& sc = d.scan.comp[c];
  FrameComponent& fc = d.frame.comp[sc.frame];
  const uint16_t* q = d.quant[fc.table].value;
  const HuffmanTable& ac = d.ac[sc.ac];
  fc.predictor = int16_t(fc.predictor + DcDifference(d, d.dc[sc.dc]));
  for (int i = 0; i < 64; ++i) coef[i] = 0;
  coef[0] = Mul16(fc.predictor, q[0]);
  for (int p = 1; p < 64;) {
    int rs = Code(d, ac);
    int r = rs >> 4, s = rs & 15;
    if (s != 0) {
      p += r;
      int16_t v = Extend(Bits(d, s), s);
      // Checked after the bits are taken and before the write, so a run past 63 cannot index
      // outside kZigZag.
      if (p > 63) break;
      coef[kZigZag[p]] = Mul16(v, q[p]);
      ++p;
    } else if (r == 15) {
      p += 16;
    } else {
      // Only an end code in first place returns false; 16 zeros and then an end code give p = 17
      // and true, though the AC coefficients are all 0.
      if (p == 1) return false;
      break;
    }
  }
  return true;
}

namespace {

// A block's samples: transformed, or flat at coefficient 0 / 8 when it ended
// before any AC coefficient.
void BlockSamplesDecode(Decoder& d, int c, int16_t* block) {
  if (BlockDecode(d, c, block)) {
    IdctBlock(block);
    return;
  }
  // Each IDCT pass scales coefficient 0 by about 0.354, so two give 1/8: 800 becomes 100.
  int16_t flat = int16_t(block[0] >> 3);
  for (int i = 0; i < 64; ++i) block[i] = flat;
}

}  // namespace

void McuDecode(Decoder& d) {
  RestartStep(d);
  for (int c = 0; c < d.scan.ns; ++c) {
    const FrameComponent& fc = d.frame.comp[d.scan.comp[c].frame];
    for (int j = 0; j < fc.v; ++j)
      for (int k = 0; k < fc.h; ++k) BlockSamplesDecode(d, c, d.blocks[c][j][k]);
  }
}

void LumaMcuDecode(Decoder& d) {
  RestartStep(d);
  for (int c = 0; c < d.scan.ns; ++c) {
    const ScanComponent& sc = d.scan.comp[c];
    FrameComponent& fc = d.frame.comp[sc.frame];
    for (int j = 0; j < fc.v; ++j)
      for (int k = 0; k < fc.h; ++k) {
        if (c == 0) {
          BlockSamplesDecode(d, c, d.blocks[c][j][k]);
        } else {
          DcDifference(d, d.dc[sc.dc]);
          AcSkip(d, d.ac[sc.ac]);
        }
      }
  }
}

void DcMcuDecode(Decoder& d) {
  RestartStep(d);
  for (int c = 0; c < d.scan.ns; ++c) {
    const ScanComponent& sc = d.scan.comp[c];
    FrameComponent& fc = d.frame.comp[sc.frame];
    uint16_t q0 = d.quant[fc.table].value[0];
    for (int j = 0; j < fc.v; ++j)
      for (int k = 0; k < fc.h; ++k) {
        fc.predictor = int16_t(fc.predictor + DcDifference(d, d.dc[sc.dc]));
        // Division rounds toward zero, unlike the shift in BlockSamplesDecode: -12 gives -1 here
        // and -2 there. The block's other 63 elements are left as they were.
        d.blocks[c][j][k][0] = int16_t(Mul16(fc.predictor, q0) / 8);
        AcSkip(d, d.ac[sc.ac]);
      }
  }
}

}  // namespace kivelo
