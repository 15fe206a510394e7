#include "saver/sprite.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/reset.h"
#include "saver/memory.h"

namespace saver {

namespace {

// A registered pattern: its mask (a bit set where any plane is), then the
// four planes, each rowBytes x height bytes.
struct Pattern {
  uint8_t* bytes = nullptr;
  int rowBytes = 0, height = 0;
};

struct Kit {
  Pattern slots[kKitSlots];
  int count = 0;
};

Kit& K() {
  static Kit k;
  return k;
}

void KitReset() {
  for (int i = 0; i < K().count; ++i) FarFree(K().slots[i].bytes);
  K() = Kit{};
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.sprite", platform::ResetLayer::Program, KitReset);

constexpr int kPitch = platform::kGraphicsPitch;

}  // namespace

int PatternRegister(int size, const uint8_t* data) {
  Kit& k = K();
  if (k.count >= kKitSlots) return kKitFull;
  const int rowBytes = (size >> 8) & 0xFF, height = size & 0xFF;
  const size_t plane = size_t(rowBytes) * size_t(height);
  auto* bytes = static_cast<uint8_t*>(FarAlloc(plane * 5));
  if (!bytes) return kKitNoMemory;
  std::memcpy(bytes + plane, data, plane * 4);
  for (size_t i = 0; i < plane; ++i)
    bytes[i] = uint8_t(data[i] | data[plane + i] | data[2 * plane + i] | data[3 * plane + i]);
  k.slots[k.count] = Pattern{bytes, rowBytes, height};
  return k.count++;
}

int PatternsRegistered() { return K().count; }

void SpritePut(int x, int y, int pattern) {
  const Kit& k = K();
  if (pattern < 0 || pattern >= k.count) return;
  const Pattern& p = k.slots[pattern];
  const size_t plane = size_t(p.rowBytes) * size_t(p.height);
  const int shift = x & 7;
  const int firstColumn = x >> 3;  // an arithmetic shift: x below 0 gives the column left of 0
  // Straight into the planes, as with the charger off; the page swap that
  // follows every frame tells the front end.
  const int page = platform::DrawPage();
  uint8_t* planes[4];
  for (int i = 0; i < 4; ++i) planes[i] = platform::GraphicsPlane(page, i);
  const bool intensity = platform::BiosGraphicsFlags() & 0x04;
  for (int row = 0; row < p.height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= platform::kGraphicsHeight) continue;
    const size_t at = size_t(row) * size_t(p.rowBytes);
    // Each pattern byte spreads over two screen bytes when x is not on a byte.
    for (int b = 0; b <= p.rowBytes; ++b) {
      const int column = firstColumn + b;
      if (column < 0 || column >= kPitch) continue;
      auto spread = [&](const uint8_t* src) {
        const unsigned left = b > 0 ? src[at + size_t(b) - 1] : 0;
        const unsigned right = b < p.rowBytes ? src[at + size_t(b)] : 0;
        return uint8_t(((left << 8 | right) >> shift) & 0xFF);
      };
      const uint8_t mask = spread(p.bytes);
      if (!mask) continue;
      const size_t offset = size_t(sy) * kPitch + size_t(column);
      for (int i = 0; i < (intensity ? 4 : 3); ++i) {
        uint8_t& d = planes[i][offset];
        d = uint8_t((d & ~mask) | (spread(p.bytes + plane * size_t(i + 1)) & mask));
      }
    }
  }
}

}  // namespace saver
