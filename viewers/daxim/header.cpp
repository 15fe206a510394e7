/*
 * Reads the two headers at the start of a BMP file, works out the colour count and describes the
 * picture as text. DibHeaderRead has to succeed first, as it fills the record that the other
 * functions only read. Whether a picture can be shown is tested apart from the reading, so one
 * that cannot be shown can still be captioned and dumped. DOS errors do not leave DibHeaderRead;
 * they become a result of 0.
 */
#include "viewers/daxim/header.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/bytes.h"
#include "platform/doshandle.h"
#include "platform/errors.h"

namespace daxim {

namespace {

// The colour figure of the caption, from BitCount.
long ColourFigure(uint16_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return 16777216;
    default: return 0;
  }
}

// The numbers of the dump as the formats' C types hold them on the machine:
// "%d" a 16-bit int, "%ld" a 32-bit long.
long L(uint32_t v) { return long(int32_t(v)); }
// A stored FFFFh is therefore shown as -1.
int I(uint16_t v) { return int(int16_t(v)); }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // vsnprintf returns the length the full text would have, which can exceed the buffer; at most
  // 255 bytes are really there.
  return n < 0 ? std::string() : std::string(buf, std::min(size_t(n), sizeof buf - 1));
}

// The 14 + 40 bytes at the start of the file.
void HeadersDecode(const uint8_t* b, BmpFileHeader& file, BmpInfoHeader& info) {
  file.type = base::LoadLe<uint16_t>(b + 0);
  file.size = base::LoadLe<uint32_t>(b + 2);
  file.reserved1 = base::LoadLe<uint16_t>(b + 6);
  file.reserved2 = base::LoadLe<uint16_t>(b + 8);
  file.offBits = base::LoadLe<uint32_t>(b + 10);
  info.size = base::LoadLe<uint32_t>(b + 14);
  // Width and height are signed, so a negative height stays negative here.
  info.width = int32_t(base::LoadLe<uint32_t>(b + 18));
  info.height = int32_t(base::LoadLe<uint32_t>(b + 22));
  info.planes = base::LoadLe<uint16_t>(b + 26);
  info.bitCount = base::LoadLe<uint16_t>(b + 28);
  info.compression = base::LoadLe<uint32_t>(b + 30);
  info.sizeImage = base::LoadLe<uint32_t>(b + 34);
  info.xPelsPerMeter = base::LoadLe<uint32_t>(b + 38);
  info.yPelsPerMeter = base::LoadLe<uint32_t>(b + 42);
  info.clrUsed = base::LoadLe<uint32_t>(b + 46);
  info.clrImportant = base::LoadLe<uint32_t>(b + 50);
}

}  // namespace

int DibHeaderRead(DibHeader& picture, const std::string& name) {
  // Refused before anything in the record changes. Later failures leave the new name in it, and a
  // wrong type the new headers too.
  if (name.size() >= kNameLimit) return 0;
  picture.name = name;
  int handle = -1;
  uint8_t bytes[kHeadersSize];
  size_t got = 0;
  try {
    handle = platform::HandleOpen(name, platform::HandleAccess::Read);
    got = platform::HandleRead(handle, bytes, sizeof bytes);
  } catch (const platform::BasicError&) {
    got = 0;
  }
  // The handle is still -1 when the open failed. When only the read failed it is closed here, and
  // an error in closing does not spoil headers already read.
  if (handle >= 0) {
    try {
      platform::HandleClose(handle);
    } catch (const platform::BasicError&) {
    }
  }
  if (got < sizeof bytes) return 0;
  HeadersDecode(bytes, picture.file, picture.info);
  if (picture.file.type != kBmpType) return 0;
  // A count of 0 in the file means the full palette of the bit depth, so 8 bits give 256. At 24
  // bits it stays 0, which DibDisplayableTest refuses.
  uint32_t count = picture.info.clrUsed;
  if (count == 0) {
    switch (picture.info.bitCount) {
      case 1: count = 2; break;
      case 4: count = 16; break;
      case 8: count = 256; break;
      default: break;
    }
  }
  picture.colourCount = count;
  return 1;
}

int DibDisplayableTest(const DibHeader& picture) {
  const BmpFileHeader& f = picture.file;
  const BmpInfoHeader& i = picture.info;
  uint32_t count = picture.colourCount;
  // Each bit count draws only the colour count that is its own.
  bool agree = (i.bitCount == 1 && count == 2) || (i.bitCount == 4 && count == 16) || (i.bitCount == 8 && count == 256);
  // The dots must start right after headers and palette, at 4 bytes a colour: 62 for 2 colours,
  // 118 for 16, 1078 for 256. Only the low 16 bits of the compression are tested.
  bool ok = f.size != 0 && i.size == 40 && i.width != 0 && i.height != 0 && agree &&
            f.offBits == uint32_t(54 + 4 * count) && (i.compression & 0xFFFF) == 0;
  return ok ? 1 : 0;
}

std::string DibCaptionText(const DibHeader& picture) {
  return Format("%s (%ld*%ld/%ld)\r\n", picture.name.c_str(), long(picture.info.width), long(picture.info.height),
                ColourFigure(picture.info.bitCount));
}

std::string DibHeaderDumpText(const DibHeader& picture) {
  const BmpFileHeader& f = picture.file;
  const BmpInfoHeader& i = picture.info;
  const std::string dashes = "------------------+-------------------------------------\r\n";
  std::string s = "\r\n" + DibCaptionText(picture);
  s += dashes;
  s += " BITMAPFILEHEADER |           BITMAPINFOHEADER          \r\n";
  s += dashes;
  // The type was loaded low byte first, so its low byte is the file's first letter and is printed
  // first.
  s += Format(" Type        '%c%c' | Size    %6ld  Compression  %6ld\r\n", char(f.type & 0xFF), char(f.type >> 8),
              L(i.size), L(i.compression));
  s += Format(" Size      %6ld | Width   %6ld  SizeImage    %6ld\r\n", L(f.size), long(i.width), L(i.sizeImage));
  s += Format(" Reserved1  %5d | Height  %6ld  XPels/Meter  %6ld\r\n", I(f.reserved1), long(i.height),
              L(i.xPelsPerMeter));
  s += Format(" Reserved2  %5d | Planes   %5d  YPels/Meter  %6ld\r\n", I(f.reserved2), I(i.planes),
              L(i.yPelsPerMeter));
  s += Format(" OffBits   %6ld | BitCount %5d  ClrUsed      %6ld\r\n", L(f.offBits), I(i.bitCount), L(i.clrUsed));
  s += Format("                  |                 ClrImportant %6ld\r\n", L(i.clrImportant));
  s += dashes;
  return s;
}

}  // namespace daxim
