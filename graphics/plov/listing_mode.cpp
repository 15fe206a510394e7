// Drive listings (F1) and the picture copy mode (F3).
#include <string>

#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/mark_list.h"
#include "graphics/plov/changer.h"
#include "graphics/plov/savers.h"
#include "graphics/screen.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace plov {

using graphics::KeyLabel;
using graphics::TextAt;
namespace key = graphics::key;

namespace {

// The listing ends where the operator gave up on a disk.
struct ListingGivenUp {};

// Rows 13 to 18 of the side panel carry the disk question and its messages. The colour is set
// first because the blanks are painted in the current one.
void BlankPanelRows() {
  platform::Color(7, 0);
  for (int r = 13; r <= 18; ++r) TextAt(r, 65, std::string(15, ' '));
}

// A disk step: a drive that is not there, not ready or damaged asks the
// operator; ESC gives up the listing, any other key tries the step again.
template <typename Step>
void DiskStep(Step step) {
  // step can run several times, so it must be able to start over from its first statement after
  // failing halfway. Both its drive change and what follows it are simply repeated.
  for (;;) {
    try {
      step();
      return;
    } catch (const platform::BasicError& e) {
      // An error that DiskError does not accept is no matter for the operator, so it goes on to
      // the caller unchanged.
      if (!graphics::DiskError(e.number())) throw;
      platform::Color(7, 0);
      if (!graphics::DiskRetryAsk(e.number())) {
        BlankPanelRows();
        // Caught in ChangerDirList, which ends the listing and repaints the list.
        throw ListingGivenUp{};
      }
      TextAt(17, 65, std::string(15, ' '));
      TextAt(18, 65, std::string(15, ' '));
    }
  }
}

// Goes back to the register list without clearing the screen, for a listing left while only the
// side panel had been overwritten. kSaverListing leads to the savers, every other state to the
// pictures. The state is set before the drawing because SaverSidePanelDraw picks its label colours
// by it.
void GoBack(Changer& c) {
  SidePanelRestore(c);
  if (c.state == kSaverListing) {
    c.state = kSavers;
    c.top = 1;
    SaverListDraw(c);
    SaverSidePanelDraw(c);
    return;
  }
  c.state = kPictures;
  c.top = 1;
  PictureListDraw(c);
  ChangerKeyBarDraw(c);
}

// After a screen was cleared the whole list screen comes back.
void GoBackRepainted(Changer& c) {
  // With the flag down, the next ChangerDirList asks for a drive instead of taking the entry under
  // the cursor as a directory.
  c.listingShown = false;
  if (c.state == kSaverListing) SaverListReturn(c);
  else PictureListReturn(c);
}

// The directory to list: the drive the operator names (or the current one),
// or where the entry under the cursor leads. False when the operator left.
bool ListingTarget(Changer& c, std::string& path) {
  // With a listing on the screen no question is asked: the entry under the cursor is resolved
  // against the directory listed last.
  if (c.listingShown) {
    path = graphics::ListingNavigate(c.listedPath, c.listing.entry[size_t(c.Entry())].name);
    return true;
  }
  platform::Color(7, 0);
  TextAt(10, 65, std::string(16, ' '));
  TextAt(11, 65, std::string(16, ' '));
  TextAt(14, 65, 5, 0, "ドライブの入力");
  TextAt(15, 65, std::string(14, ' '));
  // Emptied for a fresh choice, so that ChangerDirList has no earlier directory to fall back to
  // when the new path is not found.
  c.listedPath.clear();
  platform::Color(4, 0);
  std::string drive;
  int length = 2;
  graphics::FieldEditResult r = graphics::FieldEdit(10, 65, length, drive);
  platform::Color(7, 0);
  if (r.key == key::Esc) {
    GoBack(c);
    return false;
  }
  drive = base::Trim(drive);
  // An untouched or blank field means the current directory, and the question about the disk is
  // skipped.
  if (!r.changed || drive.empty()) {
    path = platform::CurDir();
    return true;
  }
  platform::Color(4, 0);
  // Only the first letter counts: "b" and "b:" both become "B:".
  path = std::string(1, base::AsciiUpper(drive[0])) + ":";
  DisplayFieldsSet(c, path);
  // Padded to 16 cells, "B:" with 14 blanks, to cover what was typed in the field.
  TextAt(10, 65, path + std::string(16 - path.size(), ' '));
  TextAt(11, 65, std::string(15, ' '));
  TextAt(13, 65, " " + path);
  TextAt(14, 65, 6, 0, "に画像データ    ");
  TextAt(15, 65, "ファイルのセット");
  TextAt(16, 65, "ＯＫ　ＲＥＴ    ");
  TextAt(17, 65, "ＮＯ　ＥＳＣ    ");
  if (ui::KeyWait() == key::Esc) {
    BlankPanelRows();
    GoBack(c);
    return false;
  }
  // path is assigned only once CurDir has succeeded, so on a retry path[0] is still the drive
  // letter. Afterwards "B:" has become the current directory of that drive.
  DiskStep([&] {
    platform::ChDrive(path[0]);
    path = platform::CurDir(path[0]);
  });
  return true;
}

}  // namespace

