// Typed keys in the key-state table (terminal and headless runs) and the
// script events that hold keys and take pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/host/compose.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/screen.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

// Runs on the headless clock, so key timing is counted in Idle calls and not in real time.
class TypedKeys : public qevtest::GraphicsTest {
 protected:
  // The table holds eight keys a byte: scan code 48h is bit 0 of byte 9.
  static bool Down(uint8_t scanCode) { return KeyStateByte(scanCode >> 3) >> (scanCode & 7) & 1; }
  static void Advance(int ms) {
    for (int i = 0; i < ms; ++i) Idle();
  }
};

// A typed key's bit goes out in three ways: its word is read, the buffer is cleared, or
// kTypedKeyMs passes.
TEST_F(TypedKeys, BitLastsWhileTheWordWaits) {
  KeyPushExtended(0x48);  // up
  EXPECT_TRUE(Down(scan::Up));
  KeyRead();
  EXPECT_FALSE(Down(scan::Up));

  KeyPushText("\x1B");
  EXPECT_TRUE(Down(scan::Esc));
  KeyBufferClear();
  EXPECT_FALSE(Down(scan::Esc));

  KeyPushExtended(0x50);  // down, never read
  Advance(int(kTypedKeyMs) - 1);
  EXPECT_TRUE(Down(scan::Down));
  Advance(1);
  EXPECT_FALSE(Down(scan::Down));
  EXPECT_TRUE(KeyWaiting());  // the word itself stays
}

// A key set through KeyStateSet stays down although the same key is typed, read and left past its
// time; only KeyStateSet lets it go.
TEST_F(TypedKeys, HeldKeysAreNotLetGoByTyping) {
  KeyStateSet(scan::Up, true);
  KeyPushExtended(0x48);
  KeyRead();
  Advance(200);
  EXPECT_TRUE(Down(scan::Up));
  KeyStateSet(scan::Up, false);
  EXPECT_FALSE(Down(scan::Up));
  // A double-byte character (scan code 0) is no Esc.
  KeyPushText("\x88\x9F");
  EXPECT_FALSE(Down(scan::Esc));
}

TEST_F(TypedKeys, ScriptHoldsKeysAndSnapsThePicture) {
  qevtest::TempDir dir("snap");
  std::string png = dir.Host("shot.png");
  ScriptClear();
  ScriptSnapHandlerSet([](const std::string& path) { ComposePngWrite(path); });
  // Each Idle runs at most one key or snap event here, so the picture is written one step after
  // key A goes down, and the file must not exist before that.
  ScriptLoad("key-down up wait 50 key-up up key-down a snap " + png + "\nkey-up esc");
  Idle();  // key-down up
  EXPECT_TRUE(Down(scan::Up));
  Advance(49);
  EXPECT_TRUE(Down(scan::Up));
  Advance(2);  // key-up
  EXPECT_FALSE(Down(scan::Up));
  Advance(1);
  EXPECT_TRUE(Down(scan::A));
  EXPECT_FALSE(std::filesystem::exists(png));
  Advance(1);
  ASSERT_TRUE(std::filesystem::exists(png));
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Composing the unchanged screen again must give the same bytes as the file.
  EXPECT_EQ(bytes, ComposePng());
  // An unknown key name and a snap without a path are refused while loading, before any event
  // runs.
  EXPECT_THROW(ScriptLoad("key-down ctrl-x"), std::invalid_argument);
  EXPECT_THROW(ScriptLoad("snap"), std::invalid_argument);
}

class BiosModeSet : public qevtest::GraphicsTest {};

TEST_F(BiosModeSet, ResetsTheScrollToOneArea) {
  OutPort(port::GdcCommand, 0x70);
  // The first two bytes are the first area's start address, low byte first: 1F40h is 8000 words.
  for (uint8_t b : {0x40, 0x1F, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0D}) OutPort(port::GdcParameter, b);
  ScrollArea a, b;
  ScrollAreasGet(a, b);
  EXPECT_EQ(a.startWord, 8000u);
  GraphicsBiosModeSet(0xC0);
  ScrollAreasGet(a, b);
  EXPECT_EQ(a.startWord, 0u);
  EXPECT_EQ(a.lines, 400);
  EXPECT_EQ(b.lines, 0);
  EXPECT_EQ(ShownLineOffset(399), 399u * 80);
}

}  // namespace
}  // namespace platform
