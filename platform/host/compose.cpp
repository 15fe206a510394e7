#include "platform/host/compose.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/fontrom.h"
#include "platform/host/png.h"

namespace platform {

namespace {

// Byte i of Spread(b) is bit (7 - i) of b: eight dots, left dot first in memory.
struct SpreadTable {
  uint64_t v[256];
  constexpr SpreadTable() : v() {
    for (int b = 0; b < 256; ++b) {
      uint64_t x = 0;
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) x |= uint64_t(1) << (8 * i);
      v[b] = x;
    }
  }
};
constexpr SpreadTable kSpread;

// Text glyph rows by character word, filled as words are met.
struct GlyphCache {
  uint32_t generation = ~0u;
  std::vector<uint8_t> rows, have;
  const uint8_t* Get(uint16_t word) {
    if (generation != FontRomGeneration()) {
      generation = FontRomGeneration();
      rows.assign(size_t(65536) * 16, 0);
      have.assign(65536, 0);
    }
    uint8_t* r = &rows[size_t(word) * 16];
    if (!have[word]) {
      have[word] = 1;
      uint8_t lo = uint8_t(word), hi = uint8_t(word >> 8);
      if (hi == 0) {
        AnkPattern(lo, r);
      } else {
        // A double-width character: JIS row byte - 20h low, cell byte high,
        // 80h added in the right cell.
        uint8_t p[32];
        KanjiPattern(uint16_t(((lo & 0x7F) + 0x20) << 8 | hi), p);
        int half = lo & 0x80 ? 1 : 0;
        for (int i = 0; i < 16; ++i) r[i] = p[2 * i + half];
      }
    }
    return r;
  }
};
GlyphCache g_glyphs;

void GraphicsLayer(uint8_t* out, const ComposeOptions& o) {
  if (o.page < 0 && !GraphicsDisplayOn()) {
    std::memset(out, 0, kComposeDots);
    return;
  }
  const int page = o.page < 0 ? DisplayPage() : (o.page & 1);
  const int bits = ColourBits();
  const uint8_t* plane[kGraphicsPlanes];
  for (int p = 0; p < kGraphicsPlanes; ++p) plane[p] = GraphicsPlane(page, p);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint32_t line = o.page < 0 ? ShownLineOffset(y) : uint32_t(y) * kGraphicsPitch;
    uint8_t* row = out + size_t(y) * kGraphicsWidth;
    for (int bx = 0; bx < kGraphicsPitch; ++bx) {
      const uint32_t off = (line + uint32_t(bx)) & (kGraphicsPlaneSize - 1);
      uint64_t dots = kSpread.v[plane[0][off]] | kSpread.v[plane[1][off]] << 1 |
                      kSpread.v[plane[2][off]] << 2;
      if (bits == 4) dots |= kSpread.v[plane[3][off]] << 3;
      std::memcpy(row + bx * 8, &dots, 8);
    }
  }
}

void TextLayer(uint8_t* out, const ComposeOptions& o) {
  const TextState& t = M().text;
  const int curRow = t.cursorRow - 1, curCol = t.cursorCol - 1;
  const bool cursor = o.cursor && t.cursorVisible;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      const size_t at = size_t(r) * 160 + size_t(c) * 2;
      const uint16_t word = uint16_t(t.vram[at] | t.vram[at + 1] << 8);
      const uint8_t attr = t.vram[kTextAttrOffset + at];
      const bool here = cursor && r == curRow && c == curCol;
      if (!(attr & kAttrVisible) && !here) continue;
      const uint8_t* glyph = g_glyphs.Get(word);
      const uint8_t colour = uint8_t(kComposeTextBase + ((attr >> 5) & 7));
      for (int line = 0; line < 16; ++line) {
        uint8_t bits = 0;
        if (attr & kAttrVisible) {
          bits = glyph[line];
          if (attr & kAttrReverse) bits = uint8_t(~bits);
          if ((attr & kAttrUnderline) && line == 15) bits = 0xFF;
        }
        if (here && line >= t.cursorTop && line <= t.cursorBottom) bits = uint8_t(~bits);
        if (!bits) continue;
        uint8_t* dot = out + size_t(r * 16 + line) * kGraphicsWidth + size_t(c) * 8;
        for (int i = 0; i < 8; ++i)
          if (bits & (0x80 >> i)) dot[i] = colour;
      }
    }
  }
}

Rgb TextColour(int c) { return Rgb{uint8_t(c & 2 ? 255 : 0), uint8_t(c & 4 ? 255 : 0), uint8_t(c & 1 ? 255 : 0)}; }

std::vector<uint8_t>& Scratch() {
  static std::vector<uint8_t> buf(kComposeDots);
  return buf;
}

}  // namespace

void ComposeIndexes(uint8_t* out, const ComposeOptions& options) {
  GraphicsLayer(out, options);
  if (options.text && TextDisplayOn()) TextLayer(out, options);
}

void ComposePalette(Rgb out[kComposePaletteSize]) {
  for (int i = 0; i < 16; ++i) out[i] = DisplayedColour(i);
  for (int c = 0; c < 8; ++c) out[kComposeTextBase + c] = TextColour(c);
}

void ComposeArgb(uint32_t* out, const ComposeOptions& options) {
  std::vector<uint8_t>& idx = Scratch();
  ComposeIndexes(idx.data(), options);
  Rgb pal[kComposePaletteSize];
  ComposePalette(pal);
  uint32_t argb[256] = {};
  for (int i = 0; i < kComposePaletteSize; ++i)
    argb[i] = 0xFF000000u | uint32_t(pal[i].r) << 16 | uint32_t(pal[i].g) << 8 | pal[i].b;
  for (size_t i = 0; i < kComposeDots; ++i) out[i] = argb[idx[i]];
}

