/*
 * Reads text cells back as strings: UTF-8, Shift-JIS bytes or one attribute letter per cell. Both
 * text forms share one walk over the cells, which sorts out single-byte characters, double-width
 * pairs and stray halves and leaves only the encoding to a callback. The screen dump joins the row
 * functions' results, and a row out of range gives an empty string.
 */
#include "platform/host/dump.h"

#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

// Bit 7 of the low byte marks a right half: 0x0421 is a left half, 0x04A1 its right one.
bool IsLeft(uint16_t w) { return (w >> 8) != 0 && (w & 0x80) == 0; }

// Walks cells col .. col + count - 1; emit(Shift-JIS code, double width) per
// character.
template <typename Emit>
void WalkCells(int row, int col, int count, Emit emit) {
  int end = col + count;
  for (int c = col; c < end && c <= kTextCols; ++c) {
    if (c < 1) continue;
    uint16_t w = TextCharWord(row, c);
    if ((w >> 8) == 0) {
      emit(uint16_t(w & 0xFF), false);
    } else if (IsLeft(w)) {
      uint16_t sjis = SjisFromVramWord(w);
      emit(sjis, true);
      // Skips the next cell only if it holds this character's own right half; any other word there
      // is visited by itself.
      if (c + 1 < end && c < kTextCols && TextCharWord(row, c + 1) == uint16_t(w | 0x80)) ++c;
    } else {
      emit(uint16_t(0x20), false);  // a right half without its left half
    }
  }
}


}  // namespace

std::string TextCellsUtf8(int row, int col, int count) {
  std::string out;
  if (row < 1 || row > kTextRows) return out;
  WalkCells(row, col, count, [&](uint16_t code, bool dbl) {
    // A double-width cell whose code is 0 still yields one character, U+FFFD.
    Utf8Append(out, dbl ? (code ? SjisDoubleToUnicode(code) : char32_t(0xFFFD))
                            : SjisSingleToUnicode(uint8_t(code)));
  });
  return out;
}

std::string TextRowUtf8(int row) { return TextCellsUtf8(row, 1, kTextCols); }

std::string TextRowSjis(int row) {
  std::string out;
  if (row < 1 || row > kTextRows) return out;
  WalkCells(row, 1, kTextCols, [&](uint16_t code, bool dbl) {
    if (!dbl) {
      out += char(code);
    } else if (code == 0) {
      out += '?';
    } else {
      out += char(code >> 8);
      out += char(code & 0xFF);
    }
  });
  return out;
}

std::string TextRowAttrs(int row) {
  static const char kNormal[] = "kbrmgcyw";
  static const char kReverse[] = "KBRMGCYW";
  std::string out;
  if (row < 1 || row > kTextRows) return out;
  for (int c = 1; c <= kTextCols; ++c) {
    uint8_t a = TextAttr(row, c);
    if (!(a & kAttrVisible)) {
      out += '.';
      continue;
    }
    // Red and green without blue give 2 + 4 = 6, the letter y.
    int colour = ((a & kAttrBlue) ? 1 : 0) | ((a & kAttrRed) ? 2 : 0) | ((a & kAttrGreen) ? 4 : 0);
    out += (a & kAttrReverse) ? kReverse[colour] : kNormal[colour];
  }
  return out;
}

std::string TextScreenDump(bool withAttributes) {
  std::string out;
  for (int r = 1; r <= kTextRows; ++r) out += TextRowUtf8(r) + "\n";
  if (withAttributes)
    for (int r = 1; r <= kTextRows; ++r) out += TextRowAttrs(r) + "\n";
  return out;
}

}  // namespace platform
