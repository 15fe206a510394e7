#include "ledger/dialog_parts.h"

#include "ledger/arith.h"

namespace ledger {

int16_t TypedNumber(const std::string& text) { return RoundToInt16(Val(text)); }

}  // namespace ledger
