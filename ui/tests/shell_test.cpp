#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/fep.h"
#include "platform/graphics.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/menutable.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

using platform::Sj;

struct Chained {
  std::string name;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineCreatePrivate();
    platform::SessionReset();
    platform::MouseAttach(true);
    ui::ScreenModuleReset();
    ui::MenuModuleReset();
    root_ = std::filesystem::temp_directory_path() / ("ui_shell_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::DriveMap('C', root_.string());
    platform::ChDrive('C');
    platform::ChDir("\\");
    platform::ProgramDirSet("C:\\");
    platform::ProgramChainHandlerSet([](const std::string& name) { throw Chained{name}; });
  }
  void TearDown() override {
    ui::ProgramEndHandlerSet(nullptr);
    platform::ScriptWatchdog(false);
    platform::ScriptClear();
    platform::SessionReset();
    platform::ProgramChainHandlerSet(nullptr);
    platform::CloseAll();
    std::filesystem::remove_all(root_);
  }
  void HostFile(const std::string& name) { std::ofstream(root_ / name) << "x"; }

  std::filesystem::path root_;
};

TEST_F(ShellTest, HandOverBlockAsTheProgramsReadIt) {
  platform::HandOverBlock& b = platform::HandOver();
  platform::SetDataPath("C:\\QEV\\DATA\\");
  std::memcpy(b.eraName, Sj(u8"平成").data(), 4);
  b.fiscalYear = 8;
  const std::string name = Sj(u8"農業　太郎") + std::string(6, ' ');
  std::memcpy(b.managerName, name.data(), 16);
  b.chartSelection = 105;
  EXPECT_EQ(ui::DataPath(), "C:\\QEV\\DATA\\");
  EXPECT_EQ(ui::EraName(), Sj(u8"平成"));
  EXPECT_EQ(ui::FiscalYear(), 8);
  EXPECT_EQ(ui::ManagerName(), name);
  EXPECT_EQ(ui::ChartSelection(), 105);

  ui::ManagerNameSet(Sj(u8"山田"));
  EXPECT_EQ(ui::ManagerName(), Sj(u8"山田") + std::string(12, ' '));
  ui::ManagerNameSet(std::string(20, 'm'));
  EXPECT_EQ(ui::ManagerName(), std::string(16, 'm'));
  ui::EraNameSet(Sj(u8"昭和"));
  EXPECT_EQ(ui::EraName(), Sj(u8"昭和"));
  ui::ChartSelectionSet(5);
  ui::HandOverLastWordSet(3);
  EXPECT_EQ(b.chartSelection, 5);
  EXPECT_EQ(b.unused2, 3);
  EXPECT_EQ(b.unused1, 0);  // the word nobody uses stays
  EXPECT_EQ(b.fiscalYear, 8);
}

// A name longer than its field loses the kanji it would split, not half of it.
TEST_F(ShellTest, HandOverTextsKeepDoubleByteCharactersWhole) {
  ui::ManagerNameSet(std::string(15, 'm') + Sj(u8"漢"));
  EXPECT_EQ(ui::ManagerName(), std::string(15, 'm') + " ");
  ui::EraNameSet("x" + Sj(u8"平成"));
  EXPECT_EQ(ui::EraName(), "x" + Sj(u8"平") + " ");
}

