// The sound board's SSG as the games and the saver reach it: its sixteen
// registers through the address port 188h and the data port 18Ah, and its
// I/O port A as the joypad port (register 15 bit 6 chooses pad 1 or pad 2).
//
// What a caller may rely on:
//   - The board is there at power-on (a test removes it): reading 188h gives
//     the status, never busy (bit 7 clear); reading 18Ah gives the register
//     last selected, which writing 18Ah sets. Without the board both ports
//     read FFh and writes are lost, as for every port with nothing behind it.
//   - Register 14 read while register 7 makes port A an input (bit 6 clear)
//     gives the chosen pad, low active: bits 0-5 up, down, left, right,
//     A, B clear while held, bits 6 and 7 set. Pads start released.
//   - Port 5Fh (the I/O wait) takes any write and does nothing.
#pragma once

#include <cstdint>

namespace platform {

namespace port {
constexpr uint16_t SsgAddress = 0x188;  // write: register number; read: status
constexpr uint16_t SsgData = 0x18A;
constexpr uint16_t IoWait = 0x5F;
}  // namespace port

// Pad bits as held (1 = down).
constexpr uint8_t kPadUp = 0x01, kPadDown = 0x02, kPadLeft = 0x04, kPadRight = 0x08, kPadA = 0x10, kPadB = 0x20;

// Test settings.
void SoundBoardSet(bool present);
// pad 0 or 1 (pad 1, pad 2): the buttons held now.
void PadSet(int pad, uint8_t held);

// The ports, as OutPort and InPort reach them.
bool SoundPort(uint16_t portNo);
void SoundPortOut(uint16_t portNo, uint8_t value);
uint8_t SoundPortIn(uint16_t portNo);

}  // namespace platform
