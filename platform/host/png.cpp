/*
 * Builds an indexed PNG in memory and writes finished bytes to disk. The encoder checks its
 * arguments, deflates the rows with zlib and wraps header, palette and data in checksummed chunks.
 * Failure is an empty string, which the writer refuses, so the two can be chained without a test
 * between them.
 */
#include "platform/host/png.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

void Be32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
  // The length counts the data alone, but the CRC covers type and data, hence the joined body. An
  // empty IEND has length 0 and a CRC over four bytes.
  Be32(out, uint32_t(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

std::string PngEncodeIndexed(int width, int height, const uint8_t* indexes, const Rgb* palette,
                             int paletteSize) {
  if (width <= 0 || height <= 0 || width > 1 << 14 || height > 1 << 14 || !indexes || !palette ||
      paletteSize < 1 || paletteSize > 256)
    return {};
  const size_t n = size_t(width) * size_t(height);
  // Checked before any output, since a dot past the palette would make the file invalid.
  for (size_t i = 0; i < n; ++i)
    if (indexes[i] >= paletteSize) return {};

  // Every row with filter type 0.
  std::vector<uint8_t> raw;
  raw.reserve(n + size_t(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), indexes + size_t(y) * width, indexes + size_t(y + 1) * width);
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Be32(ihdr, uint32_t(width));
  Be32(ihdr, uint32_t(height));
  ihdr += char(8);  // bit depth
  ihdr += char(3);  // indexed colour
  // Compression, filter and interlace methods, all 0.
  ihdr += std::string(3, '\0');
  Chunk(out, "IHDR", ihdr);
  std::string plte;
  for (int i = 0; i < paletteSize; ++i) {
    plte += char(palette[i].r);
    plte += char(palette[i].g);
    plte += char(palette[i].b);
  }
  Chunk(out, "PLTE", plte);
  // compress2 has lowered packedSize to the real length; the vector itself is still as long as the
  // bound.
  Chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  Chunk(out, "IEND", {});
  return out;
}

bool PngWriteFile(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that it runs even after a short write, and its result counts because
  // buffered bytes may fail only then.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace platform
