// The font module's tables, shared by its registry and its text drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/fontfile.h"

namespace chart::fontstate {

struct FontEntry {
  int loadedSlot = 0;  // the slot this font was last loaded into, 0 if none
  std::array<uint8_t, kFontHeaderSize> raw{};
  FontHeader header;
  std::string face;
  std::string fileName;
  bool memory = false;
  size_t position = 0;                // file font: byte offset of the resource
  std::span<const uint8_t> memTable;  // memory font: its character table onward
  size_t firstBlock = 0;              // loaded file font: its first glyph block
};

struct LoadedFont {
  FontEntry entry;
  std::span<const uint8_t> table;  // the character table onward
};

struct Fonts {
  int maxRegistered = 10, maxLoaded = 10;
  std::vector<FontEntry> registry;
  std::vector<LoadedFont> loaded;
  std::vector<int> requests;     // per loaded slot, the registered number asked for
  std::vector<uint8_t> glyphData;  // 100-byte blocks, numbered from 1
  size_t nextBlock = 1;
  int current = 0;  // 1-based in loaded, 0 when none
  int error = 0;
  bool colourSet = false, directionSet = false, translate = false;
  int colour = 15, direction = 0;
  float wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  bool windowScreen = false, windowValid = false;
};

Fonts& F();

}  // namespace chart::fontstate
