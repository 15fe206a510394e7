// The cover pictures coverpic makes: a sign drawn as a bitmap, and a bitmap
// turned into the bands of a picture file (cover/picture.h).
#pragma once

#include <string>

#include "tools/coverpic/pbm.h"

namespace coverpic {

// The largest picture a file holds: a band is 600 dot columns of 8 dots, and a
// file at most 54 bands.
constexpr int kPictureWidthMax = 600;
constexpr int kPictureHeightMax = 432;

// The picture file's bytes: ceil(height / 8) bands, each 600 bytes, one byte
// a dot column (columns past the width are 0), bit 0 the top dot of the band
// (dots past the height are 0). The bitmap must fit the limits above.
std::string PictureFileBytes(const Bitmap& picture);

// The sign (1 to 12, as the cover lists them) by its picture file's name
// without ".12S", in either case; 0 for none.
int SignOfName(const std::string& name);
// The sign's kanji from the font ROM, enlarged, in a double frame: 384 x 432
// dots. False with the reason when the font ROM has no pattern for it.
bool SignDraw(int sign, Bitmap& out, std::string& reason);

}  // namespace coverpic
