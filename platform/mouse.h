// The mouse driver (INT 33h) as the library calls it.
#pragma once

#include <cstdint>

namespace platform {

// One driver call: functions 0 (reset: AX = -1 and BX = 2 when present, else
// AX = 0), 1 show, 2 hide, 3 position and buttons (BX bit 0 left, bit 1 right;
// CX = x, DX = y), 4 move, 5 press and 6 release information (BX = button in,
// count out; CX, DX its last position; AX the button state), 7 and 8 ranges,
// 10 text pointer. A button pressed and released between two calls of
// function 3 is still reported down once. Nothing happens without a mouse.
void MouseInt33(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);

// Front-end side.
void MouseAttach(bool present);
void MouseMoveTo(int x, int y);     // dots, clipped to the range
void MouseButton(int button, bool down);

}  // namespace platform
