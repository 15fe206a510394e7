/*
 * Draws characters with an outline font through FreeType, giving each inked dot to a callback. A
 * single font object is loaded on first use and shared by all the functions here; a failed load
 * leaves an error text and no face, which the callers test for. Glyphs are rendered once per
 * character and size, kept as one byte a dot, and placed in the box by the font's ascender.
 */
#include "platform/host/print_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace platform {

namespace {

constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

struct Glyph {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> bits;  // one byte a dot
  bool ok = false;
};

struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string error;
  // Keyed by character, em width and em height, as each size has its own bitmap.
  std::map<std::tuple<char32_t, int, int>, Glyph> glyphs;

  Font() {
    const std::string path = PrintFontPath();
    if (path.empty()) {
      error = "no outline font for the printed pages (install fonts-ipafont-gothic or set QEV_PRINT_FONT)";
      return;
    }
    if (FT_Init_FreeType(&library) != 0) {
      error = "FreeType could not start";
      return;
    }
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      error = "cannot read the font " + path;
      // Kept null so that the destructor and the drawing functions see that there is no font.
      face = nullptr;
    }
  }
  ~Font() {
    // The face belongs to the library, so it is released first.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  const Glyph& Get(char32_t c, int emWidth, int emHeight) {
    auto key = std::make_tuple(c, emWidth, emHeight);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    // The entry is made before loading: a glyph that fails stays with ok false and is not tried
    // again.
    Glyph& g = glyphs[key];
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    // The face holds one current size, so it is set before each load.
    if (index == 0 || FT_Set_Pixel_Sizes(face, FT_UInt(emWidth), FT_UInt(emHeight)) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      return g;
    const FT_Bitmap& b = face->glyph->bitmap;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = int(b.width);
    g.rows = int(b.rows);
    g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x) {
        const uint8_t* row = b.buffer + y * b.pitch;
        // Monochrome rows are packed with the leftmost dot in the highest bit: x = 10 is bit 5 of
        // byte 1.
        const bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
        g.bits[size_t(y) * size_t(g.width) + size_t(x)] = on ? 1 : 0;
      }
    g.ok = true;
    return g;
  }
};

Font& TheFont() {
  // Built once, so a later change of QEV_PRINT_FONT has no effect on drawing.
  static Font font;
  return font;
}

}  // namespace

std::string PrintFontPath() {
  // Returned without a look at the file; a bad path shows up as a load error, not as a fall back
  // to the system fonts.
  if (const char* p = std::getenv("QEV_PRINT_FONT"); p && *p) return p;
  for (const char* f : kSystemFonts)
    if (FILE* file = std::fopen(f, "rb")) {
      std::fclose(file);
      return f;
    }
  return {};
}

const std::string& PrintFontError() { return TheFont().error; }

uint32_t PrintFontRevision() {
  Font& font = TheFont();
  if (!font.face) return 0;
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(font.face, FT_SFNT_HEAD));
  return head ? uint32_t(head->Font_Revision) : 0;
}

bool PrintFontDraw(char32_t c, bool half, int x, int y, int width, int height,
                   const std::function<void(int, int)>& ink) {
  Font& font = TheFont();
  if (!font.face || width <= 0 || height <= 0) return false;
  // A half-width glyph fills half its em, so a box 12 wide needs an em of 24.
  const int emWidth = half ? 2 * width : width;
  const Glyph& g = font.Get(c, emWidth, height);
  if (!g.ok) return false;
  // The em square's top is the box's top: the baseline stands where the
  // font's ascender ends.
  const FT_Short ascender = font.face->ascender, descender = font.face->descender;
  const int span = ascender - descender;
  // The descender is normally negative, so the span is the full height. With ascender 880,
  // descender -120 and height 24, the baseline is (21120 + 500) / 1000 = 21 dots below y.
  const int baseline = y + (span > 0 ? int((int64_t(height) * ascender + span / 2) / span) : height * 7 / 8);
  // Glyph dots are not clipped to the box, so ink must accept positions outside it.
  for (int gy = 0; gy < g.rows; ++gy)
    for (int gx = 0; gx < g.width; ++gx)
      if (g.bits[size_t(gy) * size_t(g.width) + size_t(gx)]) ink(x + g.left + gx, baseline - g.top + gy);
  return true;
}

}  // namespace platform
