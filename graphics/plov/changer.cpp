/*
 * Runs the picture changer on one shared Changer: state selects which of four lists is shown,
 * column decides between waiting for a key and editing a field, and changeMode narrows the keys
 * that act. ChangerStart moves stray pictures into GR, loads the two registers and draws the first
 * screen. After that ChangerTurn gets one key, from ColumnEdit or SaverIdleKeyWait, and ChangerKey
 * runs the first KeyTable row that matches it and whose condition holds, under GrGuard.
 * ChangerLeave is the way out, and writes both registers when told to save.
 */
#include "graphics/plov/changer.h"
#include "graphics/plov/savers.h"

#include <functional>
#include <vector>

#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/screen.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/handover.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace plov {

using graphics::KeyLabel;
using graphics::TextAt;
namespace key = graphics::key;

// The end action holds a pointer to this Changer, which must stay in place while the context is in
// use. It leaves without saving, so the register files stay as last written.
graphics::GrContext Changer::Context() {
  return graphics::GrContext{programDir, [this](int) { ChangerLeave(*this, false); }};
}

namespace {

std::string WithoutTrailingSeparator(const std::string& path) {
  size_t start = platform::DosLastPartStart(path);
  // Both tests are needed: a last byte equal to "\" may be the second half of a Shift JIS
  // character, so the last part of the path must be empty too. "A:\GR\" becomes "A:\GR", and "A:\"
  // becomes "A:".
  return start == path.size() && !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

// Pictures left in the program directory go into GR, one file at a time.
void PicturesMove(Changer& c, const char* pattern) {
  for (const platform::DirEntry& e : platform::DirList(c.programDir + "\\" + pattern))
    if (!e.directory) platform::FileMove(c.programDir + "\\" + e.name, c.Gr());
}

void RegistersLoad(Changer& c) {
  // A missing GRF.DAT is made from the GR directory, written and then read back like an existing
  // one. The pictures must have been moved before this, or a new register would lack them.
  if (!platform::FileExists(c.Gr() + "\\GRF.DAT")) RegisterWrite(c.Gr() + "\\GRF.DAT", PictureRegisterOf(c.Gr()));
  c.pictures = RegisterRead(c.Gr() + "\\GRF.DAT");
  if (!platform::FileExists(c.Gr() + "\\SAVER.DAT")) {
    int f = platform::FreeFile();
    // Opening for output and closing at once leaves an empty SAVER.DAT; c.savers then keeps its
    // starting contents.
    platform::Open(c.Gr() + "\\SAVER.DAT", platform::OpenMode::Output, f);
    platform::Close(f);
  } else {
    c.savers = RegisterRead(c.Gr() + "\\SAVER.DAT");
  }
}

// A move inside the screen needs no redraw, since ChangerTurn places the text cursor anew. Only
// scrolling draws the list again.
void ListCursorDown(Changer& c) {
  if (c.row < 22) {
    c.row += 2;
    return;
  }
  // With eight rows on the screen, top 23 ends at slot 30 of a register and top 193 at entry 200
  // of a listing.
  bool registers = c.state == kPictures || c.state == kSavers;
  if (c.top < (registers ? 23 : graphics::kListingLastTop)) {
    ++c.top;
    ListDraw(c);
  }
}

void ListCursorUp(Changer& c) {
  if (c.row > 10) {
    c.row -= 2;
    return;
  }
  if (c.top > 1) {
    --c.top;
    ListDraw(c);
  }
}

// Edits the field at the cursor and hands back the key that ended it, which ChangerKey then acts
// on. Only Enter keeps the new text.
void ColumnEdit(Changer& c, std::string& key) {
  const bool name = c.column == 20;
  int length = name ? 26 : 14;
  platform::Color(7, 0);
  const int n = c.Entry();
  std::string text;
  if (c.state == kPictures || c.state == kSavers) {
    Slot& s = (c.state == kPictures ? c.pictures : c.savers).slot[size_t(n)];
    text = name ? s.name : s.author;
  } else if (name) {
    text = c.listing.entry[size_t(n)].name;
  }
  // FieldEdit changes text in place, so the old value is needed to redraw the field when another
  // key ends the edit.
  const std::string kept = text;
  graphics::FieldEditResult r = graphics::FieldEdit(c.row, c.column, length, text);
  key = r.key;
  if (key != key::Enter) {
    TextAt(c.row, c.column, 7, 0, base::FitField(kept, name ? 26 : 14));
    return;
  }
  // A changed text goes into the register slot, or for a name in kSaverListing into the listing.
  // In kPictureListing it is not stored.
  if (!r.changed) return;
  if (c.state == kPictures || c.state == kSavers) {
    Slot& s = (c.state == kPictures ? c.pictures : c.savers).slot[size_t(n)];
    (name ? s.name : s.author) = text;
  } else if (name && c.state == kSaverListing) {
    c.listing.entry[size_t(n)].name = text;
  }
}

void EnterAct(Changer& c) {
  if (c.state == kPictureListing || c.state == kSaverListing) {
    const std::string& entry = c.listing.entry[size_t(c.Entry())].name;
    // The ".." test also catches an entry that begins so but has no "<DIR>" column.
    if (graphics::ListingIsDirectory(entry) || entry.compare(0, 2, "..") == 0) {
      ChangerDirList(c);
      return;
    }
  }
  if (c.state == kPictures || c.state == kPictureListing) PictureView(c);
  else if (c.state == kSavers) SaverStart(c);
  else if (c.state == kSaverListing) SaverListingRun(c);
  RepaintByState(c);
}

// A key may have several rows, told apart by when, which is asked with the state before act
// changes it.
struct KeyRow {
  std::string key;
  std::function<bool(const Changer&)> when;
  std::function<void(Changer&)> act;
};

bool Always(const Changer&) { return true; }
bool Normal(const Changer& c) { return !c.changeMode; }

// The order matters: the F10 and Esc rows for change mode stand above those with Always, which
// would otherwise leave the program. Right steps through columns 17, 20 and 48 and stays at 48;
// Left goes back the same way and stays at 17.
const std::vector<KeyRow>& KeyTable() {
  static const std::vector<KeyRow> rows = {
      {key::Down, Always, ListCursorDown},
      {key::Up, Always, ListCursorUp},
      {key::Right, Always, [](Changer& c) { c.column = c.column == 17 ? 20 : 48; }},
      {key::Left, Always, [](Changer& c) { c.column = c.column == 48 ? 20 : 17; }},
      {key::F(1), Normal,
       [](Changer& c) {
         c.state = kPictureListing;
         ChangerKeyBarDraw(c);
         ChangerDirList(c);
       }},
      {key::F(2), Normal, [](Changer& c) { PictureListReturn(c); }},
      {key::F(3), [](const Changer& c) { return Normal(c) && c.pictureListingMade; }, PictureCopyMode},
      {key::F(4), [](const Changer& c) { return Normal(c) && c.state == kPictures; },
       [](Changer& c) {
         StartupPictureChangeMode(c);
         c.column = 17;
       }},
      {key::F(5), [](const Changer& c) { return c.changeMode; },
       [](Changer& c) {
         KeyLabel(32, 0, 5, " 実行 ");
         StartupPictureReplace(c);
         // The list as it was: the same top entry.
         c.state = kPictures;
         // PictureListReturn would set top to 1, so the fields are set one by one here.
         c.changeMode = false;
         c.listingShown = false;
         PictureScreenDraw(c);
       }},
      {key::F(6),
       [](const Changer& c) {
         return c.column == 17 && !c.changeMode && (c.state == kPictures || c.state == kPictureListing);
       },
       SlideShow},
      {key::F(7), Normal, SaverModeEnter},
      {key::F(8), [](const Changer& c) { return Normal(c) && c.state == kSavers; },
       [](Changer& c) {
         c.state = kSaverListing;
         SaverSidePanelDraw(c);
         ChangerDirList(c);
       }},
      {key::F(9), [](const Changer& c) { return Normal(c) && c.state == kSaverListing; }, SaverCopyMode},
      {key::F(10), [](const Changer& c) { return c.changeMode; },
       [](Changer& c) {
         // The true argument leaves c.listingShown as it was instead of clearing it.
         c.changeMode = false;
         PictureListReturn(c, true);
       }},
      {key::Esc, [](const Changer& c) { return c.changeMode; },
       [](Changer& c) {
         c.changeMode = false;
         PictureListReturn(c, true);
       }},
      {key::F(10), Always, [](Changer& c) { ChangerLeave(c, true); }},
      {key::Esc, Always, [](Changer& c) { ChangerLeave(c, true); }},
      {key::Enter, [](const Changer& c) { return c.column == 17 && !c.changeMode; }, EnterAct},
      {key::Enter, [](const Changer& c) { return c.column == 20; }, [](Changer& c) { c.column = 48; }},
      {key::Enter, [](const Changer& c) { return c.column == 48; }, [](Changer& c) { c.column = 17; }},
  };
  return rows;
}

}  // namespace

void DriveOf(const std::string& dosPath) {
  // A path without a drive letter, such as "GR", leaves the current drive alone.
  if (dosPath.size() >= 2 && dosPath[1] == ':') platform::ChDrive(dosPath[0]);
}

void PictureListReturn(Changer& c, bool keepListingShown) {
  DriveOf(c.programDir);
  c.state = kPictures;
  if (!keepListingShown) c.listingShown = false;
  c.top = 1;
  PictureScreenDraw(c);
}

// Does not touch c.top, so the caller decides which entry the list starts from.
void PictureScreenDraw(Changer& c) {
  graphics::ScreenClear();
  DisplayFieldsSet(c, c.Gr());
  ChangerTitleDraw();
  ChangerKeyBarDraw(c);
  PictureListDraw(c);
}

void RepaintByState(Changer& c) {
  switch (c.state) {
    case kPictures:
      ChangerTitleDraw();
      ChangerKeyBarDraw(c);
      PictureListDraw(c);
      c.listingShown = false;
      break;
    case kPictureListing:
      ListingDraw(c);
      ChangerTitleDraw();
      ChangerKeyBarDraw(c);
      // Comes after the key bar so that this label is the one left at column 18.
      KeyLabel(18, 0, 5, "Gｺﾋﾟｨｰ");
      break;
    case kSavers:
      SaverScreenDraw();
      SaverListDraw(c);
      SaverSidePanelDraw(c);
      c.listingShown = false;
      break;
    case kSaverListing:
      SaverScreenDraw();
      ListingDraw(c);
      SaverSidePanelDraw(c);
      SaverFileLabelsDraw();
      KeyLabel(63, 0, 6, "Sｺﾋﾟｰ ");
      break;
    default:
      break;
  }
}

void Notice(int row, int column, const std::string& text, int confirmRow) {
  TextAt(row, column, 4, 0, text);
  platform::Color(6, 0);
  platform::CursorShow(true);
  TextAt(confirmRow, 38, "< 確認 >");
  // Column 40 is the first character after "< " at 38, so the cursor stands on the word itself.
  platform::Locate(confirmRow, 40);
  ui::KeyWait();
  platform::Color(7, 0);
}

void ChangerKey(Changer& c, const std::string& key) {
  for (const KeyRow& r : KeyTable())
    if (r.key == key && r.when(c)) {
      graphics::GrGuard(c.Context(), [&] { r.act(c); });
      // Stopping here is essential, as the action may have changed what later rows test: Enter in
      // column 20 moves to 48 and would then match the row for 48 and go on to 17.
      return;
    }
}

void ChangerTurn(Changer& c) {
  platform::Locate(c.row, c.column);
  std::string key;
  // Only column 17 waits with the idle saver; in the two text columns the field editor reads the
  // keys.
  if (c.column == 20 || c.column == 48) ColumnEdit(c, key);
  else key = SaverIdleKeyWait(c);
  ChangerKey(c, key);
}

void ChangerStart(Changer& c) {
  platform::ScreenModeSet(88);
  platform::AnalogPaletteSet(14, 0, 0, 3);
  graphics::ScreenClear();
  const std::string start = WithoutTrailingSeparator(platform::CurDir());
  const size_t last = platform::DosLastPartStart(start);
  const bool inGr = platform::DosUpper(start.substr(last)) == "GR";
  // Started in "A:\PLOV\GR", the program directory is "A:\PLOV"; started elsewhere, it is the
  // start directory itself. It has to be known before the first guarded call, since Context()
  // passes it on.
  c.programDir = inGr ? WithoutTrailingSeparator(start.substr(0, last)) : start;
  graphics::GrGuard(c.Context(), [&] { platform::ChDir(c.Gr()); });
  graphics::GrGuard(c.Context(), [&] { PicturesMove(c, "*.BMP"); });
  graphics::GrGuard(c.Context(), [&] {
    if (!platform::DirList(c.programDir + "\\*.MAG").empty()) graphics::ScreenClear();
    PicturesMove(c, "*.MAG");
  });
  graphics::GrGuard(c.Context(), [&] { RegistersLoad(c); });
  graphics::ScreenClear();
  DisplayFieldsSet(c, c.Gr());
  ChangerTitleDraw();
  c.top = 1;
  c.state = kPictures;
  PictureListDraw(c);
  StartupAnimation();
  ChangerKeyBarDraw(c);
  c.row = 9;
  c.column = 17;
  platform::CursorShow(true);
}

void ChangerKeyLoop(Changer& c) {
  for (;;) ChangerTurn(c);
}

void ChangerMain() {
  // Lives for the whole run, as the end actions of the contexts point to it.
  Changer c;
  ChangerStart(c);
  ChangerKeyLoop(c);
}

void ChangerLeave(Changer& c, bool save) {
  if (save) {
    // An error that ends the program during this save comes back through Context() with save
    // false, so the writing is not tried a second time.
    graphics::GrGuard(c.Context(), [&] {
      RegisterWrite(c.Gr() + "\\GRF.DAT", c.pictures);
      RegisterWrite(c.Gr() + "\\SAVER.DAT", c.savers);
    });
  }
  platform::Color(7, 0);
  graphics::ScreenClear();
  platform::PaletteStandard();
  // Leaving goes on even when the drive or directory cannot be restored.
  try {
    DriveOf(c.programDir);
    // A root is held as "A:" and needs its "\" to mean the root directory.
    platform::ChDir(c.programDir.size() == 2 ? c.programDir + "\\" : c.programDir);
  } catch (const platform::BasicError&) {
  }
  // The menu is chained only when its file is found; otherwise the program ends with status 0.
  if (ui::ProgramFileFound(platform::kMainMenuProgram, platform::kMainMenuProgram))
    platform::ProgramChain(platform::kMainMenuProgram);
  platform::ProgramEnd(0);
}

}  // namespace plov
