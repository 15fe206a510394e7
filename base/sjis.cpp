/*
 * Walks Shift-JIS text character by character. Many byte values can be either a lead or a trail,
 * so a byte's role is known only by stepping from the start of the text. SjisCharLength is that
 * step, and the cuts, the byte classes and the splitting all advance by it.
 */
#include "base/sjis.h"

namespace base {

bool SjisIsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool SjisIsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

size_t SjisCharLength(std::string_view text, size_t i) {
  if (i + 1 < text.size() && SjisIsLead(uint8_t(text[i])) && SjisIsTrail(uint8_t(text[i + 1]))) return 2;
  return 1;
}

int SjisByteClass(std::string_view text, int position) {
  if (position < 1 || size_t(position) > text.size()) return 0;
  const size_t p = size_t(position) - 1;
  size_t i = 0;
  for (;;) {
    const size_t len = SjisCharLength(text, i);
    // The character at i covers the wanted byte. The range check above guarantees that the walk
    // gets here.
    if (i + len > p) {
      if (p > i) return 2;
      if (len == 2) return 1;
      return SjisIsLead(uint8_t(text[i])) && i + 1 == text.size() ? 1 : -1;
    }
    i += len;
  }
}

std::string SjisCut(std::string_view text, int width) {
  if (width <= 0) return std::string();
  const size_t w = size_t(width);
  if (text.size() <= w) return std::string(text);
  size_t i = 0;
  for (;;) {
    const size_t len = SjisCharLength(text, i);
    // Stops before a character that would cross the width: "A" and two double-byte characters cut
    // to 4 give 3 bytes.
    if (i + len > w) break;
    i += len;
  }
  return std::string(text.substr(0, i));
}

std::string SjisMid(std::string_view text, int start, int count) {
  size_t i = 0;
  for (int n = 1; n < start && i < text.size(); ++n) i += SjisCharLength(text, i);
  size_t end = i;
  for (int n = 0; (count < 0 || n < count) && end < text.size(); ++n) end += SjisCharLength(text, end);
  return std::string(text.substr(i, end - i));
}

std::string SjisWholeCharacters(std::string_view text) {
  const int n = int(text.size());
  // The last byte has class 1 only when its trail is absent; a complete pair ends in class 2.
  if (n > 0 && SjisByteClass(text, n) == 1) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SjisSplit(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size();) {
    const size_t len = SjisCharLength(text, i);
    if (len == 1 && separators.find(text[i]) != std::string_view::npos)
      pieces.emplace_back();
    else
      pieces.back().append(text.substr(i, len));
    i += len;
  }
  return pieces;
}

}  // namespace base
