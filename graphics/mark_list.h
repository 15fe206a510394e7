// The marking list of the copy modes: eight listing entries on the odd rows
// 9-23 with their marks, numbers and names, and its cursor.
#pragma once

#include "graphics/listing.h"

namespace graphics {

constexpr int kListTopRow = 9;
constexpr int kListBottomRow = 23;

// Text colours (7, 0); for each of the eight rows: column 27 the mark (two
// bytes, blanks when none), column 31 the number, three digits right-
// aligned, column 37 the name cut or padded to 20 bytes.
void MarkListDraw(const DirListing& listing, int top);
// Down and up: the cursor row moves by two; at the last (first) row the
// list scrolls by one entry while it can. Both always repaint.
void MarkCursorDown(const DirListing& listing, int& row, int& top);
void MarkCursorUp(const DirListing& listing, int& row, int& top);
// The entry under a cursor row.
constexpr int EntryAt(int row, int top) { return (row - 7) / 2 + top - 1; }

}  // namespace graphics
