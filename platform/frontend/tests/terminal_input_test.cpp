/*
 * Feeds TermInput the bytes a terminal would send and checks what reaches the machine: key words
 * in the keyboard buffer, the GRPH bit, mouse state and beeps. Feed and Tick take the time in
 * milliseconds as an argument, so waits and timeouts are tested without sleeping. The tests also
 * play the program: reading keys or calling ShiftState can change what TermInput does at its next
 * Tick. Keys drains the buffer, while Words leaves it as it is.
 */
#include "platform/frontend/terminal_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sjis.h"

using namespace platform;

namespace {

// The key words waiting in the BIOS buffer, oldest first.
std::vector<uint16_t> Words() {
  const KeyboardState& k = M().keyboard;
  std::vector<uint16_t> out;
  // The buffer is a ring, so the index wraps: with head at kKeyBufferSize - 1, the second word is
  // at index 0.
  for (int i = 0; i < k.count; ++i) out.push_back(k.buffer[(k.head + i) % kKeyBufferSize]);
  return out;
}

// The keys as the programs' key reader returns them.
std::vector<std::string> Keys() {
  std::vector<std::string> out;
  while (M().keyboard.count > 0) out.push_back(Inkey());
  return out;
}

// Reads the field directly, because a ShiftState call stands for the program looking at GRPH and
// can bring on its release.
bool GrphDown() { return M().keyboard.shift & kShiftGrph; }

// The fixture's members are built before SetUp runs, so in_ exists before the private machine
// does. Tests that need another configuration, or a new machine for each case, build their own
// TermInput.
class TermInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    MouseAttach(true);
  }
  TermInput in_;
};

