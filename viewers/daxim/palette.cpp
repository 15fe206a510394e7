/*
 * Loads a picture's colours into the 16 analog palette entries, scaled by the brightness. The 2-
 * and 16-colour ways pass the file's table straight to the palette; the 256-colour ways that read
 * it fill the picture's colourTable first, and the reducing way then counts the pixels and picks
 * its entries. The reads share the picture's one reader, so every pass seeks to its own start and
 * leaves the position moved. Palette entries written before the data end stay changed when a step
 * returns 0.
 */
#include "viewers/daxim/palette.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"

namespace daxim {

namespace {

constexpr int kTableStart = kHeadersSize;
constexpr int64_t kChunk = 4096;  // pixels counted at a time

// At full brightness 255 gives 100 * 255 / 1600 = 15, the top of the 4-bit range; at v 50 it gives
// 7.
int Level(int v, int u) { return v * u / 1600; }

// The next colour-table entry: blue, green, red, reserved; false at the end of the data.
bool ReadEntry(DibReader& r, uint8_t (&bgr)[4]) {
  for (int k = 0; k < 4; ++k) {
    int c = DibReaderGetc(r);
    if (c < 0) return false;
    bgr[k] = uint8_t(c);
  }
  return true;
}

void EntryFromColour(int index, const uint8_t* bgr, int v) {
  PaletteEntryWrite(index, Level(v, bgr[2]), Level(v, bgr[1]), Level(v, bgr[0]));
}

// Palette entries of a number of file colours; 0 when the table ends early.
int FileColoursSet(DibHeader& picture, int v, int count) {
  DibReaderSeek(picture.reader, kTableStart, 0);
  for (int i = 0; i < count; ++i) {
    uint8_t bgr[4];
    if (!ReadEntry(picture.reader, bgr)) return 0;
    EntryFromColour(i, bgr, v);
  }
  return 1;
}

int ColourTableRead(DibHeader& picture) {
  DibReaderSeek(picture.reader, kTableStart, 0);
  for (auto& entry : picture.colourTable) {
    uint8_t bgr[4];
    if (!ReadEntry(picture.reader, bgr)) return 0;
    entry[0] = bgr[0];
    entry[1] = bgr[1];
    entry[2] = bgr[2];
    entry[3] = 0;
  }
  return 1;
}

// Entries 0-7 as the eight colours of the digital palette at level d.
void DigitalEntriesSet(int v) {
  int d = v * 15 / 100;
  // Bit 0 of the index is blue, bit 1 red and bit 2 green, so entry 6 is yellow.
  // Palette256ReduceSet fills its reduced table by the same bits, and the two must stay in step.
  for (int i = 0; i < 8; ++i) PaletteEntryWrite(i, (i & 2) ? d : 0, (i & 4) ? d : 0, (i & 1) ? d : 0);
}

bool SameUpperNibbles(const uint8_t* a, const uint8_t* b) {
  return (a[0] >> 4) == (b[0] >> 4) && (a[1] >> 4) == (b[1] >> 4) && (a[2] >> 4) == (b[2] >> 4);
}

bool DigitalCorner(const uint8_t* bgr) {
  for (int k = 0; k < 3; ++k)
    if ((bgr[k] >> 4) != 0 && (bgr[k] >> 4) != 15) return false;
  return true;
}

// The brightness goes into the palette only; the reduced table keeps the file's own 8-bit values.
void SlotSet(DibHeader& picture, int slot, int index, int v) {
  const uint8_t* bgr = picture.colourTable[index];
  EntryFromColour(slot, bgr, v);
  picture.reduced[slot][0] = bgr[0];
  picture.reduced[slot][1] = bgr[1];
  picture.reduced[slot][2] = bgr[2];
  picture.entryMap[index] = int16_t(slot);
}

// How often each index occurs over every pixel; false when the data end.
bool CountIndexes(DibHeader& picture, uint64_t (&counts)[256]) {
  DibReader& r = picture.reader;
  const int64_t width = picture.info.width, height = picture.info.height;
  // Each row is padded to a multiple of four bytes: a width of 5 leaves 8 - 5 = 3 bytes to skip.
  const int64_t padding = width < 1 ? 0 : (width + 3) / 4 * 4 - width;
  DibReaderSeek(r, picture.file.offBits, 0);
  if (width >= 1) {
    std::vector<uint8_t> dots(size_t(std::min<int64_t>(width, kChunk)));
    for (int64_t row = 0; row < height; ++row) {
      for (int64_t x = 0; x < width; x += kChunk) {
        const int64_t n = std::min<int64_t>(kChunk, width - x);
        if (DibReaderRead(r, dots.data(), n, 0) < n) return false;
        for (int64_t i = 0; i < n; ++i) ++counts[dots[size_t(i)]];
      }
      DibReaderSeek(r, padding, 1);
      char done[32];
      // The loop body runs only for a positive height, so the division cannot be by zero.
      std::snprintf(done, sizeof done, "\r%3" PRId64 "%% ", row * 100 / height);
      platform::ConsoleWrite(done);
    }
  }
  platform::ConsoleWrite("\r     \r");
  return true;
}

}  // namespace

void PaletteEntryWrite(int index, int red, int green, int blue) {
  platform::OutPort(platform::port::Palette0, uint8_t(index));
  platform::OutPort(platform::port::Palette1, uint8_t(green));
  platform::OutPort(platform::port::Palette2, uint8_t(red));
  platform::OutPort(platform::port::Palette3, uint8_t(blue));
}

int Palette2Set(DibHeader& picture, int v) {
  if (!FileColoursSet(picture, v, 2)) return 0;
  for (int i = 2; i < 16; ++i) PaletteEntryWrite(i, 0, 0, 0);
  return 1;
}

int Palette16Set(DibHeader& picture, int v) { return FileColoursSet(picture, v, 16); }

int Palette256FastSet(DibHeader& picture, int v) {
  if (!ColourTableRead(picture)) return 0;
  DigitalEntriesSet(v);
  return 1;
}

int Palette256ReduceSet(DibHeader& picture, int v) {
  if (!ColourTableRead(picture)) return 0;
  uint64_t counts[256] = {};
  if (!CountIndexes(picture, counts)) return 0;

  // Colours alike in their upper four bits a channel count as one.
  for (int k = 0; k < 255; ++k) {
    if (counts[k] == 0) continue;
    for (int j = k + 1; j < 256; ++j) {
      if (counts[j] == 0 || !SameUpperNibbles(picture.colourTable[k], picture.colourTable[j])) continue;
      // The lowest index of a group gathers the count of the whole group. The others drop to zero,
      // so they are neither counted in n nor merged again.
      counts[k] += counts[j];
      counts[j] = 0;
    }
  }
  int n = 0;
  for (uint64_t c : counts) n += c > 0;

  DigitalEntriesSet(v);
  for (int i = 0; i < 8; ++i) {
    picture.reduced[i][0] = (i & 1) ? 0xF0 : 0;
    picture.reduced[i][1] = (i & 4) ? 0xF0 : 0;
    picture.reduced[i][2] = (i & 2) ? 0xF0 : 0;
  }
  // The picture object lasts for the whole run, so the slots of the picture before must go before
  // any are chosen.
  for (int16_t& slot : picture.entryMap) slot = -1;

  if (n <= 16) {
    int slot = 0;
    // With 16 groups or fewer the file's colours take the slots from 0 up in index order,
    // replacing the digital entries they reach.
    for (int index = 0; index < 256; ++index)
      if (counts[index] > 0) SlotSet(picture, slot++, index, v);
    return 1;
  }
  // The digital entries stand for the colours at the corners of the cube.
  for (int index = 0; index < 256; ++index)
    if (DigitalCorner(picture.colourTable[index])) counts[index] = 0;
  // More than 16 groups were found and the eight corners remove at most eight of them, so at least
  // nine still have a count and each slot from 8 to 15 gets a colour that occurs. On equal counts
  // ">=" lets the higher index win.
  for (int slot = 8; slot < 16; ++slot) {
    int best = -1;
    for (int index = 0; index < 256; ++index)
      if (picture.entryMap[index] < 0 && (best < 0 || counts[index] >= counts[best])) best = index;
    counts[best] = 0;
    SlotSet(picture, slot, best, v);
  }
  return 1;
}

int Palette256TwoScreenSet(DibHeader&, int) { return 1; }

}  // namespace daxim
