// The picture the machine shows: the graphics display page read through the
// controller's scroll areas and the palette, with the text screen on top as
// the PC-9801 mixes them (a text dot in its colour covers the graphics; blank
// text dots let the graphics through). Also dumps and hashes for headless
// runs, and per-cell colours a character terminal can approximate it with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace platform {

// Indexes 0-15 are graphics colours, 16-23 the eight text colours (16 +
// colour number: bit 0 blue, bit 1 red, bit 2 green).
constexpr int kComposeTextBase = 16;
constexpr int kComposePaletteSize = 24;
constexpr size_t kComposeDots = size_t(kGraphicsWidth) * kGraphicsHeight;

struct ComposeOptions {
  // -1: the shown picture (display page, scroll areas, black while the
  // graphics display is off); 0 or 1: that page as stored, line y at byte
  // 80y, whatever is shown.
  int page = -1;
  bool text = true;     // the text screen on top, when its display is on
  bool cursor = false;  // the text cursor as the screen shows it (not blinking)
};

// 640 x 400 indexes, rows from the top.
void ComposeIndexes(uint8_t* out, const ComposeOptions& options = {});
// The colours of the indexes in the current mode, 8 bits a gun.
void ComposePalette(Rgb out[kComposePaletteSize]);
// 640 x 400 dots as 0xAARRGGBB (alpha FFh) for a window.
void ComposeArgb(uint32_t* out, const ComposeOptions& options = {});

// FNV-1a (64 bits) of the raw indexes, and as 16 hex digits.
uint64_t IndexHash(const uint8_t* indexes, size_t count);
std::string ComposeHashHex(const ComposeOptions& options = {});
// The picture as an indexed PNG (24 palette entries), in memory or into a file.
std::string ComposePng(const ComposeOptions& options = {});
bool ComposePngWrite(const std::string& path, const ComposeOptions& options = {});

// The terminal's graphics approximation: what a character terminal can
// show of the graphics under each text cell (8 x 16 dots).
//   - The background is the colour that covers most of the cell's dots (ties
//     to the lower index); colour indexes showing the same colour count as
//     one, as the lowest of them.
//   - A rule is a thin line along a cell's edge: one of the two top or two
//     bottom dot rows with at least half of its dots in one colour other than
//     the background, where the dot row next to it inward is not mostly that
//     colour (so a band's edge is no rule). A rule along the top of a row and
//     one along the bottom of the row above stand for the same boundary; the
//     boundary belongs to the upper cell (a terminal underlines at the bottom),
//     so the top rules of row 1 are not shown. Where rules of several colours
//     meet at one boundary, the colour that makes the fewest rules on the
//     whole screen wins (a ruling repeats, a cursor outline does not), then
//     the one with more dots, then the lower index.
//   - digital is the nearest of the eight text colours (bit 0 blue, bit 1
//     red, bit 2 green; a gun counts from level 4 of 15 up), for terminals
//     with eight colours.
// The graphics display off leaves every cell black without rules.
struct GraphicsCell {
  uint8_t index = 0;
  Rgb rgb;
  uint8_t digital = 0;
  bool rule = false;  // a rule along the cell's bottom edge
  uint8_t ruleIndex = 0;
  Rgb ruleRgb;
  uint8_t ruleDigital = 0;
};
using GraphicsCells = GraphicsCell[kTextRows][kTextCols];
void GraphicsCellsCompute(GraphicsCells& out);

}  // namespace platform
