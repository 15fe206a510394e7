// The depreciation of one asset as one table: era readings, the first year,
// the end of the life with months rounded half to even, kind limits and an
// asset's own limit, a keyed opening value, disposal years, the business part.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/depreciation.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

using ledger::Money;
using platform::Sj;

Money Yen(double v) { return Money::FromDouble(v); }

struct Asset {
  const char8_t* kind = u8"建物";
  double syut = 1000000, syok = 900000;
  int tai = 10;
  const char8_t* syutn = u8"平 5.";
  int syutt = 4;
  int seny = 100;
  const char8_t* hain = u8"";
  double syos = 0;
};

struct KindLimit {
  const char* sai;  // nullptr: no record in the slot
  const char* tos;
};

struct Expected {
  double F, L, A, D, B, shown;
  int M;
  double V, Z, business;
};

struct Case {
  const char* what;
  Asset asset;
  int year;
  std::optional<double> ownLimit;
  KindLimit kindLimit;
  Expected want;
};

db::Record GenkaOf(const Asset& a) {
  db::Record r(db::kGenkaLayout);
  r.SetI16(db::genka::NO, 1);
  r.SetStr(db::genka::SYUR, Sj(a.kind));
  r.SetStr(db::genka::MEIS, Sj(u8"試験"));
  r.SetAmount(db::genka::SYUT, Yen(a.syut));
  r.SetAmount(db::genka::SYOK, Yen(a.syok));
  r.SetI16(db::genka::TAI, static_cast<int16_t>(a.tai));
  r.SetStr(db::genka::SYUTN, Sj(a.syutn));
  r.SetI16(db::genka::SYUTT, static_cast<int16_t>(a.syutt));
  r.SetI16(db::genka::SENY, static_cast<int16_t>(a.seny));
  if (*a.hain) r.SetStr(db::genka::HAIN, Sj(a.hain));
  r.SetAmount(db::genka::SYOS, Yen(a.syos));
  return r;
}

// The asset of the worked example: 1 000 000 bought in month 4 of Heisei 5,
// base 90 %, ten years, wholly for the business.
const Asset kExample{};

