// The ledger screen: the frame on the graphics plane, line 2, the headings,
// the nine animals on lines 6-23 (slot i on lines 2i + 4 and 2i + 5) and the
// totals on lines 5 (brought forward) and 24 (subtotals).
//
// Numbers are right-aligned in their fields and a zero is left empty, but a
// total of zero shows as "0". A number wider than its field fills it with
// "*". Names show in two pieces of 12 bytes, split at a whole character.
#pragma once

#include <string>
#include <utility>

namespace livestock {

// The first screen line of a slot.
constexpr int SlotLine(int slot) { return 2 * slot + 4; }

void FrameDraw();
// Line 2: the program, the kind, the year and the manager.
void TitleLineDraw();
// Lines 3, 4 and the label of line 24.
void HeadingsDraw();
// Lines 5-24 cleared and drawn again from the page and the totals.
void PageDraw();
// Both lines of one slot.
void SlotDraw(int slot);
// A slot's figures A, B, M and N recomputed and drawn again.
void RowShow(int slot);
void TotalsShow();
// One edit field of a slot in its display form (1-12, as the edit loop numbers them).
void FieldDraw(int slot, int field);
// Text lines first to last blanked in colour 7 on 0.
void LinesClear(int first, int last);
// The two pieces of a name as the screen shows them.
std::pair<std::string, std::string> NamePieces(const std::string& nam);

}  // namespace livestock
