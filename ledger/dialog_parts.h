// What the ledger's fields and dialogs share: the number a typed text stands
// for.
#pragma once

#include <cstdint>
#include <string>

namespace ledger {

// The whole number a typed text stands for (VAL, halves to even).
int16_t TypedNumber(const std::string& text);

}  // namespace ledger
