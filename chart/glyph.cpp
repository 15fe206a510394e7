/*
 * Paints characters dot by dot, either from a bitmap font's table or from the character
 * generator's 16x16 patterns, and builds a font resource out of the font ROM. Direction, colour
 * and table parameters lie in one shared state, so they must be set before a character is drawn
 * and stay in force for those that follow. Both painters return the character's width and leave it
 * to the caller to move along the text.
 */
#include "chart/glyph.h"

#include <array>
#include <cstring>

#include "db/layout.h"
#include "platform/draw.h"
#include "platform/fontrom.h"
#include "platform/reset.h"

namespace chart {

namespace {

// With the start height of 0, GlyphDraw plots no dots until GlyphTableSet has given a height.
struct GlyphState {
  int ax = 1, ay = 0, rx = 0, ry = 1;
  int colour = 7;
  int headerSize = 118, height = 0, first = 0, last = 0, defaultChar = 0;
};
GlyphState g;

// Values for 80h-FFh; 5Fh ("_") where the single-byte set has nothing close.
constexpr std::array<uint8_t, 128> kTranslate = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x70, 0x66,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x5F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0xA6, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0xDF, 0x5F, 0xB6, 0x5F, 0x5F, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xD8, 0x5F, 0x5F,
    0x5F, 0xB1, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xB0, 0xB7, 0xB7, 0x5F, 0x6E, 0xB2, 0x5F, 0x5F,
};

uint16_t U16(const uint8_t* p) { return db::LoadLe<uint16_t>(reinterpret_cast<const char*>(p)); }

void Plot(int x, int y) { platform::Pset(x, y, g.colour); }

// One source row of a kanji pattern at the row origin, scaled along the text.
void KanjiRow(uint16_t bits, int size, int x, int y) {
  // c decides when to step. At size 8 it runs 16, 8, 0, so two source dots fall on one place and
  // either one sets it. At size 24 the source dots are plotted once and twice in turn, 24 in all.
  // Because c starts at 16 and not at size, the first dot at size 32 comes once and the other 15
  // twice, which makes 31.
  int c = 16, ox = 0, oy = 0;
  for (int i = 0; i < 16; ++i) {
    const bool set = bits & (0x8000 >> i);
    if (size <= 16) {
      if (set) Plot(x + ox, y + oy);
      c -= size;
      if (c <= 0) {
        c += 16;
        ox += g.ax;
        oy += g.ay;
      }
    } else {
      do {
        if (set) Plot(x + ox, y + oy);
        ox += g.ax;
        oy += g.ay;
        c -= 16;
      } while (c > 0);
      c += size;
    }
  }
}

// The built-in font: header, 256 character entries and the closing one,
// 8 bytes of dots a character, the face name.
constexpr size_t kBuiltinTable = 118;
constexpr size_t kBuiltinBits = kBuiltinTable + 4 * 257;
constexpr size_t kBuiltinFace = kBuiltinBits + 8 * 256;
constexpr size_t kBuiltinSize = kBuiltinFace + 4;
// 118 of header, 1028 of entries, 2048 of dots and 4 for the face name with its closing zero.
static_assert(kBuiltinSize == 3198);

void Put16(uint8_t* p, int v) { db::StoreLe<uint16_t>(reinterpret_cast<char*>(p), uint16_t(v)); }
void Put32(uint8_t* p, uint32_t v) { db::StoreLe<uint32_t>(reinterpret_cast<char*>(p), v); }

void BuiltinMake(uint8_t* f) {
  // Fields that are not written below stay 0.
  std::memset(f, 0, kBuiltinSize);
  Put16(f, 0x0200);
  Put32(f + 2, uint32_t(kBuiltinSize));
  Put16(f + 68, 8);   // points
  Put16(f + 70, 48);  // vertical resolution
  Put16(f + 72, 96);  // horizontal resolution
  Put16(f + 74, 7);   // ascent
  Put16(f + 83, 400);
  f[85] = 128;  // no translation
  Put16(f + 86, 8);
  Put16(f + 88, 8);
  f[90] = 0x30;
  Put16(f + 91, 8);
  Put16(f + 93, 8);
  f[95] = 0;
  f[96] = 255;
  f[97] = 46;
  f[98] = 32;
  Put16(f + 99, 256);
  Put32(f + 105, uint32_t(kBuiltinFace));
  Put32(f + 113, uint32_t(kBuiltinBits));
  // Runs to 256 inclusive: the closing entry has width 0 and offset 1146 + 2048 = 3194, just
  // behind the last dots.
  for (int i = 0; i <= 256; ++i) {
    Put16(f + kBuiltinTable + 4 * i, i < 256 ? 8 : 0);
    Put16(f + kBuiltinTable + 4 * i + 2, int(kBuiltinBits + 8 * size_t(i)));
  }
  for (int code = 0; code < 256; ++code) {
    // FontRomRead can deliver up to 32 bytes, so the buffer has that size although only the first
    // 8 are kept.
    uint8_t rows[32] = {};
    platform::FontRomRead(uint16_t(code), rows);
    std::memcpy(f + kBuiltinBits + 8 * size_t(code), rows, 8);
  }
  std::memcpy(f + kBuiltinFace, "ROM", 4);
}

}  // namespace