TEST_F(TermInputTest, KeySequences) {
  // The braces keep the leading NUL; a string made from a plain literal starting with NUL would be
  // empty.
  auto ext = [](char code) { return std::string{'\0', code}; };
  struct {
    const char* bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {ext('H'), ext('P'), ext('M'), ext('K')}},
      {"\x1bOA\x1bOD", {ext('H'), ext('K')}},
      {"\x1b[1;5A", {ext('H')}},  // a modifier does not make another key
      {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {ext('G'), ext('O'), ext('G'), ext('O'), ext('G'), ext('O'), ext('G'), ext('O')}},
      {"\x1b[1;5H\x1b[1;5F\x1b[7^\x1b[8^", {ext('w'), ext('u'), ext('w'), ext('u')}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext('R'), ext('S'), ext('I'), ext('Q')}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E), ext(0x3F)}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {ext(0x40), ext(0x41), ext(0x42), ext(0x43), ext(0x44)}},
      {"\x1b[[A\x1b[[E", {ext(0x3B), ext(0x3F)}},  // the Linux console's f1, f5
      {"\x1b[1;2P", {ext(0x3B)}},
      {"\x1b[Z", {ext(0x0F)}},
      {"\r\n\t\x7f\x08", {"\r", "\r", "\t", "\x08", "\x08"}},
      {"aZ 9~", {"a", "Z", " ", "9", "~"}},
      {"\x1b[200~\x1b[?1;2c\x1b[I\x1b[99x", {}},  // replies and unknown sequences vanish
      {"\x1b[23~", {}},                          // f11 has no key
  };
  for (auto& c : cases) {
    // No Tick follows, so each sequence must be recognised from its bytes alone. One TermInput
    // serves all the cases, so input left half-read by one would spoil the next.
    in_.Feed(c.bytes, 0);
    EXPECT_EQ(Keys(), c.keys) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST_F(TermInputTest, ScanCodesOfPlainKeys) {
  in_.Feed("\x03\x7f\r\x1b", 0);
  // The final ESC could still begin a sequence, so it becomes a key only once its wait has passed.
  in_.Tick(100);
  EXPECT_EQ(Words(), (std::vector<uint16_t>{uint16_t(scan::Z + 2) << 8 | 0x03,  // C sits two keys after Z
                                            uint16_t(scan::Bs << 8 | 0x08), uint16_t(scan::Enter << 8 | 0x0D),
                                            uint16_t(scan::Esc << 8 | 0x1B)}));
}

TEST_F(TermInputTest, TextInTheLocalesCharacterSetBecomesShiftJis) {
  struct Case {
    const char* name;
    HostCharset charset;
    std::vector<std::string> reads;  // one Feed each: characters may be cut between reads
    bool fepOn = true;
    std::vector<std::string> keys;
    uint32_t beeps = 0;
  };
  const std::string kan = Sj(u8"漢"), ka = Sj(u8"ｱ"), a = Sj(u8"あ");
  // The cuts fall inside characters: あ is E3 81 82 in UTF-8 and arrives as E3 81, then 82. In the
  // broken row, FF can start nothing and C3 lacks its second byte, so only "(" remains.
  const Case cases[] = {
      {"UTF-8", HostCharset::Utf8, {U8(u8"漢ｱ") + "\xE3\x81", "\x82"}, true, {kan, ka, a}},
      {"broken UTF-8 is dropped, what follows is kept", HostCharset::Utf8, {"\xff\xc3("}, true, {"("}},
      {"EUC-JP", HostCharset::EucJp, {"\xB4\xC1\x8E", "\xB1\xA4\xA2z"}, true, {kan, ka, a, "z"}},
      {"Shift-JIS", HostCharset::ShiftJis, {"\x8A\xBF\xB1\x82", "\xA0"}, true, {kan, ka, a}},
      {"the input front end off: double-byte characters are not taken", HostCharset::Utf8,
       {U8(u8"漢ｱaあ")}, false, {ka, "a"}},
      {"no Shift-JIS form: a beep each, nothing taken", HostCharset::Utf8, {U8(u8"é😀b")}, true, {"b"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineCreatePrivate();
    M().fep.on = c.fepOn ? 1 : 0;
    TermInputConfig config;
    config.charset = c.charset;
    TermInput in(config);
    uint64_t t = 0;
    for (const std::string& r : c.reads) in.Feed(r, t++);
    // t is now one past the last read's time, so the full fepWaitMs has gone by even for the last
    // characters fed.
    in.Tick(t + config.fepWaitMs);  // kanji typed ahead have waited for the front end in vain
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_EQ(M().text.beeps, c.beeps);
  }
}

TEST_F(TermInputTest, KanjiTypedAheadWaitForTheProgramToSwitchTheFrontEndOn) {
  in_.Feed(U8(u8"漢a"), 0);
  // The default fepWaitMs must be longer than this, or the kanji would be given up and "a" would
  // come through.
  in_.Tick(100);
  EXPECT_TRUE(Words().empty()) << "the kanji waits, and what follows it";
  M().fep.on = 1;  // the program opens its text field
  in_.Tick(200);
  EXPECT_EQ(Keys(), (std::vector<std::string>{Sj(u8"漢"), "a"}));
}

TEST_F(TermInputTest, AltDigitIsTheNumericPadDigitWithGrph) {
  // The high byte is the scan code and the low byte the character: 0x4A31 is 0x4A with '1'. Alt+f
  // gives 0x46, a capital F. The literals are split because "\x1b1" would be read as one long hex
  // escape.
  struct Case {
    const char* bytes;
    uint16_t word;
  } cases[] = {{"\x1b" "1", 0x4A31}, {"\x1b" "2", 0x4B32}, {"\x1b" "0", 0x4E30}, {"\x1b" "9", 0x4439},
               {"\x1b" "f", 0x2046}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    MachineCreatePrivate();
    TermInput in;
    in.Feed(c.bytes, 0);
    EXPECT_TRUE(GrphDown());
    EXPECT_EQ(Words(), (std::vector<uint16_t>{c.word}));
  }
}

TEST_F(TermInputTest, SuspendKeyIsTakenUnlessBoundElsewhere) {
  in_.Feed("\x1a", 0);
  EXPECT_TRUE(in_.SuspendTaken());
  // Asking clears the request, so one key press suspends once.
  EXPECT_FALSE(in_.SuspendTaken());
  EXPECT_TRUE(Words().empty());
  TermInputConfig config;
  config.suspendByte = 0x1C;  // Ctrl+\ suspends: Ctrl+Z is the machine's again
  TermInput in(config);
  in.Feed("\x1a\x1c", 0);
  EXPECT_TRUE(in.SuspendTaken());
  EXPECT_EQ(Words(), (std::vector<uint16_t>{uint16_t(ScanCodeOfChar('Z') << 8 | 0x1A)}));
}

TEST_F(TermInputTest, LoneEscapeWaitsForItsTimeout) {
  in_.Feed("\x1b", 0);
  EXPECT_TRUE(Keys().empty());
  EXPECT_GT(in_.NextDueMs(0), 0);
  // The two Ticks bracket the timeout: still waiting at 20 ms, delivered by 60 ms.
  in_.Tick(20);
  EXPECT_TRUE(Keys().empty());
  in_.Tick(60);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"\x1b"}));
  in_.Feed("\x1b\x1b", 100);
  in_.Tick(200);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"\x1b", "\x1b"}));
  in_.Feed("\x1b[", 300);  // a sequence split over two reads
  in_.Feed("B", 310);
  EXPECT_EQ(Keys(), (std::vector<std::string>{std::string{'\0', 'P'}}));
}

TEST_F(TermInputTest, AltLetterHoldsGrphUntilTheProgramHasSeenIt) {
  in_.Feed("\x1b" "f" "\x1b[B", 0);
  EXPECT_TRUE(GrphDown());
  ASSERT_EQ(Words(), (std::vector<uint16_t>{uint16_t(ScanCodeOfChar('F') << 8 | 'F')}));
  in_.Tick(5);
  EXPECT_TRUE(GrphDown());  // the key is not taken yet
  ShiftState();
  KeyRead();  // the menu takes the letter ...
  // One look after the key is taken does not release GRPH; after two more it is up at 15 ms. That
  // is far below the 300 ms limit, so the looks release it and not the clock.
  ShiftState();
  in_.Tick(10);
  EXPECT_TRUE(GrphDown());
  ShiftState();  // ... and reads the shift state twice more
  ShiftState();
  in_.Tick(15);
  EXPECT_FALSE(GrphDown());
  EXPECT_TRUE(Words().empty());  // Down waits until GRPH up has been seen
  ShiftState();
  in_.Tick(20);
  EXPECT_EQ(Keys(), (std::vector<std::string>{std::string{'\0', 'P'}}));
  EXPECT_TRUE(in_.Idle());
}

