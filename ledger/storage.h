// Writing asset rows: a page slot saved by its number into GENKA with its
// opening book value, an asset's own limit, and the removal of a nameless
// record with the rows that belong to its number.
#pragma once

#include <cstdint>

#include "ledger/asset.h"

namespace ledger {

// Saves the slot's record by NO (update when found, else insert) and its
// OpeningBookValue into KISYUTYOBOKAKAKU. The index of GENKA in force is
// kept.
void AssetRowSave(int slot);
// Saves an asset's own limit into kanougendo by NO.
void AssetLimitSave(Money limit, int16_t no);
// Deletes the current GENKA record (the next becomes current) and the
// kanougendo and KISYUTYOBOKAKAKU rows of its number, so that a new asset
// that later takes the number starts clean.
void NamelessAssetDelete(int16_t no);

// The highest NO in GENKA, 0 for an empty table (the index in force is kept).
int16_t LastAssetNumber();

}  // namespace ledger