const Case kCases[] = {
    {"first year counts nine months", kExample, 5, {}, {nullptr, nullptr},
     {0.75, 900000, 90000, 0, 1000000, 0, 9, 67500, 932500, 67500}},
    {"second year", kExample, 6, {}, {nullptr, nullptr},
     {1.75, 900000, 90000, 67500, 932500, 932500, 12, 90000, 842500, 90000}},
    {"tenth year is still a whole year", kExample, 14, {}, {nullptr, nullptr},
     {9.75, 900000, 90000, 787500, 212500, 212500, 12, 90000, 122500, 90000}},
    {"eleventh year ends the life at the base", kExample, 15, {}, {nullptr, nullptr},
     {10.75, 900000, 90000, 877500, 122500, 122500, 3, 22500, 100000, 22500}},
    {"after the life nothing is left to depreciate", kExample, 16, {}, {nullptr, nullptr},
     {11.75, 900000, 90000, 900000, 100000, 100000, 0, 0, 100000, 0}},
    {"own limit wins over the kind's percentage", kExample, 15, 950000, {"80", " 1"},
     {10.75, 950000, 90000, 877500, 122500, 122500, 10, 72500, 50000, 72500}},
    {"kind limit is a percentage of the price", kExample, 15, {}, {"95", " 1"},
     {10.75, 950000, 90000, 877500, 122500, 122500, 10, 72500, 50000, 72500}},
    {"kind limit caps the accumulated depreciation", kExample, 17, {}, {"95", "1 "},
     {12.75, 950000, 90000, 950000, 50000, 50000, 0, 0, 50000, 0}},
    {"kind limit not yet in force", kExample, 15, {}, {"95", "20"},
     {10.75, 900000, 90000, 877500, 122500, 122500, 3, 22500, 100000, 22500}},
    {"kind limit from its first year keeps last year's accumulation", kExample, 15, {}, {"95", "15"},
     {10.75, 950000, 90000, 877500, 122500, 122500, 10, 72500, 50000, 72500}},
    {"blank kind limit uses the base", kExample, 15, {}, {"  ", " 1"},
     {10.75, 900000, 90000, 877500, 122500, 122500, 3, 22500, 100000, 22500}},
    {"kind outside the nine has no kind limit", {.kind = u8"種牝豚"}, 15, {}, {"95", " 1"},
     {10.75, 900000, 90000, 877500, 122500, 122500, 3, 22500, 100000, 22500}},
    {"months of a half round down to even",
     {.syut = 1200000, .syok = 1200000, .syutn = u8"平 1.", .syutt = 10}, 11, 1135000, {nullptr, nullptr},
     {10.25, 1135000, 120000, 1110000, 90000, 90000, 2, 25000, 65000, 25000}},
    {"months of a half round up to even",
     {.syut = 1200000, .syok = 1200000, .syutn = u8"平 1.", .syutt = 10}, 11, 1145000, {nullptr, nullptr},
     {10.25, 1145000, 120000, 1110000, 90000, 90000, 4, 35000, 55000, 35000}},
    {"Showa year counts 63 more", {.syutn = u8"昭63.", .syutt = 1}, 5, {}, {nullptr, nullptr},
     {6.0, 900000, 90000, 450000, 550000, 550000, 12, 90000, 460000, 90000}},
    {"leading zero and trailing blank", {.syutn = u8"平05 ", .syutt = 4}, 6, {}, {nullptr, nullptr},
     {1.75, 900000, 90000, 67500, 932500, 932500, 12, 90000, 842500, 90000}},
    {"December purchase has one month", {.syutt = 12}, 5, {}, {nullptr, nullptr},
     {1.0 / 12, 900000, 90000, 0, 1000000, 0, 1, 7500, 992500, 7500}},
    {"January purchase is a whole first year", {.syutt = 1}, 5, {}, {nullptr, nullptr},
     {1.0, 900000, 90000, 0, 1000000, 0, 12, 90000, 910000, 90000}},
    {"no era: nothing this year", {.syutn = u8"   5.", .syutt = 4}, 6, {}, {nullptr, nullptr},
     {0.0, 900000, 90000, 0, 1000000, 0, 0, 0, 0, 0}},
    {"month 0 counts thirteen twelfths", {.syutt = 0}, 5, {}, {nullptr, nullptr},
     {13.0 / 12, 900000, 90000, 7500, 992500, 992500, 12, 90000, 902500, 90000}},
    {"disposed this year: no depreciation, opening kept", {.hain = u8"平 8."}, 8, {}, {nullptr, nullptr},
     {3.75, 900000, 90000, 247500, 752500, 752500, 0, 0, 0, 0}},
    {"disposed last year: no opening value either", {.hain = u8"平 7."}, 8, {}, {nullptr, nullptr},
     {3.75, 900000, 90000, 247500, 0, 752500, 0, 0, 0, 0}},
    {"Showa disposal lies before every Heisei year", {.hain = u8"昭63."}, 8, {}, {nullptr, nullptr},
     {3.75, 900000, 90000, 247500, 0, 752500, 0, 0, 0, 0}},
    {"disposal without era is no disposal", {.hain = u8"   7."}, 8, {}, {nullptr, nullptr},
     {3.75, 900000, 90000, 247500, 752500, 752500, 12, 90000, 662500, 90000}},
    {"disposal next year does not stop this year", {.hain = u8"平 9."}, 8, {}, {nullptr, nullptr},
     {3.75, 900000, 90000, 247500, 752500, 752500, 12, 90000, 662500, 90000}},
    {"business part is the use share, not rounded", {.syok = 900000, .seny = 60}, 6, {}, {nullptr, nullptr},
     {1.75, 900000, 90000, 67500, 932500, 932500, 12, 90000, 842500, 54000}},
    {"keyed opening value moves the accumulation",
     {.syok = 1000000, .syutn = u8"平 5.", .syutt = 1, .syos = 10000}, 8, {}, {nullptr, nullptr},
     {4.0, 1000000, 100000, 290000, 710000, 710000, 12, 100000, 610000, 100000}},
    {"accumulation never below 0",
     {.syok = 1000000, .syutn = u8"平 5.", .syutt = 1, .syos = 400000}, 8, {}, {nullptr, nullptr},
     {4.0, 1000000, 100000, 0, 1000000, 0, 12, 100000, 900000, 100000}},
    // No year goes below the price less the limit, not only the life's last.
    {"keyed value stops the accumulation at the limit",
     {.syok = 1000000, .syutn = u8"平 5.", .syutt = 1, .syos = -800000}, 8, {}, {nullptr, nullptr},
     {4.0, 1000000, 100000, 1000000, 0, 0, 0, 0, 0, 0}},
    {"own limit below the base is reached within the life", kExample, 10, 500000, {nullptr, nullptr},
     {5.75, 500000, 90000, 427500, 572500, 572500, 10, 72500, 500000, 72500}},
    {"after the own limit is reached nothing more is depreciated", kExample, 12, 500000, {nullptr, nullptr},
     {7.75, 500000, 90000, 500000, 500000, 500000, 0, 0, 500000, 0}},
    {"a first year larger than the limit stops at it",
     {.syut = 100000, .syok = 100000, .tai = 2, .syutt = 1}, 5, 30000, {nullptr, nullptr},
     {1.0, 30000, 50000, 0, 100000, 0, 7, 30000, 70000, 30000}},
    {"one third of a year in yen", {.syut = 100000, .syok = 100000, .tai = 3, .syutt = 9}, 5, {}, {nullptr, nullptr},
     {4.0 / 12, 100000, 33300, 0, 100000, 0, 4, 11100, 88900, 11100}},
    {"a year's amount with decimals rounds to yen, the business part does not",
     {.syut = 10001, .syok = 10001, .tai = 3, .syutt = 1, .seny = 33}, 6, {}, {nullptr, nullptr},
     {2.0, 10001, 3330.333, 3330.333, 6671, 6671, 12, 3330, 3340.667, 1098.9}},
};

