// Writing asset rows: a page slot saved by its number into GENKA with its
// opening book value, an asset's own limit, the removal of a nameless record
// with the rows that belong to its number, and the operator's changes made
// whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ledger/asset.h"

namespace ledger {

// Saves the slot's record by NO (update when found, else insert) and its
// OpeningBookValue into KISYUTYOBOKAKAKU. The index of GENKA in force is
// kept.
void AssetRowSave(int slot);
// Saves an asset's own limit into kanougendo by NO.
void AssetLimitSave(Money limit, int16_t no);
// Removes the kanougendo rows of a number.
void AssetLimitDelete(int16_t no);
// Deletes the current GENKA record (the next becomes current) and the
// kanougendo and KISYUTYOBOKAKAKU rows of its number, so that a new asset
// that later takes the number starts clean.
void NamelessAssetDelete(int16_t no);
// Removes the kanougendo rows of every number that is not one of the
// assets (the numbers in any order): a limit keyed on a row that never got
// a name is not inherited by the next asset of that number.
void OrphanLimitsDelete(std::vector<int16_t> assets);

// The highest NO in GENKA, 0 for an empty table (the index in force is kept).
int16_t LastAssetNumber();

// A change to the books made whole: what was pending is committed first,
// then the change runs and is committed at once. While the books (the
// database file named) are in use by another process the operator is asked
// to retry or cancel. A change that fails is rolled back and its error
// passes on; kErrInUse when the operator cancelled.
void BooksChangeWhole(const std::string& books, const std::function<void()>& change);
// The same for an edit of the operator's: true when the change is in the
// books; false, with the books as they were, when the operator cancelled
// it while they were in use or a full disk kept it out (which is told).
// Other errors pass on.
bool BooksChanged(const std::string& books, const std::function<void()>& change);

}  // namespace ledger
