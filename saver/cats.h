// The cats: 256 sprites that walk over the field and gather on the set dots
// of one character at a time, and the frames that move and draw them.
//
// The field is 16 x 16 cells of 16 dots, cell (c, r) at x = 192 + 16c,
// y = 72 + 16r; parked cats wait outside it at x 160 or 464 (on a field
// row) or y 40 or 344 (on a field column). A cat steps 4 dots a frame along
// each axis towards its target. Only the field is shown: the strips around
// it are blanked every frame. A frame is shown every second retrace; a
// character is held 21 frames after its last cat arrives.
//
// Pattern numbers: standing pose x 4 + phase (0-23); walking
// (direction + 8) x 4 + phase (32-63), directions 0 up, 1 up-right, 2 right,
// 3 down-right, 4 down, 5 down-left, 6 left, 7 up-left.
#pragma once

#include <cstdint>

namespace saver {

constexpr int kCats = 256;
constexpr int kFieldLeft = 192, kFieldTop = 72, kCell = 16;
constexpr int kParkLeft = 160, kParkRight = 464, kParkAbove = 40, kParkBelow = 344;
constexpr int kHoldFrames = 20;  // frames after the one of the last arrival

struct Cat {
  int16_t x = 0, y = 0;
  int16_t targetX = 0, targetY = 0;
  uint8_t inField = 0, wasInField = 0;
  uint8_t idle = 0, phase = 0, pose = 0;
};

struct SaverState {
  Cat cats[kCats];
  int characters = 0;  // of the text, 1-16
  int current = 0;
  int repeat = 0;  // passes to spell, 0 without end
  int pass = 1;
  int hold = 0;
  int lastLeavers = 0;
  int drawPage = 0, displayPage = 0;
};
SaverState& Saver();

// The generator behind every draw: next = next x 1103515245 + 12345, the
// value (next >> 16) & 7FFFh.
void SaverRandSeed(uint32_t seed);
int SaverRand();

void CatsInit();
void CharacterAssign(int character);
// Frames until a key or pad button ends them, or the last pass is spelled.
void CatsAnimate();
// A frame's drawing on the draw page: every cat moved and drawn (true when
// all are on their targets), the strips around the field blanked, and the
// field of the next draw page cleared.
bool CatsStep();
void FieldStripsBlank();
void FieldClear();
int CatDirection(int dx, int dy);

}  // namespace saver
