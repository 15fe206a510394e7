/*
 * Drives the graphics screen through ports and keeps a copy of the write-only state: the two bank
 * numbers and the palette. Drawing goes to the bank chosen by DrawBankSet, with the charger
 * switched on for a clear or fill and off again at its end. Saving copies page 1 plane by plane
 * into memory blocks held in the module state, and restoring writes them back and frees them. Both
 * leave the draw bank at 0, whatever it was before.
 */
#include "saver/graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/reset.h"
#include "saver/memory.h"

namespace saver {

namespace {

// One plane of a page: 80 bytes a line times 400 lines.
constexpr uint32_t kPlaneBytes = 32000;

struct GraphicsModule {
  int drawBank = 0, displayBank = 0;
  uint8_t palette[16][3] = {};
  bool on = false;
  MemoryBlock saved[4];
};

GraphicsModule& G() {
  static GraphicsModule g;
  return g;
}

void GraphicsReset() { G() = GraphicsModule{}; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.graphics", platform::ResetLayer::Program, GraphicsReset);

constexpr uint8_t kDefaultPalette[48] = {
    0, 0, 0, 0, 0, 15, 15, 0, 0, 15, 0, 15, 0, 15, 0, 0, 15, 15, 15, 15, 0, 15, 15, 15,
    0, 0, 0, 0, 0, 15, 15, 0, 0, 15, 0, 15, 0, 15, 0, 0, 15, 15, 15, 15, 0, 15, 15, 15,
};

bool IntensityPresent() { return platform::BiosGraphicsFlags() & 0x04; }
int PlaneCount() { return IntensityPresent() ? 4 : 3; }

// The dots x1 mod 16 .. x2 mod 16 of a word, in the screen's order: the
// first byte holds the left eight dots.
uint16_t WordMask(int from, int to) {
  // Dots 4 to 11 give 0FFFh & FFF0h = 0FF0h, swapped to F00Fh. Stored low byte first, that is 0Fh
  // for dots 4-7, then F0h for dots 8-11.
  uint16_t bits = uint16_t((0xFFFFu >> from) & (0xFFFFu << (15 - to)));
  return uint16_t((bits >> 8) | (bits << 8));
}

}  // namespace

void GraphicsStart() {
  platform::GraphicsBiosModeSet(0xC0);
  platform::OutPort(platform::port::ModeFlipFlop2, 0x41);
  platform::OutPort(platform::port::ModeFlipFlop2, 0x01);
  platform::GraphicsDisplaySet(true);
  G().on = true;
}

void GraphicsEnd() {
  platform::GraphicsDisplaySet(false);
  G().on = false;
  platform::OutPort(platform::port::ModeFlipFlop2, 0x01);
  // The bank is chosen before the clear, since DrawPageClear works on the current draw bank; page
  // 1 is not cleared.
  DrawBankSet(0);
  DisplayBankSet(0);
  DrawPageClear();
  PaletteTableSet(kDefaultPalette);
  // Back in 8-colour mode the same four ports take two colours a byte, so these writes must follow
  // the mode change. They bypass the shadow, which keeps the default table.
  platform::OutPort(platform::port::ModeFlipFlop2, 0x00);
  platform::OutPort(platform::port::Palette3, 0x04);
  platform::OutPort(platform::port::Palette1, 0x15);
  platform::OutPort(platform::port::Palette2, 0x26);
  platform::OutPort(platform::port::Palette0, 0x37);
}

void DrawBankSet(int bank) {
  G().drawBank = bank & 1;
  platform::OutPort(platform::port::DrawPage, uint8_t(bank & 1));
}

void DisplayBankSet(int bank) {
  G().displayBank = bank & 1;
  platform::OutPort(platform::port::DisplayPage, uint8_t(bank & 1));
}

int DrawBank() { return G().drawBank; }
int DisplayBank() { return G().displayBank; }

void PaletteEntrySet(int i, int red, int green, int blue) {
  // The entry number goes first: it selects the entry that the three colour writes change.
  platform::OutPort(platform::port::Palette0, uint8_t(i));
  platform::OutPort(platform::port::Palette2, uint8_t(red));
  platform::OutPort(platform::port::Palette1, uint8_t(green));
  platform::OutPort(platform::port::Palette3, uint8_t(blue));
  if (i >= 0 && i < 16) {
    G().palette[i][0] = uint8_t(red);
    G().palette[i][1] = uint8_t(green);
    G().palette[i][2] = uint8_t(blue);
  }
}

void PaletteTableSet(const uint8_t table[48]) {
  for (int i = 0; i < 16; ++i) PaletteEntrySet(i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
}

void PaletteShadow(int i, int& red, int& green, int& blue) {
  const uint8_t* e = G().palette[i & 15];
  red = e[0];
  green = e[1];
  blue = e[2];
}

void DrawPageClear() {
  // In this charger mode a write stores the tile in all four planes and ignores the data, so one
  // pass of 16000 words clears the page. The mode write also restarts the tile sequence, so the
  // four tile bytes must follow it.
  platform::OutPort(platform::port::GrcgMode, 0x80);
  for (int i = 0; i < 4; ++i) platform::OutPort(platform::port::GrcgTile, 0x00);
  for (uint32_t offset = 0; offset < kPlaneBytes; offset += 2) platform::GvramWrite16(0, offset, 0);
  platform::OutPort(platform::port::GrcgMode, 0x00);
}

void GrcgColorSet(int colour) {
  // In this mode the set bits of a written word pick the dots that take the tile colour, and the
  // others keep theirs. Colour 5 gives the tiles FFh, 00h, FFh, 00h. The charger stays on, so the
  // caller must switch it off after drawing.
  platform::OutPort(platform::port::GrcgMode, 0xC0);
  for (int plane = 0; plane < 4; ++plane)
    platform::OutPort(platform::port::GrcgTile, (colour >> plane) & 1 ? 0xFF : 0x00);
}

void BoxFill(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < 0 || y2 < 0 || x1 >= platform::kGraphicsWidth || y1 >= platform::kGraphicsHeight) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, platform::kGraphicsWidth - 1);
  y2 = std::min(y2, platform::kGraphicsHeight - 1);
  GrcgColorSet(colour);
  const int firstWord = x1 / 16, lastWord = x2 / 16;
  // For x 20 to 50 the first word is 1 from dot 4, word 2 is full, and the last word is 3 up to
  // dot 2. When both ends share a word, the two masks are combined.
  const uint16_t firstMask = WordMask(x1 % 16, 15), lastMask = WordMask(0, x2 % 16);
  for (int y = y1; y <= y2; ++y) {
    uint32_t at = uint32_t(80 * y + 2 * firstWord);
    if (firstWord == lastWord) {
      platform::GvramWrite16(0, at, uint16_t(firstMask & lastMask));
      continue;
    }
    platform::GvramWrite16(0, at, firstMask);
    for (int w = firstWord + 1; w < lastWord; ++w) platform::GvramWrite16(0, at += 2, 0xFFFF);
    // The loop leaves the offset on the word before the last, also when there was no full word
    // between.
    platform::GvramWrite16(0, at + 2, lastMask);
  }
  platform::OutPort(platform::port::GrcgMode, 0x00);
}

int GraphicsPageSave(int flag) {
  GraphicsModule& g = G();
  // The first block stands for the whole page, because a failed save frees the planes already
  // copied.
  if (g.saved[0].kind != kBlockNone) return 0;
  // Four planes of 32000 bytes take two 16 KB pages each, hence 8. A non-zero flag skips the test
  // and lets the planes fall back to DOS memory.
  if (flag == 0 && !(EmsPresent() == 0 && EmsFreePages() >= 8)) return kPageSaveFailed;
  DrawBankSet(1);
  for (int plane = 0; plane < PlaneCount(); ++plane) {
    MemoryBlock b = MemoryBlockAlloc(kPlaneBytes);
    uint8_t* to = b.kind == kBlockNone ? nullptr : platform::FarPointer(b.segment, kPlaneBytes);
    if (!to) {
      if (b.kind != kBlockNone) MemoryBlockFree(b);
      for (MemoryBlock& s : g.saved) {
        if (s.kind != kBlockNone) MemoryBlockFree(s);
        s = MemoryBlock{};
      }
      DrawBankSet(0);
      return kPageSaveFailed;
    }
    // Copied before the next plane is allocated: EMS blocks share the same page frame, so the next
    // allocation maps over this one.
    for (uint32_t i = 0; i < kPlaneBytes; ++i) to[i] = platform::GvramRead(plane, i);
    g.saved[plane] = b;
  }
  DrawBankSet(0);
  return 0;
}

void GraphicsPageRestore() {
  GraphicsModule& g = G();
  DrawBankSet(1);
  for (int plane = 0; plane < PlaneCount(); ++plane) {
    MemoryBlock& b = g.saved[plane];
    // An EMS plane must be mapped again before it is read. An empty entry gives segment 0, so a
    // restore without a save writes nothing.
    if (uint16_t segment = MemoryBlockMap(b)) {
      if (const uint8_t* from = platform::FarPointer(segment, kPlaneBytes))
        platform::GvramWriteBytes(plane, 0, from, kPlaneBytes);
      MemoryBlockFree(b);
    }
    b = MemoryBlock{};
  }
  DrawBankSet(0);
}

int GraphicsPageSavedPlanes() {
  int n = 0;
  for (const MemoryBlock& b : G().saved) n += b.kind != kBlockNone;
  return n;
}

}  // namespace saver
