#include "platform/sjis.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/sjis.h"

namespace platform {

uint16_t SjisToJis(uint16_t sjis) {
  unsigned s1 = sjis >> 8, s2 = sjis & 0xFF;
  if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF))) return 0;
  if (!base::SjisIsTrail(uint8_t(s2))) return 0;
  if (s1 >= 0xE0) s1 -= 0x40;
  unsigned j1 = (s1 - 0x81) * 2 + 0x21, j2;
  if (s2 >= 0x9F) {
    ++j1;
    j2 = s2 - 0x9F + 0x21;
  } else {
    j2 = s2 - 0x40 + 0x21 - (s2 >= 0x80 ? 1 : 0);
  }
  return uint16_t(j1 << 8 | j2);
}

uint16_t JisToSjis(uint16_t jis) {
  unsigned j1 = jis >> 8, j2 = jis & 0xFF;
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
  unsigned s1 = (j1 - 0x21) / 2 + 0x81, s2;
  if (s1 > 0x9F) s1 += 0x40;
  if (((j1 - 0x21) & 1) == 0) {
    s2 = j2 - 0x21 + 0x40;
    if (s2 >= 0x7F) ++s2;
  } else {
    s2 = j2 - 0x21 + 0x9F;
  }
  return uint16_t(s1 << 8 | s2);
}

namespace {

constexpr char32_t kUnknown = 0xFFFD;

// The PC-9801 character generator's single-byte pieces: 80h-9Fh block
// elements and ruled lines, E0h-F7h more ruled lines, triangles, suits,
// circles, diagonals and the kanji 円年月日時分秒.
constexpr char32_t kGraphics80[32] = {
    0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588,  // 80h: rising blocks
    0x258F, 0x258E, 0x258D, 0x258C, 0x258B, 0x258A, 0x2589, 0x253C,  // 88h: left blocks, cross
    0x2534, 0x252C, 0x2524, 0x251C, 0x2594, 0x2500, 0x2502, 0x2595,  // 90h: T-pieces, lines
    0x250C, 0x2510, 0x2514, 0x2518, 0x256D, 0x256E, 0x2570, 0x256F,  // 98h: corners
};
constexpr char32_t kGraphicsE0[32] = {
    0x2550, 0x255E, 0x256A, 0x2561, 0x25E2, 0x25E3, 0x25E5, 0x25E4,  // E0h
    0x2660, 0x2665, 0x2666, 0x2663, 0x25CF, 0x25CB, 0x2571, 0x2572,  // E8h
    0x2573, 0x5186, 0x5E74, 0x6708, 0x65E5, 0x6642, 0x5206, 0x79D2,  // F0h
    kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
};


// NEC's own rows, which CP932 left out: row 9 the ASCII set and row 10 the
// kana set in two-byte form, row 12 the 76 ruled-line pieces (86A2h-86EDh,
// in the order Unicode took them over at 2500h-254Bh).
char32_t NecRow(uint16_t sjis) {
  uint16_t jis = SjisToJis(sjis);
  unsigned row = (jis >> 8) - 0x20, cell = (jis & 0xFF) - 0x20;
  if (row == 9) return char32_t(0x20 + cell);
  if (row == 10 && cell <= 63) return char32_t(0xFF60 + cell);
  if (sjis >= 0x86A2 && sjis <= 0x86ED) return char32_t(0x2500 + (sjis - 0x86A2));
  return kUnknown;
}

struct Tables {
  std::vector<char32_t> toUnicode;  // by Shift-JIS code; 0 = no character
  std::unordered_map<char32_t, uint16_t> fromUnicode;
};

const Tables& T() {
  static const Tables tables = [] {
    Tables t;
    t.toUnicode.assign(0x10000, 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!base::SjisIsLead(uint8_t(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (!base::SjisIsTrail(uint8_t(trail))) continue;
        uint16_t code = uint16_t(lead << 8 | trail);
        char32_t c = 0;
        if (lead == 0x85 || lead == 0x86) {
          c = NecRow(code);
          if (c == kUnknown) c = 0;
        } else if (cd != iconv_t(-1)) {
          char in[2] = {char(lead), char(trail)};
          unsigned char out[8] = {};
          char* ip = in;
          char* op = reinterpret_cast<char*>(out);
          size_t il = 2, ol = sizeof out;
          iconv(cd, nullptr, nullptr, nullptr, nullptr);
          if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && il == 0 && ol == 4)
            c = char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
          if (c >= 0xE000 && c <= 0xF8FF) c = 0;  // user-defined characters: no glyph here
        }
        t.toUnicode[code] = c;
        // The lowest code wins: JIS row 2 before NEC row 13, NEC-selected
        // IBM kanji before the IBM block.
        if (c != 0 && !t.fromUnicode.count(c) && !(lead == 0x85)) t.fromUnicode[c] = code;
      }
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    // What other conversions and input methods produce for these.
    const std::pair<char32_t, uint16_t> kAlternatives[] = {
        {0x301C, 0x8160},  // WAVE DASH
        {0x2016, 0x8161},  // DOUBLE VERTICAL LINE
        {0x2212, 0x817C},  // MINUS SIGN
        {0x00A2, 0x8191},  // CENT SIGN
        {0x00A3, 0x8192},  // POUND SIGN
        {0x00AC, 0x81CA},  // NOT SIGN
        {0x2014, 0x815C},  // EM DASH
    };
    for (auto [c, code] : kAlternatives) t.fromUnicode.emplace(c, code);
    return t;
  }();
  return tables;
}

}  // namespace

char32_t SjisSingleToUnicode(uint8_t b) {
  if (b == 0x00) return 0x20;
  if (b >= 0x1C && b <= 0x1F) {
    static constexpr char32_t kArrows[4] = {0x2192, 0x2190, 0x2191, 0x2193};  // right, left, up, down
    return kArrows[b - 0x1C];
  }
  if (b < 0x20 || b == 0x7F) return kUnknown;
  if (b < 0x7F) return b;  // 5Ch is the backslash and 7Eh the tilde, as the programs mean them
  if (b <= 0x9F) return kGraphics80[b - 0x80];
  if (b == 0xA0) return 0x20;
  if (b <= 0xDF) return char32_t(0xFF61 + (b - 0xA1));
  return kGraphicsE0[b - 0xE0];
}

char32_t SjisDoubleToUnicode(uint16_t sjis) {
  char32_t c = T().toUnicode[sjis];
  return c ? c : kUnknown;
}

std::string SjisToUtf8(const std::string& sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size();) {
    size_t len = base::SjisCharLength(sjis, i);
    if (len == 2) Utf8Append(out, SjisDoubleToUnicode(uint16_t(uint8_t(sjis[i]) << 8 | uint8_t(sjis[i + 1]))));
    else Utf8Append(out, SjisSingleToUnicode(uint8_t(sjis[i])));
    i += len;
  }
  return out;
}

