/*
 * Reads a pattern file from a pack member in one forward pass: header, palette, then the patterns,
 * each turned from packed dots into four bit planes and registered. Nothing can be read twice or
 * skipped, so each part must be consumed in full before the next.
 */
#include "saver/bfnt.h"

#include <cstring>

#include "base/bytes.h"
#include "platform/graphics.h"
#include "saver/memory.h"
#include "saver/pack.h"
#include "saver/sprite.h"

namespace saver {

namespace {

struct BfntShape {
  int bits = 0, width = 0, height = 0, first = 0, last = 0;
  bool palette = false;
};

bool HeaderTaken(const uint8_t* h, BfntShape& s) {
  if (std::memcmp(h, "BFNT\x1A", 5) != 0 || h[7] != 0 || base::LoadLe<uint32_t>(h + 28) != 0) return false;
  s.palette = h[5] & 0x80;
  s.bits = (h[5] & 0x7F) + 1;
  s.width = base::LoadLe<uint16_t>(h + 8);
  s.height = base::LoadLe<uint16_t>(h + 10);
  s.first = base::LoadLe<uint16_t>(h + 12);
  s.last = base::LoadLe<uint16_t>(h + 14);
  // The width limit of 2040 dots makes 255 bytes a row, which fits the byte that PatternRegister's
  // size word has for it.
  return s.bits == 4 && s.width % 8 == 0 && s.width >= 8 && s.width <= 2040 && s.height % 8 == 0 && s.height >= 8 &&
         s.height <= 255 && s.first <= s.last && s.last - s.first + 1 <= kKitSlots;
}

// Each return after the member is open goes through here, so the member is closed on success and
// failure alike; buffer is null until it has been allocated.
int Finish(PackMember* m, void* buffer, int result) {
  FarFree(buffer);
  PackClose(m);
  return result;
}

}  // namespace

int BfntLoad(const std::string& path, const std::string& name, int key, int paletteFlag) {
  PackMember* m = PackMemberOpen(path, name, key);
  if (!m) return kBfntNotOpened;
  uint8_t header[kBfntHeaderSize] = {};
  BfntShape s;
  if (PackRead(header, int(sizeof header), m) < int(sizeof header) || !HeaderTaken(header, s))
    return Finish(m, nullptr, kBfntBadFile);
  if (s.palette) {
    for (int entry = 0; entry < (1 << s.bits); ++entry) {
      uint8_t bgr[3];
      if (PackRead(bgr, 3, m) < 3) return Finish(m, nullptr, kBfntBadFile);
      // The entry is read even when the palette is not wanted, because the patterns come after it.
      if (!paletteFlag) continue;
      platform::OutPort(platform::port::Palette0, uint8_t(entry));
      platform::OutPort(platform::port::Palette1, uint8_t(bgr[2] >> 4));
      platform::OutPort(platform::port::Palette2, uint8_t(bgr[1] >> 4));
      platform::OutPort(platform::port::Palette3, uint8_t(bgr[0] >> 4));
    }
  }
  const int rowBytes = s.width / 8;
  const size_t plane = size_t(rowBytes) * size_t(s.height);
  auto* buffer = static_cast<uint8_t*>(FarAlloc(size_t(s.bits) * plane));
  if (!buffer) return Finish(m, nullptr, kBfntNoMemory);
  for (int number = s.first; number <= s.last; ++number) {
    // The loops below only set bits, so dots of the previous pattern would show through without
    // this.
    std::memset(buffer, 0, size_t(s.bits) * plane);
    for (int row = 0; row < s.height; ++row) {
      for (int column = 0; column < rowBytes; ++column) {
        uint8_t four[4];
        if (PackRead(four, 4, m) < 4) return Finish(m, buffer, kBfntBadFile);
        const size_t at = size_t(row) * size_t(rowBytes) + size_t(column);
        for (int dot = 0; dot < 8; ++dot) {
          // Four bytes hold eight dots. A first byte of 50h sets bit 80h in planes 0 and 2 for the
          // leftmost dot.
          const int nibble = dot % 2 == 0 ? four[dot / 2] >> 4 : four[dot / 2] & 0x0F;
          for (int p = 0; p < s.bits; ++p)
            if (nibble & (1 << p)) buffer[plane * size_t(p) + at] |= uint8_t(0x80 >> dot);
        }
      }
    }
    // The size word has the bytes a row in its high byte and the height in its low byte: 16 by 16
    // dots is 2 * 256 + 16 = 528.
    const int registered = PatternRegister(rowBytes * 256 + s.height, buffer);
    if (registered < 0) return Finish(m, buffer, registered);
  }
  return Finish(m, buffer, s.last - s.first + 1);
}

}  // namespace saver
