// Uncompressed BMP files made from a picture description, for the viewer's
// tests and the demo pictures: the 14-byte file header, the 40-byte
// information header, the colour table and bottom-up rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bmpdemo {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

struct BmpPicture {
  int32_t width = 0, height = 0;
  int bits = 8;                          // 1, 4 or 8 (more: headers only, rows of zeros)
  std::vector<Rgb> colours;              // the colour table, 2^bits entries unless told otherwise
  std::function<int(int x, int y)> dot;  // colour index of a dot, (0, 0) at the top left
};

// The file's bytes. Headers as the format gives them: ClrUsed 0, SizeImage
// the size of the rows, 2835 dots a metre.
std::string BmpBuild(const BmpPicture& picture);

// Header fields patched in place (tests build broken files this way).
void PutLe16(std::string& file, size_t offset, uint16_t value);
void PutLe32(std::string& file, size_t offset, uint32_t value);

}  // namespace bmpdemo
