// The picture object of a run and the BMP headers it reads: the 14-byte file
// header and the 40-byte information header, the displayable test, the
// caption and the header dump.
#pragma once

#include <cstdint>
#include <string>

#include "viewers/daxim/reader.h"

namespace daxim {

constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr int kHeadersSize = 54;
constexpr size_t kNameLimit = 130;  // a name this long or longer is refused

struct BmpFileHeader {
  uint16_t type = 0;
  uint32_t size = 0;
  uint16_t reserved1 = 0, reserved2 = 0;
  uint32_t offBits = 0;
};

struct BmpInfoHeader {
  uint32_t size = 0;
  int32_t width = 0, height = 0;
  uint16_t planes = 0, bitCount = 0;
  uint32_t compression = 0, sizeImage = 0;
  uint32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  uint32_t clrUsed = 0, clrImportant = 0;
};

// One for the whole run; the reduced table keeps its entries from picture
// to picture.
struct DibHeader {
  BmpFileHeader file;
  BmpInfoHeader info;
  std::string name;
  uint32_t colourCount = 0;
  uint8_t colourTable[256][4] = {};  // blue, green, red, 0
  uint8_t reduced[16][3] = {};       // blue, green, red of the normal 256-colour palette
  int16_t entryMap[256] = {};        // the slot of each colour index while the palette is chosen, -1 none
  DibReader reader;
};

// 1 when the file is read and is a BMP ("BM"), 0 otherwise; the name is
// kept for the drawing, the caption and the dump.
int DibHeaderRead(DibHeader& picture, const std::string& name);
int DibDisplayableTest(const DibHeader& picture);
// The caption line "%s (%ld*%ld/%ld)\r\n" and the header dump, as bytes for
// the console.
std::string DibCaptionText(const DibHeader& picture);
std::string DibHeaderDumpText(const DibHeader& picture);

}  // namespace daxim
