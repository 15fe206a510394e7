// The data one run of the trend charts keeps: what the loader filled and the
// table made of it.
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

TrendData& Trend() { return gTrend; }
TrendTableData& Table() { return gTable; }

}  // namespace trends