TEST(LedgerDepreciation, WorkedExamplesAndEdges) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    db::Record genka = GenkaOf(c.asset);
    db::Record kind(db::kSaisyuLayout);
    if (c.kindLimit.sai) {
      kind.SetStr(db::saisyu::SAI, c.kindLimit.sai);
      kind.SetI16(db::saisyu::NO, 1);
      kind.SetStr(db::saisyu::TOS, c.kindLimit.tos);
    }
    ledger::DepreciationRow row;
    row.ElapsedYears = ledger::ElapsedYearsOf(genka, c.year);
    ASSERT_TRUE(ledger::RateOfLife(c.asset.tai, row.Rate));
    ledger::DepreciationInputs in;
    in.fiscalYear = c.year;
    in.hasAssetLimit = c.ownLimit.has_value();
    if (c.ownLimit) in.assetLimit = Yen(*c.ownLimit);
    const int k = ledger::AssetKindOf(genka.Str(db::genka::SYUR));
    in.kindLimit = k ? &kind : nullptr;
    ledger::DepreciationCompute(genka, row, in);

    EXPECT_DOUBLE_EQ(row.ElapsedYears, c.want.F);
    EXPECT_EQ(row.DepreciableLimit, Yen(c.want.L));
    EXPECT_EQ(row.AnnualDepreciation, Yen(c.want.A));
    EXPECT_EQ(row.AccumulatedToLastYear, Yen(c.want.D));
    EXPECT_EQ(row.OpeningBookValue, Yen(c.want.B));
    EXPECT_EQ(row.ShownOpeningValue, Yen(c.want.shown));
    EXPECT_EQ(row.Months, c.want.M);
    EXPECT_EQ(row.YearDepreciation, Yen(c.want.V));
    EXPECT_EQ(row.ClosingBalance, Yen(c.want.Z));
    EXPECT_EQ(row.BusinessPart, Yen(c.want.business));
    EXPECT_EQ(genka.Amount(db::genka::SYOUKYAKU), row.BusinessPart);
  }
}

TEST(LedgerDepreciation, AutomaticOpeningValueIsTheValueBeforeTheKeyedAdjustment) {
  Asset a{.syok = 1000000, .syutn = u8"平 5.", .syutt = 1, .syos = 10000};
  db::Record genka = GenkaOf(a);
  ledger::DepreciationRow row;
  row.ElapsedYears = ledger::ElapsedYearsOf(genka, 8);
  ledger::RateOfLife(10, row.Rate);
  ledger::DepreciationCompute(genka, row, {8, false, {}, nullptr});
  EXPECT_EQ(row.AutomaticOpeningValue, Yen(700000));
  // Past the limit the automatic value is the price less the limit.
  genka.SetAmount(db::genka::SYOS, Money{});
  row = {};
  row.ElapsedYears = ledger::ElapsedYearsOf(genka, 20);
  ledger::RateOfLife(10, row.Rate);
  ledger::DepreciationCompute(genka, row, {20, false, {}, nullptr});
  EXPECT_EQ(row.AccumulatedToLastYear, Yen(1000000));
  EXPECT_EQ(row.AutomaticOpeningValue, Money{});
}

