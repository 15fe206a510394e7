// The saver's input: keys held down read from the BIOS key-state table (so
// a held key counts, not only a typed one), up to two joypads on the sound
// board's SSG or on a separate pad interface, the keyboard buffer, and the
// PC-98 console service for the closing messages.
//
// InputRecord words (non-zero while one of their keys or buttons is down):
//   0 up     up arrow, K, ten-key 7 8 9, pad 1 up
//   1 down   down arrow, J, ten-key 1 2 3, pad 1 down
//   2 left   left arrow, H, ten-key 7 4 1, pad 1 left
//   3 right  right arrow, L, ten-key 9 6 3, pad 1 right
//   4 A      space, Z, pad 1 button A
//   5 B      return, X, pad 1 button B
//   6 shift  SHIFT
//   7 Q      Q
//   8-13     the second player's up, down, left, right, A, B: pad 2
//   14, 15   always 0
// (The saver's reading: one player on the keys and pad 1, pad 2 apart.)
//
// The SSG waits for its busy bit a bounded number of reads: a machine
// without the sound board reads FFh there, and its probe then fails instead
// of waiting for ever.
#pragma once

#include <cstdint>

namespace saver {

struct InputRecord {
  int16_t words[16] = {};
};
enum InputWord { kInUp, kInDown, kInLeft, kInRight, kInA, kInB, kInShift, kInQ };

constexpr uint8_t kPadSsg = 0x01, kPadInterface = 0x02;

// mode 0 probes the SSG, 1 takes it as there, 2 leaves it out; the pad
// interface is always probed. 1 when the SSG pad port is set up.
int InputInit(int mode);
// Fills the record; the ESC key's state (non-zero while it is down).
int InputRead(InputRecord& record);
void PadRead(InputRecord& record);
// The pad flags (kPadSsg, kPadInterface) and the interface's port, 0 when none.
int PadFlags();
uint16_t PadInterfacePort();

void SsgRegisterWrite(int reg, int value);
int SsgRegisterRead(int reg);
// true when the interface answers at port p (it is then kept).
bool PadInterfaceProbe(uint16_t p);

// The keyboard buffer: a key waiting, and the scan code of the key taken.
bool KeyWaiting();
int KeyRead();

// Prints a NUL-terminated text through the PC-98 console service, which
// prints up to a "$": the "$" stands on the NUL for the call only.
void ConsoleStringPrint(char* text);

}  // namespace saver
