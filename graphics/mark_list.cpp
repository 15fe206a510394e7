/*
 * Draws eight marked entries from top on and moves the cursor over them, scrolling at either end;
 * row and top belong to the caller and are changed in place.
 */
#include "graphics/mark_list.h"

#include "base/text.h"
#include "graphics/screen.h"
#include "platform/text.h"

namespace graphics {

void MarkListDraw(const DirListing& listing, int top) {
  platform::Color(7, 0);
  for (int r = 1; r <= 8; ++r) {
    int n = top + r - 1;
    const ListingEntry& e = listing.entry[size_t(n)];
    TextAt(2 * r + 7, 27, base::FitField(e.mark, 2));
    TextAt(2 * r + 7, 31, EntryNumber(n));
    TextAt(2 * r + 7, 37, base::FitField(e.name, 20));
  }
}

void MarkCursorDown(const DirListing& listing, int& row, int& top) {
  // The limit is 22, so row 21 still moves to 23 and row 23 scrolls.
  if (row < kListBottomRow - 1) row += 2;
  else if (top < kListingLastTop) ++top;
  MarkListDraw(listing, top);
}

void MarkCursorUp(const DirListing& listing, int& row, int& top) {
  if (row > kListTopRow + 1) row -= 2;
  else if (top > 1) --top;
  MarkListDraw(listing, top);
}

}  // namespace graphics