char32_t Utf8CodePointNext(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return uint8_t(s[k]); };
  uint8_t b = byte(i);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0) {
    ++i;
    return kUnknown;
  }
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;  // the broken sequence counts as one character
      return kUnknown;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += len;
  return c;
}

bool UnicodeToSjis(char32_t c, std::string& out) {
  // Single-byte graphics that have no double-byte code; the others (the
  // ruled lines, circles, arrows, the kanji) are typed as double-byte text.
  static const std::unordered_map<char32_t, uint8_t> kSingles = [] {
    std::unordered_map<char32_t, uint8_t> m;
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (b >= 0xA0 && b <= 0xDF) continue;
      char32_t g = SjisSingleToUnicode(uint8_t(b));
      if (g != kUnknown && !T().fromUnicode.count(g)) m.emplace(g, uint8_t(b));
    }
    return m;
  }();
  const Tables& t = T();
  if (c < 0x80) {
    out += char(c);
  } else if (c == 0x00A5) {
    out += '\x5C';  // YEN SIGN: the PC's backslash key
  } else if (c == 0x203E) {
    out += '\x7E';  // OVERLINE
  } else if (c >= 0xFF61 && c <= 0xFF9F) {
    out += char(0xA1 + (c - 0xFF61));
  } else if (auto it = t.fromUnicode.find(c); it != t.fromUnicode.end()) {
    out += char(it->second >> 8);
    out += char(it->second & 0xFF);
  } else if (auto g = kSingles.find(c); g != kSingles.end()) {
    out += char(g->second);
  } else {
    return false;
  }
  return true;
}

std::string Utf8ToSjis(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();)
    if (!UnicodeToSjis(Utf8CodePointNext(utf8, i), out)) out += '?';
  return out;
}

void Utf8Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
