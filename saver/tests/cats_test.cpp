// The cats: directions, the assignment of cats to a character's dots, and
// the frames (their timing in retraces, the passes, the keys and buttons
// that end them).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/doshandle.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "platform/sound.h"
#include "saver/bfnt.h"
#include "saver/cats.h"
#include "saver/glyphs.h"
#include "saver/graphics.h"
#include "saver/input.h"
#include "saver/tests/saver_fixture.h"
#include "saver/vsync.h"

namespace saver {
namespace {

// The generator as the saver's rule gives it, for expected draws.
struct Lcg {
  uint32_t next;
  int operator()() {
    next = next * 1103515245u + 12345u;
    return int((next >> 16) & 0x7FFF);
  }
};

TEST(CatDirectionTable, EveryStep) {
  struct Case {
    int dx, dy, direction;
  };
  const Case cases[] = {{0, -1, 0}, {1, -1, 1}, {1, 0, 2},   {1, 1, 3}, {0, 1, 4},
                        {-1, 1, 5}, {-1, 0, 6}, {-1, -1, 7}, {0, 0, 2}};
  for (const Case& c : cases) EXPECT_EQ(CatDirection(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

class Cats : public savertest::SaverTest {
 protected:
  // Slot 0 gets the first n dots in column order.
  static void Dots(int n, int slot = 0) {
    for (int i = 0; i < 256; ++i) Glyphs()[i / 16][i % 16][slot] = i < n;
  }
  static Cat& C(int i) { return Saver().cats[i]; }
};

TEST_F(Cats, AssignmentInColumnOrder) {
  // 216 dots: no cat leaves first; cats 0-215 take the dots column by
  // column, the last 40 leave.
  Dots(216);
  SaverRandSeed(1);
  CatsInit();
  CharacterAssign(0);
  EXPECT_EQ(Saver().lastLeavers, 0);
  EXPECT_EQ(C(0).targetX, 192);
  EXPECT_EQ(C(0).targetY, 72);
  EXPECT_EQ(C(15).targetX, 192);
  EXPECT_EQ(C(15).targetY, 72 + 15 * 16);
  EXPECT_EQ(C(16).targetX, 208);
  EXPECT_EQ(C(16).targetY, 72);
  EXPECT_EQ(C(215).targetX, 192 + 13 * 16);
  EXPECT_EQ(C(215).targetY, 72 + 7 * 16);
  for (int i = 0; i < 216; ++i) EXPECT_EQ(C(i).inField, 1) << i;
  for (int i = 216; i < kCats; ++i) EXPECT_EQ(C(i).inField, 0) << i;
}

TEST_F(Cats, FewerThan216DotsSendSomeCatsOutFirst) {
  Dots(215);
  SaverRandSeed(77);
  CatsInit();
  // CatsInit's draws, then the leaver count's: replay them.
  Lcg r{77};
  for (int i = 0; i < 50; ++i) r(), r(), r();
  for (int i = 50; i < kCats; ++i) r(), r(), r(), r();
  const int k = r() % 39;
  Cat before[kCats];
  std::memcpy(before, Saver().cats, sizeof before);
  CharacterAssign(0);
  ASSERT_EQ(Saver().lastLeavers, k);
  for (int i = 0; i < kCats; ++i) {
    SCOPED_TRACE(i);
    const Cat& b = before[i];
    const Cat& c = C(i);
    EXPECT_EQ(c.wasInField, b.inField);
    if (i >= k && i < k + 215) {
      EXPECT_EQ(c.inField, 1);
      EXPECT_EQ(c.targetX, 192 + 16 * ((i - k) / 16));
      EXPECT_EQ(c.targetY, 72 + 16 * ((i - k) % 16));
      continue;
    }
    EXPECT_EQ(c.inField, 0);
    if (!b.inField) {
      EXPECT_EQ(c.targetX, b.x);  // a parked cat stays where it is
      EXPECT_EQ(c.targetY, b.y);
    } else if (c.targetY == b.y) {
      EXPECT_EQ(c.targetX, b.x < 320 ? 160 : 464);
    } else {
      EXPECT_EQ(c.targetX, b.x);
      EXPECT_EQ(c.targetY, b.y < 200 ? 40 : 344);
    }
  }
  // The same count twice running is one more the second time.
  SaverRandSeed(4242);
  Lcg next{4242};
  const int again = next() % 39;
  Saver().lastLeavers = again;
  CharacterAssign(0);
  EXPECT_EQ(Saver().lastLeavers, again + 1);
  // A blank character (a full-width space) sends every cat out.
  Dots(0);
  CharacterAssign(0);
  for (int i = 0; i < kCats; ++i) EXPECT_EQ(C(i).inField, 0) << i;
}

// Frames on the pack's cats: every cat on its dot but cat 0, 40 dots short.
class Frames : public Cats {
 protected:
  void SetUp() override {
    Cats::SetUp();
    ASSERT_EQ(BfntLoad(platform::ProgramFilePath(), "NURBAL.BFT", 0, 1), 64);
    Dots(216);
    SaverRandSeed(5);
    CatsInit();
    for (int i = 0; i < kCats; ++i) {
      Cat& c = C(i);
      if (i < 216) {
        c.x = int16_t(192 + 16 * (i / 16));
        c.y = int16_t(72 + 16 * (i % 16));
        c.inField = c.wasInField = 1;
      }
    }
    C(0).x = 152;
    Saver().characters = 1;
    VsyncHook();
  }
};

TEST_F(Frames, ArrivalAndHoldInRetraces) {
  // Cat 0 arrives in frame 10; the hold counts 21 frames from there, and
  // the last pass ends in frame 30, before its swap: 29 swaps, two
  // retraces each.
  Saver().repeat = 1;
  platform::PortLogEnable(true);
  const uint64_t start = platform::RetraceCount();
  Outcome o = Run([] { CatsAnimate(); }, "wait 60000");
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(platform::RetraceCount() - start, 58u);
  std::vector<int> shown;
  for (const platform::PortWrite& w : platform::PortLogTake())
    if (w.port == platform::port::DisplayPage) shown.push_back(w.value);
  ASSERT_EQ(shown.size(), 30u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], i % 2) << i;
  EXPECT_EQ(Saver().pass, 2);
  // The last frame shown holds the letter: the field of display page 1
  // (frame 29) has all 216 cells drawn.
  int cells = 0;
  for (int i = 0; i < 216; ++i) {
    bool any = false;
    for (int y = 0; y < 16 && !any; ++y)
      for (int x = 0; x < 16 && !any; ++x) any = qevtest::RawDot(1, 192 + 16 * (i / 16) + x, 72 + 16 * (i % 16) + y);
    cells += any;
  }
  EXPECT_EQ(cells, 216);
  EXPECT_EQ(qevtest::DotsOutside(1, 192, 72, 256, 256), 0);
}

TEST_F(Frames, PassesOverTheText) {
  struct Case {
    int repeat, characters, pass;
  };
  for (Case c : {Case{1, 1, 2}, Case{2, 1, 3}, Case{2, 2, 3}}) {
    SCOPED_TRACE(c.repeat * 10 + c.characters);
    Dots(216, 1);
    Saver().characters = c.characters;
    Saver().repeat = c.repeat;
    Outcome o = Run([] { CatsAnimate(); }, "wait 60000");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(Saver().pass, c.pass);
    EXPECT_EQ(Saver().current, 0);
  }
}

TEST_F(Frames, KeysAndButtonsThatEndIt) {
  struct Case {
    const char* what;
    uint8_t scan = 0xFF;  // held in the key-state table
    int pad = -1;
    uint8_t buttons = 0;
    bool ends;
  };
  const Case cases[] = {
      {"Z", 0x29, -1, 0, true},
      {"X", 0x2A, -1, 0, true},
      {"space", 0x34, -1, 0, true},
      {"return", 0x1C, -1, 0, true},
      {"Q", 0x10, -1, 0, true},
      {"ESC", 0x00, -1, 0, true},
      {"pad 1 A", 0xFF, 0, platform::kPadA, true},
      {"pad 1 B", 0xFF, 0, platform::kPadB, true},
      {"up arrow", 0x3A, -1, 0, false},
      {"left arrow", 0x3B, -1, 0, false},
      {"ten-key 8", 0x43, -1, 0, false},
      {"ten-key 5", 0x47, -1, 0, false},
      {"SHIFT", 0x70, -1, 0, false},
      {"K", 0x24, -1, 0, false},
      {"pad 1 directions", 0xFF, 0, platform::kPadUp | platform::kPadRight, false},
      {"pad 2 A and B", 0xFF, 1, platform::kPadA | platform::kPadB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputInit(0);
    Saver().repeat = 0;
    const uint64_t press = platform::ClockMs() + 400;
    int hook = platform::IdleHookAdd([&] {
      if (platform::ClockMs() < press) return;
      if (c.scan != 0xFF) platform::KeyStateSet(c.scan, true);
      if (c.pad >= 0) platform::PadSet(c.pad, c.buttons);
    });
    uint64_t ended = 0;
    Outcome o = Run([&] { CatsAnimate(), ended = platform::ClockMs(); }, "wait 1500");
    platform::IdleHookRemove(hook);
    if (c.scan != 0xFF) platform::KeyStateSet(c.scan, false);
    platform::PadSet(0, 0);
    platform::PadSet(1, 0);
    if (c.ends) {
      EXPECT_EQ(o.status, 0);
      EXPECT_GE(ended, press);
      EXPECT_LE(ended, press + 36) << "more than a frame of two retraces";
    } else {
      EXPECT_EQ(o.status, platform::kExitScriptUsedUp);
    }
  }
}

TEST_F(Frames, WithoutTheSoundBoardPadsAreNotRead) {
  platform::SoundBoardSet(false);
  EXPECT_EQ(InputInit(0), 0);
  EXPECT_EQ(PadFlags(), 0);
  platform::PadSet(0, platform::kPadA);
  Outcome o = Run([] { CatsAnimate(); }, "wait 300 key-down z wait 300");
  EXPECT_EQ(o.status, 0);  // the key still ends it
  platform::SoundBoardSet(true);
  EXPECT_EQ(InputInit(0), 1);
  InputRecord r;
  InputRead(r);
  EXPECT_EQ(r.words[kInA], 1);
  EXPECT_EQ(r.words[12], 0);  // pad 2's A
}

}  // namespace
}  // namespace saver
