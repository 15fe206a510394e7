/*
 * Checks the keyboard, mouse and kanji front-end drivers through the machine record that M()
 * returns: a test feeds in keys, pointer moves or call words, then reads back what a program would
 * get and the counters left in that record. Both fixtures begin with a new private machine, so
 * nothing carries over. Empty keyboard reads also move the session's clock and present counter, so
 * the keyboard fixture resets the session too. Mouse registers and front-end words are changed in
 * place by the calls.
 */
#include <gtest/gtest.h>

#include "platform/fep.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"

namespace platform {
namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    SessionReset();
  }
};

TEST_F(Keyboard, SpecialKeysReadAsExtendedKeyStrings) {
  const uint8_t codes[] = {0x48, 0x50, 0x4B, 0x4D, 0x47, 0x4F, 0x49, 0x51, 0x52, 0x53, 0x75, 0x77, 0x0F,
                           0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44};
  for (uint8_t code : codes) {
    KeyPushExtended(code);
    // The braced list keeps the leading zero byte; a plain literal would end at it and compare as
    // an empty string.
    EXPECT_EQ(Inkey(), std::string({'\0', char(code)})) << int(code);
  }
  // The PC-9801 keys behind them.
  EXPECT_EQ(ScanCodeOfExtended(0x51), scan::RollUp);
  EXPECT_EQ(ScanCodeOfExtended(0x49), scan::RollDown);
  EXPECT_EQ(ScanCodeOfExtended(0x47), scan::HomeClr);
  EXPECT_EQ(ScanCodeOfExtended(0x4F), scan::Help);
  EXPECT_EQ(ScanCodeOfExtended(0x3B), scan::F1);
  EXPECT_EQ(ScanCodeOfExtended(0x44), scan::F10);
  EXPECT_EQ(ScanCodeOfExtended(0x01), 0);
  KeyPushExtended(0x01);  // no such key: nothing arrives
  EXPECT_EQ(M().keyboard.count, 0);
}

TEST_F(Keyboard, TypedTextCarriesScanCodesAndKanjiArriveWhole) {
  // KeyRead returns scan code and character in one word, here 1Dh and 61h as 1D61h, while Inkey
  // returns the character bytes alone.
  KeyPushText("aQ\r" + Sj(u8"漢") + "\x95");
  EXPECT_EQ(KeyRead(), uint16_t(0x1D << 8 | 'a'));
  EXPECT_EQ(Inkey(), "Q");
  EXPECT_EQ(Inkey(), "\r");
  EXPECT_EQ(Inkey(), Sj(u8"漢"));
  EXPECT_EQ(Inkey(), "\x95");  // a lone lead byte stays one key
  EXPECT_EQ(Inkey(), "");
}

TEST_F(Keyboard, GraphicCodesOfKeysAreNotJoinedToTheNextKey) {
  // 95h 40h would form a valid Shift-JIS pair, so the buffer has to remember that these came as
  // two separate keys.
  KeyPush(0x10, 0x95);  // GRPH+Q on a PC-9801 types a graphic code
  KeyPush(0x11, 0x40);
  EXPECT_EQ(Inkey(), "\x95");
  EXPECT_EQ(Inkey(), "@");
}

TEST_F(Keyboard, FullBufferDropsNewKeysAndNeverHalfAKanji) {
  // Seventeen pushes for 16 slots: the letters a to p stay in order and the q is lost.
  for (int i = 0; i < kKeyBufferSize + 1; ++i) KeyPush(0, uint8_t('a' + i));
  EXPECT_EQ(M().keyboard.count, kKeyBufferSize);
  std::string got;
  while (KeyWaiting()) got += Inkey();
  EXPECT_EQ(got, "abcdefghijklmnop");
  for (int i = 0; i < kKeyBufferSize - 1; ++i) KeyPush(0, 'x');
  KeyPushText(Sj(u8"字"));  // one slot left: the character is dropped whole
  EXPECT_EQ(M().keyboard.count, kKeyBufferSize - 1);
}

TEST_F(Keyboard, EmptyReadsArePollPoints) {
  // An empty Inkey or KeyWaiting advances the present counter by one and the clock by 1 ms, so the
  // two calls give +2.
  uint32_t seq = M().session.presentSeq;
  uint64_t clock = M().session.clockMs;
  EXPECT_EQ(Inkey(), "");
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(M().session.presentSeq, seq + 2);
  EXPECT_EQ(M().session.clockMs, clock + 2);
  KeyPush(scan::Esc, 0x1B);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(M().session.presentSeq, seq + 2);  // a waiting key is no poll
}

TEST_F(Keyboard, ShiftStateIsCountedAndShowsInTheKeyStateTable) {
  ShiftSet(kShiftGrph, true);
  EXPECT_EQ(ShiftState(), kShiftGrph);
  EXPECT_EQ(KeyStateByte(scan::GrphKey >> 3), 1 << (scan::GrphKey & 7));
  ShiftSet(kShiftGrph, false);
  EXPECT_EQ(ShiftState(), 0);
  EXPECT_EQ(KeyStateByte(scan::GrphKey >> 3), 0);
  EXPECT_EQ(M().keyboard.shiftReads, 2u);
  KeyStateSet(scan::Q, true);
  // A scan code is found in byte code / 8, bit code mod 8: Q is 10h, so it is bit 0 of byte 2.
  EXPECT_EQ(KeyStateByte(2), 1);
  KeyStateSet(scan::CtrlEnd, true);  // private codes have no bit
  EXPECT_EQ(KeyStateByte(16), 0);
}