// Works in three stages: ListingTarget picks the path, two disk steps make it current and read its
// lines, then the lines are parsed and drawn. The caller sets c.state beforehand: kSaverListing
// lists all files, any other state only pictures.
void ChangerDirList(Changer& c) {
  platform::Color(7, 0);
  platform::CursorShow(true);
  std::vector<std::string> lines;
  try {
    std::string path;
    if (!ListingTarget(c, path)) return;
    const std::string before = c.listedPath;
    DiskStep([&] {
      try {
        DriveOf(path);
        platform::ChDir(path);
      } catch (const platform::BasicError& e) {
        // A directory gone since it was listed: the last one again.
        if (e.number() != platform::kErrPathNotFound || before.empty()) throw;
        // path itself is replaced, so a retry of this step and the reading below both use the
        // directory listed before.
        path = before;
        DriveOf(path);
        platform::ChDir(path);
      }
    });
    // Cleared only after the directory could be made current. From here on the old screen is gone,
    // which is why giving up leads to a full repaint and not to GoBack.
    c.listing.Clear();
    graphics::ScreenClear();
    DiskStep([&] { lines = platform::DirListingLines(path); });
  } catch (const ListingGivenUp&) {
    GoBackRepainted(c);
    return;
  } catch (const platform::BasicError&) {
    // An unexpected error still leaves with P's drive current, since the steps above may have
    // changed it.
    DriveOf(c.programDir);
    throw;
  }
  platform::Color(7, 0);
  // The directory is taken from the listing's own lines, not from path.
  c.listedPath = graphics::ListingPath(lines);
  const bool savers = c.state == kSaverListing;
  graphics::ListingRead(lines, savers ? graphics::ListingKind::AllFiles : graphics::ListingKind::Pictures, c.listing);
  c.pictureListingMade = !savers;
  // Entries count from 1, so an empty first name means that nothing was found.
  if (c.listing.entry[1].name.empty()) {
    TextAt(18, 65, "データがなし");
    ui::KeyWait();
    GoBackRepainted(c);
    return;
  }
  if (savers) {
    SaverListingDraw(c);
  } else {
    ChangerTitleDraw();
    ChangerKeyBarDraw(c);
    KeyLabel(18, 0, 5, "Gｺﾋﾟｰ ");
    ListingDraw(c);
  }
  platform::Color(4, 0);
  DisplayFieldsSet(c, c.listedPath);
  TextAt(10, 65, c.field1);
  TextAt(11, 65, c.field2);
  platform::Color(7, 0);
  // Set last, so a listing that was given up or empty never counts as shown.
  c.listingShown = true;
}

