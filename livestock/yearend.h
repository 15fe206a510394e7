// The year-end steps: the carry-over of the year's costs, the matured
// animals written into the asset ledger (GENKA) and the adjusting entry of
// the current kind.
//
// - The carry-over folds every kind's rows in one change: an animal still
//   being raised adds SIR and MOT into KSIR and KMOT, a matured one drops
//   its carried costs; SIR and MOT become 0.
// - A registered animal is a GENKA row of the 27-byte MEIS layout: SYUR the
//   kind cut to 6 bytes, MEIS the name, SYUT its whole cost, SYUTN "平" and
//   the maturity year in two characters and ".", SYUTT the month, TAI the
//   kind's useful life, every other column zero; NO one above the last
//   asset's (2 for an empty ledger). An asset of the kind with the same name
//   (its first 25 bytes, whole characters, trailing blanks removed) is
//   overwritten only when the operator says so, keeping its other columns.
// - The posting writes the seven lines of the kind's entry (those with an
//   amount) as whole yen, a negative amount with its absolute value on the
//   other side, so that every entry balances; an earlier entry of the heading
//   is replaced only when the operator confirms, keeping its number.
#pragma once

#include <string>
#include <vector>

#include "db/layout.h"
#include "db/money.h"

namespace livestock {

void LivestockCarryOver();

// The GENKA row of a matured animal (NO not set), as written into a new row.
db::Record MaturedAssetRow(const db::Record& animal, int kindIndex);
// The name an asset and an animal are compared by.
std::string AssetNameKey(const std::string& name);
void LivestockAssetRegister();

// The figures of the entry of the current kind.
struct EntryAmounts {
  db::Money H;   // stock cost of the animals bred at home this year
  db::Money S2;  // this year's costs (rounded S3 + rounded S4)
  db::Money S3, S4, S5;
};
EntryAmounts EntryAmountsOf(db::Money homeBred, db::Money stockCost, db::Money feedCost, db::Money matured);
// The journal lines (TEK, KAM, KAN, SYU, NYU, BUM) of the kind's entry.
std::vector<db::Record> EntryLines(const EntryAmounts& a, int kindIndex, int16_t department);
void LivestockEntryPost();

}  // namespace livestock
