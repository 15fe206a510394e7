// Straight-line depreciation of one asset: the limit, one year's amount, the
// accumulated depreciation, the opening and closing book values, the months
// and the year's amount with its business part.
#pragma once

#include "db/layout.h"
#include "ledger/asset.h"

namespace ledger {

// What the computation takes from outside the record.
struct DepreciationInputs {
  int fiscalYear = 0;
  // The asset's own limit (a kanougendo row of its number whose KANO is not 0).
  bool hasAssetLimit = false;
  Money assetLimit;
  // The KindLimitTable slot of the asset's kind; nullptr for kind 0.
  const db::Record* kindLimit = nullptr;
};

// Computes the row from the record (ElapsedYears and Rate already set) and
// writes the business part into the record's SYOUKYAKU.
void DepreciationCompute(db::Record& genka, DepreciationRow& row, const DepreciationInputs& in);

// The same for a page slot, with the asset's limit sought in kanougendo
// (file 11) and the kind's slot of the KindLimitTable.
void AssetDepreciationCompute(int slot);

// The asset's own limit from kanougendo: false when it has no row or KANO is 0.
// The table is read once and kept until AssetLimitsForget, which every
// write to it calls (and a change rolled back).
bool AssetLimitFind(int16_t no, Money& limit);
void AssetLimitsForget();

}  // namespace ledger