namespace {

void CopyModeScreen(const Changer& c) {
  graphics::ScreenClear();
  platform::Color(7, 0);
  platform::LineBox(232, 48, 400, 64, 4);
  TextAt(4, 34, "コピーモード");
  TextAt(6, 19, 6, 0, c.listedPath + "より画像データをコピー＆登録します");
  TextAt(13, 60, 5, 0, "選択 ＲＥＴ ＳＰＣ");
  TextAt(15, 60, "実行 ｆ．５");
  TextAt(17, 60, "中止 ＥＳＣ");
  CopyKeyBarDraw();
}

// Copies the marked entries into GR; each one registered only once its copy
// is there and whole.
void MarkedCopy(Changer& c, const std::string& from) {
  for (int n = 1; n <= graphics::kListingEntries; ++n) {
    const graphics::ListingEntry& e = c.listing.entry[size_t(n)];
    if (e.mark != "★") continue;
    // Looked up anew for each file, because every success fills a slot. With one slot free, the
    // first marked file takes it and the second brings the message.
    const int slot = FreeSlot(c.pictures);
    if (slot == 0) {
      graphics::ScreenClear();
      Notice(20, 10, "すでに３０の登録がありますので登録できません", 22);
      // Leaves the loop but not the function, so the files registered so far are still written
      // below.
      break;
    }
    graphics::ScreenClear();
    TextAt(10, 20, 7, 0, "ファイルコピー中");
    TextAt(11, 20, from + "\\" + e.name + " → " + c.Gr());
    bool copied = true;
    try {
      // A failed copy costs only its own file: it gets a message and no slot, and the loop goes
      // on.
      platform::FileCopy(from + "\\" + e.name, c.Gr());
    } catch (const platform::BasicError&) {
      copied = false;
    }
    if (!copied) {
      graphics::ScreenClear();
      Notice(12, 10, e.name + "をコピーできませんでした", 15);
      continue;
    }
    c.pictures.slot[size_t(slot)] = Slot{e.name, ""};
  }
  // Written once for all files; until here the new slots exist only in memory.
  RegisterWrite(c.Gr() + "\\GRF.DAT", c.pictures);
}

}  // namespace

// The ten labels stand for the function keys in order, so column 32, the fifth, is F5.
void CopyKeyBarDraw() {
  for (int col : {4, 11, 18, 25}) KeyLabel(col, 0, 1, "");
  KeyLabel(32, 0, 6, " 実行 ");
  for (int col : {42, 49, 56, 63, 70}) KeyLabel(col, 0, 1, "");
  platform::Color(7, 0);
}

// The fills come first, since they would cover the outlines and the heading.
void MarkFrameDraw() {
  platform::LineBoxFill(200, 106, 440, 376, 14);
  platform::LineBoxFill(201, 107, 439, 127, 9);
  platform::LineBox(232, 106, 440, 376, 6);
  platform::LineBox(200, 106, 264, 376, 6);
  platform::Line(200, 128, 440, 128, 6);
  TextAt(8, 26, 7, 0, "選択 No   ファイル名");
}

// Works on the entries and c.listedPath left by the last listing; without entries it only asks for
// a listing first.
void PictureCopyMode(Changer& c) {
  c.listingShown = false;
  CopyModeScreen(c);
  if (c.listing.entry[1].name.empty()) {
    graphics::ScreenClear();
    TextAt(17, 10, 4, 0, "データがありません。先にフロッピーを実行して下さい");
    TextAt(20, 38, 0, 6, "< 確認 >");
    platform::Color(7, 0);
    platform::Locate(20, 40);
    ui::KeyWait();
    graphics::ScreenClear();
  } else {
    MarkFrameDraw();
    std::string from = c.listedPath;
    // Only a root loses its backslash, because MarkedCopy adds one: "A:\" becomes "A:", while
    // "A:\PICS" stays as it is.
    if (!from.empty() && from.back() == '\\' && from.size() == 3) from.pop_back();
    int row = 9, top = 1;
    graphics::MarkListDraw(c.listing, top);
    for (bool done = false; !done;) {
      platform::CursorShow(true);
      platform::Locate(row, 27);
      const std::string k = ui::KeyWait();
      if (k == key::Enter || k == key::Space) {
        // The mark is changed before the cursor moves, as the index comes from row and top.
        std::string& mark = c.listing.entry[size_t(graphics::EntryAt(row, top))].mark;
        mark = mark.empty() ? "★" : "";
        graphics::MarkCursorDown(c.listing, row, top);
      } else if (k == key::Up) {
        graphics::MarkCursorUp(c.listing, row, top);
      } else if (k == key::Down) {
        graphics::MarkCursorDown(c.listing, row, top);
      } else if (k == key::F(5)) {
        KeyLabel(32, 0, 5, " 実行 ");
        MarkedCopy(c, from);
        done = true;
      } else if (k == key::Esc) {
        done = true;
      }
    }
  }
  // The marks live in the shared listing and would otherwise still be there at the next copy.
  for (auto& e : c.listing.entry) e.mark.clear();
  PictureListReturn(c);
}

}  // namespace plov
