// The graphics launcher as the farmer uses it: moving through a floppy's
// directories, the pictures shown and printed through the outside tools'
// argument vectors, the two option dialogs, leaving.
#include "graphics/grfqev/launcher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/host/dump.h"
#include "platform/text.h"
#include "testing/golden.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

// Drive C: with the program directory C:\QEV (markers of the tools), a
// floppy A: with pictures, and every program start recorded instead of run.
class Grfqev : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* n : {"GLOAD.COM", "KIVELO.EXE", "GSAVE.EXE", "SCGP.EXE"}) Put(std::string("QEV/") + n, "marker");
    Put("FLOPPY/ROOT.BMP");
    Put("FLOPPY/NOTE.TXT");
    Put("FLOPPY/PICS/SEA.JPG");
    Put("FLOPPY/OLD.DIR/IN.GIF");
    platform::DriveMap('A', (dir_ / "FLOPPY").string());
    platform::DosExecHandlerSet([this](const platform::DosExecCall& c) {
      std::string line = c.program;
      for (const std::string& a : c.args) line += " [" + a + "]";
      starts_.push_back(line + " in " + c.workingDir);
      // gsave's picture lands where it runs.
      if (c.program == "C:\\QEV\\GSAVE.EXE") Put("QEV/GRFTMP/QEV.BMP", "BM");
      return 0;
    });
  }
  void TearDown() override {
    platform::DosExecHandlerSet(nullptr);
    ProgramTest::TearDown();
  }
  void Put(const std::string& name, const std::string& bytes = "picture") {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  Outcome Launch(const std::string& script) {
    ProgramRestart();
    platform::ChDrive('C');
    platform::ChDir("C:\\QEV");
    platform::ChDir("A:\\");  // drive A's current directory outlives a run
    starts_.clear();
    return Run([] { LauncherMain(); }, script);
  }
  // The path on row 6 and the names on the list rows, as shown.
  static std::string PathShown() { return base_trim(qevtest::Cells(6, 20, 40)); }
  static std::string NameOnRow(int row) { return base_trim(qevtest::Cells(row, 29, 22)); }
  static std::string base_trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::vector<std::string> starts_;
};

