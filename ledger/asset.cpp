#include "ledger/asset.h"

#include "base/era_year.h"
#include "base/text.h"
#include "db/tables.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace ledger {

const std::array<AssetKind, kAssetKinds + 1>& AssetKinds() {
  static const std::array<AssetKind, kAssetKinds + 1> kinds = {{
      {"", "", ""},
      {"建物", "141", "建物"},
      {"機械", "144", "機械機具"},
      {"構築物", "142", "構築物"},
      {"車両", "143", "車両運搬具"},
      {"果樹", "146", "果樹"},
      {"乳用牛", "145", "大動物"},
      {"肉用牛", "145", "大動物"},
      {"種雄豚", "145", "大動物"},
      {"種雌豚", "145", "大動物"},
  }};
  return kinds;
}

int AssetKindOf(const std::string& syur) {
  const std::string name = base::TrimField(syur);
  for (int k = 1; k <= kAssetKinds; ++k)
    if (name == AssetKinds()[k].name) return k;
  return 0;
}

std::string KindText(const db::Record& genka) { return base::Trim(base::ZeroBytesAsBlanks(genka.Str(db::genka::SYUR))); }

std::vector<std::string> AssetKindNames() {
  std::vector<std::string> names;
  for (int k = 1; k <= kAssetKinds; ++k) names.push_back(AssetKinds()[k].name);
  return names;
}

const std::array<UsefulLife, kUsefulLives>& UsefulLifeTable() {
  static const std::array<UsefulLife, kUsefulLives> table = {{
      {2, .5f},    {3, .333f},  {4, .25f},   {5, .2f},    {6, .166f},  {7, .142f},  {8, .125f},  {9, .111f},
      {10, .1f},   {11, .09f},  {12, .083f}, {13, .076f}, {14, .071f}, {15, .066f}, {16, .062f}, {17, .058f},
      {18, .055f}, {19, .052f}, {20, .05f},  {21, .048f}, {22, .046f}, {23, .044f}, {24, .042f}, {25, .04f},
      {26, .039f}, {27, .037f}, {28, .036f}, {29, .035f}, {30, .034f}, {31, .033f}, {32, .032f}, {33, .031f},
      {34, .03f},  {35, .029f}, {36, .028f}, {37, .027f}, {38, .027f}, {39, .026f}, {40, .025f}, {45, .023f},
      {50, .02f},  {55, .019f}, {60, .017f}, {65, .016f},
  }};
  return table;
}

bool RateOfLife(int life, Money& rate) {
  for (const UsefulLife& e : UsefulLifeTable()) {
    if (e.life == life) {
      rate = RateToMoney(e.rate);
      return true;
    }
  }
  return false;
}

int EraYearNumber(const std::string& eraYear) { return base::EraYearRead(eraYear).year; }

bool DisposalHeiseiYear(const std::string& hain, int& heiseiYear) {
  const base::EraYear e = base::EraYearRead(hain);
  if (e.era == base::Era::None || e.year == 0) return false;
  heiseiYear = base::HeiseiYear(e);
  return true;
}

LedgerState::LedgerState() {
  for (db::Record& r : kindLimits) r = db::Record(db::kSaisyuLayout);
}

LedgerState& Ledger() {
  static LedgerState state;
  return state;
}

void LedgerReset() { Ledger() = LedgerState(); }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.asset", platform::ResetLayer::Program, LedgerReset);
}  // namespace

int YearInForce() { return Ledger().SimulationActive ? Ledger().SimulationYear : FiscalYear(); }

double ElapsedYearsOf(const db::Record& genka, int year) {
  const base::EraYear bought = base::EraYearRead(genka.Str(db::genka::SYUTN));
  if (bought.era == base::Era::None) return 0.0;
  const float whole = static_cast<float>(year - base::HeiseiYear(bought));
  return static_cast<double>(whole) + (13.0 - genka.I16(db::genka::SYUTT)) / 12.0;
}

void AssetElapsedYears(int slot) {
  AssetSlot& s = Ledger().page[slot];
  s.row.ElapsedYears = ElapsedYearsOf(s.record, YearInForce());
}

void AssetRateLookup(int slot) {
  AssetSlot& s = Ledger().page[slot];
  // A life without an entry must not keep the rate of an earlier life.
  if (!RateOfLife(s.record.I16(db::genka::TAI), s.row.Rate)) s.row.Rate = Money{};
}

namespace {

void TotalsStep(int slot, int sign) {
  const AssetSlot& s = Ledger().page[slot];
  LedgerTotals& t = Ledger().totals;
  auto step = [sign](Money& sum, Money v) { sum = sign > 0 ? sum + v : sum - v; };
  step(t.SYUT, s.record.Amount(db::genka::SYUT));
  step(t.SYOK, s.record.Amount(db::genka::SYOK));
  step(t.DepreciableLimit, s.row.DepreciableLimit);
  step(t.AnnualDepreciation, s.row.AnnualDepreciation);
  step(t.AccumulatedToLastYear, s.row.AccumulatedToLastYear);
  step(t.ShownOpeningValue, s.row.ShownOpeningValue);
  step(t.BusinessPart, s.row.BusinessPart);
  step(t.HouseholdPart, s.row.YearDepreciation - s.row.BusinessPart);
  step(t.YearDepreciation, s.row.YearDepreciation);
  step(t.ClosingBalance, s.row.ClosingBalance);
}

}  // namespace

void RowTotalsAdd(int slot) { TotalsStep(slot, 1); }
void RowTotalsSubtract(int slot) { TotalsStep(slot, -1); }
void RowTotalsAdd() { RowTotalsAdd(Ledger().currentSlot); }
void RowTotalsSubtract() { RowTotalsSubtract(Ledger().currentSlot); }

void PageShiftDown() {
  auto& p = Ledger().page;
  for (int s = kPageSlots; s >= 2; --s) p[s] = p[s - 1];
}

void PageShiftUp() {
  auto& p = Ledger().page;
  for (int s = 1; s < kPageSlots; ++s) p[s] = p[s + 1];
}

void SlotEmpty(int slot, int16_t no) {
  AssetSlot& s = Ledger().page[slot];
  s = AssetSlot();
  s.record.SetI16(db::genka::NO, no);
}

}  // namespace ledger