TEST(LedgerAsset, KindsAndEraReadings) {
  EXPECT_EQ(ledger::AssetKindOf(Sj(u8"建物")), 1);
  EXPECT_EQ(ledger::AssetKindOf(Sj(u8"構築物")), 3);
  EXPECT_EQ(ledger::AssetKindOf(Sj(u8"種雌豚")), 9);
  EXPECT_EQ(ledger::AssetKindOf(Sj(u8"種牝豚")), 0);
  EXPECT_EQ(ledger::AssetKindOf("      "), 0);
  EXPECT_EQ(ledger::AssetKindOf(std::string(6, '\0')), 0);

  struct Era {
    const char8_t* text;
    double year;
  } eras[] = {{u8"平 5.", 5}, {u8"平05 ", 5}, {u8"昭63.", 63}, {u8"平1", 1}, {u8"平", 0}};
  for (const Era& e : eras) EXPECT_EQ(ledger::EraYearNumber(Sj(e.text)), e.year) << (const char*)e.text;

  int y = 0;
  EXPECT_TRUE(ledger::DisposalHeiseiYear(Sj(u8"平 5."), y));
  EXPECT_EQ(y, 5);
  EXPECT_TRUE(ledger::DisposalHeiseiYear(Sj(u8"昭60."), y));
  EXPECT_EQ(y, -3);
  EXPECT_FALSE(ledger::DisposalHeiseiYear(Sj(u8"平 0."), y));
  EXPECT_FALSE(ledger::DisposalHeiseiYear("     ", y));
  EXPECT_FALSE(ledger::DisposalHeiseiYear(std::string(5, '\0'), y));
}

TEST(LedgerAsset, SimulationMovesOnlyTheElapsedYears) {
  platform::MachineCreatePrivate();
  ledger::LedgerReset();
  platform::M().handOver.fiscalYear = 5;
  ledger::Ledger().page[1].record = GenkaOf({.syutn = u8"平 3.", .syutt = 4});
  ledger::AssetElapsedYears(1);
  EXPECT_DOUBLE_EQ(ledger::Ledger().page[1].row.ElapsedYears, 2.75);
  ledger::Ledger().SimulationActive = true;
  ledger::Ledger().SimulationYear = 7;
  ledger::AssetElapsedYears(1);
  EXPECT_DOUBLE_EQ(ledger::Ledger().page[1].row.ElapsedYears, 4.75);
  EXPECT_EQ(ledger::FiscalYear(), 5);
  ledger::LedgerReset();
}

TEST(LedgerAsset, RateOfAMissingLifeIsClearedNotKept) {
  ledger::LedgerReset();
  ledger::AssetSlot& s = ledger::Ledger().page[2];
  s.record.SetI16(db::genka::TAI, 10);
  ledger::AssetRateLookup(2);
  EXPECT_EQ(s.row.Rate, Yen(0.1));
  s.record.SetI16(db::genka::TAI, 41);
  ledger::AssetRateLookup(2);
  EXPECT_EQ(s.row.Rate, Money{});
}

TEST(LedgerAsset, PageShiftsCopyWholeSlots) {
  ledger::LedgerReset();
  auto& p = ledger::Ledger().page;
  for (int s = 1; s <= 5; ++s) {
    ledger::SlotEmpty(s, static_cast<int16_t>(s * 10));
    p[s].row.Months = static_cast<int16_t>(s);
  }
  ledger::PageShiftUp();
  EXPECT_EQ(p[1].record.I16(db::genka::NO), 20);
  EXPECT_EQ(p[4].row.Months, 5);
  EXPECT_EQ(p[5].record.I16(db::genka::NO), 50);
  ledger::PageShiftDown();
  EXPECT_EQ(p[2].record.I16(db::genka::NO), 20);
  EXPECT_EQ(p[5].row.Months, 5);
  EXPECT_EQ(p[1].record.I16(db::genka::NO), 20);
}

}  // namespace