TEST_F(Grfqev, MovingThroughTheDirectoriesOfADrive) {
  struct Case {
    const char* what;
    const char* keys;
    const char* path;
    const char* row9;   // the first entry
    const char* row11;  // the second
  } const cases[] = {
      {"the program directory at start", "", "C:\\QEV", ".            <DIR>", "..           <DIR>"},
      {"a drive's root: no dot entries", "f1 key a enter", "A:", "OLD      DIR <DIR>", "PICS         <DIR>"},
      {"a first-level directory", "f1 key a enter down enter", "A:\\PICS", ".            <DIR>",
       "..           <DIR>"},
      {"the dot entry lists again", "f1 key a enter down enter up enter", "A:\\PICS", ".            <DIR>",
       "..           <DIR>"},
      {"dot-dot goes back to the root", "f1 key a enter down enter enter", "A:", "OLD      DIR <DIR>",
       "PICS         <DIR>"},
      {"a directory with an extension by its whole name", "f1 key a enter enter", "A:\\OLD.DIR",
       ".            <DIR>", "..           <DIR>"},
      {"an empty drive entry keeps the path", "f1 enter", "C:\\QEV", ".            <DIR>", "..           <DIR>"},
      {"ESC at the drive entry keeps the path", "f1 key a esc", "C:\\QEV", ".            <DIR>",
       "..           <DIR>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch(c.keys);
    EXPECT_EQ(PathShown(), c.path);
    EXPECT_EQ(NameOnRow(9), c.row9);
    EXPECT_EQ(NameOnRow(11), c.row11);
  }
  // Files: only the pictures, after the directories.
  Launch("f1 key a enter");
  EXPECT_EQ(NameOnRow(13), "ROOT.BMP");
  EXPECT_EQ(NameOnRow(15), "");
  Launch("f1 key a enter enter");
  EXPECT_EQ(NameOnRow(13), "IN.GIF");
}

TEST_F(Grfqev, AnUnmappedDriveAsksAndTheEntryComesAgain) {
  Launch("f1 key b enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8" ディスクの準備？ 確認 "));
  Launch("f1 key b enter space key a enter");
  EXPECT_FALSE(qevtest::ScreenShows(u8"ディスクの準備？"));
  EXPECT_EQ(PathShown(), "A:");
  EXPECT_EQ(NameOnRow(13), "ROOT.BMP");
}

TEST_F(Grfqev, EveryListedFormatStartsItsViewer) {
  struct Case {
    const char* file;
    const char* start;  // "" when not listed
  } const cases[] = {
      {"A.BMP", "GLOAD.COM"}, {"A.MAG", "GLOAD.COM"}, {"A.MIK", "GLOAD.COM"}, {"A.Q0", "GLOAD.COM"},
      {"A.GRP", "GLOAD.COM"}, {"A.GIF", "GLOAD.COM"}, {"A.RAW", "GLOAD.COM"}, {"A.RLE", "GLOAD.COM"},
      {"A.FRM", "GLOAD.COM"}, {"A.ZIM", "GLOAD.COM"}, {"A.ST4", "GLOAD.COM"}, {"A.STF", "GLOAD.COM"},
      {"A.ALG", "GLOAD.COM"}, {"A.JPG", "KIVELO.EXE"}, {"A.Q01", ""},         {"A.PIC", ""},
      {"A.TXT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir_ / "ONE");
    Put(std::string("ONE/") + c.file);
    platform::DriveMap('B', (dir_ / "ONE").string());
    Launch("f1 key b enter enter");
    if (!*c.start) {
      EXPECT_EQ(NameOnRow(9), "");
      EXPECT_TRUE(starts_.empty());
      continue;
    }
    EXPECT_EQ(NameOnRow(9), c.file);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].substr(0, starts_[0].find(' ')), std::string("C:\\QEV\\") + c.start);
  }
}

TEST_F(Grfqev, TheDialogsChoicesReachTheArgumentVectors) {
  struct Case {
    const char* what;
    const char* keys;  // after the drive entry of A:
    std::vector<std::string> starts;
  } const cases[] = {
      {"loader, DESP", "down down enter", {"C:\\QEV\\GLOAD.COM [ROOT.BMP] in A:\\"}},
      {"loader, mono", "f6 up enter down down enter", {"C:\\QEV\\GLOAD.COM [ROOT.BMP] [/Mono] in A:\\"}},
      {"loader, mono and back by Down", "f6 up down down enter down down enter",
       {"C:\\QEV\\GLOAD.COM [ROOT.BMP] [/Mono] in A:\\"}},
      {"loader, DESP&PRN: gsave and scgp in the scratch directory",
       "right down down enter",
       {"C:\\QEV\\GLOAD.COM [ROOT.BMP] in A:\\", "C:\\QEV\\GSAVE.EXE [QEV.BMP] [/RG] in C:\\QEV\\GRFTMP",
        "C:\\QEV\\SCGP.EXE in C:\\QEV\\GRFTMP"}},
      {"KIVELO with the start options", "down enter down enter",
       {"C:\\QEV\\KIVELO.EXE [SEA.JPG] [-m0] [-o0] [-s0] [-e800] [-f1] in A:\\PICS"}},
      {"KIVELO, DESP&PRN: scgp reads the palette file beside the picture", "right down enter down enter",
       {"C:\\QEV\\KIVELO.EXE [SEA.JPG] [-m0] [-o0] [-s0] [-e800] [-f1] in A:\\PICS",
        "C:\\QEV\\SCGP.EXE [-P0] [-C] [-M1] [-ASEA.RGB] in A:\\PICS"}},
      {"KIVELO with every group changed", "f7 down space down down tab down right up enter down enter down enter",
       {"C:\\QEV\\KIVELO.EXE [SEA.JPG] [-m1] [-o-1] [-s1] [-e500] [-f1] in A:\\PICS"}},
      {"the choices stay at their ends", "f7 up up right down down down down right up tab down down down down enter "
       "down enter down enter",
       {"C:\\QEV\\KIVELO.EXE [SEA.JPG] [-m0] [-o-1] [-s0] [-e1000] [-f1] in A:\\PICS"}},
      {"Left from the first group is the fourth", "f7 left down enter down enter down enter",
       {"C:\\QEV\\KIVELO.EXE [SEA.JPG] [-m0] [-o0] [-s0] [-e1000] [-f1] in A:\\PICS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch(std::string("f1 key a enter ") + c.keys);
    EXPECT_EQ(starts_, c.starts);
  }
  // The scratch directory this run made is gone, and gsave's picture with it.
  EXPECT_FALSE(fs::exists(dir_ / "QEV" / "GRFTMP"));
}

TEST_F(Grfqev, ToolsThatAreNotThereShowTheBox) {
  fs::remove(dir_ / "QEV" / "GSAVE.EXE");
  fs::remove(dir_ / "QEV" / "GLOAD.COM");
  Launch("f1 key a enter right down down enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"GLOAD.COM"));
  // GLOAD given up: gsave is asked for, and giving it up skips its scgp.
  Launch("f1 key a enter right down down enter esc");
  EXPECT_TRUE(qevtest::ScreenShows(u8"GSAVE.EXE"));
  Launch("f1 key a enter right down down enter esc esc");
  EXPECT_TRUE(starts_.empty());
  EXPECT_EQ(NameOnRow(13), "ROOT.BMP");
  // A scratch directory that was there already stays.
  fs::create_directories(dir_ / "QEV" / "GRFTMP");
  Put("QEV/GSAVE.EXE", "marker");
  Launch("f1 key a enter right down down enter esc");
  EXPECT_EQ(starts_.size(), 2u);
  EXPECT_TRUE(fs::exists(dir_ / "QEV" / "GRFTMP" / "QEV.BMP"));
}

TEST_F(Grfqev, PagesAndPaletteAroundAPicture) {
  Launch("");
  EXPECT_EQ(platform::ScreenMode(), 89);
  EXPECT_EQ(platform::DrawPage(), 1);
  EXPECT_EQ(platform::DisplayPage(), 1);
  EXPECT_EQ(qevtest::RawDot(1, 300, 200), 14);  // the list frame is on page 1
  EXPECT_EQ(qevtest::RawDot(0, 300, 200), 0);
  // The picture is drawn on page 0 while the loader runs.
  platform::DosExecHandlerSet([](const platform::DosExecCall&) {
    EXPECT_EQ(platform::DrawPage(), 0);
    EXPECT_EQ(platform::DisplayPage(), 0);
    platform::AnalogPaletteSet(14, 9, 9, 9);
    platform::TextDisplaySet(false);
    return 0;
  });
  Launch("f1 key a enter down down enter");
  EXPECT_EQ(platform::DrawPage(), 1);
  EXPECT_EQ(platform::DisplayPage(), 1);
  EXPECT_TRUE(platform::TextDisplayOn());
  int r = 0, g = 0, b = 0;
  platform::AnalogPaletteGet(14, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 3}));
  EXPECT_EQ(NameOnRow(13), "ROOT.BMP");
}

TEST_F(Grfqev, LeavingReturnsToDosOnTheProgramDrive) {
  for (const char* keys : {"f1 key a enter esc", "f1 key a enter f10"}) {
    SCOPED_TRACE(keys);
    Outcome o = Launch(keys);
    EXPECT_EQ(o.end, End::ProgramEnd);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(platform::CurDir(), "C:\\QEV");
  }
  // F2: the program drive current again, the old listing and path shown.
  Launch("f1 key a enter f2");
  EXPECT_EQ(platform::CurDir(), "C:\\QEV");
  EXPECT_EQ(PathShown(), "A:");
  EXPECT_EQ(NameOnRow(13), "ROOT.BMP");
}

TEST_F(Grfqev, ALongListingScrollsToItsTwoHundredthEntry) {
  for (int i = 1; i <= 205; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.BMP", i);
    Put(std::string("MANY/") + name);
  }
  platform::DriveMap('B', (dir_ / "MANY").string());
  std::string keys = "f1 key b enter";
  for (int i = 0; i < 205; ++i) keys += " down";
  Launch(keys);
  EXPECT_EQ(NameOnRow(23), "P200.BMP");
  EXPECT_EQ(NameOnRow(9), "P193.BMP");
}

// Each golden was read against the screen rules: the title on rows 4, 6 and
// 8 from column 13, the list cells from column 15 (" ※ " in the DESP cell
// of the cursor row), the key labels on row 25 in their colour pairs, and
// the dialogs' boxes with their texts at their rows and columns.
TEST_F(Grfqev, GoldenScreens) {
  struct Case {
    const char* name;
    const char* keys;
  } const cases[] = {
      {"launcher", "f1 key a enter down enter"},
      {"loader_options", "f6 up"},
      {"jpeg_options", "f7 down right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(c.keys);
    qevtest::ExpectGoldenText(kGolden / (std::string("grfqev_") + c.name + ".txt"), platform::TextScreenDump(true));
  }
}

}  // namespace
}  // namespace graphics
