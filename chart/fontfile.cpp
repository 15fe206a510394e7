/*
 * Finds the bitmap fonts in a font file and checks that each can be read within its bounds.
 * FontFileRead goes from the new header's offset to the resource table and hands each font entry
 * to FontResourceCheck, which parses the header and tests its sizes and offsets against the bytes
 * given. The first failure ends the scan, but fonts already accepted stay in the result.
 */
#include "chart/fontfile.h"

#include <algorithm>
#include <cstring>

#include "db/layout.h"

namespace chart {

namespace {

uint16_t U16(const uint8_t* p) { return db::LoadLe<uint16_t>(reinterpret_cast<const char*>(p)); }
uint32_t U32(const uint8_t* p) { return db::LoadLe<uint32_t>(reinterpret_cast<const char*>(p)); }

constexpr size_t kFaceMax = 32;
constexpr uint16_t kFontType = 0x8008;

}  // namespace

// Reads without a bounds test, so the caller must supply the full header. Some fields start at odd
// offsets, such as 91 and 105, so each is loaded from its own offset rather than through a struct.
FontHeader FontHeaderParse(const uint8_t* h) {
  FontHeader f;
  f.version = U16(h);
  f.size = U32(h + 2);
  f.type = U16(h + 66);
  f.points = U16(h + 68);
  f.vertRes = U16(h + 70);
  f.horizRes = U16(h + 72);
  f.ascent = U16(h + 74);
  f.internalLeading = U16(h + 76);
  f.charset = h[85];
  f.pixelWidth = U16(h + 86);
  f.pixelHeight = U16(h + 88);
  f.averageWidth = U16(h + 91);
  f.maximumWidth = U16(h + 93);
  f.first = h[95];
  f.last = h[96];
  f.defaultChar = h[97];
  f.faceOffset = U32(h + 105);
  return f;
}

FontCheck FontResourceCheck(std::span<const uint8_t> bytes, FontHeader& h, std::string& face, std::string& why) {
  if (bytes.size() < size_t(kFontHeaderSize)) {
    why = "the font header runs past the end";
    return FontCheck::Bad;
  }
  h = FontHeaderParse(bytes.data());
  // Tested before the other fields, so that a font of another kind is passed over instead of being
  // reported as damage.
  if (h.version != 0x0200 || h.type != 0) return FontCheck::Skip;
  auto bad = [&](const char* reason) {
    why = reason;
    return FontCheck::Bad;
  };
  if (h.size < uint32_t(kFontHeaderSize) || h.size > bytes.size()) return bad("the font's size runs past the end");
  if (h.first > h.last) return bad("the first character is above the last");
  if (h.defaultChar > h.last - h.first) return bad("the default character is outside the character range");
  if (h.pixelHeight < 1 || h.pixelHeight > 255) return bad("the pixel height is not 1 to 255");
  if (h.points < 1 || h.points > 255) return bad("the point size is not 1 to 255");
  const size_t count = size_t(h.last - h.first + 1);
  // Codes 32 to 255 give 224 entries of 4 bytes, so their table ends at 118 + 896 = 1014.
  if (kFontHeaderSize + 4 * count > h.size) return bad("the character table runs past the font");
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes.data() + kFontHeaderSize + 4 * i;
    const size_t w = U16(e), p = U16(e + 2);
    // A glyph 12 dots wide and 16 high takes 2 byte columns of 16 bytes each, 32 in all.
    const size_t glyphBytes = (w + 7) / 8 * h.pixelHeight;
    if (p < size_t(kFontHeaderSize) || p + glyphBytes > h.size) return bad("a glyph lies outside the font");
  }
  if (h.faceOffset >= h.size) return bad("the face name lies outside the font");
  const uint8_t* name = bytes.data() + h.faceOffset;
  const size_t room = std::min<size_t>(kFaceMax, h.size - h.faceOffset);
  const size_t len = size_t(std::find(name, name + room, 0) - name);
  // A name with no zero byte in its first 32 bytes is accepted and cut there; with fewer than 32
  // bytes left, a missing zero byte means the name runs out of the font.
  if (len == room && room < kFaceMax) return bad("the face name runs past the font");
  face.assign(reinterpret_cast<const char*>(name), len);
  return FontCheck::Font;
}

FontFileScan FontFileRead(std::span<const uint8_t> file) {
  FontFileScan scan;
  auto fail = [&](const char* reason) {
    scan.damaged = true;
    scan.why = reason;
    return scan;
  };
  const size_t size = file.size();
  const uint8_t* d = file.data();
  if (size > kFontFileMaxBytes) return fail("larger than a font file can be");
  if (size < 64 || d[24] != 0x40) return fail("not a font file");
  const size_t ne = U16(d + 60);
  if (ne + 36 > size) return fail("the new header lies outside the file");
  const size_t table = ne + U16(d + ne + 34);
  if (table + 2 > size) return fail("the resource table lies outside the file");
  const unsigned shift = U16(d + table);
  if (shift > 15) return fail("the resource alignment shift is above 15");
  size_t at = table + 2;
  for (;;) {
    if (at + 2 > size) return fail("the resource table has no end");
    const uint16_t type = U16(d + at);
    if (type == 0) break;
    if (at + 8 > size) return fail("a resource type record runs past the end");
    const size_t count = U16(d + at + 2);
    at += 8;
    if (at + 12 * count > size) return fail("resource entries run past the end");
    for (size_t i = 0; i < count; ++i, at += 12) {
      if (type != kFontType) continue;
      // With a shift of 4, an entry value of 80 means byte 1280. The limit of 15 on the shift
      // keeps the result below 2^31.
      const size_t position = size_t(U16(d + at)) << shift;
      if (position >= size) return fail("a font lies outside the file");
      FontFileFont font;
      std::string why;
      switch (FontResourceCheck(file.subspan(position), font.header, font.face, why)) {
        // Goes on to the next table entry, and the loop step still moves at forward by 12.
        case FontCheck::Skip: continue;
        case FontCheck::Bad: return fail(why.c_str());
        case FontCheck::Font: break;
      }
      font.position = position;
      // The check has proved that the header bytes are present. FontLoad later compares this copy
      // with the file to recognise the font.
      std::memcpy(font.raw.data(), d + position, kFontHeaderSize);
      scan.fonts.push_back(std::move(font));
    }
  }
  return scan;
}

}  // namespace chart
