// The saver's input: which held key or pad button sets which word of the
// record, the sound board's probe, the keyboard buffer and the console text.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "saver/input.h"
#include "saver/tests/saver_fixture.h"
#include "testing/screen.h"

namespace saver {
namespace {

// Tests that drive the emulated keyboard, pads and sound board, then check what the input code
// reports. Held state is set through the platform calls, InputRead fills a record, and Words turns
// that record into a string to compare. InputInit has to run first, because it decides whether the
// pads are read at all. The last test leaves the record aside and covers the queued keys and the
// console printing.
class Input : public savertest::SaverTest {};

// The words set, as their numbers in a string ("0 2").
std::string Words(const InputRecord& r) {
  // Tests only for non-zero, so the value stored in a word is not compared. Words 0 and 2 set give
  // "0 2", and an empty record gives "".
  std::string s;
  for (int i = 0; i < 16; ++i)
    if (r.words[i]) s += (s.empty() ? "" : " ") + std::to_string(i);
  return s;
}

TEST_F(Input, HeldKeysAndButtons) {
  struct Case {
    const char* what;
    // 0xFF marks a case without a key. 0 could not serve, as it is the scan code of ESC.
    uint8_t scan = 0xFF;
    int pad = -1;
    uint8_t buttons = 0;
    const char* words;
    // ESC shows up in InputRead's return value and sets no word.
    int esc = 0;
  };
  using platform::kPadA, platform::kPadB, platform::kPadDown, platform::kPadLeft, platform::kPadRight, platform::kPadUp;
  // A diagonal ten-key sets two words at once. Pad 2 uses pad 1's words plus 8: up, right, A and B
  // are 0, 3, 4 and 5 on pad 1, hence "8 11 12 13".
  const Case cases[] = {
      {"up arrow", 0x3A, -1, 0, "0"},
      {"K", 0x24, -1, 0, "0"},
      {"ten-key 8", 0x43, -1, 0, "0"},
      {"ten-key 7: up and left", 0x42, -1, 0, "0 2"},
      {"ten-key 9: up and right", 0x44, -1, 0, "0 3"},
      {"down arrow", 0x3D, -1, 0, "1"},
      {"J", 0x23, -1, 0, "1"},
      {"ten-key 1: down and left", 0x4A, -1, 0, "1 2"},
      {"ten-key 2", 0x4B, -1, 0, "1"},
      {"ten-key 3: down and right", 0x4C, -1, 0, "1 3"},
      {"left arrow", 0x3B, -1, 0, "2"},
      {"H", 0x22, -1, 0, "2"},
      {"ten-key 4", 0x46, -1, 0, "2"},
      {"right arrow", 0x3C, -1, 0, "3"},
      {"L", 0x25, -1, 0, "3"},
      {"ten-key 6", 0x48, -1, 0, "3"},
      {"space", 0x34, -1, 0, "4"},
      {"Z", 0x29, -1, 0, "4"},
      {"return", 0x1C, -1, 0, "5"},
      {"X", 0x2A, -1, 0, "5"},
      {"SHIFT", 0x70, -1, 0, "6"},
      {"Q", 0x10, -1, 0, "7"},
      {"ESC", 0x00, -1, 0, "", 1},
      {"ten-key 5 is nothing", 0x47, -1, 0, ""},
      {"E is nothing without the extra keys", 0x12, -1, 0, ""},
      {"pad 1 up and A", 0xFF, 0, kPadUp | kPadA, "0 4"},
      {"pad 1 down, left and B", 0xFF, 0, kPadDown | kPadLeft | kPadB, "1 2 5"},
      {"pad 1 right", 0xFF, 0, kPadRight, "3"},
      {"pad 2 up, right, A and B", 0xFF, 1, kPadUp | kPadRight | kPadA | kPadB, "8 11 12 13"},
      {"pad 2 down and left", 0xFF, 1, kPadDown | kPadLeft, "9 10"},
  };
  ASSERT_EQ(InputInit(0), 1);
  EXPECT_EQ(PadFlags(), kPadSsg);
  EXPECT_EQ(PadInterfacePort(), 0);  // no pad interface answers
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.scan != 0xFF) platform::KeyStateSet(c.scan, true);
    if (c.pad >= 0) platform::PadSet(c.pad, c.buttons);
    InputRecord r;
    // If InputRead left old words standing, "15" would turn up in the string.
    r.words[15] = 7;  // cleared first
    EXPECT_EQ(InputRead(r) != 0, c.esc != 0);
    EXPECT_EQ(Words(r), c.words);
    // InputInit runs once for all cases, so a key left held would add its word to the next case.
    if (c.scan != 0xFF) platform::KeyStateSet(c.scan, false);
    if (c.pad >= 0) platform::PadSet(c.pad, 0);
  }
}

TEST_F(Input, TheSoundBoardsProbe) {
  struct Case {
    const char* what;
    bool board;
    int mode;
    int result;
    bool padsRead;
  };
  const Case cases[] = {
      {"probed, there", true, 0, 1, true},
      {"probed, missing", false, 0, 0, false},
      {"taken as there", true, 1, 1, true},
      {"left out", true, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SoundBoardSet(true);
    ASSERT_EQ(InputInit(0), 1);  // a pad found before is probed again
    platform::SoundBoardSet(c.board);
    // The probe puts register 0 back as it found it.
    if (c.board) SsgRegisterWrite(0, 0x55);
    EXPECT_EQ(InputInit(c.mode), c.result);
    if (c.board) {
      EXPECT_EQ(SsgRegisterRead(0), 0x55);
    }
    EXPECT_EQ(PadFlags(), c.result ? kPadSsg : 0);
    // B is held in every case, so an empty string means the pad was not read.
    platform::PadSet(0, platform::kPadB);
    InputRecord r;
    InputRead(r);
    EXPECT_EQ(Words(r), c.padsRead ? "5" : "");
    platform::PadSet(0, 0);
  }
  platform::SoundBoardSet(true);
}

TEST_F(Input, KeyboardBufferAndConsoleText) {
  EXPECT_FALSE(KeyWaiting());
  platform::KeyPush(0x29, 'z');
  platform::KeyPush(0x1C, '\r');
  ASSERT_TRUE(KeyWaiting());
  // KeyRead gives the scan code, not the character, and the oldest key first.
  EXPECT_EQ(KeyRead(), 0x29);
  EXPECT_EQ(KeyRead(), 0x1C);
  EXPECT_FALSE(KeyWaiting());
  // The whole text, in the console's colours, and the NUL back in its place.
  char text[] = "\x1b[32mcats\x1b[m ok\r\n";
  ConsoleStringPrint(text);
  EXPECT_EQ(std::string(text), "\x1b[32mcats\x1b[m ok\r\n");
  EXPECT_EQ(text[sizeof text - 1], '\0');
  EXPECT_EQ(qevtest::Cells(1, 1, 7), "cats ok");
  // The escape sequences take up no cells: four green for "cats", then three white for " ok" after
  // the reset.
  EXPECT_EQ(qevtest::AttrCells(1, 1, 7), "ggggwww");
}

}  // namespace
}  // namespace saver
