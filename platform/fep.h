// The Japanese input front end as a device: "MS$KANJI" answers an I/O-control
// read with its entry point, and the entry takes a parameter block.
#pragma once

#include <cstdint>

namespace platform {

// The entry point of "MS$KANJI": block[0] = function (5: mode), block[1] =
// mode word. Mode 0 queries (the word comes back with bit 1 set while the
// front end is on); a mode with bit 15 set switches it on (bit 1 set) or off.
void MsKanjiCall(uint16_t block[2]);
bool FepOn();
void FepPresentSet(bool present);

}  // namespace platform
