// The zodiac pictures (NEZUMI.12S, ...): printer bit-image bands exactly as
// the cover sends them, with no header. Band b (from 1) is the kBandBytes
// bytes from kBandBytes * (b - 1) on: one byte a dot column of an 8-dot band,
// bit 0 the top dot. A file of L bytes gives ceil(L / kBandBytes) bands, at
// most kPictureBandsMax: bytes beyond kPictureBytesMax are never read, and a
// short last band is padded with zero bytes. Any length and any bytes are a
// picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cover {

constexpr int kBandBytes = 600;
constexpr int kPictureBandsMax = 54;
constexpr int kPictureBytesMax = kBandBytes * kPictureBandsMax;

// The bands of a picture's bytes, each kBandBytes long.
std::vector<std::string> PictureBands(std::string_view bytes);

// The bands of a picture file (a DOS path), opened for reading only. None when
// it is missing, a directory, or cannot be read to its end.
std::vector<std::string> ZodiacPictureRead(const std::string& dosPath);

}  // namespace cover
