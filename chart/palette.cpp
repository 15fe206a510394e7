// The chart palettes: colours, series line styles, fill tiles, plot
// characters and border styles, their defaults and the index mapping.
#include "chart/palette.h"

#include <cstdlib>

#include "chart/chartwork.h"

namespace chart {

using work::E;

const std::array<uint16_t, 16> kLineStyles = {0xFFFF, 0xFFFF, 0xF0F0, 0xF060, 0xCCCC, 0xC8C8, 0xEEEE, 0xEAEA,
                                              0xF6DE, 0xF6F6, 0xF56A, 0xCECE, 0xA8A8, 0xAAAA, 0xE4E4, 0xC88C};

// The lengths are given because some patterns contain zero bytes, at which a plain literal would
// be cut off. Entry 0 repeats the solid entry 1, so the table can be indexed directly by palette
// entry.
const std::array<std::string, 16> kFillPatterns = {
    std::string("\xFF", 1),         std::string("\xFF", 1),         std::string("\xCC\xCC\x33\x33", 4),
    std::string("\xF0\x3C\x0F\xC3", 4), std::string("\xF0\x0F", 2),     std::string("\x03\x0C\x30\xC0", 4),
    std::string("\xCC\x33", 2),         std::string("\xF0\xF0\x0F\x0F", 4), std::string("\xFF\x0C", 2),
    std::string("\xC0\x30\x0C\x03", 4), std::string("\xC0\x0C", 2),     std::string("\xFF\x0C\x30\xC0", 4),
    std::string("\xCC\xCC\x00\x00", 4), std::string("\xFF\x33\x33", 3), std::string("\xFF\x00", 2),
    std::string("\xCC\x30\x00", 3),
};

namespace {

constexpr const char* kPlotCharacters = "*ox=+/:&#@%![$^";

// Brings a colour into 0 to highest, with 15 standing in while no highest colour is set. Zero
// stays zero and other colours wrap without ever becoming 0: with highest 15, both 17 and -17 give
// (17 - 1) mod 15 + 1 = 2. llabs widens first, so the smallest int has an absolute value too.
int ClampColour(int c) {
  const int highest = E().highest > 0 ? E().highest : 15;
  if (c == 0) return 0;
  return int((std::llabs(c) - 1) % highest) + 1;
}

std::string PlaneTile(const std::string& pattern, int colour) {
  std::string tile;
  tile.reserve(pattern.size() * 4);
  // The four plane bytes of a row stand together, lowest colour bit first: row F0h in colour 5
  // becomes F0h, 00h, F0h, 00h.
  for (char row : pattern)
    for (int plane = 0; plane < 4; ++plane) tile += (colour >> plane) & 1 ? row : '\0';
  return tile;
}

bool Sixteen(size_t a, size_t b, size_t c, size_t d, size_t e) {
  return a == 16 && b == 16 && c == 16 && d == 16 && e == 16;
}

}  // namespace

int ChartPaletteEntry(int index) {
  const long long i = std::llabs(index);
  // The result is always a valid index into the 16 entries, which the unchecked lookups below
  // depend on. 15 stays 15, 16 wraps to 14 mod 14 + 2 = 2, 29 gives 15 and 30 gives 2 again;
  // entries 0 and 1 are never reached by wrapping.
  return int(i <= 15 ? i : (i - 2) % 14 + 2);
}

namespace work {

int Colour(int index) { return E().palette.colours[size_t(ChartPaletteEntry(index))]; }
uint16_t LineStyle(int index) { return E().palette.lineStyles[size_t(ChartPaletteEntry(index))]; }
uint16_t BorderStyle(int index) { return E().palette.borderStyles[size_t(ChartPaletteEntry(index))]; }
const std::string& Tile(int index) { return E().palette.tiles[size_t(ChartPaletteEntry(index))]; }
int PlotChar(int index) { return E().palette.plotChars[size_t(ChartPaletteEntry(index))]; }

void PalettesBuild() {
  Palette& p = E().palette;
  p.colours[0] = 0;
  p.colours[1] = E().highest;
  // Entry 2 gets colour 1 and entry 15 gets colour 14. The colours must be complete before the
  // tile loop, which reads them.
  for (int i = 2; i < 16; ++i) p.colours[size_t(i)] = (i - 2) % 15 + 1;
  p.lineStyles = kLineStyles;
  p.borderStyles = kLineStyles;
  p.tiles[0] = std::string(1, '\0');
  p.plotChars[0] = 0;
  for (int i = 1; i < 16; ++i) {
    // When positive is false every entry takes the solid pattern, so the fills differ by colour
    // alone.
    const std::string& pattern = E().positive ? kFillPatterns[size_t(i)] : kFillPatterns[1];
    p.tiles[size_t(i)] = PlaneTile(pattern, p.colours[size_t(i)]);
    // The character string has no place for entry 0, hence i - 1: entry 1 is '*' and entry 15 is
    // '^'.
    p.plotChars[size_t(i)] = uint8_t(kPlotCharacters[i - 1]);
  }
  E().palettes = true;
}

}  // namespace work

std::string ChartFillTileMake(const std::string& pattern, int foreground, int background) {
  E().error = 0;
  if (!E().mode) {
    E().error = work::kErrMode;
    return "";
  }
  std::string tile = PlaneTile(pattern, ClampColour(foreground));
  const int bg = ClampColour(background);
  // A background of 0 would add only zero bytes, so the foreground tile is already the result.
  if (bg == 0) return tile;
  std::string inverted = pattern;
  for (char& c : inverted) c = char(uint8_t(c) ^ 0xFF);
  const std::string back = PlaneTile(inverted, bg);
  // Both tiles have the same length, and no dot is set in both patterns, so the OR mixes no
  // colours. Row CCh with foreground 4 and background 1 gives 33h, 00h, CCh, 00h.
  for (size_t i = 0; i < tile.size(); ++i) tile[i] = char(uint8_t(tile[i]) | uint8_t(back[i]));
  return tile;
}

void ChartPaletteGet(std::vector<int>& colours, std::vector<int>& lineStyles, std::vector<std::string>& tiles,
                     std::vector<int>& plotChars, std::vector<int>& borderStyles) {
  E().error = 0;
  if (!E().mode) {
    E().error = work::kErrPaletteMode;
    return;
  }
  // The caller must size all five arrays to 16 beforehand; they are filled in place and never
  // resized.
  if (!Sixteen(colours.size(), lineStyles.size(), tiles.size(), plotChars.size(), borderStyles.size())) {
    E().error = work::kErrPaletteArray;
    return;
  }
  const work::Palette& p = E().palette;
  for (size_t i = 0; i < 16; ++i) {
    colours[i] = p.colours[i];
    lineStyles[i] = p.lineStyles[i];
    tiles[i] = p.tiles[i];
    plotChars[i] = p.plotChars[i];
    borderStyles[i] = p.borderStyles[i];
  }
}

// Needs no chart mode, unlike ChartPaletteGet. The sizes are checked before the first write, so a
// refused call leaves both the palette and the caller's colours as they were.
void ChartPaletteSet(std::vector<int>& colours, const std::vector<int>& lineStyles,
                     const std::vector<std::string>& tiles, const std::vector<int>& plotChars,
                     const std::vector<int>& borderStyles) {
  E().error = 0;
  if (!Sixteen(colours.size(), lineStyles.size(), tiles.size(), plotChars.size(), borderStyles.size())) {
    E().error = work::kErrPaletteArray;
    return;
  }
  work::Palette& p = E().palette;
  for (size_t i = 0; i < 16; ++i) {
    colours[i] = ClampColour(colours[i]);
    p.colours[i] = colours[i];
    p.lineStyles[i] = uint16_t(lineStyles[i]);
    // Tiles are not rebuilt from the new colours: a caller that changes a colour must also pass a
    // tile made for it, or fills keep the old one.
    p.tiles[i] = tiles[i];
    // For example, -321 becomes 321 mod 256 = 65, the code of 'A'.
    p.plotChars[i] = int(std::llabs(plotChars[i]) % 256);
    p.borderStyles[i] = uint16_t(borderStyles[i]);
  }
  E().palettes = true;
}

void ChartPaletteReset() {
  E().error = 0;
  if (!E().mode) {
    E().error = work::kErrMode;
    return;
  }
  work::PalettesBuild();
}

void ChartFillTilesGet(std::vector<std::string>& tiles) {
  E().error = 0;
  if (tiles.size() != 16) {
    E().error = work::kErrPaletteArray;
    return;
  }
  for (size_t i = 0; i < 16; ++i) tiles[i] = E().palette.tiles[i];
}

}  // namespace chart
