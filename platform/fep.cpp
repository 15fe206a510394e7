#include "platform/fep.h"

#include "platform/machine.h"

namespace platform {

void MsKanjiCall(uint16_t block[2]) {
  FepState& f = M().fep;
  if (!f.present || block[0] != 5) return;
  uint16_t mode = block[1];
  if (mode == 0) {
    // Query: the mode word as a switch would have set it.
    block[1] = f.on ? 0x000A : 0x0001;
  } else if (mode & 0x8000) {
    f.on = (mode & 0x0002) ? 1 : 0;
    ++f.switches;  // every switch request counts, whether it changes the state or not
  }
}

bool FepOn() { return M().fep.on != 0; }

void FepPresentSet(bool present) { M().fep.present = present ? 1 : 0; }

}  // namespace platform
