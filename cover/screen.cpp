/*
 * Draws the opening screen, the list's frame and the page of entries inside it. The page drawing
 * prints just the entry rows, 4 to 23, and relies on the frame, heading and help line being there
 * already. It reads the offset and marks from the shared cover state, so a key handler changes
 * those first and then draws.
 */
#include "cover/screen.h"

#include <string>

#include "base/format.h"
#include "base/text.h"
#include "cover/cover.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace cover {

namespace {

// The bits 1001 repeat, giving pairs of dots with two-dot gaps.
constexpr uint16_t kDotted = 0x9999;

}  // namespace

void OpeningScreenDraw() {
  ui::TextColorSet(7, 0);
  ui::PrintAt(6, 10, "ＱＥＶ 農業簿記 　表紙　作成ツール  Ver.041");
  ui::PrintAt(8, 13, "(1) 始めに干支（１２支）を選択してください");
  ui::PrintAt(10, 13, "(2) 作成してある帳表に ☆印 を付けます");
  ui::PrintAt(12, 13, "(3) 会計年度の入力");
  ui::PrintAt(14, 13, "(4) 表紙作成実行します");
  ui::TextColorSet(3, 0);
  platform::CursorShow(false);
  ui::PrintAt(20, 50, "Hit any key");
  ui::TextColorSet(7, 0);
}

void ListScreenDraw() {
  ui::TextColorSet(7, 0);
  // Text row r covers dots 16(r-1) to 16r-1, text column c dots 8(c-1) to 8c-1.
  platform::LineBoxFill(128, 32, 600, 48, 1);
  // The outline follows the fill because they share edges, which the fill would otherwise leave in
  // colour 1.
  platform::LineBox(128, 32, 600, 368, 2);
  platform::Line(128, 48, 600, 48, 2);
  platform::Line(176, 32, 176, 368, 2);
  for (int y = 64; y <= 352; y += 16) platform::Line(128, y, 600, y, 10, kDotted);
  ui::PrintAt(3, 18, "順位  ☆印     　　　　帳 表、グ ラ フ");
  ui::TextColorSet(0, 3);
  ui::PrintAt(25, 1, base::FitField("    <ﾒﾆｭｳ=GRPH>  <ｶｰｿﾙ=↑↓ ROLLUP ROLLDOWN>  <☆印=ﾘﾀｰﾝ>", 80));
  ui::TextColorSet(7, 0);
}

void CoverListPageDraw() {
  const CoverState& c = Cover();
  ui::TextColorSet(7, 0);
  for (int i = 1; i <= kCoverRows; ++i) {
    const int k = c.listOffset + i;
    // The fixed name width blanks out what a longer name left on the row before scrolling.
    ui::PrintAt(i + 3, 18,
           "No" + base::Using("##", double(k)) + " ［" + c.marks[k] + "］ " +
               base::FitField(CoverLedgerList()[k], kCoverNameWidth));
    platform::PrintLine("");
  }
}

}  // namespace cover