TEST_F(ShellTest, StartUpLeavesACleanScreenAndTheFrontEndOff) {
  platform::FepState& fep = platform::M().fep;
  fep.on = 1;
  platform::Print("left over");
  platform::Color(0, 3);
  ui::LibraryTablesAllocate();
  EXPECT_EQ(ui::MenuTitle(1).state, 0);
  ui::ProgramStart();
  EXPECT_EQ(platform::TextRowSjis(1), std::string(80, ' '));
  EXPECT_EQ(fep.on, 0);
  EXPECT_EQ(platform::ColorFg(), 7);
  EXPECT_EQ(platform::ColorBg(), 0);
  EXPECT_EQ(ui::MouseShown(), -1);
  EXPECT_EQ(platform::M().mouse.showLevel, 0);
  EXPECT_EQ(platform::M().text.cursorTop, 14);
  EXPECT_EQ(platform::M().text.cursorBottom, 15);
  EXPECT_EQ(ui::MenuTitle(1).state, -1);
  EXPECT_EQ(ui::MenuTitle(1).accessPosition, 1);
  EXPECT_EQ(ui::MenuColor(1), 0);
  EXPECT_EQ(ui::MenuColor(3), 14);

  // Without a mouse the start-up clears the screen all the same.
  platform::MachineCreatePrivate();
  ui::ScreenModuleReset();
  platform::Print("left over");
  ui::ProgramStart();
  EXPECT_EQ(platform::TextRowSjis(1), std::string(80, ' '));
}

TEST_F(ShellTest, KeyLoopHandsKeysAndChoicesToTheProgram) {
  ui::LibraryTablesAllocate();
  ui::ProgramStart();
  ui::MenuItemSet(1, 0, 1, "File", 1);
  ui::MenuItemSet(1, 1, 1, "Open", 1);
  ui::MenuItemSet(1, 2, 1, "Quit", 1);
  ui::ShortcutSet(1, 2, ui::ExtendedKey(ui::key::F2));
  ui::MenuBarFinish();
  EXPECT_EQ(platform::TextRowAttrs(1).substr(0, 6), "YYYYYY");

  std::vector<std::string> seen;
  platform::ScriptLoad("pgdn key x f2 grph down enter");
  platform::ScriptWatchdog(true);
  try {
    ui::KeyLoop([&](const std::string& k) { seen.push_back(k); },
                [&](int menu, int item) { seen.push_back(std::to_string(menu) + "/" + std::to_string(item)); });
  } catch (const platform::SessionEnd&) {
  }
  EXPECT_EQ(seen, (std::vector<std::string>{ui::ExtendedKey(ui::key::PageDown), "x", "1/2", "1/1"}));
}

TEST_F(ShellTest, HandOverChainsOnlyToAFileThatIsThere) {
  HostFile("qshell.exe");  // found whatever the host's case
  // The executable behind the DOS name.
  std::filesystem::create_directories(root_ / "bin");
  HostFile("bin/QSHELL");
  std::filesystem::permissions(root_ / "bin/QSHELL", std::filesystem::perms::owner_all);
  std::snprintf(platform::M().dos.hostBinDir, sizeof platform::M().dos.hostBinDir, "%s", (root_ / "bin").c_str());
  const int n = platform::FreeFile();
  platform::Open("KEPT.TXT", platform::OpenMode::Output, n);
  std::string chained;
  try {
    ui::HandOverTo("QSHELL.EXE");
  } catch (const Chained& c) {
    chained = c.name;
  }
  EXPECT_EQ(chained, "QSHELL.EXE");
  EXPECT_EQ(platform::FileSlot(n), nullptr);

  // A missing program: the box, Esc, and the caller stays with its files.
  ui::LibraryTablesAllocate();
  ui::ProgramStart();
  platform::Open("KEPT.TXT", platform::OpenMode::Output, n);
  platform::ScriptLoad("esc");
  platform::ScriptWatchdog(true);
  chained.clear();
  try {
    ui::HandOverTo("BOLDE.EXE");
  } catch (const Chained& c) {
    chained = c.name;
  }
  EXPECT_EQ(chained, "");
  EXPECT_NE(platform::FileSlot(n), nullptr);
}

// ---- The program skeleton ----

struct Stopped {};

// How a run of ProgramRun ended.
struct RunEnd {
  int status = -1;        // ProgramEnd's status, -1 when it was not called
  std::string chained;    // the program handed over to
  bool stopped = false;   // the test's own step stopped it
  bool scriptUsedUp = false;
};

