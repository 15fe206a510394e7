/*
 * Draws the ledger page from the state that Livestock() returns: ruled lines as graphics, names
 * and figures as text. PageDraw clears the text lines, then draws the title, each slot and the
 * totals; SlotDraw prints a slot's twelve edit fields through FieldDraw and its computed figures
 * through RowShow. RowShow recomputes the slot but not the totals, so S and E must be up to date
 * before TotalsShow runs. The frame and headings are drawn by separate calls.
 */
#include "livestock/screen.h"

#include <cstdint>

#include "base/format.h"
#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/tables.h"
#include "livestock/rows.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;

// Style masks for platform::Line; the default 0xFFFF of the helpers below has all bits set.
constexpr uint16_t kDotted = 0x8888;
constexpr uint16_t kDashed = 0x0378;

// Zero gives as many blanks as the picture is long, so digits printed there earlier are wiped out.
std::string Number(const char* picture, int value) {
  return value == 0 ? std::string(std::char_traits<char>::length(picture), ' ') : base::UsingField(picture, double(value));
}

std::string Amount(Money value) { return value == Money{} ? std::string(7, ' ') : base::UsingField("#######", value); }

std::string Total(Money value) { return base::UsingField("#######", value); }

void TotalsLine(int line, const Totals& t) {
  // The screen order differs from the enum: this year's sum follows its two parts. Six fields of
  // seven characters from column 39 start at 39, 46, 53, 60, 67 and 74, the columns FieldDraw and
  // RowShow use.
  ui::PrintAt(line, 39,
              Total(t[kCarried]) + Total(t[kStockCost]) + Total(t[kFeedCost]) + Total(t[kThisYear]) +
                  Total(t[kMaturedValue]) + Total(t[kCarriedForward]));
}

void Vertical(int x, int y1, int y2, int colour, uint16_t style = 0xFFFF) { platform::Line(x, y1, x, y2, colour, style); }
void Horizontal(int y, int colour, uint16_t style = 0xFFFF) { platform::Line(0, y, 639, y, colour, style); }

}  // namespace

std::pair<std::string, std::string> NamePieces(const std::string& nam) {
  const std::string shown = base::ZeroBytesAsBlanks(nam);
  const std::string first = base::SjisCut(shown, 12);
  // Starts where the first piece really ended, not at byte 12. One single-byte character and six
  // double-byte ones make a first piece of 11 bytes, and the sixth double-byte character opens the
  // second.
  const std::string second = base::SjisCut(shown.substr(first.size()), 12);
  return {base::FitField(first, 12), base::FitField(second, 12)};
}

void FrameDraw() {
  // A picture left by the program before would show through the frame.
  platform::GraphicsClear();
  // The fill comes first, as the lines after it run across the same area.
  platform::LineBoxFill(0, 32, 639, 63, 9);
  platform::Line(0, 32, 639, 32, 8);
  platform::Line(0, 32, 0, 384, 8);
  for (int x : {24, 120, 304, 360}) Vertical(x, 32, 368, 8);
  for (int x : {216, 232, 248}) Vertical(x, 64, 368, 8);
  for (int x : {416, 472, 528, 583, 639}) Vertical(x, 32, 384, 8);
  for (int x : {214, 262}) Vertical(x, 32, 64, 8);
  // These group the digits by threes. Characters are eight pixels wide, so in the column from x
  // 360 the lines at 368 and 392 leave one, three and three digits.
  for (int x : {615, 559, 504, 591, 535, 480, 448, 424, 336, 312, 280, 256, 392, 368}) Vertical(x, 64, 384, 5, kDotted);
  for (int i = 1; i <= 11; ++i) Horizontal(32 * i + 48, 8);
  // Text lines are 16 pixels high, so slot 1 covers y 80 to 112: solid lines part the slots, and a
  // dashed one at 96 parts the slot's two lines.
  for (int i = 1; i <= 11; ++i) Horizontal(32 * i, 8, kDashed);
  for (int y : {384, 65, 64, 81, 369}) Horizontal(y, 8);
  Horizontal(48, 8, kDashed);
  platform::LineBox(1, 33, 638, 383, 14);
}

