// The launcher's title, list and key bar.
#include "base/text.h"
#include "graphics/grfqev/launcher.h"
#include "graphics/mark_list.h"
#include "graphics/screen.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace graphics {

void LauncherTitleDraw() {
  platform::Color(7, 0);
  platform::ViewPrintReset();
  platform::LineBox(80, 7, 560, 100, 5);
  platform::LineBox(79, 6, 561, 101, 1);
  // The fill lies one dot inside the frame at 80, 7 to 560, 100 and so leaves it intact.
  platform::LineBoxFill(81, 8, 559, 99, 14);
  platform::Line(80, 77, 560, 77, 5);
  TextAt(4, 13, 6, 0, "GLOAD.COM  KIVELO.EXE SCGP.EXE  グラフィック管理システム");
  TextAt(6, 13, 4, 0, "PATCH");
  TextAt(8, 15, 6, 0, "DESP DESP&PRN         フ ァ イ ル 名　  　  ");
  platform::Color(7, 0);
  // Both fills come before the lines: the column lines at x 146 and 218 and the rule at y 128
  // cross the filled areas and would be painted over.
  platform::LineBoxFill(111, 128, 495, 375, 14);
  platform::LineBoxFill(111, 107, 495, 127, 9);
  platform::LineBox(111, 106, 495, 376, 6);
  platform::LineBox(146, 106, 218, 376, 6);
  platform::Line(111, 128, 495, 128, 6);
}

void LauncherListDraw(const Launcher& l) {
  for (int r = 1; r <= 8; ++r) {
    // r from 1 to 8 gives rows 9 to 23. The last one shows entry top + 7, which is why top may not
    // pass 193.
    const int row = 2 * r + 7;
    const bool cursor = row == l.row;
    const std::string desp = cursor && l.mode == ViewMode::Desp ? " ※ " : "    ";
    const std::string prn = cursor && l.mode == ViewMode::DespPrn ? "    ※    " : std::string(10, ' ');
    const std::string& name = l.listing.entry[size_t(l.top + r - 1)].name;
    // The mode fields keep their width with or without the mark, so a redraw wipes an old mark: 4
    // + 10 + 22 + 12 = 48 columns, from 15 to 62.
    TextAt(row, 15, cursor ? 0 : 7, cursor ? 7 : 0, desp + prn + base::FitField(name, 22) + std::string(12, ' '));
  }
  platform::Color(7, 0);
}

void LauncherKeyBarDraw(const Launcher& l) {
  TextAt(6, 20, 4, 0, l.path);
  if (!l.driveDialog) {
    KeyLabel(11, 0, 5, "G ｼｮｺ ");
    TextAt(25, 4, 0, 6, "[L]driv");
    KeyLabel(25, 0, 6, "ﾁｪﾝｼﾞ ");
  } else {
    KeyLabel(11, 0, 6, "G ｼｮｺ ");
    KeyLabel(4, 0, 5, "Gdrive");
    KeyLabel(25, 0, 1, "");
  }
  KeyLabel(42, 0, 6, "ﾋﾟﾖﾋﾟﾖ");
  KeyLabel(49, 0, 6, "Sｾｰﾊﾞｰ");
  for (int column : {18, 32, 56, 63}) KeyLabel(column, 0, 1, "");
  KeyLabel(70, 0, 6, " ｴﾝﾄﾞ ");
  platform::Color(7, 0);
}

}  // namespace graphics
