/*
 * Turns parsed BDF fonts into the bytes of one library module that holds nothing but font
 * resources. FonWrite checks the options first, then has FontResource lay out each face as a
 * self-contained block whose offsets count from its own start. Next it builds the module's tables
 * as a separate string, so their offsets are known before the two headers are filled in. The
 * resource entries stay zero until the end, when each block is appended at an aligned position and
 * its entry patched. Any failure is thrown, so no partial file is returned.
 */
#include "tools/bdf2fon/fon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "db/layout.h"

namespace bdf2fon {

namespace {

constexpr int kHeaderSize = 118;
constexpr int kAlignShift = 4;
constexpr size_t kNeOffset = 64;
constexpr size_t kNeHeaderSize = 64;

// Writes over bytes that must already be there; the string is not grown. The value is cut to its
// low 16 bits, so callers check ranges beforehand.
void Put16(std::string& s, size_t at, int v) { db::StoreLe<uint16_t>(&s[at], uint16_t(v)); }
void Put32(std::string& s, size_t at, uint32_t v) { db::StoreLe<uint32_t>(&s[at], v); }
void Append16(std::string& s, int v) {
  s.resize(s.size() + 2);
  Put16(s, s.size() - 2, v);
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Both ends of a range count as blank, and ranges may overlap.
bool Blank(const FonOptions& o, int code) {
  for (auto [a, b] : o.blanks)
    if (code >= a && code <= b) return true;
  return false;
}

std::string FontResource(const FonFace& face, const FonOptions& o) {
  const BdfFont& f = *face.font;
  const int height = f.Height();
  if (height < 1 || height > 255) Fail("the pixel height must be 1 to 255");
  // The BDF size is in tenths and is rounded to the nearest point: 95 becomes 9.5 and then 10.
  const int points = face.points > 0 ? face.points : int(std::lround(f.pointSize / 10.0));
  if (points < 1 || points > 255) Fail("the point size must be 1 to 255");
  const int count = o.last - o.first + 1;

  // Blanks take the default glyph's advance. If that glyph is blanked, absent or of zero width,
  // the widest advance in the whole font is used, including glyphs outside the code range.
  const BdfGlyph* defaultGlyph = Blank(o, o.defaultCode) ? nullptr : f.Find(o.defaultCode);
  int blankWidth = defaultGlyph ? defaultGlyph->advance : 0;
  if (!blankWidth)
    for (const BdfGlyph& g : f.glyphs) blankWidth = std::max(blankWidth, g.advance);

  std::vector<const BdfGlyph*> glyphs(size_t(count), nullptr);
  std::vector<int> widths(size_t(count), blankWidth);
  for (int i = 0; i < count; ++i) {
    const int code = o.first + i;
    if (Blank(o, code)) continue;
    glyphs[size_t(i)] = f.Find(code);
    if (glyphs[size_t(i)]) widths[size_t(i)] = glyphs[size_t(i)]->advance;
  }
  const int maxWidth = *std::max_element(widths.begin(), widths.end());
  // Blank widths count too, so a single blank of another width makes the font variable pitch.
  const bool fixed = std::all_of(widths.begin(), widths.end(), [&](int w) { return w == widths[0]; });
  const BdfGlyph* x = f.Find('x');
  const int avgWidth = fixed ? widths[0] : x ? x->advance : maxWidth;

  // The character table is reserved up front with one entry more than there are characters. For
  // 0x20-0xDF that is 193 entries, so the glyph bits begin at 118 + 4 * 193 = 890.
  std::string r(size_t(kHeaderSize + 4 * (count + 1)), '\0');
  const size_t bitsOffset = r.size();
  int stripBytes = 0;
  for (int i = 0; i < count; ++i) {
    const int w = widths[size_t(i)];
    const size_t at = size_t(kHeaderSize + 4 * i);
    // Checked before the offset is stored, because Put16 would silently drop the high bits.
    if (r.size() > 0xFFFF) Fail("the font is too big for 16-bit glyph offsets");
    Put16(r, at, w);
    Put16(r, at + 2, int(r.size()));
    // A width of 10 takes 2 strips and a width of 0 takes none, leaving an entry with no bits
    // behind it.
    const int strips = (w + 7) / 8;
    stripBytes += strips;
    const BdfGlyph* g = glyphs[size_t(i)];
    // All rows of one strip come before the next strip, so a glyph takes strips * height bytes.
    // The leftmost dot is the high bit, and the test on col keeps the padding of the last strip
    // clear and the index inside the row.
    for (int s = 0; s < strips; ++s) {
      for (int row = 0; row < height; ++row) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int col = 8 * s + bit;
          if (g && col < w && g->rows[size_t(row)][size_t(col)] == '1') b |= uint8_t(0x80 >> bit);
        }
        r += char(b);
      }
    }
  }
  // The closing entry marks where the glyphs end.
  Put16(r, size_t(kHeaderSize + 4 * count), 0);
  // The clamp only keeps the conversion in range; a resource that large is rejected once the face
  // name is added.
  Put16(r, size_t(kHeaderSize + 4 * count + 2), int(std::min<size_t>(r.size(), 0xFFFF)));
  const size_t faceOffset = r.size();
  r += o.face;
  r += '\0';
  if (r.size() > 0xFFFF) Fail("the font is too big for 16-bit glyph offsets");

