// The program shell every bookkeeping program shares: the library tables,
// the start-up steps, the key loop, the hand-over block as the programs read
// it, and the hand-over to the next program.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace ui {

// ---- Program end ----

// Status of a program ended by a fatal interface error (a menu bar wider
// than the screen, a button or edit field that cannot open).
constexpr int kFatalInterfaceStatus = 3;
// Ends the program: runs the exit hooks and exits with the status.
[[noreturn]] void ProgramEnd(int status);
// Tests replace the exit; the handler must not return (throw ProgramEnded).
struct ProgramEnded {
  int status = 0;
};
void ProgramEndHandlerSet(std::function<void(int)> handler);

// ---- Start-up, in the order every program follows ----

// 1. The seven library tables, fresh (menu titles and items, windows,
// buttons, edit fields, window stack, saved window screens).
void LibraryTablesAllocate();
// 3 to 7. MenuInit (mouse reset, screen cleared), WindowInit, MouseShow, the
// input front end off, text colour 7 on 0.
void ProgramStart();
// The end of step 8: menu colours, layout and the bar on row 1.
constexpr std::array<int, 7> kStandardMenuColors = {14, 12, 12, 8, 2, 3, 12};
void MenuBarFinish(const std::array<int, 7>& colors = kStandardMenuColors);
// 11. The key loop: every key but "menu" goes to onKey, every menu choice to
// onMenu (menu, item). It never ends by itself; a hand-over leaves it.
[[noreturn]] void KeyLoop(const std::function<void(const std::string&)>& onKey,
                          const std::function<void(int, int)>& onMenu);

// ---- Hand-over ----

// FileCheck, then (flag -1) all files closed and ProgramChain. Returns only
// when the operator gave up waiting for the file.
void HandOverTo(const std::string& programName);

// Waits until the program file is in the current directory: flag -1 when it
// is there (files closed, loading line shown), 0 when the operator gave up.
void FileCheck(const std::string& fileName, int& flag);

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
