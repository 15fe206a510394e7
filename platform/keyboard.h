// Keyboard BIOS (INT 18h), the key-state table and the BASIC key reader.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// PC-9801 scan codes of the keys the front ends map.
namespace scan {
constexpr uint8_t Esc = 0x00, One = 0x01, Zero = 0x0A, Minus = 0x0B, Bs = 0x0E, Tab = 0x0F;
constexpr uint8_t Q = 0x10, P = 0x19, Enter = 0x1C, A = 0x1D, L = 0x25, Z = 0x29, M = 0x2F;
constexpr uint8_t Space = 0x34, Xfer = 0x35, RollUp = 0x36, RollDown = 0x37, Ins = 0x38, Del = 0x39;
constexpr uint8_t Up = 0x3A, Left = 0x3B, Right = 0x3C, Down = 0x3D, HomeClr = 0x3E, Help = 0x3F;
constexpr uint8_t PadMinus = 0x40, PadSlash = 0x41, Pad7 = 0x42, Pad0 = 0x4E;
constexpr uint8_t Stop = 0x60, Copy = 0x61, F1 = 0x62, F10 = 0x6B;
constexpr uint8_t ShiftKey = 0x70, CapsKey = 0x71, KanaKey = 0x72, GrphKey = 0x73, CtrlKey = 0x74;
// Keys the front ends add for the IBM-style keys the programs read.
constexpr uint8_t End = 0x3F;  // HELP plays End
// Keys a PC-9801 does not have: private codes outside the key-state table.
constexpr uint8_t ShiftTab = 0x80, CtrlHome = 0x81, CtrlEnd = 0x82;
}  // namespace scan

// The main-keyboard scan code of an ASCII character (letters either case,
// digits, the symbols of the PC-9801 layout, CR, Tab, BS, Esc, blank); 0 for
// any other byte.
uint8_t ScanCodeOfChar(uint8_t character);

// INT 18h AH=01h: whether a key waits (it stays in the buffer). A poll point
// when none waits.
bool KeyWaiting();
// INT 18h AH=00h: takes the next key word (scan << 8 | character), waiting
// through poll points while the buffer is empty.
uint16_t KeyRead();
// Takes the next key word when one waits; no poll point (for callers that
// poll themselves, as the DOS console does).
bool KeyTake(uint16_t& word);
// The next key word without taking it; no poll point.
bool KeyPeek(uint16_t& word);
// INT 18h AH=02h: the shift-state byte.
uint8_t ShiftState();
// The BIOS key-state table: bit (scan & 7) of byte (scan >> 3) is set while
// the key is down. The window sets it from real presses and releases; the
// terminal and headless runs, which see only typed words, set a key's bit
// when its word is pushed and clear it when the word leaves the buffer (read
// or flushed) or kTypedKeyMs later.
uint8_t KeyStateByte(int index);
constexpr uint64_t kTypedKeyMs = 100;

// The key reader (INKEY$): "" when no key waits (a poll point), a one-character
// string for an ordinary key (two bytes for a double-byte character typed
// through the input front end: a lead byte and a trail byte pushed with scan
// code 0; a key with a scan code is always one byte, so a GRPH graphic code
// stays alone), or a zero byte and a key code (ExtendedKey)
// for special keys: 48h up, 50h down, 4Bh left, 4Dh right, 47h Home, 4Fh End,
// 49h page up, 51h page down, 52h Insert, 53h Delete, 75h Ctrl+End,
// 77h Ctrl+Home, 0Fh Shift+Tab, 3Bh..44h f1..f10.
std::string Inkey();

// Front-end side.
void KeyPush(uint8_t scanCode, uint8_t character);
// A special key by its ExtendedKey code (pushed with its PC-9801 scan code
// and character 0; codes without a key are ignored).
void KeyPushExtended(uint8_t extendedCode);
// The scan code that stands for an ExtendedKey code; 0 when none does.
// ROLL UP plays page down and ROLL DOWN page up (the text moves up, the view
// on to the next page); HOME/CLR plays Home, HELP plays End.
uint8_t ScanCodeOfExtended(uint8_t extendedCode);
// Typed text in Shift-JIS: every byte becomes a key word (scan code 0 for
// bytes of double-byte characters, ScanCodeOfChar for the others).
void KeyPushText(const std::string& sjis);
void ShiftSet(uint8_t bits, bool down);
void KeyStateSet(uint8_t scanCode, bool down);
void KeyBufferClear();

}  // namespace platform
