/*
 * Runs the list in which the operator picks and orders items. ItemListMake must fill Items()
 * first; ItemSelectionList then draws the box and loops, redrawing the page and handling one key
 * at a time, until the operator leaves. The choice is kept twice, as a number beside each list row
 * and as a list row in each slot, and Toggle keeps the two in step. Callers read the slots
 * afterwards.
 */
#include "analysis/bumnzovi/selection.h"

#include "analysis/bumnzovi/bumnzovi.h"
#include "base/format.h"
#include "base/sjis.h"
#include "base/text.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace bumnzovi {

namespace {

constexpr int kShownRows = 18;
// The cursor rests on the last digit of the number field, or just inside the bracket of a button.
constexpr int kListColumn = 32, kConfirmColumn = 36, kCancelColumn = 46;
constexpr int kButtonRow = kShownRows + 1;

struct Cursor {
  int top = 1;
  int row = 1;  // 1 to 18 on the list, 19 on the buttons
  int column = kListColumn;
};

void BoxDraw() {
  ui::TextColorSet(7, 0);
  platform::ViewReset();
  platform::WindowReset();
  platform::LineBox(224, 64, 448, 368, 3);
  platform::LineBoxFill(225, 65, 447, 79, 1);
  platform::Line(256, 64, 256, 368, 3);
  platform::Line(224, 80, 448, 80, 3);
  // Dotted lines between the 18 rows: a text line is 16 pixels high, and the list fills y 80 to
  // 368.
  for (int y = 96; y <= 352; y += 16) platform::Line(224, y, 448, y, 11, 0xF0F0);
  platform::Locate(5, 29);
  platform::Print("選択 コード　科目");
  ui::TextColorSet(6, 0);
  platform::Locate(24, 35);
  platform::Print("<確認>");
  platform::Locate(24, 45);
  platform::Print("<中止>");
  ui::TextColorSet(0, 3);
  platform::Locate(25, 1);
  platform::Print("    <選択 = リターンキー>　<カーソル = TAB,↑↓>                      ");
  ui::TextColorSet(7, 0);
}

void PageDraw(const Cursor& c) {
  const ItemList& l = Items();
  for (int r = 1; r <= kShownRows; ++r) {
    const int listRow = c.top + r - 1;
    if (r == c.row)
      ui::TextColorSet(0, 7);
    else
      ui::TextColorSet(7, 0);
    const int number = listRow <= l.count ? l.numbers[size_t(listRow)] : 0;
    platform::Locate(r + 5, 29);
    platform::Print(number == 0 ? std::string(4, ' ') : base::UsingField("####", double(number)));
    platform::Locate(r + 5, 33);
    const std::string title = listRow <= l.count ? l.titles[size_t(listRow)] : "";
    // Padding to a fixed width wipes out a longer title left from before the scroll.
    platform::Print("   " + base::FitField(title, 19) + "  ");
  }
  ui::TextColorSet(7, 0);
}

// A released slot is not closed up: with 1, 2 and 3 given and 2 taken back, the next item picked
// gets 2. When all 15 slots are in use, a new pick changes nothing.
void Toggle(int listRow) {
  ItemList& l = Items();
  int& number = l.numbers[size_t(listRow)];
  if (number != 0) {
    for (int s = 1; s <= 15; ++s)
      if (l.slots[size_t(s)] == listRow) l.slots[size_t(s)] = 0;
    number = 0;
    return;
  }
  for (int s = 1; s <= 15; ++s)
    if (l.slots[size_t(s)] == 0) {
      number = s;
      l.slots[size_t(s)] = listRow;
      return;
    }
}

void Down(Cursor& c) {
  if (c.row < kShownRows)
    ++c.row;
  else if (c.row == kShownRows && c.top < Items().count - (kShownRows - 1))
    ++c.top;
}

void Up(Cursor& c) {
  if (c.row == kButtonRow) {
    c.row = kShownRows;
    c.column = kListColumn;
  } else if (c.row > 1) {
    --c.row;
  } else if (c.top > 1) {
    --c.top;
  }
}

}  // namespace

// Expects a count of at least 18; with fewer, PageDown would set top below 1.
void ItemListMake(int count, int (*map)(int)) {
  ItemList& l = Items();
  l = ItemList{};
  l.count = count;
  for (int r = 1; r <= count; ++r) {
    l.map[size_t(r)] = map(r);
    l.titles[size_t(r)] = base::SjisCut(base::ZeroBytesAsBlanks(Work().rows[size_t(map(r))].name), 19);
  }
}

void ItemSelectionList(int& cancelled) {
  BoxDraw();
  Cursor c;
  const int count = Items().count;
  for (;;) {
    PageDraw(c);
    platform::Locate(c.row + 5, c.column);
    platform::CursorShow(true);
    const std::string k = ui::KeyWait();
    // Esc leaves cancelled untouched, so the caller goes on with the slots as they stand.
    if (k == std::string(1, ui::key::Esc)) break;
    if (k == std::string(1, ui::key::Enter)) {
      if (c.row <= kShownRows) {
        Toggle(c.top + c.row - 1);
        // Moves on after a pick, so pressing Return repeatedly takes items in a row.
        Down(c);
        continue;
      }
      if (c.column == kConfirmColumn) break;
      if (c.column == kCancelColumn) {
        cancelled = -1;
        break;
      }
    } else if (k == std::string(1, ui::key::Tab)) {
      const bool onList = c.row <= kShownRows;
      // Coming back from the buttons puts the cursor on the first shown row, not where it was.
      c.row = onList ? kButtonRow : 1;
      c.column = onList ? kConfirmColumn : kListColumn;
    } else if (k == ui::ExtendedKey(ui::key::Up)) {
      Up(c);
    } else if (k == ui::ExtendedKey(ui::key::Down)) {
      if (c.row <= kShownRows) Down(c);
    } else if (k == ui::ExtendedKey(ui::key::PageDown)) {
      // 32 is the step of 15 plus 17, so a step cannot pass the last page. With 29 items the limit
      // is below 1, and the key goes straight to 12.
      c.top = c.top < count - 32 ? c.top + 15 : count - (kShownRows - 1);
    } else if (k == ui::ExtendedKey(ui::key::PageUp)) {
      c.top = c.top > 15 ? c.top - 15 : 1;
    } else if (k == ui::ExtendedKey(ui::key::Left)) {
      if (c.column == kCancelColumn) c.column = kConfirmColumn;
    } else if (k == ui::ExtendedKey(ui::key::Right)) {
      if (c.column == kConfirmColumn) c.column = kCancelColumn;
    }
  }
  ui::TextColorSet(7, 0);
  ScreenClear();
  platform::CursorShow(false);
}

}  // namespace bumnzovi