RunEnd RunUntilEnd(const ui::Program& p) {
  RunEnd end;
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
  try {
    ui::ProgramRun(p);
  } catch (const ui::ProgramEnded& e) {
    end.status = e.status;
  } catch (const Chained& c) {
    end.chained = c.name;
  } catch (const Stopped&) {
    end.stopped = true;
  } catch (const platform::SessionEnd&) {
    end.scriptUsedUp = true;
  }
  platform::ScriptWatchdog(false);
  return end;
}

struct ShapeCase {
  const char* program;
  ui::ProgramShape shape;
  int mouseLevel;      // the driver's show level once started: 0 shown, -1 hidden
  int frontEnd;        // the front end once started (it was on before)
  bool graphicsKept;   // what the graphics screen held before
};

ui::ProgramShape Shape(ui::MouseStart mouse, ui::DisplayStep display, bool frontEndOff = true,
                       std::array<int, 7> colors = ui::kStandardMenuColors, bool menuBar = true) {
  ui::ProgramShape s;
  s.mouse = mouse;
  s.display = display;
  s.frontEndOff = frontEndOff;
  s.menuColors = colors;
  s.menuBar = menuBar;
  return s;
}

TEST_F(ShellTest, StartUpFollowsTheShapeOfEachProgram) {
  using ui::DisplayStep;
  using ui::MouseStart;
  const ShapeCase cases[] = {
      {"statements", {}, 0, 0, true},
      {"asset ledger", Shape(MouseStart::Show, DisplayStep::AfterMouse, false, {14, 12, 12, 8, 3, 3, 12}), 0, 1,
       false},
      {"department graphs", Shape(MouseStart::ResetThenShow, DisplayStep::BeforeMenuInit), 0, 0, true},
      {"livestock", Shape(MouseStart::Show, DisplayStep::AfterFrontEnd), 0, 0, true},
      {"trend charts", Shape(MouseStart::ResetThenHide, DisplayStep::BeforeMenuInit, true, ui::kStandardMenuColors,
                             false),
       -1, 0, true},
      // MenuShow shows the pointer: a program that wants it hidden hides it
      // in its first screen.
      {"cover", Shape(MouseStart::None, DisplayStep::BeforeMenuInit), 0, 0, true},
      {"no bar, no pointer", Shape(MouseStart::None, DisplayStep::BeforeMenuInit, true, ui::kStandardMenuColors, false),
       -1, 0, true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.program);
    platform::MachineCreatePrivate();
    platform::MouseAttach(true);
    ui::ScreenModuleReset();
    ui::MenuModuleReset();
    platform::M().fep.on = 1;
    platform::Print("left over");
    platform::Color(0, 3);
    platform::GraphicsPlane(0, 0)[0] = 0xFF;

    ui::Program p;
    p.shape = c.shape;
    p.menu = {{1, 0, "ﾒﾆｭ1", 4}, {1, 1, "S 集計", 1}};
    std::string rowAtOpen;
    int fgAtOpen = -1, bgAtOpen = -1, frontEndAtOpen = -1, modeAtOpen = -1;
    p.open = [&] {
      rowAtOpen = platform::TextRowSjis(1);
      fgAtOpen = platform::ColorFg();
      bgAtOpen = platform::ColorBg();
      frontEndAtOpen = platform::M().fep.on;
      modeAtOpen = platform::ScreenMode();
    };
    p.firstScreen = [] { throw Stopped{}; };
    ASSERT_TRUE(RunUntilEnd(p).stopped);

    // The tables open on a cleared screen without the bar, in 7 on 0, with
    // the front end and the display as the shape sets them.
    EXPECT_EQ(rowAtOpen, std::string(80, ' '));
    EXPECT_EQ(fgAtOpen, 7);
    EXPECT_EQ(bgAtOpen, 0);
    EXPECT_EQ(frontEndAtOpen, c.frontEnd);
    EXPECT_EQ(modeAtOpen, c.shape.display == DisplayStep::FirstScreen ? 0 : 88);
    // The first screen finds the bar (when the program has one), the cursor
    // hidden and the pointer as the shape leaves it.
    const std::string row1 = platform::TextRowSjis(1);
    if (c.shape.menuBar) {
      EXPECT_EQ(row1.substr(2, 4), "ﾒﾆｭ1");
      EXPECT_EQ(ui::MenuColor(5), c.shape.menuColors[4]);
    } else {
      EXPECT_EQ(row1, std::string(80, ' '));
    }
    EXPECT_EQ(platform::M().text.cursorVisible, 0);
    EXPECT_EQ(platform::M().mouse.showLevel, c.mouseLevel);
    EXPECT_EQ(platform::GraphicsPlane(0, 0)[0], c.graphicsKept ? 0xFF : 0x00);
  }
}

