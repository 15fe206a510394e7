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
#include "platform/dump.h"
#include "platform/fep.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/menu.h"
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
