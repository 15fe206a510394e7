// Small pieces the ledger's dialogs share: stored text made fit to show, and
// the number a typed text stands for.
#pragma once

#include <cstdint>
#include <string>

namespace ledger {

// The whole number a typed text stands for (VAL, halves to even).
int16_t TypedNumber(const std::string& text);

}  // namespace ledger
