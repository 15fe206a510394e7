/*
 * Draws the picture changer's screens as text cells and line graphics: title, list, side panel,
 * key row and an opening animation. The list part shows a window of eight entries from c.top, and
 * c.state decides whether they come from the pictures, the savers or the listing. The side panel
 * prints the two path fields kept in Changer, so DisplayFieldsSet has to run before
 * ChangerKeyBarDraw. Later drawing covers earlier drawing, which makes the order of calls part of
 * the layout.
 */
#include <string>

#include "base/text.h"
#include "graphics/plov/changer.h"
#include "graphics/screen.h"
#include "platform/draw.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace plov {

using graphics::KeyLabel;
using graphics::TextAt;

void ChangerTitleDraw() {
  platform::Color(7, 0);
  platform::ViewPrintReset();
  platform::LineBox(160, 6, 480, 74, 5);
  platform::LineBox(158, 4, 482, 76, 1);
  platform::LineBoxFill(161, 7, 479, 73, 14);
  TextAt(2, 25, "グラフィック描画プログラム");
  TextAt(6, 11, "DAXIM.EXE MAG.EXE KIVELO.EXEを起動してグラフィックを描画します");
  TextAt(8, 15, "No      フ ァ イ ル 名　  　  　 　作       者");
  // Fill first, frame second: ListFrameDraw's line at y 128 runs along the top edge of this fill
  // and would otherwise be painted over.
  platform::LineBoxFill(107, 128, 499, 375, 14);
  ListFrameDraw();
}

void ListFrameDraw() {
  platform::LineBoxFill(107, 107, 499, 127, 9);
  platform::LineBox(106, 106, 500, 376, 6);
  platform::LineBox(138, 106, 368, 376, 6);
  platform::Line(106, 128, 500, 128, 6);
}

namespace {

// Entry top + i - 1 goes on text row 2 * i + 7, so the window takes the odd rows 9 to 23; with top
// 5 the third line is entry 7 on row 13. Past kSlots the number is still shown, but s is null and
// both fields are printed empty.
void RegisterRowsDraw(const Register& r, int top) {
  platform::Color(7, 0);
  for (int i = 1; i <= 8; ++i) {
    int n = top + i - 1;
    const Slot* s = n <= kSlots ? &r.slot[size_t(n)] : nullptr;
    TextAt(2 * i + 7, 15, graphics::EntryNumber(n));
    TextAt(2 * i + 7, 20, base::FitField(s ? s->name : "", 26));
    TextAt(2 * i + 7, 48, base::FitField(s ? s->author : "", 14));
  }
}

}  // namespace

void PictureListDraw(const Changer& c) { RegisterRowsDraw(c.pictures, c.top); }
void SaverListDraw(const Changer& c) { RegisterRowsDraw(c.savers, c.top); }

void ListingDraw(const Changer& c) {
  platform::Color(7, 0);
  for (int i = 1; i <= 8; ++i) {
    int n = c.top + i - 1;
    TextAt(2 * i + 7, 15, graphics::EntryNumber(n));
    TextAt(2 * i + 7, 20, base::FitField(n <= graphics::kListingEntries ? c.listing.entry[size_t(n)].name : "", 26));
  }
}

void ListDraw(const Changer& c) {
  if (c.state == kPictures) PictureListDraw(c);
  else if (c.state == kSavers) SaverListDraw(c);
  else ListingDraw(c);
}

void DisplayFieldsSet(Changer& c, const std::string& path) {
  auto [first, second] = graphics::DisplayFields(path);
  c.field1 = first;
  c.field2 = second;
}

void SidePanelRestore(Changer& c) {
  platform::Color(4, 0);
  DisplayFieldsSet(c, c.Gr());
  // Blanked first, since a shorter path would leave the tail of the old one standing.
  TextAt(10, 65, std::string(15, ' '));
  TextAt(11, 65, std::string(15, ' '));
  TextAt(10, 65, c.field1);
  TextAt(11, 65, c.field2);
  platform::Color(7, 0);
}

void ChangerKeyBarDraw(const Changer& c) {
  platform::LineBoxFill(504, 108, 639, 178, 9);
  TextAt(8, 65, 6, 0, "ドライブ＆ディレ");
  TextAt(9, 65, "クトリー");
  TextAt(10, 65, 4, 0, c.field1);
  TextAt(11, 65, c.field2);
  if (!c.changeMode) {
    TextAt(14, 65, 5, 0, "描画          ");
    TextAt(15, 65, "ＮｏのＲＥＴ  ");
    TextAt(18, 65, 4, 0, "ﾋﾟﾖﾋﾟﾖの起動");
    TextAt(19, 65, "ｆ・６");
    TextAt(20, 65, "終了");
    TextAt(21, 65, "ＲＥＴ OR ｽﾍﾟｰｽ");
    // In the picture list the first three labels get colours 6, 5, 6; in a listing 5, 6, 1 with
    // the third blank. The saver list leaves these three cells as they are.
    const bool pictures = c.state == kPictures, listing = c.state == kPictureListing;
    if (pictures || listing) {
      KeyLabel(4, 0, pictures ? 6 : 5, "Gdrive");
      KeyLabel(11, 0, pictures ? 5 : 6, "G ｼｮｺ ");
      KeyLabel(25, 0, pictures ? 6 : 1, pictures ? "ﾁｪﾝｼﾞ " : "");
    }
    KeyLabel(42, 0, 6, "ﾋﾟﾖﾋﾟﾖ");
    KeyLabel(49, 0, 6, "Sｾｰﾊﾞｰ");
    for (int col : {18, 32, 56, 63}) KeyLabel(col, 0, 1, "");
    KeyLabel(70, 0, 6, " ｴﾝﾄﾞ ");
  }
  platform::Color(7, 0);
}

void StartupAnimation() {
  platform::CursorShow(false);
  int infRow = 10, infCol = 2, starRow = 22, starCol = 78;
  while (infRow < 24) {
    ++infCol;
    --starCol;
    // Columns 12 to 63 cover the list, so a mark crosses them undrawn and without the delay.
    if (infCol < 12 || infCol > 63) {
      platform::SleepMs(2);
      int fg = starRow < 14 ? 4 : starRow < 17 ? 4 : starRow < 20 ? 6 : 4;
      if (starRow < 14) platform::Color(fg, platform::ColorBg());
      else platform::Color(fg, 0);
      TextAt(infRow, infCol, " ");
      TextAt(infRow, infCol, "∞");
      // A mark on column 11 would cover column 12, where the list frame starts.
      if (infCol == 11 || (infCol == 79 && infRow > 15)) TextAt(infRow, infCol, " ");
    }
    if (starCol > 63 || starCol < 12) {
      platform::SleepMs(2);
      platform::Color(starRow < 14 ? 3 : starRow < 17 ? 1 : starRow < 19 ? 2 : 5, 0);
      TextAt(starRow, starCol, " ");
      TextAt(starRow, starCol, "★");
      if (starCol == 1 && starRow <= 16) TextAt(starRow, 2, " ");
      if (starCol == 64 && starRow <= 15) TextAt(starRow, 64, " ");
    }
    // Both marks finish a row in the same pass, so their rows add up to 32 while drawing: ∞ goes
    // from row 10 to 23 as ★ goes from 22 to 9.
    if (infCol >= 79) {
      infCol = 1;
      ++infRow;
    }
    if (starCol <= 1) {
      starCol = 79;
      --starRow;
    }
  }
  TextAt(24, 5, " ");
  TextAt(1, 70, " ");
  platform::CursorShow(true);
  platform::Color(7, 0);
}

}  // namespace plov
