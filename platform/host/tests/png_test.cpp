/*
 * Encodes a small palette picture, takes it apart again with a minimal reader built on zlib, and
 * compares the parts with the input; the same bytes then go through a file and back. The reader
 * walks the chunks, gathers the compressed data and strips the filter byte of each row. Refusal
 * shows as an empty string from the encoder and as false from the file writer.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/png.h"

namespace platform {
namespace {

// Each byte goes through uint8_t first: a plain char may be signed, and its sign bit would spread
// over the higher bytes.
uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

// A reader just strong enough for the writer's files: chunks with their
// CRCs, the header, the palette and the inflated rows.
struct Decoded {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
  std::string palette;
  std::vector<uint8_t> indexes;
};

Decoded Decode(const std::string& png) {
  Decoded d;
  if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return d;
  std::string idat;
  bool ended = false;
  // An empty chunk takes 12 bytes: length, type and CRC of 4 each.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = Be32(png, at);
    std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, len);
    // The CRC covers type and data but not the length field, hence at + 4 and len + 4.
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4));
    if (crc != Be32(png, at + 8 + len)) return d;
    if (type == "IHDR") {
      d.width = Be32(data, 0);
      d.height = Be32(data, 4);
      d.depth = data[8];
      d.colourType = data[9];
    } else if (type == "PLTE") {
      d.palette = data;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so it is joined before inflating.
      idat += data;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  // A row is one filter byte plus width indexes: 3 x 2 dots inflate to (3 + 1) * 2 = 8 bytes.
  std::vector<uint8_t> raw(size_t(d.width + 1) * d.height);
  uLongf rawLen = uLongf(raw.size());
  if (!ended || uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK ||
      rawLen != raw.size())
    return d;
  for (uint32_t y = 0; y < d.height; ++y) {
    if (raw[y * (d.width + 1)] != 0) return d;
    d.indexes.insert(d.indexes.end(), raw.begin() + y * (d.width + 1) + 1, raw.begin() + (y + 1) * (d.width + 1));
  }
  d.ok = true;
  return d;
}

TEST(Png, IndexedPictureRoundTrips) {
  const uint8_t dots[] = {0, 1, 2, 2, 1, 0};
  const Rgb pal[3] = {{0, 0, 0}, {255, 0, 0}, {1, 2, 3}};
  const std::string png = PngEncodeIndexed(3, 2, dots, pal, 3);
  Decoded d = Decode(png);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 3u);
  EXPECT_EQ(d.height, 2u);
  EXPECT_EQ(d.depth, 8);
  EXPECT_EQ(d.colourType, 3);
  // The explicit length 9 keeps the zero bytes, which would otherwise end the literal at once.
  EXPECT_EQ(d.palette, std::string("\0\0\0\xFF\0\0\1\2\3", 9));
  EXPECT_EQ(d.indexes, std::vector<uint8_t>(dots, dots + 6));

  const std::string path = ::testing::TempDir() + "/png_test.png";
  ASSERT_TRUE(PngWriteFile(path, png));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png);
  std::remove(path.c_str());
}

TEST(Png, RefusesWhatIsNoPicture) {
  const uint8_t dots[] = {0, 3};
  const Rgb pal[3] = {};
  EXPECT_TRUE(PngEncodeIndexed(2, 1, dots, pal, 3).empty());  // index past the palette
  EXPECT_TRUE(PngEncodeIndexed(0, 1, dots, pal, 3).empty());
  EXPECT_TRUE(PngEncodeIndexed(2, 1, dots, pal, 0).empty());
  EXPECT_TRUE(PngEncodeIndexed(2, 1, nullptr, pal, 3).empty());
  EXPECT_FALSE(PngWriteFile(::testing::TempDir() + "/no/such/dir/x.png", "x"));
  EXPECT_FALSE(PngWriteFile(::testing::TempDir() + "/empty.png", ""));
}

}  // namespace
}  // namespace platform
