/*
 * Shows the current comparison as a grid of amounts and percentages and answers its keys until
 * Return. The percentages are worked out once on entry and serve both the screen and the printer.
 * The grid and the fixed labels are drawn once; a move sideways only rewrites the heads and cells
 * for the new offset.
 */
#include "analysis/bumnzovi/table.h"

#include "analysis/bumnzovi/print.h"
#include "base/format.h"
#include "base/sjis.h"
#include "base/text.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace bumnzovi {

namespace {

constexpr int kShownColumns = 5;
constexpr int kItemRows = 16;
constexpr int kMaxOffset = kColumns - kShownColumns;

// The grid of the five columns under a band for the heads.
void GridDraw() {
  platform::LineBoxFill(1, 81, 639, 111, 9);
  // The lines follow the text cells of 8 dots: column 21 starts at dot 160, 12 characters are 96
  // dots, and the 9 places of an amount end at x + 72.
  for (int x = 160; x <= 544; x += 96) {
    platform::Line(x, 80, x, 384, 11);
    platform::Line(x + 1, 80, x + 1, 384, 11);
    platform::Line(x + 72, 96, x + 72, 384, 11);
  }
  platform::Line(160, 96, 639, 96, 11);
  for (int y = 112; y <= 368; y += 16) platform::Line(0, y, 639, y, 11);
  platform::LineBox(0, 80, 639, 384, 6);
}

void At(int row, int col, const std::string& text) {
  platform::Locate(row, col);
  platform::Print(text);
}

// Blanks as wide as the field, so that a zero wipes out the figure the previous offset left there.
std::string AmountCell(Money m) { return m == Money{} ? std::string(9, ' ') : base::UsingField("#########", m); }
std::string PercentCell(Money m) { return m == Money{} ? std::string(3, ' ') : base::UsingField("###", m); }

}  // namespace

// Titles count from 1; entry 0 is not looked at.
int ItemCount(const Comparison& c) {
  int n = 0;
  while (n + 1 < int(c.titles.size()) && !base::IsBlank(c.titles[size_t(n + 1)])) ++n;
  return n;
}

PercentTable PercentsMake(const Comparison& c) {
  PercentTable p{};
  const int items = ItemCount(c);
  for (int i = 1; i <= items; ++i) {
    const Money total = c.table[size_t(i)][1];
    // Skipping avoids a division by zero and leaves the row's percentages at 0, which show as
    // blanks.
    if (total == Money{}) continue;
    for (int j = 1; j <= kColumns; ++j)
      p[size_t(i)][size_t(j)] = Money::FromDouble(c.table[size_t(i)][size_t(j)].ToDouble() / total.ToDouble() * 100);
  }
  return p;
}

void TableCellFormat(const Comparison& c, const PercentTable& percents, int offset) {
  // Heads vary in length, so the old ones are wiped from column 21 to 80 first.
  At(6, 21, std::string(60, ' '));
  for (int v = 0; v < kShownColumns; ++v) {
    const int col = 25 + 12 * v;
    // The fifth head starts at column 73, which leaves 80 - 73 + 1 = 8 bytes.
    At(6, col, base::SjisCut(base::TrimField(c.heads[size_t(offset + v + 1)]), 80 - col + 1));
  }
  const int items = ItemCount(c);
  // Rows past the last item are written too, as blanks.
  for (int i = 1; i <= kItemRows; ++i) {
    const int row = i + 7;
    const bool shown = i <= items;
    At(row, 1, shown ? base::FitField(base::ZeroBytesAsBlanks(c.titles[size_t(i)]), kNameBytes) : std::string(kNameBytes, ' '));
    for (int v = 0; v < kShownColumns; ++v) {
      const size_t j = size_t(offset + v + 1);
      // Nine places and three fill the 12 columns exactly: the fifth pair takes 69 to 77 and 78 to
      // 80.
      At(row, 21 + 12 * v, AmountCell(shown ? c.table[size_t(i)][j] : Money{}));
      At(row, 30 + 12 * v, PercentCell(shown ? percents[size_t(i)][j] : Money{}));
    }
  }
}

void ComparisonTableShow(const std::string& title) {
  const Comparison& c = Shown();
  const PercentTable percents = PercentsMake(c);
  ui::TextColorSet(7, 0);
  ScreenClear();
  platform::ViewReset();
  platform::WindowReset();
  At(4, 30, title);
  GridDraw();
  for (int v = 0; v < kShownColumns; ++v) At(7, 23 + 12 * v, "金　額 ％");
  At(7, 2, "項  目");
  int offset = 0;
  TableCellFormat(c, percents, offset);
  ui::TextColorSet(0, 3);
  At(25, 1, "       <←→ =左右移動>  <リターン=グラフ> 　<f･10=印刷>      　　");
  ui::TextColorSet(7, 0);
  platform::CursorShow(false);
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == std::string(1, ui::key::Enter)) return;
    if (k == ui::ExtendedKey(ui::key::Left) || k == ui::ExtendedKey(ui::key::Right)) {
      const int next = k == ui::ExtendedKey(ui::key::Left) ? offset - 1 : offset + 1;
      // At either end the key is dropped without a redraw.
      if (next < 0 || next > kMaxOffset) continue;
      offset = next;
      TableCellFormat(c, percents, offset);
    } else if (k == ui::ExtendedKey(ui::key::F10)) {
      ComparisonTablePrint(c, percents, title);
    }
  }
}

}  // namespace bumnzovi