uint64_t IndexHash(const uint8_t* indexes, size_t count) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < count; ++i) {
    h ^= indexes[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ComposeHashHex(const ComposeOptions& options) {
  std::vector<uint8_t>& idx = Scratch();
  ComposeIndexes(idx.data(), options);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(IndexHash(idx.data(), idx.size())));
  return buf;
}

std::string ComposePng(const ComposeOptions& options) {
  std::vector<uint8_t>& idx = Scratch();
  ComposeIndexes(idx.data(), options);
  Rgb pal[kComposePaletteSize];
  ComposePalette(pal);
  return PngEncodeIndexed(kGraphicsWidth, kGraphicsHeight, idx.data(), pal, kComposePaletteSize);
}

bool ComposePngWrite(const std::string& path, const ComposeOptions& options) {
  return PngWriteFile(path, ComposePng(options));
}

namespace {

uint8_t Digital(Rgb c) { return uint8_t((c.b >= 68 ? 1 : 0) | (c.r >= 68 ? 2 : 0) | (c.g >= 68 ? 4 : 0)); }

constexpr int kNoRule = -1;

// The colour of a rule in dot row `line` of a cell, or kNoRule: at least half
// of the row's dots in one colour other than the background, the dot row
// `inward` not mostly that colour.
int RuleColour(const uint8_t* cell, int line, int inward, int background) {
  int count[16] = {};
  const uint8_t* dot = cell + size_t(line) * kGraphicsWidth;
  for (int i = 0; i < 8; ++i) ++count[dot[i]];
  int best = kNoRule;
  for (int c = 0; c < 16; ++c)
    if (c != background && count[c] >= 4 && (best == kNoRule || count[c] > count[best])) best = c;
  if (best == kNoRule) return kNoRule;
  const uint8_t* in = cell + size_t(inward) * kGraphicsWidth;
  int inside = 0;
  for (int i = 0; i < 8; ++i) inside += in[i] == best;
  return inside >= 4 ? kNoRule : best;
}

}  // namespace

void GraphicsCellsCompute(GraphicsCells& out) {
  std::vector<uint8_t>& idx = Scratch();
  ComposeOptions o;
  o.text = false;
  ComposeIndexes(idx.data(), o);
  Rgb pal[16];
  uint8_t same[16];  // the lowest index showing the same colour
  for (int i = 0; i < 16; ++i) {
    pal[i] = DisplayedColour(i);
    same[i] = uint8_t(i);
    for (int j = 0; j < i; ++j)
      if (pal[j] == pal[i]) {
        same[i] = uint8_t(j);
        break;
      }
  }
  for (uint8_t& v : idx) v = same[v & 15];

  // The rules found at each boundary: along the bottom of row r and along the
  // top of row r + 1, merged by colour.
  struct Boundary {
    int8_t colour[4];
    uint8_t dots[4];
    int n = 0;
    void Add(int c, int d) {
      for (int i = 0; i < n; ++i)
        if (colour[i] == c) {
          dots[i] = uint8_t(dots[i] + d);
          return;
        }
      colour[n] = int8_t(c);
      dots[n++] = uint8_t(d);
    }
  };
  static Boundary boundary[kTextRows][kTextCols];
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      const uint8_t* cell = &idx[size_t(r * 16) * kGraphicsWidth + size_t(c) * 8];
      int count[16] = {};
      for (int line = 0; line < 16; ++line)
        for (int i = 0; i < 8; ++i) ++count[cell[size_t(line) * kGraphicsWidth + size_t(i)]];
      int background = 0;
      for (int i = 1; i < 16; ++i)
        if (count[i] > count[background]) background = i;
      GraphicsCell& g = out[r][c];
      g = GraphicsCell{};
      g.index = uint8_t(background);
      g.rgb = pal[background];
      g.digital = Digital(g.rgb);
      boundary[r][c].n = 0;
    }
  }
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      const uint8_t* cell = &idx[size_t(r * 16) * kGraphicsWidth + size_t(c) * 8];
      auto look = [&](int line, int inward, Boundary& into) {
        const int colour = RuleColour(cell, line, inward, out[r][c].index);
        if (colour == kNoRule) return;
        int dots = 0;
        for (int i = 0; i < 8; ++i) dots += cell[size_t(line) * kGraphicsWidth + size_t(i)] == colour;
        into.Add(colour, dots);
      };
      if (r > 0)
        for (int line : {0, 1}) look(line, 2, boundary[r - 1][c]);
      for (int line : {15, 14}) look(line, 13, boundary[r][c]);
    }
  }
  int boundariesOfColour[16] = {};
  for (auto& row : boundary)
    for (Boundary& b : row)
      for (int i = 0; i < b.n; ++i) ++boundariesOfColour[b.colour[i]];
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      const Boundary& b = boundary[r][c];
      GraphicsCell& g = out[r][c];
      int win = -1;
      for (int i = 0; i < b.n; ++i) {
        if (b.colour[i] == g.index) continue;  // would not show under this cell
        if (win < 0) {
          win = i;
          continue;
        }
        const int now = boundariesOfColour[b.colour[i]], best = boundariesOfColour[b.colour[win]];
        if (now < best || (now == best && (b.dots[i] > b.dots[win] ||
                                           (b.dots[i] == b.dots[win] && b.colour[i] < b.colour[win]))))
          win = i;
      }
      if (win < 0) continue;
      g.rule = true;
      g.ruleIndex = uint8_t(b.colour[win]);
      g.ruleRgb = pal[g.ruleIndex];
      g.ruleDigital = Digital(g.ruleRgb);
    }
  }
}

}  // namespace platform
