#include "ledger/depreciation.h"

#include <unordered_map>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/reset.h"

namespace ledger {

namespace {

// An empty KindLimitTable slot, for kind 0.
const db::Record& NoKindLimit() {
  static const db::Record none(db::kSaisyuLayout);
  return none;
}

}  // namespace

void DepreciationCompute(db::Record& genka, DepreciationRow& row, const DepreciationInputs& in) {
  // In the letters of the depreciation rule: Y year, T life, F elapsed,
  // L limit, A annual, E formulaAccumulated, D accumulated (to the end of last
  // year), B opening, H disposal, M months, V yearAmount, Z closing; of the
  // record SYUT price, SYOK basis, SYOS keyedCorrection, SYUTT monthBought,
  // SENY businessPercent; of the kind's slot SAI kindPercent, TOS
  // kindLimitFrom.
  const db::Record& kind = in.kindLimit ? *in.kindLimit : NoKindLimit();
  const int year = in.fiscalYear;
  const Money price = genka.Amount(db::genka::SYUT);
  const Money basis = genka.Amount(db::genka::SYOK);
  const Money keyedCorrection = genka.Amount(db::genka::SYOS);
  const int life = genka.I16(db::genka::TAI);
  const int monthBought = genka.I16(db::genka::SYUTT);
  const int businessPercent = genka.I16(db::genka::SENY);
  const double elapsed = row.ElapsedYears;
  const double kindLimitFrom = Val(kind.Str(db::saisyu::TOS));
  const std::string kindPercent = kind.Str(db::saisyu::SAI);

  // The limit: the asset's own, else the kind's percentage of the price once
  // it is in force, else the basis.
  Money limit;
  if (in.hasAssetLimit) {
    limit = in.assetLimit;
  } else if (AllZeroBytes(kindPercent) || base::TrimRight(kindPercent).empty() || year < kindLimitFrom) {
    limit = basis;
  } else {
    limit = FromFloat(Val(kindPercent) * ToFloat(price) / 100.0);
  }
  row.DepreciableLimit = limit;

  const Money annual = MoneyTimes(basis, row.Rate);
  row.AnnualDepreciation = annual;
  const Money formulaAccumulated = FromFloat((elapsed - 1.0) * ToFloat(annual));

  Money accumulated;
  if (kindLimitFrom >= year) {
    // The kind's limit is not yet in force.
    accumulated = formulaAccumulated > basis ? basis : formulaAccumulated;
  } else if (formulaAccumulated > limit && keyedCorrection == Money{}) {
    accumulated = limit;
    row.AutomaticOpeningValue = price - limit;
  } else {
    accumulated = formulaAccumulated - keyedCorrection;
    row.AutomaticOpeningValue = price - formulaAccumulated;
    if (keyedCorrection != Money{} && accumulated >= limit) {
      accumulated = limit;
      row.AutomaticOpeningValue = price - limit;
    }
  }
  if (accumulated <= Money{}) accumulated = Money{};
  row.AccumulatedToLastYear = accumulated;

  Money opening = Yen(price - accumulated);
  row.ShownOpeningValue = accumulated != Money{} ? opening : Money{};
  int disposal = 0;
  const bool disposed = DisposalHeiseiYear(genka.Str(db::genka::HAIN), disposal);
  if (disposed && disposal < year) opening = Money{};
  row.OpeningBookValue = opening;

  Money yearAmount, closing;
  int months = row.Months;
  // No year takes the book value below the price less the limit: the year
  // that reaches it depreciates only what is left, in months of the year's
  // amount, and later years nothing.
  const Money lowestBookValue = price - limit;
  auto stopAtLimit = [&](Money from) {
    closing = lowestBookValue;
    yearAmount = from - closing;
    if (yearAmount < Money{}) {
      yearAmount = Money{};
      closing = from;
    }
    months = annual > Money{} ? RoundHalfEven(ToFloat(yearAmount) * 12.0 / ToFloat(annual)) : 0;
  };
  if (disposed && disposal <= year) {
    months = 0;
  } else if (elapsed >= life) {
    // The life ends this year: what is left down to the limit.
    if (opening - annual >= lowestBookValue) {
      months = 12;
      yearAmount = annual;
      closing = opening - annual;
    } else {
      stopAtLimit(opening);
    }
  } else if (elapsed > 1.0) {
    months = 12;
    yearAmount = annual;
    closing = opening - annual;
    if (closing < lowestBookValue) stopAtLimit(opening);
  } else if (elapsed > 0.0) {
    months = 13 - monthBought;
    yearAmount = FromFloat(months / 12.0 * ToFloat(annual));
    closing = price - yearAmount;
    if (closing < lowestBookValue) stopAtLimit(price);
  } else {
    months = 0;
  }
  row.Months = RoundToInt16(months);
  row.ClosingBalance = closing;
  row.YearDepreciation = Yen(yearAmount);
  row.BusinessPart = FromFloat(ToFloat(row.YearDepreciation) * businessPercent / 100.0);
  genka.SetAmount(db::genka::SYOUKYAKU, row.BusinessPart);
}

namespace {

// kanougendo read once instead of a seek per asset of every walk: each
// number's KANO as the seek of that number finds it (the first row of the
// number in noidx order). Every write to the table forgets it.
struct LimitCache {
  bool loaded = false;
  std::unordered_map<int16_t, Money> kano;
};

LimitCache& Limits() {
  static LimitCache c;
  return c;
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.limits", platform::ResetLayer::Program, AssetLimitsForget);

}  // namespace

void AssetLimitsForget() { Limits() = LimitCache(); }

bool AssetLimitFind(int16_t no, Money& limit) {
  LimitCache& c = Limits();
  if (!c.loaded) {
    db::Record r(db::kKanougendoLayout);
    for (db::MoveFirst(kFileKanou); !db::TableEof(kFileKanou); db::MoveNext(kFileKanou)) {
      db::RecordRetrieve(kFileKanou, r);
      c.kano.emplace(r.I16(db::kanougendo::NO), r.Amount(db::kanougendo::KANO));
    }
    c.loaded = true;
  }
  const auto it = c.kano.find(no);
  if (it == c.kano.end() || it->second == Money{}) return false;
  limit = it->second;
  return true;
}

void AssetDepreciationCompute(int slot) {
  AssetSlot& s = Ledger().page[slot];
  DepreciationInputs in;
  in.fiscalYear = FiscalYear();
  in.hasAssetLimit = AssetLimitFind(s.record.I16(db::genka::NO), in.assetLimit);
  const int k = AssetKindOf(s.record.Str(db::genka::SYUR));
  in.kindLimit = k ? &Ledger().kindLimits[k] : nullptr;
  DepreciationCompute(s.record, s.row, in);
}

}  // namespace ledger
