/*
 * Prepares the graphics and text screens and handles the break flag and the console keys.
 * DibScreenInit blackens the palette before its last command turns the display on, so old plane
 * contents do not show. The break flag must be saved before it is switched off and restored last.
 */
#include "viewers/daxim/screen.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "viewers/daxim/palette.h"

namespace daxim {

namespace {

// 32 768 bytes a plane, a little more than the 32 000 that 640 x 400 dots need.
constexpr int kPlaneWords = 16384;
// 80 columns by 25 rows.
constexpr int kTextCells = 2000;
constexpr uint8_t kCtrlC = 0x03;

}  // namespace

void DibScreenInit() {
  platform::GraphicsBiosModeSet(0xC0);
  platform::OutPort(platform::port::DisplayPage, 0);
  platform::OutPort(platform::port::DrawPage, 0);
  platform::OutPort(platform::port::ModeFlipFlop2, 1);
  for (int i = 0; i < 16; ++i) PaletteEntryWrite(i, 0, 0, 0);
  platform::OutPort(platform::port::GdcCommand, 0x0D);
}

void BmpPlanesClear() {
  for (int plane = 0; plane < 4; ++plane)
    for (int w = 0; w < kPlaneWords; ++w) platform::GvramWrite16(plane, uint32_t(2 * w), 0);
}

void BmpTextClear() {
  for (int cell = 0; cell < kTextCells; ++cell) {
    uint32_t at = uint32_t(2 * cell);
    platform::TextVramPoke(at, 0);
    platform::TextVramPoke(at + 1, 0);
    platform::TextVramPoke(platform::kTextAttrOffset + at, 0xE1);
    platform::TextVramPoke(platform::kTextAttrOffset + at + 1, 0xFF);
  }
}

void BreakStateCreate(BreakState& state) { state.saved = -1; }
void BreakStateSave(BreakState& state) { state.saved = platform::BreakFlag(); }
void BreakOff() { platform::BreakFlagSet(0); }
void BreakStateRestore(const BreakState& state) {
  // With -1 nothing was saved, and the flag is left as it is.
  if (state.saved == 0 || state.saved == 1) platform::BreakFlagSet(uint8_t(state.saved));
}

bool ConsoleCtrlCPoll() { return platform::ConsoleDirectInput() == kCtrlC; }

void ConsoleKeyFlush() { platform::ConsoleKeyFlush(); }

bool ConsoleKeyWait() {
  // Keys typed earlier are dropped, so they cannot answer this wait.
  platform::ConsoleKeyFlush();
  return platform::ConsoleRawInput() == kCtrlC;
}

}  // namespace daxim