  Put16(r, 0, 0x0200);
  Put32(r, 2, uint32_t(r.size()));
  // The field spans bytes 6 to 65; cutting at 59 characters leaves byte 65 as its terminating
  // zero.
  std::string copyright = f.copyright.substr(0, 59);
  std::copy(copyright.begin(), copyright.end(), r.begin() + 6);
  Put16(r, 66, 0);  // raster
  Put16(r, 68, points);
  Put16(r, 70, o.vertRes);
  Put16(r, 72, o.horizRes);
  Put16(r, 74, f.ascent);
  Put16(r, 76, o.internalLeading);
  Put16(r, 78, 0);  // external leading
  Put16(r, 83, 400);  // weight: normal
  r[85] = char(uint8_t(o.charset));
  // Zero tells readers that the widths vary and must be taken from the character table.
  Put16(r, 86, fixed ? widths[0] : 0);
  Put16(r, 88, height);
  r[90] = char(fixed ? 0x30 : 0x31);  // modern family; bit 0 set for variable pitch
  Put16(r, 91, avgWidth);
  Put16(r, 93, maxWidth);
  r[95] = char(uint8_t(o.first));
  r[96] = char(uint8_t(o.last));
  // The default and break characters are stored relative to the first code, so 0x20 in a font
  // starting at 0x20 is written as 0.
  r[97] = char(uint8_t(o.defaultCode - o.first));
  r[98] = char(uint8_t(o.first <= 0x20 && o.last >= 0x20 ? 0x20 - o.first : 0));
  // Total strip bytes of one dot row, rounded up to an even number: 5 becomes 6.
  Put16(r, 99, (stripBytes + 1) & ~1);
  Put32(r, 105, uint32_t(faceOffset));
  Put32(r, 113, uint32_t(bitsOffset));
  return r;
}

// The length goes into a single byte, so a name can have at most 255 bytes.
void AppendName(std::string& s, const std::string& name) {
  s += char(uint8_t(name.size()));
  s += name;
  Append16(s, 0);  // ordinal
}

}  // namespace