void GlyphDirectionSet(int ax, int ay, int rx, int ry) {
  g.ax = ax;
  g.ay = ay;
  g.rx = rx;
  g.ry = ry;
}

void GlyphColorSet(int colour) { g.colour = colour; }

void GlyphTableSet(int headerSize, int height, int first, int last, int defaultChar) {
  g.headerSize = headerSize;
  g.height = height;
  g.first = first;
  g.last = last;
  g.defaultChar = defaultChar;
}

int GlyphDraw(std::span<const uint8_t> table, int code, int x, int y) {
  // The default character is already an index into the table, not a code, so first is not taken
  // off it.
  const int index = code > g.last || code < g.first ? g.defaultChar : code - g.first;
  if (index < 0 || size_t(index) * 4 + 4 > table.size()) return 0;
  const uint8_t* entry = table.data() + size_t(index) * 4;
  const int w = U16(entry);
  // Entries count from the start of the resource, but table begins behind the header. In the
  // built-in font character 0 has 1146 - 118 = 1028, right after its 257 entries.
  const int64_t start = int64_t(U16(entry + 2)) - g.headerSize;
  const int height = g.height > 0 ? g.height : 0;
  if (start < 0 || size_t(start) + size_t((w + 7) / 8) * size_t(height) > table.size()) return 0;
  const uint8_t* bits = table.data() + start;
  int sx = x, sy = y;
  // Dots are stored in strips one byte wide, all rows of a strip before the next strip. A width of
  // 12 takes two strips, the second with 4 dots.
  for (int remaining = w; remaining > 0; remaining -= 8) {
    const int n = remaining < 8 ? remaining : 8;
    // Keeps the strip's own dots: n = 4 gives F0h, so stray bits beyond the width are not plotted.
    const uint8_t own = uint8_t(0xFF << (8 - n));
    int px0 = sx, py0 = sy;
    for (int row = 0; row < height; ++row) {
      uint8_t b = *bits++ & own;
      int px = px0, py = py0;
      for (; b; b = uint8_t(b << 1)) {
        if (b & 0x80) Plot(px, py);
        px += g.ax;
        py += g.ay;
      }
      px0 += g.rx;
      py0 += g.ry;
    }
    sx += 8 * g.ax;
    sy += 8 * g.ay;
  }
  return w;
}

int KanjiGlyphDraw(uint16_t jis, int size, int x, int y) {
  uint8_t pattern[32] = {};
  // Codes below 100h are not double-byte characters: they draw blank.
  if (platform::FontRomRead(jis, pattern) != 32) std::memset(pattern, 0, sizeof pattern);
  // The same accumulator as in KanjiRow, now down the rows. Up to size 16 merged rows are drawn
  // over each other, so a dot set in either shows; above that a row is drawn again until r is used
  // up.
  int r = 16, ox = x, oy = y;
  for (int row = 0; row < 16; ++row) {
    const uint16_t bits = uint16_t(pattern[2 * row] << 8 | pattern[2 * row + 1]);
    KanjiRow(bits, size, ox, oy);
    if (size <= 16) {
      r -= size;
      if (r <= 0) {
        r += 16;
        ox += g.rx;
        oy += g.ry;
      }
    } else {
      ox += g.rx;
      oy += g.ry;
      r -= 16;
      while (r > 0) {
        KanjiRow(bits, size, ox, oy);
        ox += g.rx;
        oy += g.ry;
        r -= 16;
      }
      r += size;
    }
  }
  return size;
}

uint8_t CharTranslate(uint8_t code) { return code & 0x80 ? kTranslate[code - 0x80] : code; }

std::span<const uint8_t> BuiltinFontAddress() {
  static std::array<uint8_t, kBuiltinSize> font;
  static bool made = false;
  static uint32_t generation = 0;
  // The array is refilled in place, so spans handed out earlier show the new patterns as well.
  if (!made || generation != platform::FontRomGeneration()) {
    generation = platform::FontRomGeneration();
    BuiltinMake(font.data());
    made = true;
  }
  return font;
}

void GlyphReset() { g = GlyphState{}; }

namespace {
// Initialising this constant at program start is what registers GlyphReset; its value is not read.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("chart.glyph", platform::ResetLayer::Charts, GlyphReset);
}  // namespace

}  // namespace chart