void TitleLineDraw() {
  ui::TextColorSet(0, 3);
  ui::PrintAt(2, 1,
              "育成家畜  " + KindField(Livestock().kind) + std::string(5, ' ') + base::ZeroBytesAsBlanks(ui::EraName()) +
                  base::Str(ui::FiscalYear()) + " 年度" + std::string(4, ' ') +
                  base::ZeroBytesAsBlanks(ui::ManagerName()));
  // Back to the normal colours, or the text printed next would take the title's.
  ui::TextColorSet(7, 0);
}

void HeadingsDraw() {
  struct Heading {
    int line, col;
    const char* text;
  };
  static const Heading headings[] = {
      {3, 1, "No"},      {3, 7, "名　　称"}, {3, 16, "購入年月"}, {3, 27, "生年月"}, {3, 33, "繰越飼"},
      {3, 43, "計"},     {3, 47, "素畜費"},  {3, 54, "飼料費"},   {3, 62, "計"},     {3, 67, "年内成"},
      {3, 74, "次繰越"}, {4, 16, "購入先"},  {4, 27, "終年月"},   {4, 33, "素畜費"}, {24, 10, "小   計"},
  };
  ui::TextColorSet(7, 0);
  for (const Heading& h : headings) ui::PrintAt(h.line, h.col, h.text);
}

void LinesClear(int first, int last) {
  ui::TextColorSet(7, 0);
  // Limits Cls to the given lines; without the reset below, later output would stay confined to
  // them.
  platform::ViewPrint(first, last);
  platform::Cls();
  platform::ViewPrintReset();
}

void PageDraw() {
  LinesClear(5, 24);
  TitleLineDraw();
  for (int slot = 1; slot <= kPageSlots; ++slot) SlotDraw(slot);
  TotalsShow();
}

void SlotDraw(int slot) {
  const db::Record& r = Livestock().page[slot].record;
  const int line = SlotLine(slot);
  ui::PrintAt(line, 1, base::UsingField("###", double(r.I16(col::NO))));
  ui::PrintAt(line, 20, "年");
  ui::PrintAt(line, 26, "月");
  for (int field = 1; field <= 12; ++field) FieldDraw(slot, field);
  RowShow(slot);
}

void RowShow(int slot) {
  RowCompute(slot);
  const RowFigures& f = Livestock().page[slot].figures;
  const int line = SlotLine(slot);
  ui::PrintAt(line, 39, Amount(f.A));
  // Columns 46 to 59, between A and these three, belong to edit fields 11 and 12.
  ui::PrintAt(line, 60, Amount(f.B) + Amount(f.M) + Amount(f.N));
}

// Each field is printed at its full width, so a shorter value leaves nothing of the old one. Other
// field numbers draw nothing.
void FieldDraw(int slot, int field) {
  const db::Record& r = Livestock().page[slot].record;
  const int line = SlotLine(slot);
  switch (field) {
    case 1: {
      const auto [first, second] = NamePieces(r.Str(col::NAM));
      ui::PrintAt(line, 4, first);
      ui::PrintAt(line + 1, 4, second);
      break;
    }
    case 2: ui::PrintAt(line, 17, Number("##", r.I16(col::KNEN))); break;
    case 3: ui::PrintAt(line, 23, Number("##", r.I16(col::KTUK))); break;
    case 4: ui::PrintAt(line + 1, 16, base::FitField(base::ZeroBytesAsBlanks(r.Str(col::KNYU)), kSourceBytes)); break;
    case 5: ui::PrintAt(line, 28, Number("##", r.I16(col::SNEN))); break;
    case 6: ui::PrintAt(line, 30, Number("##", r.I16(col::STUK))); break;
    case 7: ui::PrintAt(line + 1, 28, Number("##", r.I16(col::ONEN))); break;
    case 8: ui::PrintAt(line + 1, 30, Number("##", r.I16(col::OTUK))); break;
    // The carried costs share column 32, feed above stock, while this year's two stand side by
    // side on the first line.
    case 9: ui::PrintAt(line, 32, Amount(r.Amount(col::KSIR))); break;
    case 10: ui::PrintAt(line + 1, 32, Amount(r.Amount(col::KMOT))); break;
    case 11: ui::PrintAt(line, 46, Amount(r.Amount(col::MOT))); break;
    case 12: ui::PrintAt(line, 53, Amount(r.Amount(col::SIR))); break;
    default: break;
  }
}

void TotalsShow() {
  ui::TextColorSet(7, 0);
  ui::PrintAt(24, 10, "小   計");
  TotalsLine(5, Livestock().E);
  TotalsLine(24, Livestock().S);
}

}  // namespace livestock
