#include "ledger/dialog_parts.h"

#include "ledger/arith.h"

namespace ledger {

std::string Printable(std::string text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

int16_t TypedNumber(const std::string& text) { return RoundToInt16(Val(text)); }

}  // namespace ledger
