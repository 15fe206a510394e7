/*
 * Draws the line buffers into video memory in 16 colours or greys and lets the user scroll back
 * over a tall picture. JpegScreenSetup comes first, as the row functions use its palette, left
 * edge and offset. Rows must then come from top to bottom: each line passes error sums to the next
 * through d.display.error, and lines past the screen's height scroll it. Page 0 is the one shown;
 * page 1 keeps lines that scrolled off, for PictureEndWait to bring back.
 */
#include "viewers/kivelo/output.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "viewers/kivelo/palette.h"

namespace kivelo {

namespace {

using platform::InPort;
using platform::OutPort;
namespace port = platform::port;

constexpr int kScreenLines = platform::kGraphicsHeight;
constexpr int kScreenWidth = platform::kGraphicsWidth;
constexpr int kPitch = platform::kGraphicsPitch;
constexpr uint16_t kSystemPort = 0x31;

int Mod400(int line) { return ((line % kScreenLines) + kScreenLines) % kScreenLines; }

inline uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
inline int16_t Add16(int16_t a, int b) { return int16_t(a + b); }

void GdcWait() {
  while (InPort(port::GdcStatus) & 0x02) {
  }
}

// The VRAM line picture line b is drawn into; past the screen's height the
// screen scrolls and the line it overwrites is kept on page 1.
int LineBegin(int b) {
  if (b < kScreenLines) return b;
  int line = b % kScreenLines;
  GdcScrollSet(line);
  uint8_t saved[platform::kGraphicsPlanes][kPitch];
  // DrawPage picks the page for reads and writes alike, so the old line goes through saved. Page 0
  // must be selected again at the end, for PlaneLineWrite.
  OutPort(port::DrawPage, 0);
  for (int p = 0; p < platform::kGraphicsPlanes; ++p)
    for (int i = 0; i < kPitch; ++i) saved[p][i] = platform::GvramRead(p, uint32_t(line * kPitch + i));
  OutPort(port::DrawPage, 1);
  for (int p = 0; p < platform::kGraphicsPlanes; ++p) platform::GvramWriteBytes(p, uint32_t(line * kPitch), saved[p], kPitch);
  OutPort(port::DrawPage, 0);
  return line;
}

// Bit k of a colour as bit 8k of a word: four plane bytes side by side.
constexpr uint32_t kSpread[16] = {
    0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001, 0x00010100, 0x00010101,
    0x01000000, 0x01000001, 0x01000100, 0x01000101, 0x01010000, 0x01010001, 0x01010100, 0x01010101,
};

// Eight pixels a byte, the first in bit 7; bit k of a colour goes to plane k.
void PlaneLineWrite(const Decoder& d, int line, const uint8_t* index, int count) {
  uint8_t bytes[4][kPitch];
  int n = (count + 7) / 8;
  for (int byte = 0; byte < n; ++byte) {
    uint32_t planes = 0;
    for (int k = 0; k < 8; ++k) {
      int j = 8 * byte + k;
      // Each pixel shifts all four plane bytes left, so the first of eight ends in bit 7. Colour 5
      // sets its bit in planes 0 and 2; pixels past count become 0.
      planes = planes << 1 | (j < count ? kSpread[index[j] & 15] : 0);
    }
    for (int p = 0; p < 4; ++p) bytes[p][byte] = uint8_t(planes >> (8 * p));
  }
  uint32_t at = uint32_t(d.display.startByte + kPitch * line);
  for (int p = 0; p < 4; ++p) platform::GvramWriteBytes(p, at, bytes[p], size_t(n));
}

// The error row of the next line is cleared for the columns shown.
void ErrorRowsTake(Decoder& d, int parity, int count, int16_t (*&cur)[3], int16_t (*&next)[3]) {
  cur = d.display.error[parity];
  next = d.display.error[parity ^ 1];
  // Column count is included because the last pixel passes error to it, at most element 640 of
  // 641.
  for (int j = 0; j <= count && j <= kScreenWidth; ++j) next[j][0] = next[j][1] = next[j][2] = 0;
}

// Diffuses the error of the nearest palette entry. Sums are in eighths: 3 go right, 3 below and 2
// below right, so a difference of 16 adds 48, 48 and 32, which later correct by 6, 6 and 4. parity
// picks this line's error row and must alternate from line to line.
void ColourLine(Decoder& d, int b, int parity, const uint8_t* r, const uint8_t* g, const uint8_t* bl, int count,
                int step) {
  int line = LineBegin(b);
  int16_t(*cur)[3];
  int16_t(*next)[3];
  ErrorRowsTake(d, parity, count, cur, next);
  const int limit = d.opt.errorLimit;
  const bool own = d.opt.source != 0;
  uint8_t index[kScreenWidth];
  for (int j = 0; j < count; ++j) {
    int pr = r[j * step], pg = g[j * step], pb = bl[j * step];
    int vr = pr, vg = pg, vb = pb;
    int16_t* e = cur[j];
    // If one channel's sum passes the limit, all three corrections are left out and the pixel is
    // matched as it is.
    if (std::abs(e[0]) <= limit && std::abs(e[1]) <= limit && std::abs(e[2]) <= limit) {
      vr = Clamp255(pr + (e[0] >> 3));
      vg = Clamp255(pg + (e[1] >> 3));
      vb = Clamp255(pb + (e[2] >> 3));
    }
    int c = NearestIndex(d, uint8_t(vr), uint8_t(vg), uint8_t(vb));
    index[j] = uint8_t(c);
    const Rgb8& entry = d.palette[c];
    // With own set, the error is measured from the pixel's uncorrected value, so the correction it
    // received is not passed on.
    int dr = (own ? pr : vr) - entry.r, dg = (own ? pg : vg) - entry.g, db = (own ? pb : vb) - entry.b;
    int16_t* right = cur[j + 1];
    int16_t* below = next[j];
    int16_t* belowRight = next[j + 1];
    right[0] = Add16(right[0], 3 * dr), right[1] = Add16(right[1], 3 * dg), right[2] = Add16(right[2], 3 * db);
    below[0] = Add16(below[0], 3 * dr), below[1] = Add16(below[1], 3 * dg), below[2] = Add16(below[2], 3 * db);
    belowRight[0] = Add16(belowRight[0], 2 * dr), belowRight[1] = Add16(belowRight[1], 2 * dg),
    belowRight[2] = Add16(belowRight[2], 2 * db);
  }
  PlaneLineWrite(d, line, index, count);
}

void GreyLine(Decoder& d, int b, int parity, const uint8_t* v, int count) {
  int line = LineBegin(b);
  int16_t(*cur)[3];
  int16_t(*next)[3];
  ErrorRowsTake(d, parity, count, cur, next);
  const bool own = d.opt.source != 0;
  uint8_t index[kScreenWidth];
  for (int j = 0; j < count; ++j) {
    int value = v[j];
    int used = Clamp255(value + (cur[j][0] >> 3));
    // Rounds to the nearest of 16 greys 17 apart: 100 gives 108 / 17 = 6, which is grey 102 and an
    // error of -2.
    int c = (used + 8) / 17;
    index[j] = uint8_t(c);
    int e = (own ? value : used) - 17 * c;
    cur[j + 1][0] = Add16(cur[j + 1][0], 3 * e);
    next[j][0] = Add16(next[j][0], 3 * e);
    next[j + 1][0] = Add16(next[j + 1][0], 2 * e);
  }
  PlaneLineWrite(d, line, index, count);
}

int McuRowLines(const Decoder& d, int y) { return std::min(8 * d.frame.vmax, d.frame.y - y); }

// The mean of a 2 x 2 square of one buffer's pixels.
void HalfLine(Decoder& d, int c, int i, int count, uint8_t* out) {
  // offset counts shown columns, each two buffer pixels wide. The buffer has an even number of
  // lines, so i + 1 exists even below an odd last line.
  const uint8_t* a = d.lines.Line(c, i) + 2 * d.display.offset;
  const uint8_t* b = d.lines.Line(c, i + 1) + 2 * d.display.offset;
  for (int j = 0; j < count; ++j) out[j] = uint8_t((a[2 * j] + a[2 * j + 1] + b[2 * j] + b[2 * j + 1]) >> 2);
}

int ShownColumns(const Decoder& d) { return std::min(d.frame.x, kScreenWidth); }

}  // namespace

void JpegScreenSetup(Decoder& d) {
  Display& s = d.display;
  const Frame& f = d.frame;
  int mode = d.opt.mode;
  // Only these modes search the palette; GreyLine computes its index.
  if (mode == kModeColour || mode == kModeHalf) NearestColourTableBuild(d);
  platform::GraphicsBiosModeSet(0xC0);
  OutPort(port::GdcCommand, 0x0D);
  OutPort(port::DisplayPage, 0);
  OutPort(port::DrawPage, 0);
  OutPort(port::ModeFlipFlop2, 1);
  switch (mode) {
    case kModeHalf: s.width = (f.x + 1) / 2, s.height = (f.y + 1) / 2; break;
    case kModeEighth: s.width = (f.x + 7) / 8, s.height = (f.y + 7) / 8; break;
    default: s.width = f.x, s.height = f.y; break;
  }
  if (d.opt.clear == 2 || (d.opt.clear == 1 && (s.width < kScreenWidth || s.height < kScreenLines))) PlanesClear();
  for (int i = 0; i < 16; ++i) {
    if (mode == kModeMono || mode == kModeEighth) {
      uint8_t grey = uint8_t(17 * i);
      d.palette[i] = Rgb8{grey, grey, grey};
    }
    JpegPaletteEntrySet(i, d.palette[i].r, d.palette[i].g, d.palette[i].b);
  }
  // Half the free width in bytes of 8 dots: a width of 320 gives 20, that is 160 dots.
  s.startByte = s.width < kScreenWidth ? (kScreenWidth - s.width) / 16 : 0;
  // A wide picture's offset is held so that 640 columns remain: width 800 with -o 200 gives 160,
  // as does a negative -o.
  if (s.width <= kScreenWidth) s.offset = 0;
  else if (d.opt.offset < 0 || d.opt.offset + kScreenWidth >= s.width) s.offset = s.width - kScreenWidth;
  else s.offset = d.opt.offset;
  s.started = true;
}

void ColourRowOutput(Decoder& d, int y) {
  int count = ShownColumns(d), offset = d.display.offset;
  for (int i = 0, n = McuRowLines(d, y); i < n; ++i) {
    int b = y + i;
    ColourLine(d, b, b & 1, d.lines.Line(0, i) + offset, d.lines.Line(1, i) + offset, d.lines.Line(2, i) + offset,
               count, 1);
  }
}

void GreyRowOutput(Decoder& d, int y) {
  int count = ShownColumns(d), offset = d.display.offset;
  for (int i = 0, n = McuRowLines(d, y); i < n; ++i) GreyLine(d, y + i, (y + i) & 1, d.lines.Line(0, i) + offset, count);
}

void HalfRowOutput(Decoder& d, int y) {
  int count = std::min(d.frame.x / 2, kScreenWidth);
  uint8_t r[kScreenWidth], g[kScreenWidth], b[kScreenWidth];
  for (int i = 0, n = McuRowLines(d, y); i < n; i += 2) {
    HalfLine(d, 0, i, count, r);
    HalfLine(d, 1, i, count, g);
    HalfLine(d, 2, i, count, b);
    ColourLine(d, (y + i) / 2, (i & 2) >> 1, r, g, b, count, 1);
  }
}

void HalfGreyRowOutput(Decoder& d, int y) {
  int count = std::min(d.frame.x / 2, kScreenWidth);
  uint8_t v[kScreenWidth];
  for (int i = 0, n = McuRowLines(d, y); i < n; i += 2) {
    HalfLine(d, 0, i, count, v);
    GreyLine(d, (y + i) / 2, (i & 2) >> 1, v, count);
  }
}

void EighthRowOutput(Decoder& d, int y) {
  int count = std::min((d.frame.x + 7) / 8, kScreenWidth);
  int shownLines = (d.frame.y + 7) / 8;
  for (int i = 0; i < d.frame.vmax; ++i) {
    int b = y / 8 + i;
    if (b >= shownLines) break;
    GreyLine(d, b, b & 1, d.lines.Line(0, i) + d.display.offset, count);
  }
}

void GdcScrollSet(int line) {
  int s = Mod400(line + 1);
  uint8_t f = (InPort(kSystemPort) & 0x80) ? 0 : 0x40;
  int rest = kScreenLines - s;
  // Addresses go low byte first. A length puts its low four bits in the high half of one byte and
  // the rest in the next: 300 becomes C0h, then 12h combined with f.
  const uint8_t bytes[8] = {uint8_t(s * 40),         uint8_t((s * 40) >> 8), uint8_t(rest << 4), uint8_t(f | (rest >> 4)),
                            0,                       0,                      uint8_t(s << 4),    uint8_t(f | (s >> 4))};
  GdcWait();
  OutPort(port::GdcCommand, 0x70);
  for (uint8_t b : bytes) {
    GdcWait();
    OutPort(port::GdcParameter, b);
  }
}

// Exchanges one line between the pages, so a second call undoes the first. Both copies are read
// before page 0 is overwritten.
void PageLineSwap(int line) {
  uint32_t at = uint32_t(Mod400(line) * kPitch);
  uint8_t front[platform::kGraphicsPlanes][kPitch], back[platform::kGraphicsPlanes][kPitch];
  OutPort(port::DrawPage, 0);
  for (int p = 0; p < platform::kGraphicsPlanes; ++p)
    for (int i = 0; i < kPitch; ++i) front[p][i] = platform::GvramRead(p, at + uint32_t(i));
  OutPort(port::DrawPage, 1);
  for (int p = 0; p < platform::kGraphicsPlanes; ++p)
    for (int i = 0; i < kPitch; ++i) {
      back[p][i] = platform::GvramRead(p, at + uint32_t(i));
      platform::GvramWrite(p, at + uint32_t(i), front[p][i]);
    }
  OutPort(port::DrawPage, 0);
  for (int p = 0; p < platform::kGraphicsPlanes; ++p)
    for (int i = 0; i < kPitch; ++i) platform::GvramWrite(p, at + uint32_t(i), back[p][i]);
}

void JpegPaletteEntrySet(int index, int r, int g, int b) {
  // The index goes first, then green, red and blue. Dividing by 16 leaves four bits, so
  // JpegScreenSetup's greys 17 * i come out as i.
  OutPort(port::Palette0, uint8_t(index));
  OutPort(port::Palette1, uint8_t(g / 16));
  OutPort(port::Palette2, uint8_t(r / 16));
  OutPort(port::Palette3, uint8_t(b / 16));
}

void PlanesClear() {
  OutPort(port::GrcgMode, 0x80);
  for (int i = 0; i < 4; ++i) OutPort(port::GrcgTile, 0);
  static const uint8_t kZeros[platform::kGraphicsShownBytes] = {};
  // With the GRCG on and its tiles 0, this one write clears every plane; it must be off again
  // before normal plane writes.
  platform::GvramWriteBytes(0, 0, kZeros, sizeof kZeros);
  OutPort(port::GrcgMode, 0);
}

namespace {

enum class ScrollKey { Up, Down, Esc, End };

// Arrows and Esc from the key-state table, sampled once a vertical retrace;
// space and Return from the console.
ScrollKey ScrollKeyWait(Decoder& d) {
  for (;;) {
    platform::RetraceWait();
    uint8_t row7 = platform::KeyStateByte(7), row0 = platform::KeyStateByte(0);
    ScrollKey key;
    if (row7 & 0x04) key = ScrollKey::Up;
    else if (row7 & 0x20) key = ScrollKey::Down;
    else if (row0 & 0x01) key = ScrollKey::Esc;
    else {
      int c = d.keyPoll ? d.keyPoll() : -1;
      if (c == ' ' || c == '\r') return ScrollKey::End;
      continue;
    }
    platform::KeyBufferClear();
    return key;
  }
}

// Returns true when Esc ended the wait.
bool TallPictureScroll(Decoder& d) {
  const int n = d.display.height;
  int top = n - kScreenLines;
  // Page 1 holds at most one screen of lines, so the view can go back 400 lines: n = 1000 lets top
  // run from 600 down to 200.
  const int lowest = std::max(0, n - 2 * kScreenLines);
  for (;;) {
    switch (ScrollKeyWait(d)) {
      case ScrollKey::Up:
        if (top - 1 >= lowest) {
          // Line top - 1 and the current bottom line, top + 399, share a VRAM line; the swap shows
          // the first and stores the second for the way down.
          PageLineSwap(top - 1);
          GdcScrollSet(top - 2);
          --top;
        }
        break;
      case ScrollKey::Down:
        if (top + 1 <= n - kScreenLines) {
          PageLineSwap(top);
          GdcScrollSet(top);
          ++top;
        }
        break;
      case ScrollKey::Esc:
        return true;
      case ScrollKey::End:
        platform::GraphicsBiosModeSet(0xC0);
        return false;
    }
  }
}

}  // namespace

void PictureEndWait(Decoder& d) {
  platform::TextDisplaySet(false);
  platform::KeyBufferClear();
  if (d.print) d.print("\a");
  bool kept;
  // Esc leaves the picture on the screen; another key, or no keyWait at all, turns the graphics
  // off.
  if (d.display.height <= kScreenLines) kept = (d.keyWait ? d.keyWait() : 0) == 0x1B;
  else kept = TallPictureScroll(d);
  if (!kept) platform::GraphicsDisplaySet(false);
}

void ScreenRestore() {
  OutPort(port::DisplayPage, 0);
  OutPort(port::DrawPage, 0);
  platform::TextDisplaySet(true);
}

void BreakHandlerSet(Decoder& d) {
  if (d.breakInstall) d.breakInstall();
  platform::TextDisplaySet(false);
}

void BreakHandler(Decoder&) {
  ScreenRestore();
  // Leaves by exception, so the caller must let JpegExit pass.
  throw JpegExit{kExitOk};
}

}  // namespace kivelo
