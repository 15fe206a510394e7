// The change of the main menu's start-up picture QEV.GRF (F4, then F5).
#include <string>

#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/plov/changer.h"
#include "graphics/screen.h"
#include "platform/dos.h"
#include "platform/doshandle.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace plov {

using graphics::KeyLabel;
using graphics::TextAt;
namespace key = graphics::key;

namespace {

void ExplanationDraw() {
  graphics::ScreenClear();
  platform::Color(7, 0);
  platform::LineBox(232, 16, 400, 32, 4);
  TextAt(2, 34, "チェンジモード");
  TextAt(4, 8, "ＱＥＶ 農業簿記の起動時に描画されるグラフィックの取り替えモード");
  TextAt(8, 5, "ＱＥＶ 農業簿記のグラフィックデータファイルを削除して新しくコピーします");
  TextAt(10, 5, "ＱＥＶ 農業簿記のグラフィックがこのグラフィック描画プログラムに登録されて");
  TextAt(12, 5, "いない場合完全に削除されますので必ず描画プログラムにコピーし保存して下さい");
  TextAt(14, 5, "保存されるデータファイル名  --  QEV.BMP    ");
  TextAt(16, 5, "すでに QEV.BMP がある場合は上書きコピーされますので注意して下さい");
  TextAt(18, 5, "取り替えできるファイルのデータ形式　--　ファイルの拡張子が BMP のみ");
  TextAt(20, 5, "保存する---- f.1   保存しないで実行する---- f.5   中止---- ESC");
  KeyLabel(4, 0, 6, " 保存 ");
  for (int col : {11, 18, 25}) KeyLabel(col, 0, 1, "");
  KeyLabel(32, 0, 6, " 実行 ");
  for (int col : {42, 49, 56, 63, 70}) KeyLabel(col, 0, 1, "");
  platform::Color(7, 0);
  platform::CursorShow(false);
}

// Back to the picture list without the change mode.
void Abandon(Changer& c) {
  // Cleared before the redraw: ChangerKeyBarDraw draws the normal help and key labels only while
  // changeMode is off.
  c.changeMode = false;
  PictureScreenDraw(c);
  platform::Color(7, 0);
}

// The old start-up picture kept as GR\QEV.BMP and registered. False when a
// QEV.BMP is there already (nothing more happens).
bool OldPictureSave(Changer& c) {
  KeyLabel(4, 0, 5, " 保存 ");
  platform::Color(7, 0);
  const std::string saved = c.Gr() + "\\QEV.BMP", old = c.programDir + "\\QEV.GRF";
  if (platform::FileExists(saved)) {
    graphics::ScreenClear();
    Notice(20, 10, "すでに QEV.BMP がありますので中止します", 22);
    return false;
  }
  // A missing QEV.GRF does not stop the change: there is nothing to keep, so the result is true as
  // after a copy.
  if (!platform::FileExists(old)) {
    Notice(20, 5, "ＱＥＶのディレクトリーにグラフィックデータファイルがありません", 22);
    return true;
  }
  graphics::ScreenClear();
  TextAt(10, 10, "ファイルコピー中");
  try {
    platform::FileCopy(old, saved);
  } catch (const platform::BasicError& e) {
    // A missing path goes on to the caller; other copy errors only show a notice, and the change
    // mode still follows without a saved copy.
    if (e.number() == platform::kErrPathNotFound) throw;
    graphics::ScreenClear();
    Notice(12, 10, "QEV.GRFをコピーできませんでした", 15);
    return true;
  }
  // Registered after the copy, so a slot is filled only once the file has been written. With no
  // free slot QEV.BMP stays in GR without an entry.
  const int slot = FreeSlot(c.pictures);
  if (slot == 0) Notice(20, 10, "すでに３０の登録がありますので登録できません", 22);
  else c.pictures.slot[size_t(slot)] = Slot{"QEV.BMP", ""};
  return true;
}

void ChangeModeEnter(Changer& c) {
  KeyLabel(32, 0, 5, " 実行 ");
  platform::Color(7, 0);
  // Both fields are set before the redraw, since ListDraw picks its list by state and
  // ChangerKeyBarDraw leaves out the normal help in change mode.
  c.state = kPictures;
  c.changeMode = true;
  PictureScreenDraw(c);
  // Same corners as the two title boxes of ChangerTitleDraw, in colour 0 to take them off the
  // screen; the two places have to change together.
  platform::LineBox(160, 6, 480, 74, 0);
  platform::LineBox(158, 4, 482, 76, 0);
  TextAt(2, 5, std::string(60, ' '));
  TextAt(4, 5, std::string(60, ' '));
  platform::LineBox(232, 48, 400, 64, 4);
  TextAt(4, 34, "チェンジモード");
  TextAt(6, 8, "ＱＥＶ 農業簿記の起動時に描画されるグラフィックの取り替えモード");
  for (int col : {4, 11, 18, 25}) KeyLabel(col, 0, 1, "");
  KeyLabel(32, 0, 6, " 実行 ");
  for (int col : {42, 49, 56, 63, 70}) KeyLabel(col, 0, 1, "");
  TextAt(13, 65, 5, 0, "ファイル選択");
  TextAt(15, 65, "取替実行 ｆ．５");
  TextAt(17, 65, "中止  ＥＳＣ");
  platform::Color(7, 0);
}

// Whether a file in GR is a BMP picture: its extension and its first bytes.
bool IsBmp(const std::string& dosPath, const std::string& name) {
  // The length test comes first because size() - 4 would wrap round for a shorter name. The
  // compare is in upper case, so rose.bmp passes.
  if (name.size() < 4 || base::AsciiUpper(name.substr(name.size() - 4)) != ".BMP") return false;
  int h = platform::HandleOpen(dosPath, platform::HandleAccess::Read);
  char magic[2] = {};
  size_t n = 0;
  try {
    n = platform::HandleRead(h, magic, 2);
  } catch (...) {
    // The handle is closed here too, or a failed read would leave it open.
    platform::HandleClose(h);
    throw;
  }
  platform::HandleClose(h);
  return n == 2 && magic[0] == 'B' && magic[1] == 'M';
}

}  // namespace

