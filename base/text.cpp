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

std::string ZeroBytesAsBlanks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

bool AllZeroBytes(std::string_view text) { return text.find_first_not_of('\0') == std::string_view::npos; }

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

std::string TrimField(std::string_view text) { return TrimRight(ZeroBytesAsBlanks(text)); }

std::string BeforeZeroByte(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string FitField(std::string_view text, int width) { return AlignLeft(SjisCut(text, width), width); }

std::string AlignLeft(std::string_view text, int width) {
  std::string out(text);
  if (width > 0 && out.size() < size_t(width)) out.append(size_t(width) - out.size(), ' ');
  return out;
}

std::string AlignRight(std::string_view text, int width) {
  if (width <= 0 || text.size() >= size_t(width)) return std::string(text);
  return std::string(size_t(width) - text.size(), ' ') + std::string(text);
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size();) {
    const size_t len = SjisCharLength(out, i);
    if (len == 1) out[i] = AsciiUpper(out[i]);
    i += len;
  }
  return out;
}

}  // namespace base
