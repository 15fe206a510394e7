/*
 * Trims, pads, cuts and converts Shift-JIS text, much of it from fixed-width fields whose
 * unwritten places are zero bytes. The functions share no state and leave their input unchanged.
 * Steps that could take a trail byte for a character ask base/sjis.h where characters begin. The
 * plain trims need not, since a blank (20h) lies below the trail range. Order matters where they
 * are combined: TrimField makes zero bytes blanks before it trims, and FitField cuts before it
 * pads.
 */
#include "base/text.h"

#include "base/sjis.h"

namespace base {

std::string TrimLeft(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string TrimWithFullWidth(std::string_view text) {
  constexpr std::string_view kWide = "\x81\x40";
  size_t begin = 0, end = text.size();
  // begin stays on the start of a character, as each step takes a whole blank, so 81h 40h found
  // here is a real full-width blank.
  for (;;) {
    if (begin < end && text[begin] == ' ') {
      ++begin;
    } else if (end - begin >= 2 && text.substr(begin, 2) == kWide) {
      begin += 2;
    } else {
      break;
    }
  }
  for (;;) {
    const std::string_view rest = text.substr(begin, end - begin);
    if (!rest.empty() && rest.back() == ' ') {
      // From the back the same two bytes may be a trail byte and an "@". The class of the last
      // byte but one decides: in 88h 81h 40h, position 2 is a trail, so nothing is taken.
      --end;
    } else if (rest.size() >= 2 && rest.substr(rest.size() - 2) == kWide &&
               SjisByteClass(rest, int(rest.size()) - 1) == 1) {
      end -= 2;
    } else {
      break;
    }
  }
  return std::string(text.substr(begin, end - begin));
}

std::string ZeroBytesAsBlanks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

// An empty text counts as all zero bytes, and as blank in IsBlank.
bool AllZeroBytes(std::string_view text) { return text.find_first_not_of('\0') == std::string_view::npos; }

bool IsBlank(std::string_view text) {
  // The length 2 keeps the zero byte in the set, which would otherwise end at the blank.
  return text.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

// Only the right end is trimmed, so zero bytes before a letter remain as blanks.
std::string TrimField(std::string_view text) { return TrimRight(ZeroBytesAsBlanks(text)); }

// With no zero byte, find gives npos and substr takes the whole text.
std::string BeforeZeroByte(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// SjisCut may stop a byte short to keep a character whole, and the padding fills that place: "ab"
// and a kanji in 3 bytes become "ab" and a blank.
std::string FitField(std::string_view text, int width) { return AlignLeft(SjisCut(text, width), width); }

std::string AlignLeft(std::string_view text, int width) {
  std::string out(text);
  // The sign is tested before the cast, as a negative width would become a huge size_t.
  if (width > 0 && out.size() < size_t(width)) out.append(size_t(width) - out.size(), ' ');
  return out;
}

std::string AlignRight(std::string_view text, int width) {
  if (width <= 0 || text.size() >= size_t(width)) return std::string(text);
  return std::string(size_t(width) - text.size(), ' ') + std::string(text);
}

namespace {

template <char (*Fold)(char)>
std::string FoldSingleBytes(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size();) {
    const size_t len = SjisCharLength(out, i);
    // A double-byte character is stepped over whole, so a trail byte 61h is not folded as "a".
    if (len == 1) out[i] = Fold(out[i]);
    i += len;
  }
  return out;
}

}  // namespace

// The template parameter's type, char to char, picks the single-character overload, so this does
// not call itself.
std::string AsciiUpper(std::string_view text) { return FoldSingleBytes<AsciiUpper>(text); }
std::string AsciiLower(std::string_view text) { return FoldSingleBytes<AsciiLower>(text); }

namespace {

// 20h-7Eh, then A1h-DFh.
constexpr uint16_t kFullAscii[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};
constexpr uint16_t kFullKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367,
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F,
    0x8393, 0x814A, 0x814B,
};

}  // namespace

uint16_t FullWidthOf(uint8_t code) {
  if (code >= 0x20 && code <= 0x7E) return kFullAscii[code - 0x20];
  // The table starts at A1h: DFh has index 62, the last entry, 814Bh.
  if (code >= 0xA1 && code <= 0xDF) return kFullKana[code - 0xA1];
  return 0;
}

std::string FullWidth(std::string_view text) {
  std::string out;
  // One input byte becomes at most two, so the text is not moved while it grows.
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    const size_t len = SjisCharLength(text, i);
    // 0 stands both for a double-byte character and for a single byte without a wide form; either
    // is copied as it is.
    const uint16_t full = len == 1 ? FullWidthOf(uint8_t(text[i])) : 0;
    if (full) {
      // The lead byte is the high half and goes first.
      out += char(full >> 8);
      out += char(full & 0xFF);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace base
