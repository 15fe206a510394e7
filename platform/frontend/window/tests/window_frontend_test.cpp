/*
 * Drives the window front end through SDL's own event queue and reads its pixels back, with the
 * dummy video driver in place of a display. The fixture gives each test a fresh machine and an
 * open window at scale 1; its helpers push one event and poll at once, so the effect can be
 * checked on the next line. The last test works without the fixture, on refused options and the
 * key table.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/frontend/frontend.h"
#include "platform/frontend/window/window_frontend.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {
namespace {

class WindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never a real window from a test run.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The machine comes before the front end, whose Open already reads the beep count from it.
    MachineCreatePrivate();
    SessionReset();
    GraphicsReset();
    DrawReset();
    fe = WindowFrontEndCreate();
    FrontEndConfig config;
    // At scale 1 the output is as large as the PC's screen, so read-back pixels and mouse
    // positions need no conversion.
    config.options["scale"] = "1";
    std::string error;
    ASSERT_TRUE(fe->Open(config, error)) << error;
  }
  void TearDown() override {
    // The destructor closes once more, which finds nothing left to do.
    if (fe) fe->Close();
  }

  void Send(SDL_Event e) {
    SDL_PushEvent(&e);
    fe->Poll(0);
  }
  void KeyEvent(SDL_Scancode sc, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    Send(e);
  }
  void Text(const char8_t* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is not copied to, so the text stays terminated.
    std::strncpy(e.text.text, reinterpret_cast<const char*>(utf8), sizeof e.text.text - 1);
    Send(e);
  }
  static std::vector<uint16_t> TakeKeys() {
    std::vector<uint16_t> keys;
    while (M().keyboard.count > 0) keys.push_back(KeyRead());
    return keys;
  }
  // The key table is a bitmap of eight keys a byte: 0x2B is bit 3 of byte 5.
  static bool KeyDown(uint8_t scanCode) { return KeyStateByte(scanCode >> 3) & (1 << (scanCode & 7)); }

  std::unique_ptr<FrontEnd> fe;
};

TEST_F(WindowSmoke, ShowsTheTextScreenOverTheGraphics) {
  LineBoxFill(0, 100, 639, 199, 9);
  Locate(7, 3);
  Print(Sj(u8"Ａ亜"));  // over the band
  Locate(20, 1);
  Print("QEV");
  // The blink follows the clock, so a visible cursor would make the comparison depend on timing.
  CursorShow(false);  // it blinks
  fe->Present();
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(WindowFrontEndReadBack(*fe, shown, w, h));
  ASSERT_EQ(w, kGraphicsWidth);
  ASSERT_EQ(h, kGraphicsHeight);
  std::vector<uint32_t> want(kComposeDots);
  // The reference picture comes straight from the composer, so this compares the path through
  // texture and renderer.
  ComposeArgb(want.data());
  EXPECT_EQ(shown, want);
  EXPECT_EQ(shown[size_t(150) * 640 + 600] & 0xFFFFFF, 0x0000FFu);  // the band
  int white = 0;
  for (int y = 96; y < 112; ++y)
    for (int x = 16; x < 48; ++x) white += (shown[size_t(y) * 640 + x] & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 40);  // the two kanji's dots
}

TEST_F(WindowSmoke, KeysWithRealDownAndUpAndTextInput) {
  // The key event only marks the key as down; the character comes with the text event. One word in
  // the buffer shows that it was not pushed twice.
  KeyEvent(SDL_SCANCODE_A, SDLK_a, true);
  EXPECT_TRUE(KeyDown(scan::A));
  Text(u8"a");
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{uint16_t(scan::A << 8 | 'a')}));
  KeyEvent(SDL_SCANCODE_A, SDLK_a, false);
  EXPECT_FALSE(KeyDown(scan::A));

  // Alt is GRPH: the shift state and the table while held, and the letter
  // key pushed with its scan code (its text is not typed).
  KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true);
  EXPECT_TRUE(ShiftState() & kShiftGrph);
  EXPECT_TRUE(KeyDown(scan::GrphKey));
  KeyEvent(SDL_SCANCODE_X, SDLK_x, true);
  Text(u8"x");
  KeyEvent(SDL_SCANCODE_X, SDLK_x, false);
  KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, false);
  EXPECT_FALSE(ShiftState() & kShiftGrph);
  // 0x2A is the X key; a second word here would mean the text event got through as well.
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{uint16_t(0x2A << 8 | 'x')}));

  // Special keys and CTRL.
  KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  KeyEvent(SDL_SCANCODE_F1, SDLK_F1, true);
  KeyEvent(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true);
  KeyEvent(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  KeyEvent(SDL_SCANCODE_C, SDLK_c, true);
  KeyEvent(SDL_SCANCODE_END, SDLK_END, true);
  EXPECT_EQ(Inkey(), "\r");
  // Extended keys read as a zero byte and a code, hence the explicit length.
  EXPECT_EQ(Inkey(), std::string("\0\x3B", 2));
  EXPECT_EQ(Inkey(), std::string("\0\x51", 2));
  EXPECT_EQ(Inkey(), "\x03");
  // CTRL is still held, which turns END's 0x4F into 0x75.
  EXPECT_EQ(Inkey(), std::string("\0\x75", 2));
  EXPECT_TRUE(KeyDown(scan::CtrlKey));
  EXPECT_TRUE(KeyDown(0x2B));
  // Losing the keyboard lets go of every key.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  EXPECT_FALSE(KeyDown(scan::CtrlKey));
  EXPECT_FALSE(KeyDown(0x2B));
  EXPECT_FALSE(ShiftState() & kShiftCtrl);
}

TEST_F(WindowSmoke, KanjiTextOnlyWhileTheInputFrontEndIsOn) {
  Text(u8"亜");
  EXPECT_TRUE(TakeKeys().empty());
  M().fep.on = 1;
  Text(u8"亜A");
  // The kanji goes in as its two Shift-JIS bytes, one word each with no scan code; the letter
  // carries its key's.
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0x88, 0x9F, uint16_t(scan::A << 8 | 'A')}));
  // No Shift-JIS form: not taken, with a beep for the text that held them;
  // what has one still is.
  Text(u8"é😀B");
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{uint16_t(0x2D << 8 | 'B')}));
  // One beep for two refused characters, and none for the kanji dropped while the input front end
  // was off.
  EXPECT_EQ(BeepCount(), 1u);
}

TEST_F(WindowSmoke, MouseAndClosingTheWindow) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 50;
  Send(e);
  EXPECT_EQ(M().mouse.x, 100);
  EXPECT_EQ(M().mouse.y, 50);
  // The event is a union, so fields of the previous kind must be cleared first.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 200;
  e.button.y = 300;
  Send(e);
  EXPECT_TRUE(M().mouse.button[0].down);
  // A press moves the pointer too, without a motion event before it.
  EXPECT_EQ(M().mouse.x, 200);
  EXPECT_FALSE(fe->EndRequested());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  Send(e);
  EXPECT_TRUE(fe->EndRequested());
}

TEST(WindowFrontEnd, RegisteredOptionsAndKeyMap) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const FrontEndInfo* info = FrontEndFind("window");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->kind, FrontEndKind::Window);
  // A value out of range, an unknown key and an unknown option: each is refused before SDL starts,
  // with the option named in the error.
  for (auto [name, value] : {std::pair<std::string, std::string>{"scale", "9"}, {"grph-key", "f12"}, {"colour", ""}}) {
    auto fe = info->factory();
    FrontEndConfig config;
    config.options[name] = value;
    std::string error;
    EXPECT_FALSE(fe->Open(config, error)) << name;
    EXPECT_NE(error.find("--"), std::string::npos);
  }
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_ESCAPE), scan::Esc);
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_Q), scan::Q);
  // The PC's roll keys are named for the way the text moves, so Page Up is ROLL DOWN.
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_PAGEUP), scan::RollDown);
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_F10), scan::F10);
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_KP_0), scan::Pad0);
  // The shared table gives this key no PC key; only an opened window with --grph-key=lgui does.
  EXPECT_EQ(WindowScanCode(SDL_SCANCODE_LGUI), 0xFF);
}

}  // namespace
}  // namespace platform
