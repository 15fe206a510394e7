// Program shell: start-up, key loops, the standard error handler, program end
// and the hand-over.
#include "ui/shell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ui {

namespace {

// Writes exactly as many bytes as FitField returns and adds no terminating zero, so dst must have
// room for that many. EraName and ManagerName read the fields back by the same fixed lengths, 4
// and 16.
void FixedCopy(char* dst, int width, const std::string& src) {
  const std::string field = base::FitField(src, width);
  std::memcpy(dst, field.data(), field.size());
}

// Swallows the error so that ProgramErrorEnd can go on to tell the first one and end the program.
// HandOverTo calls CloseAll directly instead, and a failure there travels up.
void FilesClose() {
  try {
    platform::CloseAll();
  } catch (const platform::BasicError&) {
    // Every file is closed even when one of them fails.
  }
}

void MouseStepRun(MouseStart step) {
  switch (step) {
    case MouseStart::Show: MouseShow(); break;
    case MouseStart::ResetThenShow:
      MouseReset();
      MouseShow();
      break;
    case MouseStart::ResetThenHide:
      MouseReset();
      MouseHide();
      break;
    case MouseStart::None: break;
  }
}

void DisplayMode88() { platform::ScreenModeSet(88); }

// An empty onKey is allowed and drops the key; calling the empty std::function itself would throw.
// The lambdas may hold p by reference because this function never returns.
[[noreturn]] void ModuleLoop(const Program& p) {
  const auto onKey = [&p](const std::string& k) {
    if (p.onKey) p.onKey(k);
  };
  // KeyLoop does not return, so the polling loop below runs only for a shape without a menu bar.
  if (p.shape.menuBar) KeyLoop(onKey, [&p](int menu, int item) { MenuDispatch(p.menu, menu, item); });
  for (;;) {
    const std::string k = platform::Inkey();
    if (!k.empty()) onKey(k);
  }
}

}  // namespace

void ProgramErrorEnd(const platform::BasicError& error, const std::string& handOver) {
  // The engine rolls back what the action left half done before its tables
  // close; closing them first would commit it.
  platform::CurrentExitKindSet(platform::ExitKind::Error);
  // Comes after the exit kind is set, so a hook that asks for the kind finds Error.
  platform::RunExitHooks();
  FilesClose();
  // Told whatever runs next: the number stays with the session, which ends
  // with status 1 even after the hand-over.
  platform::UntrappedErrorTell(error.number());
  // The name serves as both search pattern and exact match, so it must be spelled as the directory
  // spells it. An empty or unfound name falls through to the plain end with the error status.
  if (!handOver.empty() && ProgramFileFound(handOver, handOver)) platform::ProgramChain(handOver);
  ProgramEnd(platform::kExitUntrappedError);
}

void LibraryTablesAllocate() {
  MenuTablesAllocate();
  WindowTablesAllocate();
}

// DisplayStep::FirstScreen matches none of the three display tests, which leaves the display mode
// as it is for the program to select later.
void ProgramStart(const ProgramShape& shape) {
  if (shape.display == DisplayStep::BeforeMenuInit) {
    TextColorSet(7, 0);
    DisplayMode88();
  }
  MenuInit();
  WindowInit();
  // Must follow MenuInit, which resets the mouse itself and would undo a pointer state set
  // earlier.
  MouseStepRun(shape.mouse);
  if (shape.display == DisplayStep::AfterMouse) {
    platform::Cls();
    DisplayMode88();
    platform::GraphicsClear();
  }
  if (shape.frontEndOff) FepControl("OFF");
  if (shape.display == DisplayStep::AfterFrontEnd) DisplayMode88();
  TextColorSet(7, 0);
}

// The titles and items must already be in the menu tables, because the layout is worked out from
// them before the bar is drawn.
void MenuBarFinish(const std::array<int, 7>& c) {
  MenuColorsSet(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
  MenuLayout();
  MenuShow();
}

void KeyLoop(const std::function<void(const std::string&)>& onKey, const std::function<void(int, int)>& onMenu) {
  for (;;) {
    const std::string k = MenuKey();
    if (k == "menu") {
      // Two locals fix the order of the queries, menu first; as arguments of one call their order
      // would be unspecified.
      const int menu = MenuQuery(0);
      const int item = MenuQuery(1);
      onMenu(menu, item);
    } else if (!k.empty()) {
      onKey(k);
    }
  }
}

void ProgramRun(const Program& p) {
  try {
    LibraryTablesAllocate();
    ProgramStart(p.shape);
    if (p.open) {
      // The inner handler covers open alone, so only its errors can lead to errorHandOver. Later
      // errors, and those of the start steps, reach the outer handler, which names no successor.
      try {
        p.open();
      } catch (const platform::BasicError& e) {
        ProgramErrorEnd(e, p.shape.errorHandOver);
      }
    }
    if (p.shape.menuBar) {
      MenuTableDefine(p.menu);
      MenuBarFinish(p.shape.menuColors);
    }
    platform::CursorShow(false);
    if (p.firstScreen) p.firstScreen();
    if (p.loop) p.loop();
    // Reached when the program has no loop of its own, and also if such a loop returns.
    ModuleLoop(p);
  } catch (const platform::BasicError& e) {
    ProgramErrorEnd(e);
  }
}

int ProgramMain(int argc, char** argv, const char* dosName, const std::function<void()>& start) {
  platform::Boot(argc, argv, dosName);
  return platform::RunProgram(start);
}

void HandOverTo(const std::string& programName) {
  int flag = 0;
  FileCheck(programName, flag);
  // Any flag but -1 means no hand-over: control goes back to the caller, which has to redraw its
  // page.
  if (flag != -1) return;
  platform::CloseAll();
  platform::ProgramChain(programName);
}

// The name is captured by value, since the handler may be called long after the caller's string is
// gone.
std::function<void()> HandOver(const std::string& programName) {
  return [programName] { HandOverTo(programName); };
}

// A search that fails with an error counts as not found. The comparison is exact, so "qev.exe"
// does not match an entry "QEV.EXE".
bool ProgramFileFound(const std::string& pattern, const std::string& name) {
  try {
    for (const platform::DirEntry& e : platform::DirList(pattern))
      if (e.name == name) return true;
  } catch (const platform::BasicError&) {
  }
  return false;
}

std::string DataPath() { return platform::DataPath(); }

// The explicit length matters: the field need not contain a zero byte, and a plain char pointer
// would be read past its end.
std::string EraName() { return std::string(platform::HandOver().eraName, 4); }

int FiscalYear() { return platform::HandOver().fiscalYear; }

std::string ManagerName() { return std::string(platform::HandOver().managerName, 16); }

int ChartSelection() { return platform::HandOver().chartSelection; }

void DataPathSet(const std::string& path) { platform::SetDataPath(path); }

void EraNameSet(const std::string& era) { FixedCopy(platform::HandOver().eraName, 4, era); }

// The block holds 16-bit words, so the value has to lie within -32768..32767 to be read back
// unchanged.
void FiscalYearSet(int year) { platform::HandOver().fiscalYear = static_cast<int16_t>(year); }

void ManagerNameSet(const std::string& name) { FixedCopy(platform::HandOver().managerName, 16, name); }

void ChartSelectionSet(int selection) { platform::HandOver().chartSelection = static_cast<int16_t>(selection); }

// Despite its name the field unused2 carries a value, which HandOverLastWord reads back.
void HandOverLastWordSet(int value) { platform::HandOver().unused2 = static_cast<int16_t>(value); }

int HandOverLastWord() { return platform::HandOver().unused2; }

}  // namespace ui
