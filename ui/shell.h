// The program shell every bookkeeping and chart program shares: its start-up,
// its key loop, the standard error handler, the hand-over block as the
// programs read it, and the hand-over to the next program.
//
// A program is one Program value: how its start differs from the others
// (ProgramShape), its menu table (ui/menutable.h) and its own steps. Its main()
// is ProgramMain; ProgramRun starts it, always in this order:
//   - the seven library tables, fresh (menu titles and items, windows,
//     buttons, edit fields, the window stack, saved window screens);
//   - with DisplayStep::BeforeMenuInit: text colour 7 on 0 and display mode 88;
//   - MenuInit (the mouse reset, the screen cleared), WindowInit;
//   - the mouse step of the shape; with DisplayStep::AfterMouse the text and
//     graphics screens cleared and display mode 88;
//   - the input front end off unless the shape says none; with
//     DisplayStep::AfterFrontEnd display mode 88; text colour 7 on 0;
//   - open: the program's tables;
//   - the menu bar made from the menu table, the shape's menu colours, the
//     layout and the bar on row 1 (nothing with menuBar false); the text
//     cursor hidden;
//   - firstScreen: the program's loading and its first page (a program with
//     DisplayStep::FirstScreen selects display mode 88 itself here);
//   - loop, when the program has a loop of its own (it reads keys through the
//     line inputs or the dialogs and dispatches "menu" with MenuChoiceRun);
//     otherwise the module loop: MenuKey, "menu" dispatched from the table,
//     every other key to onKey (a program without a menu bar reads the raw
//     key reader instead). Neither loop ends by itself.
// A program leaves only by a hand-over (HandOverTo, or a handler of
// HandOver) or by ProgramEnd.
//
// Errors: expected errors are trapped where they arise, with the numbers of
// platform/errors.h. Any other error that reaches ProgramRun ends the program
// through ProgramErrorEnd: what the user action left half done is rolled
// back, all files are closed, the number is told on the screen (and by the
// launcher on standard error) and the program ends with status 1. Only errors
// out of open, and only for a shape with an errorHandOver (the asset ledger:
// "QEV.EXE"), then start that program instead when a directory search finds
// it; the error stays told (session.untrappedError) and the session still
// ends with status 1.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/errors.h"
#include "platform/session.h"
#include "ui/menutable.h"

namespace ui {

// ---- Program end ----

// Status of a program ended by a fatal interface error (a menu bar wider
// than the screen, a button or edit field that cannot open).
constexpr int kFatalInterfaceStatus = 3;
// Ends the program: runs the exit hooks and exits with the status (a status
// other than 0 rolls back what the engine has not committed); tests replace
// the exit (platform/session.h).
using platform::ProgramEnd;
using platform::ProgramEnded;
using platform::ProgramEndHandlerSet;

// The standard error handler: the unfinished work rolled back, all files
// closed, the number told; then, with a handOver named that a directory
// search finds, that program started in place of this one, else status 1.
[[noreturn]] void ProgramErrorEnd(const platform::BasicError& error, const std::string& handOver = "");

// ---- The shape of a program ----

enum class MouseStart {
  Show,           // MouseShow
  ResetThenShow,  // MouseReset, MouseShow
  ResetThenHide,  // MouseReset, MouseHide
  None,           // the pointer left as MenuInit leaves it
};

// When display mode 88 (the text screen over the 640x400 graphics screen) is
// selected during the start.
enum class DisplayStep {
  FirstScreen,     // by the program, once its first screen is loaded
  BeforeMenuInit,  // first of all, with text colour 7 on 0
  AfterMouse,      // after the mouse step, with both screens cleared
  AfterFrontEnd,   // after the input front end is switched off
};

constexpr std::array<int, 7> kStandardMenuColors = {14, 12, 12, 8, 2, 3, 12};

struct ProgramShape {
  MouseStart mouse = MouseStart::Show;
  DisplayStep display = DisplayStep::FirstScreen;
  bool frontEndOff = true;  // false: the front end is left alone at start
  std::array<int, 7> menuColors = kStandardMenuColors;
  bool menuBar = true;      // false: no bar, no shortcuts, the raw key reader
  std::string errorHandOver;  // the program an error out of open starts, when there
};

struct Program {
  ProgramShape shape;
  MenuTable menu;
  std::function<void()> open;         // the program's own tables
  std::function<void()> firstScreen;  // loading, first page
  std::function<void(const std::string&)> onKey;  // module loop: every key but "menu"
  std::function<void()> loop;         // a loop of the program's own, never returning
};

// Starts the program in the order above; never returns.
[[noreturn]] void ProgramRun(const Program& program);
// A program's main(): attaches to the session and runs start (which calls
// ProgramRun) as the program body. Returns the exit status.
int ProgramMain(int argc, char** argv, const char* dosName, const std::function<void()>& start);

// ---- The steps ProgramRun is made of, for the library's own tests ----

// The seven library tables, fresh.
void LibraryTablesAllocate();
// MenuInit, WindowInit, the mouse step, the front end off, text colour 7 on
// 0, and display mode 88 where the shape puts it among them.
void ProgramStart(const ProgramShape& shape = {});
// The end of the menu bar: menu colours, layout and the bar on row 1.
void MenuBarFinish(const std::array<int, 7>& colors = kStandardMenuColors);
// The module loop: every key but "menu" goes to onKey, every menu choice to
// onMenu (menu, item). It never ends by itself.
[[noreturn]] void KeyLoop(const std::function<void(const std::string&)>& onKey,
                          const std::function<void(int, int)>& onMenu);

// ---- Hand-over ----

// FileCheck, then (flag -1) all files closed and ProgramChain. Returns only
// when the operator gave up waiting for the file.
void HandOverTo(const std::string& programName);
// A menu handler that hands over to the program.
std::function<void()> HandOver(const std::string& programName);
// Whether a directory search for pattern finds a file named name (upper
// case, as the directory spells it): the test the error handler and the
// programs make before they start a program without FileCheck.
bool ProgramFileFound(const std::string& pattern, const std::string& name);

// Waits until the program file is in the current directory: flag -1 when it
// is there (files closed, loading line shown), 0 when the operator gave up.
void FileCheck(const std::string& fileName, int& flag);
// FileCheck's box for a program file that is not there: true when the
// operator asks to look again (Enter), false when they gave up (ESC).
bool MissingFileAsk(const std::string& fileName);

// The hand-over block as the programs read it.
std::string DataPath();         // ends in "\" or empty
std::string EraName();          // 4 bytes, two double-byte characters
int FiscalYear();
std::string ManagerName();      // 16 bytes, blank padded
int ChartSelection();           // 1..12, +100 as a flag
void DataPathSet(const std::string& path);
void EraNameSet(const std::string& era);
void FiscalYearSet(int year);
void ManagerNameSet(const std::string& name);
void ChartSelectionSet(int selection);
void HandOverLastWordSet(int value);  // the word the cost decomposition sets to 3
int HandOverLastWord();

}  // namespace ui
