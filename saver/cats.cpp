/*
 * Moves 256 cats so that they form one character after another, each cat standing on one dot of a
 * 16 by 16 glyph. CharacterAssign gives out targets, CatsStep walks and draws the cats one step
 * towards them, and CatsAnimate repeats this on two pages until input or the last pass ends it.
 * CatsInit sets no targets, so CharacterAssign must run before the first step. Positions, poses
 * and choices come from one shared random sequence, so the same seed and calls give the same show.
 */
#include "saver/cats.h"

#include "platform/reset.h"
#include "saver/glyphs.h"
#include "saver/graphics.h"
#include "saver/input.h"
#include "saver/sprite.h"
#include "saver/vsync.h"

namespace saver {

namespace {

SaverState g_state;
uint32_t g_next = 1;

void CatsReset() {
  g_state = SaverState{};
  g_next = 1;
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.cats", platform::ResetLayer::Program, CatsReset);

int Sign(int v) { return (v > 0) - (v < 0); }

void Leave(Cat& c) {
  // Keeps a cat that was in the field drawn while it walks out. A cat already outside stops where
  // it is and is not drawn.
  c.wasInField = c.inField;
  if (!c.inField) {
    c.targetX = c.x;
    c.targetY = c.y;
    return;
  }
  if (SaverRand() % 2 == 0) {
    c.targetX = int16_t(c.x < 320 ? kParkLeft : kParkRight);
    c.targetY = c.y;
  } else {
    c.targetY = int16_t(c.y < 200 ? kParkAbove : kParkBelow);
    c.targetX = c.x;
  }
  c.inField = 0;
}

// One step of a cat and its sprite; true when it is on its target.
bool Step(Cat& c) {
  // Each axis moves 4 dots a step, so targets must be a multiple of 4 away or the cat would swing
  // around them. A cat 16 across and 8 down takes two diagonal steps and then two straight ones.
  const int dx = Sign(c.targetX - c.x), dy = Sign(c.targetY - c.y);
  c.y = int16_t(c.y + 4 * dy);
  c.x = int16_t(c.x + 4 * dx);
  const bool arrived = c.x == c.targetX && c.y == c.targetY;
  if (!c.inField && !c.wasInField) return arrived;
  int pattern;
  if (dx == 0 && dy == 0) {
    // A standing cat changes phase every sixth step, so a cycle of four takes 24 steps; after it
    // there is a one in ten chance of drawing a new pose.
    if (++c.idle == 6) {
      c.idle = 0;
      if (++c.phase > 3) {
        c.phase = 0;
        if (SaverRand() % 10 == 0) c.pose = uint8_t(SaverRand() % 6);
      }
    }
    pattern = c.pose * 4 + c.phase;
  } else {
    c.idle = 0;
    c.phase = uint8_t((c.phase + 1) % 4);
    // Standing uses patterns 0 to 23 (six poses of four phases), walking 32 to 63 (eight
    // directions of four).
    pattern = (CatDirection(dx, dy) + 8) * 4 + c.phase;
  }
  SpritePut(c.x, c.y, pattern);
  return arrived;
}

}  // namespace

bool CatsStep() {
  bool allArrived = true;
  // The &= calls Step even after a cat has reported false; a short-circuit would leave the rest
  // unmoved and undrawn.
  for (Cat& c : g_state.cats) allArrived &= Step(c);
  return allArrived;
}

void FieldStripsBlank() {
  BoxFill(0, 0, 191, 399, 0);
  BoxFill(448, 0, 639, 399, 0);
  BoxFill(192, 0, 447, 71, 0);
  BoxFill(192, 328, 447, 399, 0);
}

void FieldClear() { BoxFill(kFieldLeft, kFieldTop, kFieldLeft + 16 * kCell - 1, kFieldTop + 16 * kCell - 1, 0); }

SaverState& Saver() { return g_state; }

void SaverRandSeed(uint32_t seed) { g_next = seed; }

int SaverRand() {
  // The product wraps at 32 bits by design of unsigned arithmetic. Results are 0 to 32767; seed 1
  // gives 16838 first.
  g_next = g_next * 1103515245u + 12345u;
  return int((g_next >> 16) & 0x7FFF);
}

void CatsInit() {
  g_state.lastLeavers = 0;
  for (int i = 0; i < kCats; ++i) {
    Cat& c = g_state.cats[i];
    c = Cat{};
    if (i < 50) {
      c.x = int16_t((SaverRand() % 16 + 12) * 16);
      c.y = int16_t((SaverRand() % 16) * 16 + kFieldTop);
      c.inField = c.wasInField = 1;
    } else if (SaverRand() % 2 == 0) {
      c.x = int16_t(SaverRand() % 2 == 0 ? kParkLeft : kParkRight);
      c.y = int16_t((SaverRand() % 16) * 16 + kFieldTop);
    } else {
      c.y = int16_t(SaverRand() % 2 == 0 ? kParkAbove : kParkBelow);
      c.x = int16_t((SaverRand() % 16 + 12) * 16);
    }
    c.pose = uint8_t(SaverRand() % 6);
  }
}

void CharacterAssign(int character) {
  GlyphGrid& glyph = Glyphs();
  int dots = 0;
  for (int col = 0; col < 16; ++col)
    for (int row = 0; row < 16; ++row) dots += glyph[col][row][character];
  int k = 0;
  if (dots < 216) {
    k = SaverRand() % 39;
    // Avoids the same count twice running, so k reaches 39 at most. With up to 215 dots that needs
    // 254 cats, and from 216 dots on k is 0, so no dot is left without a cat.
    if (k == g_state.lastLeavers) k = g_state.lastLeavers + 1;
  }
  g_state.lastLeavers = k;
  for (int i = 0; i < k; ++i) Leave(g_state.cats[i]);
  // Cats are taken in order, so k also decides which cat goes to which dot.
  int next = k;
  for (int col = 0; col < 16; ++col)
    for (int row = 0; row < 16; ++row) {
      if (!glyph[col][row][character] || next >= kCats) continue;
      Cat& c = g_state.cats[next++];
      c.targetX = int16_t(kFieldLeft + kCell * col);
      c.targetY = int16_t(kFieldTop + kCell * row);
      c.wasInField = c.inField;
      c.inField = 1;
    }
  for (int i = next; i < kCats; ++i) Leave(g_state.cats[i]);
}

void CatsAnimate() {
  SaverState& s = g_state;
  s.current = 0;
  CharacterAssign(0);
  s.hold = 0;
  s.displayPage = 0;
  DisplayBankSet(0);
  s.drawPage = 1;
  DrawBankSet(1);
  s.pass = 1;
  DrawPageClear();
  for (;;) {
    InputRecord input;
    if (InputRead(input) || input.words[kInA] || input.words[kInB] || input.words[kInQ]) return;
    // Counts only steps on which all cats have arrived.
    if (CatsStep()) ++s.hold;
    if (s.hold > kHoldFrames) {
      s.hold = 0;
      // The test is for equality, so characters must be at least 1.
      if (++s.current == s.characters) {
        s.current = 0;
        ++s.pass;
        // A repeat of 2 ends when pass reaches 3; zero or less never ends here.
        if (s.repeat > 0 && s.pass > s.repeat) return;
      }
      CharacterAssign(s.current);
    }
    // Comes after the cats are drawn, so it covers the parts of them outside the field.
    FieldStripsBlank();
    // Holds each frame for at least two vertical syncs; the pages are swapped only afterwards.
    while (VsyncCountGet() < 2) {
    }
    VsyncCountClear();
    s.displayPage = s.drawPage;
    DisplayBankSet(s.displayPage);
    s.drawPage ^= 1;
    DrawBankSet(s.drawPage);
    // Must follow the bank switch: it wipes the page that has just left the display.
    FieldClear();
  }
}

// Directions run clockwise from 0 for up, with y growing downwards: 2 is right, 4 down, 6 left.
// Step does not call this for a cat standing still.
int CatDirection(int dx, int dy) {
  if (dy == 0) return dx < 0 ? 6 : 2;
  if (dy > 0) return dx == 0 ? 4 : dx < 0 ? 5 : 3;
  return dx == 0 ? 0 : dx < 0 ? 7 : 1;
}

}  // namespace saver
