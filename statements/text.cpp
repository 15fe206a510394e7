// The statements' texts: the amount text, "#" pictures, text at a cell and
// the parts every page shares.
#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "base/text.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "statements/statements.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace statements {

// The two blanks come back whatever the width, so a caller must not count on getting width
// characters. Both bounds are exclusive: exactly 0.5 goes on to the comma field.
std::string StatementAmountText(Money amount, int width) {
  // Below half a yen either way the field holds no digit at all.
  if (amount.raw > -Money::kScale / 2 && amount.raw < Money::kScale / 2) return "  ";
  return base::NumberCommaField(amount, width);
}

std::string AmountPicture(const char* picture, Money amount, bool zeroShown) {
  // Blanks as long as the picture keep the columns after it in place. Only an exact zero is
  // blanked; 0.4 still goes through the picture.
  if (amount == Money{} && !zeroShown) return std::string(std::char_traits<char>::length(picture), ' ');
  return base::UsingField(picture, amount);
}

void At(int row, int col, const std::string& text) { ui::PrintAt(row, col, base::ZeroBytesAsBlanks(text)); }

// The menu is drawn last because the clearing before it would wipe it.
void PageClear() {
  ui::TextColorSet(7, 0);
  platform::Cls();
  platform::GraphicsClear();
  ui::MenuShow();
}

std::string YearText() { return base::Str(ui::FiscalYear()) + " "; }

void FooterShow(const std::string& text) {
  ui::TextColorSet(0, 3);
  At(25, 1, text);
  ui::TextColorSet(7, 0);
}

// The cursor counts rows within the window and top is where the window starts in the list, both
// from 1. With 10 visible rows and the cursor on 10, Down leaves the cursor and moves top from 1
// to 2.
void ListScroll(Scroll how, int visibleRows, int topLimit) {
  StatementData& d = Statements();
  switch (how) {
    case Scroll::Down:
      if (d.cursor < visibleRows)
        ++d.cursor;
      else if (d.top < topLimit)
        ++d.top;
      break;
    case Scroll::Up:
      if (d.cursor > 1)
        --d.cursor;
      else if (d.top > 1)
        --d.top;
      break;
    // From top 10 with a limit of 20, a page on stops at 20, not 25; the outer max keeps top at 1
    // when the limit is below 1.
    case Scroll::PageOn: d.top = std::max(1, std::min(d.top + 15, topLimit)); break;
    case Scroll::PageBack: d.top = std::max(d.top - 15, 1); break;
  }
}

}  // namespace statements