TEST_F(TermInputTest, GrphIsReleasedAfterItsTimeEvenUnread) {
  in_.Feed("\x1bq", 0);
  // The program reads neither the letter nor the shift state here, so only the clock can release
  // GRPH.
  in_.Tick(299);
  EXPECT_TRUE(GrphDown());
  in_.Tick(301);
  EXPECT_FALSE(GrphDown());
  in_.Tick(500);
  EXPECT_TRUE(in_.Idle());
}

TEST_F(TermInputTest, GrphKeyTapsGrph) {
  in_.Feed("\x1b[24~", 0);
  EXPECT_TRUE(GrphDown());
  EXPECT_TRUE(Words().empty());
  ShiftState();
  in_.Tick(1);
  EXPECT_TRUE(GrphDown());
  ShiftState();
  in_.Tick(2);
  EXPECT_FALSE(GrphDown());

  TermInputConfig cfg;
  cfg.grphKey = 11;
  TermInput f11(cfg);
  // GRPH belongs to the machine, which both inputs share; it was left up above, so this shows that
  // f12 no longer taps it.
  f11.Feed("\x1b[24~", 10);
  EXPECT_FALSE(GrphDown());
  f11.Feed("\x1b[23~", 10);
  EXPECT_TRUE(GrphDown());
  // With no ShiftState call, the tap ends by time, here within 190 ms, sooner than a letter's
  // hold.
  f11.Tick(200);
  EXPECT_FALSE(GrphDown());
}

TEST_F(TermInputTest, NothingIsLostWhenTheBufferIsFull) {
  std::string text = "abcdefghijklmnopqrstuvwxyz";
  in_.Feed(text, 0);
  EXPECT_EQ(M().keyboard.count, kKeyBufferSize);
  std::string got;
  // Each pass empties the buffer and lets Tick refill it from what TermInput held back. The limit
  // on t makes a lost key fail the test instead of hanging it.
  for (int t = 1; got.size() < text.size() && t < 100; ++t) {
    for (auto& k : Keys()) got += k;
    in_.Tick(uint64_t(t));
  }
  EXPECT_EQ(got, text);
}

TEST_F(TermInputTest, SgrMouse) {
  in_.Feed("\x1b[<0;10;5M", 0);
  const MouseState& m = M().mouse;
  // Reports count cells from 1, and the pointer goes to the middle of an 8 by 16 cell: column 10
  // gives 76, row 5 gives 72.
  EXPECT_EQ(m.x, (10 - 1) * 8 + 4);
  EXPECT_EQ(m.y, (5 - 1) * 16 + 8);
  EXPECT_TRUE(m.button[0].down);
  EXPECT_EQ(m.button[0].pressCount, 1);
  in_.Feed("\x1b[<32;20;3M", 1);  // drag
  EXPECT_EQ(m.x, 19 * 8 + 4);
  EXPECT_TRUE(m.button[0].down);
  in_.Feed("\x1b[<0;20;3m", 2);
  EXPECT_FALSE(m.button[0].down);
  EXPECT_EQ(m.button[0].releaseCount, 1);
  // Button 2 of the report is the right button, button[1] here; 64 is the wheel.
  in_.Feed("\x1b[<2;80;25M\x1b[<2;80;25m\x1b[<64;1;1M", 3);
  EXPECT_EQ(m.button[1].pressCount, 1);
  EXPECT_EQ(m.button[1].releaseCount, 1);
  EXPECT_EQ(m.x, 79 * 8 + 4);  // the wheel does not move the pointer
  EXPECT_EQ(m.y, 24 * 16 + 8);
  in_.Feed("\x1b[<1;5;5M\x1b[<1;5;5m", 3);  // the middle button presses nothing
  EXPECT_EQ(m.button[0].pressCount, 1);
  EXPECT_EQ(m.button[1].pressCount, 1);
  // Each value is sent with 32 added: space is button 0, "!" is 1, and "#" is 3, a release that
  // does not say which button.
  in_.Feed("\x1b[M !!\x1b[M#!!", 4);  // the old encoding: press and release at 1,1
  EXPECT_EQ(m.button[0].pressCount, 2);
  EXPECT_FALSE(m.button[0].down);
  EXPECT_TRUE(Words().empty());
}

TEST_F(TermInputTest, EndKey) {
  // The end key itself enters no key, and the "a" typed before it is still delivered.
  in_.Feed("a\x1d", 0);
  EXPECT_TRUE(in_.EndRequested());
  EXPECT_EQ(Keys(), (std::vector<std::string>{"a"}));
}

}  // namespace
