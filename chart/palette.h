// The chart palettes: five tables of 16 entries (index 0 to 15) that every
// colour, line style, fill and point symbol of a chart comes from, built by
// ChartScreenSet for a new mode and by ChartPaletteReset.
//
// What a caller may rely on:
// - Defaults: colours 0, 15, then 1 to 14; series line styles and border
//   styles FFFFh, then the 15 line styles below in order; fill tiles one
//   zero byte, then fill pattern i in colour entry i over background 0 (all
//   solid after a negative mode); plot characters 0, then "*ox=+/:&#@%![$^".
// - An index i with |i| up to 15 names entry |i|; a larger one entry
//   ((|i| - 2) mod 14) + 2, so series 16 and later reuse entries 2 to 15.
// - A colour given to ChartFillTileMake or ChartPaletteSet is clamped to
//   the mode: 0 stays 0, otherwise ((|c| - 1) mod 15) + 1.
// - A tile is one byte per colour plane (blue, red, green, intensity) for
//   each pattern row, the PaintTile form of platform/draw.h.
// - Errors in ChartError(): 25 ChartFillTileMake or ChartPaletteReset without
//   a chart mode; 170 ChartPaletteGet without one; 165 any array here that
//   has not exactly 16 entries (nothing is copied either way).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chart {

// Line styles 1 to 15 (16-bit dash masks, bit 15 first).
extern const std::array<uint16_t, 16> kLineStyles;
// Fill patterns 1 to 15: one byte a row of 8 dots, bit 7 leftmost.
extern const std::array<std::string, 16> kFillPatterns;

// The foreground tile of the pattern, ORed with the inverted pattern's tile
// in the background colour when that is not 0. "" with error 25 without a
// chart mode.
std::string ChartFillTileMake(const std::string& pattern, int foreground, int background);

void ChartPaletteGet(std::vector<int>& colours, std::vector<int>& lineStyles, std::vector<std::string>& tiles,
                     std::vector<int>& plotChars, std::vector<int>& borderStyles);
// Colours are clamped (and the clamped value written back), plot characters
// taken as |code| mod 256, styles as their low 16 bits, tiles as given.
void ChartPaletteSet(std::vector<int>& colours, const std::vector<int>& lineStyles,
                     const std::vector<std::string>& tiles, const std::vector<int>& plotChars,
                     const std::vector<int>& borderStyles);
void ChartPaletteReset();
void ChartFillTilesGet(std::vector<std::string>& tiles);

// The entry an index names (the mapping above).
int ChartPaletteEntry(int index);

}  // namespace chart