TEST_F(ShellTest, OneTableMakesTheBarTheShortcutsAndTheDispatch) {
  std::vector<std::string> seen;
  const auto note = [&seen](const char* what) { return [&seen, what] { seen.push_back(what); }; };
  const auto f = [](uint8_t k) { return ui::ExtendedKey(k); };
  ui::Program p;
  // Item 3, menus 2 and 3 are not there; two items share the letter T; item 6
  // is disabled although a shortcut is bound to it; item 7 does nothing.
  p.menu = {
      {4, 0, "P ﾌﾟﾘﾝﾄ", 1},
      {4, 1, "P 印刷", 1, note("4-1")},
      {1, 0, "ﾒﾆｭ1", 4},
      {1, 1, "S 収入金の内訳 F.1", 1, note("1-1"), f(ui::key::F1)},
      {1, 2, "A 損益計算書 F.2", 1, note("1-2"), f(ui::key::F2)},
      {1, 4, "T 事業主貸借 F.4", 1, note("1-4"), f(ui::key::F4)},
      {1, 5, "T 青申特別控除額の入力", 1, note("1-5")},
      {1, 6, "X 使えない", 1, note("1-6"), f(ui::key::F3), 0},
      {1, 7, "N 何もしない", 1},
  };
  p.onKey = [&seen](const std::string& k) { seen.push_back("key " + k); };
  // GRPH opens the bar again once the loop has seen it up: a pause after
  // each menu.
  platform::ScriptLoad(
      "f2 f4 f3 up "                              // shortcuts, and keys that are the program's
      "grph key 1 key t wait 50 "                 // the first T from the top
      "grph key 1 down down down key t wait 50 "  // the T of the current item
      "grph key 1 key x esc wait 50 "             // a disabled item is not chosen
      "grph key 1 key n wait 50 "                 // an item without a handler
      "alt p enter f1");
  platform::ScriptWatchdog(true);
  ASSERT_TRUE(RunUntilEnd(p).scriptUsedUp);
  EXPECT_EQ(seen, (std::vector<std::string>{"1-2", "1-4", "key " + f(ui::key::F3), "key " + f(ui::key::Up), "1-4",
                                            "1-5", "4-1", "1-1"}));
  // The bar: menu 1 from column 2, menu 4 next to it.
  EXPECT_EQ(platform::TextRowSjis(1).substr(2, 4), "ﾒﾆｭ1");
  EXPECT_EQ(platform::TextRowSjis(1).substr(8, 7), "P ﾌﾟﾘﾝﾄ");
  EXPECT_EQ(ui::MenuTitle(2).state, -1);
  EXPECT_EQ(ui::MenuItem(1, 3).state, -1);
  EXPECT_EQ(ui::MenuItem(1, 6).state, 0);
}

TEST_F(ShellTest, AProgramWithoutABarReadsTheRawKeys) {
  std::vector<std::string> seen;
  ui::Program p;
  p.shape.menuBar = false;
  p.menu = {{1, 0, "ﾒﾆｭ1", 4}, {1, 1, "S 集計", 1, [&seen] { seen.push_back("1-1"); }, ui::ExtendedKey(ui::key::F1)}};
  p.onKey = [&seen](const std::string& k) { seen.push_back(k); };
  platform::ScriptLoad("grph f1 key a");
  platform::ScriptWatchdog(true);
  ASSERT_TRUE(RunUntilEnd(p).scriptUsedUp);
  EXPECT_EQ(seen, (std::vector<std::string>{ui::ExtendedKey(ui::key::F1), "a"}));
  EXPECT_EQ(platform::TextRowSjis(1), std::string(80, ' '));
}

