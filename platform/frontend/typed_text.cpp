/*
 * Filters typed UTF-8 into Shift-JIS one code point at a time; the decoder moves the index itself.
 */
#include "platform/frontend/typed_text.h"

#include "platform/fep.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

std::string TypedTextSjis(const std::string& utf8) {
  std::string out;
  bool refused = false;
  const bool doubleByte = FepOn();
  for (size_t i = 0; i < utf8.size();) {
    std::string one;
    if (!UnicodeToSjis(Utf8CodePointNext(utf8, i), one)) {
      refused = true;
    } else if (one.size() == 1 || doubleByte) {
      out += one;
    }
  }
  // Beeps once however many were refused; double-byte characters dropped above stay silent.
  if (refused) Beep();
  return out;
}

bool TypedTextNeedsFep(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    std::string one;
    if (UnicodeToSjis(Utf8CodePointNext(utf8, i), one) && one.size() == 2) return true;
  }
  return false;
}

}  // namespace platform
