/*
 * Makes the cover's pictures in two independent steps: SignDraw enlarges a 16-dot font pattern
 * into a framed Bitmap, and PictureFileBytes regroups a Bitmap's lines into bands of eight.
 * SignOfName supplies the number SignDraw takes; the tables of names and files come from the cover
 * code.
 */
#include "tools/coverpic/picture.h"

#include "base/text.h"
#include "cover/cover.h"
#include "cover/picture.h"
#include "platform/fontrom.h"
#include "platform/sjis.h"

namespace coverpic {

// Ties the header's plain numbers to the cover's own constants, so a change on one side alone
// stops the build.
static_assert(kPictureWidthMax == cover::kBandBytes && kPictureHeightMax == 8 * cover::kPictureBandsMax);

namespace {

constexpr int kWidth = 384, kHeight = 432;
constexpr int kScale = 20;  // the 16-dot pattern becomes 320 dots square

// x1 and y1 lie just outside the rectangle. Nothing is clipped, so callers must stay within the
// bitmap.
void Fill(Bitmap& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) b.Set(x, y, 1);
}

// A frame of the given thickness inside the rectangle.
void Frame(Bitmap& b, int x0, int y0, int x1, int y1, int thick) {
  Fill(b, x0, y0, x1, y0 + thick);
  Fill(b, x0, y1 - thick, x1, y1);
  Fill(b, x0, y0, x0 + thick, y1);
  Fill(b, x1 - thick, y0, x1, y1);
}

}  // namespace

std::string PictureFileBytes(const Bitmap& picture) {
  const int bands = (picture.height + 7) / 8;
  std::string bytes(size_t(bands) * cover::kBandBytes, '\0');
  // Dot (2, 8) falls in band 8 / 8 = 1, so it sets bit 0 of byte 600 + 2 = 602.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y)) bytes[size_t(y / 8) * cover::kBandBytes + size_t(x)] |= char(1 << (y % 8));
  return bytes;
}

int SignOfName(const std::string& name) {
  for (int sign = 1; sign <= cover::kZodiacSigns; ++sign) {
    const std::string& file = cover::ZodiacPictureFiles()[sign];
    // Only the part before the dot is compared, so a name given with its extension finds no sign.
    if (base::AsciiUpper(name) == file.substr(0, file.find('.'))) return sign;
  }
  return 0;
}

bool SignDraw(int sign, Bitmap& out, std::string& reason) {
  // The sign's kanji is the first character of its name in the list.
  const std::string& name = cover::ZodiacNames()[sign];
  // The first byte is the high one. Both pass through uint8_t because a signed char above 7Fh
  // would spread its sign over the other bits.
  const uint16_t jis = platform::SjisToJis(uint16_t(uint8_t(name[0]) << 8 | uint8_t(name[1])));
  uint8_t pattern[32];
  if (!platform::KanjiPattern(jis, pattern)) {
    reason = "the font ROM has no pattern for " + platform::SjisToUtf8(name.substr(0, 2)) +
             " (is the unifont package installed?)";
    return false;
  }
  Bitmap b = BitmapBlank(kWidth, kHeight);
  Frame(b, 0, 0, kWidth, kHeight, 4);
  Frame(b, 10, 10, kWidth - 10, kHeight - 10, 1);
  // Centres the 320-dot square: x0 = (384 - 320) / 2 = 32 and y0 = (432 - 320) / 2 = 56. Each
  // pattern row is two bytes, bit 7 at the left.
  const int x0 = (kWidth - 16 * kScale) / 2, y0 = (kHeight - 16 * kScale) / 2;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if (pattern[2 * row + col / 8] & (0x80 >> (col % 8)))
        Fill(b, x0 + col * kScale, y0 + row * kScale, x0 + (col + 1) * kScale, y0 + (row + 1) * kScale);
  out = std::move(b);
  return true;
}

}  // namespace coverpic
