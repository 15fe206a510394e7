// The vertical retrace as the saver times its frames: a counter of the
// retraces since it was hooked (or last cleared), and waits for the next.
//
// The machine's retrace clock stands for the retrace interrupt: hooking
// remembers where the clock is, so no vector changes hands and nothing needs
// putting back. Counts are 16 bits, as the interrupt handler keeps them.
#pragma once

#include <cstdint>

namespace saver {

// 0, or 1 when hooked already.
int VsyncHook();
// 0, or 1 when not hooked.
int VsyncUnhook();
bool VsyncHooked();
// Hooked: until the counter changes. Not hooked: until the display
// controller's status shows the next retrace begin.
void VsyncWait();
// The retraces since the hook or the last clear; a poll point.
uint16_t VsyncCountGet();
void VsyncCountClear();

}  // namespace saver
