// The picture changer's savers: the saver list (F7), a saver started from
// it, the cat-letters saver after 30 seconds without a key in the number
// column, and the copy of a new saver's files into its own folder of GR.
//
// What callers may rely on:
// - A saver line is split at blanks: the first word is the program, the
//   rest its arguments as typed (no shell: "> NUL" is two arguments). The
//   saver's folder of GR is the part before the first blank, else the part
//   before the first ".", else the whole line ("KOPA8.EXE -x" names the
//   folder "KOPA8.EXE").
// - A folder that is not there, or a name that is no 8.3 name, shows
//   "セーバーの実行ファイル名が間違っていませんか" and, after a key, the line runs
//   in GR. A program that is not there shows the missing-file box.
// - The idle saver is P\NURBAL with "コーヒータイム", started in the current
//   directory; the picture list comes back afterwards (state 0, column 17,
//   top 1), the current directories, the listing-shown flag and the change
//   mode as they were.
// - SaverCopy takes its folder and its registration from one file: the
//   first entry marked "＠" whose name ends in EXE, COM or BAT. Every entry
//   marked "★" or "＠" up to the first empty one is copied (checked, through
//   a temporary file) into P\GR\folder; the program is registered in the
//   first free slot of GR\SAVER.DAT only when its own copy is there.
#pragma once

#include <string>
#include <vector>

#include "graphics/plov/changer.h"

namespace plov {

struct SaverCommand {
  std::string directory;  // the folder of GR it runs in
  std::string program;
  std::vector<std::string> args;
};
SaverCommand SaverCommandOf(const std::string& line);

void SaverScreenDraw();
void SaverSidePanelDraw(const Changer& c);
void SaverFileLabelsDraw();

void SaverModeEnter(Changer& c);
// The saver list after a listing was given up: P's drive current, state 1,
// top 1, the whole saver screen.
void SaverListReturn(Changer& c);
// A saver-file listing's screen (state 2).
void SaverListingDraw(Changer& c);
// Enter on a file of the saver-file listing: its (edited) text run as a
// saver line in the listed directory.
void SaverListingRun(Changer& c);
// F9 in the saver-file listing: the explanation, the marking list, and on
// F5 SaverCopy; back to the listing at the end.
void SaverCopyMode(Changer& c);
// Enter in the number column of the saver list.
void SaverStart(Changer& c);
// The number column's key wait with the idle saver.
std::string SaverIdleKeyWait(Changer& c);
void SaverTimerRun(Changer& c);

// What SaverCopy found to do.
enum class SaverCopyOutcome { NoProgram, Copied };
// The copy and registration of the marked files of the listing (listed
// path c.listedPath), with their messages.
SaverCopyOutcome SaverCopy(Changer& c);

}  // namespace plov
