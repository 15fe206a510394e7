#include "ledger/menu_operations.h"

#include "ledger/checks.h"
#include "ledger/disposal.h"
#include "ledger/editing.h"
#include "ledger/limits.h"
#include "ledger/posting.h"
#include "ledger/search.h"
#include "ledger/simulation.h"

namespace ledger {

void LedgerOperationsInstall() {
  LedgerOperations& ops = Operations();
  ops.kindTotals = [] { KindTotalsShow(Ledger().KindTotalsMode, false); };
  ops.kindTotalsNext = [] { KindTotalsShow(true, false); };
  ops.kindTotalsEnd = [] { KindTotalsShow(true, true); };
  ops.search = [] { AssetSearch(false); };
  ops.searchEnd = [] { AssetSearch(true); };
  ops.assetDelete = AssetDelete;
  ops.kindLimitDialog = KindLimitDialog;
  ops.departmentCodes = DepartmentCodesShow;
  ops.depreciationPosting = DepreciationEntryPost;
  ops.disposalPosting = DisposalEntryDialog;
  ops.checks = LedgerCheckRun;
  ops.simulation = LedgerSimulate;
}

}  // namespace ledger
