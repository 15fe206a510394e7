// The depreciable limit of each asset kind (SAISYU) and the list of the
// department codes.
#pragma once

namespace ledger {

// The menu item "X 償却可能額の設定（種類別）": edits the nine percentages and
// writes SAISYU on "確認" as nine records numbered 1 to 9; the caller reloads
// the KindLimitTable and recomputes the ledger.
void KindLimitDialog();

// The menu item "A 部門コード" (F5): the departments as a list, for reading.
void DepartmentCodesShow();

}  // namespace ledger
