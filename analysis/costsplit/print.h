// The printed decomposition: the shown set with all six departments side by
// side, one ruled table on one B4 landscape page of a PC-PR201-series
// printer (account, whole-farm cost and variable amount, then cost, ratio
// and variable amount per department, then the variable, fixed and total
// lines). Rows and ratio positions follow the shown set's own row count.
// Esc between two rows stops the job at once: no totals, no form feed. A job
// cut by a full disk is removed and may be printed again (chart/printer.h).
#pragma once

namespace costsplit {

void CostTablePrint();

}  // namespace costsplit
