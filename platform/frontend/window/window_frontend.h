// The window front end: the PC-9801 screen in an SDL window, the graphics
// picture with the text screen composed over it, scaled to the window; the
// host keyboard as PC-9801 keys with real key-down and key-up, the mouse, and
// the host's text input (kanji through the host input method).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frontend/frontend.h"

namespace platform {

// The PC-9801 scan code of an SDL scancode; 0xFF for keys the PC has not.
uint8_t WindowScanCode(int sdlScancode);

// Reached through the front-end registry as "window"; made directly by tests.
std::unique_ptr<FrontEnd> WindowFrontEndCreate();
// For tests: renders the last picture again and reads the window back, as
// 0xAARRGGBB rows of width x height. False when no window is open.
bool WindowFrontEndReadBack(FrontEnd& frontEnd, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace platform