// F1 saves the old picture and then goes on as F5 does; ESC, or a QEV.BMP already in GR, leads
// back to the list, and other keys are ignored. A true from OldPictureSave means go on, not that a
// copy was made.
void StartupPictureChangeMode(Changer& c) {
  c.listingShown = false;
  ExplanationDraw();
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == key::Esc) {
      Abandon(c);
      return;
    }
    if (k == key::F(1)) {
      if (!OldPictureSave(c)) {
        Abandon(c);
        return;
      }
      break;
    }
    if (k == key::F(5)) break;
  }
  ChangeModeEnter(c);
}

void StartupPictureReplace(Changer& c) {
  const std::string name = base::Trim(c.pictures.slot[size_t(c.Entry())].name);
  const std::string picture = c.Gr() + "\\" + name;
  DriveOf(c.programDir);
  if (name.empty() || !platform::ShortNameValid(name) || !platform::FileExists(picture)) {
    graphics::ScreenClear();
    Notice(12, 10, name + "のファイルがありません", 15);
    return;
  }
  // Checked before the copy, so that a file of another kind leaves the present QEV.GRF as it is.
  if (!IsBmp(picture, name)) {
    graphics::ScreenClear();
    Notice(12, 10, name + "は BMP ファイルではありませんので取り替えできません", 15);
    return;
  }
  graphics::ScreenClear();
  TextAt(10, 10, "ファイルコピー中");
  try {
    // The BMP goes into QEV.GRF unconverted, only under another name, just as OldPictureSave
    // copies the other way.
    platform::FileCopy(picture, c.programDir + "\\QEV.GRF");
  } catch (const platform::BasicError& e) {
    if (e.number() == platform::kErrPathNotFound) throw;
    graphics::ScreenClear();
    Notice(12, 10, name + "をコピーできませんでした", 15);
  }
  platform::Color(7, 0);
}

}  // namespace plov