TEST_F(Keyboard, ScanCodesOfCharactersFollowThePc98Layout) {
  // Shifted and unshifted characters share a key, so 1 and ! both give 01h. Escape gives 00h, so
  // zero is a valid answer here.
  struct Case {
    char c;
    uint8_t scanCode;
  } const cases[] = {{'1', 0x01}, {'0', 0x0A}, {'!', 0x01}, {'q', 0x10}, {'P', 0x19}, {'@', 0x1A},
                     {'a', 0x1D}, {'L', 0x25}, {'+', 0x26}, {'z', 0x29}, {'M', 0x2F}, {'?', 0x32},
                     {'_', 0x33}, {' ', 0x34}, {'\r', 0x1C}, {'\x1B', 0x00}, {'\t', 0x0F}};
  for (const Case& c : cases) EXPECT_EQ(ScanCodeOfChar(uint8_t(c.c)), c.scanCode) << c.c;
}

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    MouseAttach(true);
  }
  struct Regs {
    int16_t ax, bx, cx, dx;
  };
  static Regs Call(int16_t ax, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
    MouseInt33(ax, bx, cx, dx);
    return {ax, bx, cx, dx};
  }
};

TEST_F(Mouse, WithoutADriverNothingChanges) {
  // Function 0 is how a program detects the driver: ax comes back 0 without one and -1 with one.
  MouseAttach(false);
  Regs r = Call(0, 7, 8, 9);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 7);
  for (int16_t fn : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    Regs q = Call(fn, 11, 12, 13);
    EXPECT_EQ(q.ax, fn);
    EXPECT_EQ(q.bx, 11);
    EXPECT_EQ(q.cx, 12);
    EXPECT_EQ(q.dx, 13);
  }
}

TEST_F(Mouse, QuickClickIsSeenOnceByTheNextRead) {
  Regs r = Call(0);
  EXPECT_EQ(r.ax, -1);
  EXPECT_EQ(r.bx, 2);
  MouseMoveTo(80, 32);
  MouseButton(0, true);
  MouseButton(0, false);
  r = Call(3);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 80);
  EXPECT_EQ(r.dx, 32);
  EXPECT_EQ(Call(3).bx, 0);
  MouseButton(1, true);
  EXPECT_EQ(Call(3).bx, 2);
  EXPECT_EQ(Call(3).bx, 2);  // still held
}

TEST_F(Mouse, PressAndReleaseCountsReportTheLastPositionAndReset) {
  Call(0);
  MouseMoveTo(8, 16);
  MouseButton(0, true);
  MouseButton(0, false);
  MouseMoveTo(24, 48);
  MouseButton(0, true);
  // Two presses, the latest at (24, 48), against one release at (8, 16). Reading a count clears
  // it, and the right button has its own.
  Regs r = Call(5, 0);
  EXPECT_EQ(r.ax, 1);  // left is down now
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 24);
  EXPECT_EQ(r.dx, 48);
  EXPECT_EQ(Call(5, 0).bx, 0);
  r = Call(6, 0);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 8);
  EXPECT_EQ(r.dx, 16);
  EXPECT_EQ(Call(5, 1).bx, 0);
}

TEST_F(Mouse, ShowLevelCountsHidesAndStopsAtVisible) {
  Call(0);
  EXPECT_EQ(M().mouse.showLevel, -1);
  Call(1);
  Call(1);
  EXPECT_EQ(M().mouse.showLevel, 0);
  Call(2);
  Call(2);
  EXPECT_EQ(M().mouse.showLevel, -2);
  Call(1);
  EXPECT_EQ(M().mouse.showLevel, -1);
}

TEST_F(Mouse, RangesClipThePointer) {
  Call(0);
  Call(4, 0, 600, 390);
  // Setting a range moves the pointer into it at once, so 600 becomes 200 and 390 becomes 50
  // without a mouse move.
  Call(7, 0, 200, 100);  // given either way round
  Call(8, 0, 10, 50);
  Regs r = Call(3);
  EXPECT_EQ(r.cx, 200);
  EXPECT_EQ(r.dx, 50);
  MouseMoveTo(-5, -5);
  r = Call(3);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 10);
  Call(10, 0, int16_t(0xA0FF), int16_t(0xC500));
  EXPECT_EQ(M().mouse.textPointer, 1);
}

TEST(Fep, ModeWordsSwitchAndQuery) {
  MachineCreatePrivate();
  uint16_t block[2] = {5, 0};
  // A zero second word asks for the mode, and bit 1 of the answer tells whether the front end is
  // on. The answer overwrites the word, so it is set again before the next call.
  MsKanjiCall(block);
  EXPECT_EQ(block[1] & 2, 0);
  block[1] = 0x800A;
  MsKanjiCall(block);
  EXPECT_TRUE(FepOn());
  block[1] = 0;
  MsKanjiCall(block);
  EXPECT_EQ(block[1] & 2, 2);
  block[1] = 0x8001;
  MsKanjiCall(block);
  EXPECT_FALSE(FepOn());
  EXPECT_EQ(M().fep.switches, 2u);
  FepPresentSet(false);
  block[1] = 0x800A;
  MsKanjiCall(block);
  EXPECT_FALSE(FepOn());
  EXPECT_EQ(M().fep.switches, 2u);
}

}  // namespace
}  // namespace platform