struct ErrorCase {
  const char* name;
  std::string handOver;  // the shape's errorHandOver
  bool mainMenuThere;
  bool inOpen;           // the error comes out of open, else out of the first screen
  bool chains;           // to the main menu; else the program ends with status 1
};

TEST_F(ShellTest, AnErrorNobodyTrapsEndsTheProgramWithItsNumber) {
  const ErrorCase cases[] = {
      {"the ledger's tables, main menu there", "QEV.EXE", true, true, true},
      {"the ledger's tables, main menu missing", "QEV.EXE", false, true, false},
      {"no handler of its own", "", true, true, false},
      {"after the tables", "QEV.EXE", true, false, false},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root_ / "QEV.EXE");
    if (c.mainMenuThere) HostFile("QEV.EXE");
    platform::SessionReset();
    platform::CurrentExitKindSet(platform::ExitKind::Normal);
    platform::M().session.untrappedError = 0;
    const int n = platform::FreeFile();
    platform::Open("KEPT.TXT", platform::OpenMode::Output, n);
    // What the engine's hook sees first: the kind of exit, and its files
    // still open (a hand-over runs the hooks once more).
    platform::ExitKind kindAtHook = platform::ExitKind::Normal;
    bool fileOpenAtHook = false, hookRan = false;
    platform::ExitHookAdd([&] {
      if (hookRan) return;
      hookRan = true;
      kindAtHook = platform::CurrentExitKind();
      fileOpenAtHook = platform::FileSlot(n) != nullptr;
    });

    ui::Program p;
    p.shape.errorHandOver = c.handOver;
    p.open = [&c] {
      if (c.inOpen) platform::Raise(platform::kErrDiskFull);
    };
    p.firstScreen = [] { platform::Raise(platform::kErrDiskFull); };
    const RunEnd end = RunUntilEnd(p);

    EXPECT_EQ(platform::FileSlot(n), nullptr) << "all files closed";
    // Told also when the main menu takes over: the session ends with it.
    EXPECT_EQ(platform::M().session.untrappedError, platform::kErrDiskFull);
    if (c.chains) {
      EXPECT_EQ(end.chained, "QEV.EXE");
    } else {
      EXPECT_EQ(end.chained, "");
      EXPECT_EQ(end.status, platform::kExitUntrappedError);
    }
    bool told = false;
    for (int row = 1; row <= 25; ++row) told = told || platform::TextRowSjis(row).rfind("Error 61", 0) == 0;
    EXPECT_TRUE(told);
    // Rolled back before the files close, the hand-over too: closing first
    // would commit.
    EXPECT_EQ(kindAtHook, platform::ExitKind::Error);
    EXPECT_TRUE(fileOpenAtHook);
  }
}

TEST(ProgramEndTest, RunsTheExitHooksAndExitsWithTheStatus) {
  platform::MachineCreatePrivate();
  EXPECT_EXIT(
      {
        platform::ExitHookAdd([] { std::fputs("hooks ran", stderr); });
        ui::ProgramEnd(ui::kFatalInterfaceStatus);
      },
      ::testing::ExitedWithCode(ui::kFatalInterfaceStatus), "hooks ran");
  int status = 0;
  ui::ProgramEndHandlerSet([](int s) { throw ui::ProgramEnded{s}; });
  try {
    ui::ProgramEnd(7);
  } catch (const ui::ProgramEnded& e) {
    status = e.status;
  }
  ui::ProgramEndHandlerSet(nullptr);
  EXPECT_EQ(status, 7);
}

}  // namespace
