// The data one run of the trend charts keeps: what the loader filled and the
// table made of it.
#include <cstdint>

#include "platform/reset.h"
#include "trends.h"

namespace trends {

namespace {

TrendData gTrend;
TrendTableData gTable;

void TrendsReset() {
  gTrend = TrendData{};
  gTable = TrendTableData{};
}

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("trends.state", platform::ResetLayer::Program, TrendsReset);

}  // namespace

Money Plus(Money a, Money b) {
  int64_t sum;
  if (__builtin_add_overflow(a.raw, b.raw, &sum)) sum = b.raw < 0 ? INT64_MIN : INT64_MAX;
  return Money::Raw(sum);
}

Money Minus(Money a, Money b) {
  int64_t difference;
  if (__builtin_sub_overflow(a.raw, b.raw, &difference)) difference = b.raw > 0 ? INT64_MIN : INT64_MAX;
  return Money::Raw(difference);
}

Money Magnitude(Money a) { return a.raw >= 0 ? a : Minus(Money{}, a); }

TrendData& Trend() { return gTrend; }
TrendTableData& Table() { return gTable; }

}  // namespace trends
