#include "ledger/depreciation.h"

#include "base/text.h"
#include "db/engine.h"

namespace ledger {

namespace {

// An empty KindLimitTable slot, for kind 0.
const db::Record& NoKindLimit() {
  static const db::Record none(db::kSaisyuLayout);
  return none;
}

}  // namespace

void DepreciationCompute(db::Record& genka, DepreciationRow& row, const DepreciationInputs& in) {
  const db::Record& kind = in.kindLimit ? *in.kindLimit : NoKindLimit();
  const int Y = in.fiscalYear;
  const Money SYUT = genka.Amount("SYUT");
  const Money SYOK = genka.Amount("SYOK");
  const Money SYOS = genka.Amount("SYOS");
  const int T = genka.I16("TAI");
  const int SYUTT = genka.I16("SYUTT");
  const int SENY = genka.I16("SENY");
  const double F = row.ElapsedYears;
  const double TOS = Val(kind.Str("TOS"));
  const std::string SAI = kind.Str("SAI");

  // The limit: the asset's own, else the kind's percentage of the price once
  // it is in force, else the base.
  Money L;
  if (in.hasAssetLimit) {
    L = in.assetLimit;
  } else if (AllZeroBytes(SAI) || base::TrimRight(SAI).empty() || Y < TOS) {
    L = SYOK;
  } else {
    L = FromFloat(Val(SAI) * ToFloat(SYUT) / 100.0);
  }
  row.DepreciableLimit = L;

  const Money A = MoneyTimes(SYOK, row.Rate);
  row.AnnualDepreciation = A;
  const Money E = FromFloat((F - 1.0) * ToFloat(A));

  Money D;
  if (TOS >= Y) {
    // The kind's limit is not yet in force.
    D = E > SYOK ? SYOK : E;
  } else if (E > L && SYOS == Money{}) {
    D = L;
    row.AutomaticOpeningValue = SYUT - L;
  } else {
    D = E - SYOS;
    row.AutomaticOpeningValue = SYUT - E;
    if (SYOS != Money{} && D >= L) {
      D = L;
      row.AutomaticOpeningValue = SYUT - L;
    }
  }
  if (D <= Money{}) D = Money{};
  row.AccumulatedToLastYear = D;

  Money B = Yen(SYUT - D);
  row.ShownOpeningValue = D != Money{} ? B : Money{};
  int disposal = 0;
  const bool disposed = DisposalHeiseiYear(genka.Str("HAIN"), disposal);
  if (disposed && disposal < Y) B = Money{};
  row.OpeningBookValue = B;

  Money V, Z;
  int M = row.Months;
  // No year takes the book value below the price less the limit: the year
  // that reaches it depreciates only what is left, in months of the year's
  // amount, and later years nothing.
  const Money floor = SYUT - L;
  auto stopAtLimit = [&](Money opening) {
    Z = floor;
    V = opening - Z;
    if (V < Money{}) {
      V = Money{};
      Z = opening;
    }
    M = A > Money{} ? RoundHalfEven(ToFloat(V) * 12.0 / ToFloat(A)) : 0;
  };
  if (disposed && disposal <= Y) {
    M = 0;
  } else if (F >= T) {
    // The life ends this year: what is left down to the limit.
    if (B - A >= floor) {
      M = 12;
      V = A;
      Z = B - A;
    } else {
      stopAtLimit(B);
    }
  } else if (F > 1.0) {
    M = 12;
    V = A;
    Z = B - A;
    if (Z < floor) stopAtLimit(B);
  } else if (F > 0.0) {
    M = 13 - SYUTT;
    V = FromFloat(M / 12.0 * ToFloat(A));
    Z = SYUT - V;
    if (Z < floor) stopAtLimit(SYUT);
  } else {
    M = 0;
  }
  row.Months = RoundToInt16(M);
  row.ClosingBalance = Z;
  row.YearDepreciation = Yen(V);
  row.BusinessPart = FromFloat(ToFloat(row.YearDepreciation) * SENY / 100.0);
  genka.SetAmount("SYOUKYAKU", row.BusinessPart);
}

bool AssetLimitFind(int16_t no, Money& limit) {
  db::SeekEqual(kFileKanou, {no});
  if (db::TableEof(kFileKanou)) return false;
  db::Record r = db::RecordRetrieve(kFileKanou);
  if (r.I16("NO") != no || r.Amount("KANO") == Money{}) return false;
  limit = r.Amount("KANO");
  return true;
}

void AssetDepreciationCompute(int slot) {
  AssetSlot& s = Ledger().page[slot];
  DepreciationInputs in;
  in.fiscalYear = FiscalYear();
  in.hasAssetLimit = AssetLimitFind(s.record.I16("NO"), in.assetLimit);
  const int k = AssetKindOf(s.record.Str("SYUR"));
  in.kindLimit = k ? &Ledger().kindLimits[k] : nullptr;
  DepreciationCompute(s.record, s.row, in);
}

}  // namespace ledger
