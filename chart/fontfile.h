// Font files as the font module reads them: files of bitmap-font resources in
// the new executable format, and single font resources in memory.
//
// A font file is outside input: it is checked whole before anything of it is
// used. Nothing here reads outside the bytes it is given; a font resource that
// passes FontResourceCheck can be drawn from without further bounds tests:
// its character table, every glyph it names (width x height in column strips)
// and its face name lie inside its declared size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace chart {

constexpr int kFontHeaderSize = 118;
// A larger file is not taken for a font file.
constexpr size_t kFontFileMaxBytes = size_t(1) << 20;

// The fields of a version 2.0 raster font header the module uses.
struct FontHeader {
  uint16_t version = 0;
  uint32_t size = 0;  // of the whole resource, header included
  uint16_t type = 0;  // 0 raster; others (vector fonts) are skipped
  uint16_t points = 0, vertRes = 0, horizRes = 0, ascent = 0, internalLeading = 0;
  uint8_t charset = 0;  // bit 7 set: no translation of codes 80h-FFh
  uint16_t pixelWidth = 0, pixelHeight = 0, averageWidth = 0, maximumWidth = 0;
  uint8_t first = 0, last = 0, defaultChar = 0;  // defaultChar counts from first
  uint32_t faceOffset = 0;
};
FontHeader FontHeaderParse(const uint8_t* header);  // kFontHeaderSize bytes

enum class FontCheck { Font, Skip, Bad };

// Checks the font resource at the start of bytes (which may run on past it):
// Skip for a header of another version or a non-raster type; Bad, with the
// reason in why, when its size, code range, default character, height, point
// size, character table, a glyph or the face name do not fit; else Font with
// the header and the face name (at most 32 bytes, up to a zero byte).
FontCheck FontResourceCheck(std::span<const uint8_t> bytes, FontHeader& header, std::string& face, std::string& why);

struct FontFileFont {
  size_t position = 0;  // byte offset of the resource in the file
  std::array<uint8_t, kFontHeaderSize> raw{};
  FontHeader header;
  std::string face;
};

// The raster fonts of a font file in resource-table order, up to the first
// one that fails a check. damaged is set, with the reason, when the file is
// not a font file (byte 24 not 40h, the new header, the resource table, its
// alignment shift above 15, a type record or entry outside the file) or when
// a font failed; fonts before the failure are still listed.
struct FontFileScan {
  std::vector<FontFileFont> fonts;
  bool damaged = false;
  std::string why;
};
FontFileScan FontFileRead(std::span<const uint8_t> file);

}  // namespace chart
