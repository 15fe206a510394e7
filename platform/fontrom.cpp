#include "platform/fontrom.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/number.h"
#include "platform/sjis.h"

namespace platform {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/unifont/unifont_jp.hex";

struct Glyph {
  uint8_t rows[32];  // 16 rows of 2 bytes when wide, else 16 rows of 1 byte
  bool wide;
};

struct FontFile {
  bool loaded = false;
  bool available = false;
  std::unordered_map<char32_t, uint32_t> index;
  std::vector<Glyph> glyphs;
};

FontFile g_font;
std::string g_path;
uint32_t g_generation = 0;

std::string FontPath() {
  if (!g_path.empty()) return g_path;
  const char* env = std::getenv("QEV_UNIFONT");
  if (env && *env) return env;
  return kDefaultFontPath;
}

// The Japanese Unifont is some 4 MB of text; a file (or what it unpacks to)
// past this is no font.
constexpr size_t kFontTextMax = size_t(32) << 20;

// gzread reads a plain file as it is, so one reader serves both forms. Only a
// regular file is read: a device or a pipe could give bytes without end.
bool ReadAll(const std::string& path, std::string& out) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kFontTextMax) return false;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[1 << 16];
  int n = 0;
  bool ok = true;
  while (ok && (n = gzread(f, buf, sizeof buf)) > 0) {
    out.append(buf, size_t(n));
    ok = out.size() <= kFontTextMax;
  }
  ok = ok && n == 0;
  gzclose(f);
  if (!ok) out.clear();
  return ok;
}

// Lines "XXXX:hex" with 32 hex digits (8x16) or 64 (16x16); anything else
// is skipped.
void Parse(const std::string& text, FontFile& f) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    size_t colon = text.find(':', pos);
    if (colon != std::string::npos && colon < end && colon > pos && colon - pos <= 6) {
      char32_t cp = 0;
      bool ok = true;
      for (size_t i = pos; i < colon; ++i) {
        int v = base::HexDigit(text[i]);
        if (v < 0) ok = false;
        cp = cp * 16 + char32_t(v < 0 ? 0 : v);
      }
      size_t digits = end - colon - 1;
      if (digits > 0 && text[end - 1] == '\r') --digits;
      if (ok && (digits == 32 || digits == 64)) {
        Glyph g{};
        g.wide = digits == 64;
        for (size_t i = 0; i < digits / 2 && ok; ++i) {
          int hi = base::HexDigit(text[colon + 1 + 2 * i]), lo = base::HexDigit(text[colon + 2 + 2 * i]);
          if (hi < 0 || lo < 0) ok = false;
          g.rows[i] = uint8_t(hi * 16 + lo);
        }
        if (ok) {
          f.index[cp] = uint32_t(f.glyphs.size());
          f.glyphs.push_back(g);
        }
      }
    }
    pos = end + 1;
  }
}

FontFile& Font() {
  if (!g_font.loaded) {
    g_font = FontFile{};
    g_font.loaded = true;
    std::string path = FontPath(), text;
    if (ReadAll(path, text) || (text.clear(), ReadAll(path + ".gz", text))) Parse(text, g_font);
    g_font.available = !g_font.glyphs.empty();
  }
  return g_font;
}

const Glyph* Find(char32_t cp) {
  // Control codes and the replacement mark draw nothing: Unifont's pictures
  // of them are not characters of the machine.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFD) return nullptr;
  FontFile& f = Font();
  auto it = f.index.find(cp);
  return it == f.index.end() ? nullptr : &f.glyphs[it->second];
}

uint16_t Widen(uint8_t b) {
  uint16_t w = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (0x80 >> i)) w |= uint16_t(0xC000 >> (2 * i));
  return w;
}

uint8_t Narrow(uint8_t left, uint8_t right) {
  uint16_t w = uint16_t(left << 8 | right);
  uint8_t b = 0;
  for (int i = 0; i < 8; ++i)
    if (w & (0xC000 >> (2 * i))) b |= uint8_t(0x80 >> i);
  return b;
}

}  // namespace

bool KanjiPattern(uint16_t jis, uint8_t out[32]) {
  std::memset(out, 0, 32);
  uint16_t sjis = JisToSjis(jis);
  if (!sjis) return false;
  const Glyph* g = Find(SjisDoubleToUnicode(sjis));
  if (!g) return false;
  for (int row = 0; row < 16; ++row) {
    if (g->wide) {
      out[2 * row] = g->rows[2 * row];
      out[2 * row + 1] = g->rows[2 * row + 1];
    } else {
      uint16_t w = Widen(g->rows[row]);
      out[2 * row] = uint8_t(w >> 8);
      out[2 * row + 1] = uint8_t(w);
    }
  }
  return true;
}

bool AnkPattern(uint8_t code, uint8_t out[16]) {
  std::memset(out, 0, 16);
  const Glyph* g = Find(SjisSingleToUnicode(code));
  if (!g) return false;
  for (int row = 0; row < 16; ++row)
    out[row] = g->wide ? Narrow(g->rows[2 * row], g->rows[2 * row + 1]) : g->rows[row];
  return true;
}

int FontRomRead(uint16_t code, uint8_t* out) {
  if ((code & 0xFF00) == 0x8000 || (code & 0xFF00) == 0x2900) {
    AnkPattern(uint8_t(code), out);
    return 16;
  }
  if ((code & 0xFF00) == 0) {
    uint8_t tall[16];
    AnkPattern(uint8_t(code), tall);
    for (int row = 0; row < 8; ++row) out[row] = tall[2 * row] | tall[2 * row + 1];
    return 8;
  }
  KanjiPattern(code, out);
  return 32;
}

void FontRomPathSet(const std::string& path) {
  g_path = path;
  g_font = FontFile{};
  ++g_generation;
}

bool FontRomAvailable() { return Font().available; }

uint32_t FontRomGeneration() { return g_generation; }

}  // namespace platform
