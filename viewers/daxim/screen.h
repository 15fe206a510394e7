// The screen and the keys of a run: the graphics screen switched on for the
// pictures, its planes and the text screen cleared, the DOS break flag kept
// off during the file loop, and Ctrl-C and key waits at the console.
#pragma once

namespace daxim {

// 640 x 400 graphics, page 0 shown and drawn, 16-colour analog mode, the
// palette black, the display on.
void DibScreenInit();
void BmpPlanesClear();
// Character words 0, attributes FFE1h (white, shown).
void BmpTextClear();

// The break flag as it was before the run; -1 while none was read.
struct BreakState {
  int saved = -1;
};
void BreakStateCreate(BreakState& state);
void BreakStateSave(BreakState& state);
void BreakOff();
void BreakStateRestore(const BreakState& state);

// Takes one waiting key; true when it is Ctrl-C.
bool ConsoleCtrlCPoll();
void ConsoleKeyFlush();
// Empties the key buffer and waits for a key; true when it is Ctrl-C.
bool ConsoleKeyWait();

}  // namespace daxim