std::string FonWrite(const std::vector<FonFace>& faces, const FonOptions& o) {
  if (faces.empty()) Fail("no fonts to write");
  // Resource ids start at 0x8001, so 0x7FFE fonts end at 0xFFFE and still fit 16 bits.
  if (faces.size() > 0x7FFE) Fail("too many fonts");
  if (o.first < 0 || o.last > 255 || o.first > o.last) Fail("the code range must lie in 0-255, first to last");
  if (o.defaultCode < o.first || o.defaultCode > o.last) Fail("the default code must lie in the code range");
  if (o.face.empty() || o.face.size() > 31) Fail("the face name must have 1 to 31 bytes");
  if (o.module.empty() || o.module.size() > 255) Fail("the module name must have 1 to 255 bytes");
  if (o.charset < 0 || o.charset > 255) Fail("the character set must be 0 to 255");
  for (const FonFace& f : faces)
    if (!f.font) Fail("a font is missing");

  std::vector<std::string> resources;
  std::string points;
  for (const FonFace& f : faces) {
    resources.push_back(FontResource(f, o));
    // Read back from the finished header so that the description shows the size actually written,
    // even where the face left it at 0.
    points += (points.empty() ? "" : ",") + std::to_string(db::LoadLe<uint16_t>(resources.back().data() + 68));
  }

  // The tables of the new header, in the order the format lists them.
  std::string tables;
  tables.resize(2);
  Put16(tables, 0, kAlignShift);
  Append16(tables, 0x8008);
  Append16(tables, int(resources.size()));
  tables.append(4, '\0');
  const size_t entries = tables.size();
  // Room for 12 bytes a font; positions are known only when the resources are appended.
  tables.append(12 * resources.size(), '\0');
  Append16(tables, 0);  // end of the types
  tables += '\0';       // no resource names
  const size_t residentNames = tables.size();
  AppendName(tables, o.module);
  tables += '\0';
  // With no module references that table is empty, so it shares its offset with the imported
  // names, which consist of one zero byte.
  const size_t moduleRefs = tables.size(), importedNames = tables.size();
  tables += '\0';
  const size_t entryTable = tables.size();
  tables.append(2, '\0');
  const size_t nonresidentNames = tables.size();
  AppendName(tables, "FONTRES 100," + std::to_string(o.horizRes) + "," + std::to_string(o.vertRes) + " : " + o.face +
                         " " + points);
  tables += '\0';
  const size_t nonresidentSize = tables.size() - nonresidentNames;

  std::string file(kNeOffset + kNeHeaderSize, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  Put16(file, 2, int(kNeOffset));  // bytes on the last page
  Put16(file, 4, 1);               // pages
  Put16(file, 8, int(kNeOffset / 16));
  Put16(file, 12, 0xFFFF);
  Put16(file, 24, 0x40);
  Put32(file, 60, uint32_t(kNeOffset));

  const size_t ne = kNeOffset, rel = kNeHeaderSize;
  file[ne] = 'N';
  file[ne + 1] = 'E';
  file[ne + 2] = 5;
  file[ne + 3] = 10;
  // Table offsets count from the new header, hence the added rel. The nonresident names are the
  // exception: their offset counts from the start of the file.
  Put16(file, ne + 4, int(rel + entryTable));
  Put16(file, ne + 6, 2);
  Put16(file, ne + 12, 0x8000);  // a library module
  Put16(file, ne + 32, int(nonresidentSize));
  Put16(file, ne + 34, int(rel));  // no segments: the segment table is where the resources begin
  Put16(file, ne + 36, int(rel));
  Put16(file, ne + 38, int(rel + residentNames));
  Put16(file, ne + 40, int(rel + moduleRefs));
  Put16(file, ne + 42, int(rel + importedNames));
  Put32(file, ne + 44, uint32_t(ne + rel + nonresidentNames));
  Put16(file, ne + 50, kAlignShift);
  Put16(file, ne + 52, int(resources.size()));
  file[ne + 54] = 2;  // Windows
  Put16(file, ne + 62, 0x0300);

  const size_t tablesAt = file.size();
  file += tables;
  const size_t unit = size_t(1) << kAlignShift;
  for (size_t i = 0; i < resources.size(); ++i) {
    // Entries give positions in units of 16 bytes, so each resource starts on a multiple of 16: a
    // file of 300 bytes is padded to 304 and the entry says 19.
    file.resize((file.size() + unit - 1) / unit * unit, '\0');
    const size_t at = file.size();
    if (at / unit > 0xFFFF) Fail("the file is too big for the resource table");
    const size_t e = tablesAt + entries + 12 * i;
    Put16(file, e, int(at / unit));
    Put16(file, e + 2, int((resources[i].size() + unit - 1) / unit));
    Put16(file, e + 4, 0x1C30);  // movable, pure, discardable
    // The high bit marks a numeric id rather than an offset to a name; the fonts are numbered from
    // 1.
    Put16(file, e + 6, int(0x8001 + i));
    file += resources[i];
  }
  return file;
}

}  // namespace bdf2fon
