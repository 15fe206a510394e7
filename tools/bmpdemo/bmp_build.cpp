/*
 * Lays out an indexed BMP file in one string: headers by fixed offset, then the colour table and
 * the rows appended behind them. The header fields are written in rising order through PutLe,
 * which lengthens the string as it goes, so the appended parts start at byte 54.
 */
#include "tools/bmpdemo/bmp_build.h"

#include "base/bytes.h"

namespace bmpdemo {

template <typename T>
void PutLe(std::string& file, size_t offset, T value) {
  // A field inside the file leaves its length alone, which is what patching a finished file needs.
  if (file.size() < offset + sizeof(T)) file.resize(offset + sizeof(T), '\0');
  base::StoreLe<T>(file.data() + offset, value);
}

void PutLe16(std::string& file, size_t offset, uint16_t value) { PutLe(file, offset, value); }
void PutLe32(std::string& file, size_t offset, uint32_t value) { PutLe(file, offset, value); }

std::string BmpBuild(const BmpPicture& p) {
  // Rounds the row up to whole 4-byte units: 10 dots of 1 bit give (10 + 31) / 32 * 4 = 4 bytes.
  const int64_t rowBytes = (int64_t(p.width) * p.bits + 31) / 32 * 4;
  const uint32_t tableBytes = uint32_t(4 * p.colours.size());
  const uint32_t offBits = 54 + tableBytes;
  const uint32_t imageBytes = uint32_t(rowBytes * p.height);
  std::string f;
  PutLe16(f, 0, 0x4D42);
  PutLe32(f, 2, offBits + imageBytes);
  PutLe32(f, 6, 0);
  PutLe32(f, 10, offBits);
  PutLe32(f, 14, 40);
  PutLe32(f, 18, uint32_t(p.width));
  PutLe32(f, 22, uint32_t(p.height));
  PutLe16(f, 26, 1);
  PutLe16(f, 28, uint16_t(p.bits));
  PutLe32(f, 30, 0);
  PutLe32(f, 34, imageBytes);
  PutLe32(f, 38, 2835);
  PutLe32(f, 42, 2835);
  PutLe32(f, 46, 0);
  PutLe32(f, 50, 0);
  for (const Rgb& c : p.colours) {
    f += char(c.b);
    f += char(c.g);
    f += char(c.r);
    f += '\0';
  }
  for (int32_t y = p.height - 1; y >= 0; --y) {
    std::string row(size_t(rowBytes), '\0');
    // Only indexed dots are drawn; deeper pictures (tests of refused files) keep zero rows.
    for (int32_t x = 0; p.bits <= 8 && x < p.width; ++x) {
      int index = p.dot ? p.dot(x, y) : 0;
      int64_t bit = int64_t(x) * p.bits;
      uint8_t& b = reinterpret_cast<uint8_t&>(row[size_t(bit / 8)]);
      // The left dot takes the high bits: at 4 bits a dot, dot 0 is shifted by 4 and dot 1 by 0.
      // The mask below keeps a too large index out of its neighbour's bits.
      int shift = 8 - p.bits - int(bit % 8);
      b = uint8_t(b | ((index & ((1 << p.bits) - 1)) << shift));
    }
    f += row;
  }
  return f;
}

}  // namespace bmpdemo
