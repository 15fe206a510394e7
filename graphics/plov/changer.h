// PLOV, the picture changer: its state, screens, key loop and modes.
//
// The program directory P is where the program was started, or the parent
// of a start directory named GR; the registers live in P\GR. Every path the
// program builds is absolute from P, so it does not depend on the current
// directory a viewer or a listing left.
#pragma once

#include <string>

#include "graphics/gr_error.h"
#include "graphics/listing.h"
#include "graphics/mark_list.h"
#include "graphics/plov/lists.h"

namespace plov {

enum ListState { kPictures = 0, kSavers = 1, kPictureListing = -1, kSaverListing = 2 };

struct Changer {
  std::string programDir;  // P, without a trailing "\"
  int state = kPictures;
  int row = 9, column = 17, top = 1;
  bool changeMode = false;
  bool saverStarted = false;
  bool listingShown = false;
  bool pictureListingMade = false;  // the last listing was of pictures
  std::string listedPath;
  std::string field1, field2;  // the side panel's display fields
  Register pictures, savers;
  graphics::DirListing listing;

  std::string Gr() const { return programDir + "\\GR"; }
  int Entry() const { return graphics::EntryAt(row, top); }
  graphics::GrContext Context();
};

// The program: start-up, then the key loop until the program leaves.
[[noreturn]] void ChangerMain();
void ChangerStart(Changer& c);
[[noreturn]] void ChangerKeyLoop(Changer& c);
// One turn of the loop: the key the cursor's column reads, then its action.
void ChangerTurn(Changer& c);
// The action of a key in the loop (the table of keys, conditions and actions).
void ChangerKey(Changer& c, const std::string& key);

// Screens.
void ChangerTitleDraw();
// The list frame's heading band and outlines, over its filled box.
void ListFrameDraw();
void PictureListDraw(const Changer& c);
void SaverListDraw(const Changer& c);
void ListingDraw(const Changer& c);
void ChangerKeyBarDraw(const Changer& c);
void StartupAnimation();
void DisplayFieldsSet(Changer& c, const std::string& path);
void SidePanelRestore(Changer& c);
// The list of the state, painted.
void ListDraw(const Changer& c);
void RepaintByState(Changer& c);
// The picture list screen: cleared, the side panel's fields of P\GR, the
// title, the key bar and the list (state and top as they are).
void PictureScreenDraw(Changer& c);
// The picture list as F2 shows it: P's drive current, state 0, top 1.
void PictureListReturn(Changer& c, bool keepListingShown = false);
// A message with "< 確認 >" and a key.
void Notice(int row, int column, const std::string& text, int confirmRow);

// Listings and the copy mode.
void ChangerDirList(Changer& c);
void PictureCopyMode(Changer& c);
// The copy modes' frame of the marking list with its heading, and their
// key row (only " 実行 " on F5).
void MarkFrameDraw();
void CopyKeyBarDraw();
// The change of the start-up picture.
void StartupPictureChangeMode(Changer& c);
void StartupPictureReplace(Changer& c);
// Viewers: Enter and F6 on a picture.
void PictureView(Changer& c);
void SlideShow(Changer& c);

// The drive of a DOS path made current (a path without one changes nothing).
void DriveOf(const std::string& dosPath);

// Leaving: with the registers saved, or (unexpected error) without.
[[noreturn]] void ChangerLeave(Changer& c, bool save);

}  // namespace plov
