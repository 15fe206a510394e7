// The picture changer's savers: lines started from the saver list, the idle
// saver of the number column, and the copy of a new saver's files.
#include "graphics/plov/savers.h"

#include "plov_fixture.h"
#include "platform/host/dump.h"
#include "testing/golden.h"

namespace plov::testing {
namespace {

constexpr const char* kNurbal = "C:\\QEV\\NURBAL.EXE [コーヒータイム] in C:\\QEV\\GR";

class Savers : public PlovTest {
 protected:
  void SetUp() override {
    PlovTest::SetUp();
    Put("QEV/NURBAL.EXE", "marker");
    Put("QEV/GR/NURBAL/NURBAL.EXE", "marker");
    fs::create_directories(dir_ / "QEV" / "GR" / "KOPA8");
    Put("QEV/GR/SAVER.DAT", "");
  }
  // Narrow literals are the machine's Shift-JIS, as the recorded starts.
  std::vector<std::string> Starts() const { return starts_; }
  void SaverList(const std::string& firstLine) { Put("QEV/GR/SAVER.DAT", "\"" + firstLine + "\",\"\"\r\n"); }
};

TEST_F(Savers, ASaverLineNamesItsFolderProgramAndArguments) {
  struct Case {
    const char* what;
    const char* line;
    const char* start;  // "" when nothing starts
    bool wrongName;     // the message, then the line runs in GR
  } const cases[] = {
      {"a bare name", "NURBAL", "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE in C:\\QEV\\GR\\NURBAL", false},
      {"name.ext: the folder before the dot", "NURBAL.EXE", "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE in C:\\QEV\\GR\\NURBAL",
       false},
      {"options after the name", "NURBAL -x  5",
       "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE [-x] [5] in C:\\QEV\\GR\\NURBAL", false},
      {"no shell: a redirection is two arguments", "NURBAL > NUL",
       "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE [>] [NUL] in C:\\QEV\\GR\\NURBAL", false},
      {"name.ext with options names the folder NURBAL.EXE", "NURBAL.EXE -x",
       "C:\\QEV\\GR\\NURBAL.EXE [-x] in C:\\QEV\\GR", true},
      {"a path is no folder name", "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE",
       "C:\\QEV\\GR\\NURBAL\\NURBAL.EXE in C:\\QEV\\GR", true},
      {"a blank slot", "", "", false},
  };
  Put("QEV/GR/NURBAL.EXE", "marker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaverList(c.line);
    starts_.clear();
    Plov("f7 enter");
    EXPECT_EQ(qevtest::ScreenShows(u8"セーバーの実行ファイル名が間違っていませんか"), c.wrongName);
    if (c.wrongName) {
      EXPECT_TRUE(starts_.empty());
      Plov("f7 enter space");
    }
    EXPECT_EQ(Starts(), *c.start ? std::vector<std::string>{c.start} : std::vector<std::string>{});
    // The saver list is shown again afterwards.
    EXPECT_TRUE(qevtest::ScreenShows(u8"スクリーンセーバー起動プログラム"));
  }
}

TEST_F(Savers, AnOutsideSaverThatIsNotThereShowsTheBox) {
  SaverList("KOPA8 -r");
  Plov("f7 enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"KOPA8.EXE"));
  Plov("f7 enter esc");
  EXPECT_TRUE(qevtest::ScreenShows(u8"スクリーンセーバー起動プログラム"));
}

TEST_F(Savers, ThirtySecondsWithoutAKeyInTheNumberColumnStartTheCatSaver) {
  struct Case {
    const char* what;
    const char* keys;
    int nurbals;
  } const cases[] = {
      {"29.999 s: nothing", "wait 29999 down", 0},
      {"30 s", "wait 30000 down", 1},
      {"the count starts again after the saver", "wait 59000 down", 1},
      {"and brings it back after another 30 s", "wait 61000 down", 2},
      {"a key starts the count again", "wait 20000 down wait 20000 down", 0},
      {"two minutes in the name field: nothing", "right wait 120000 enter", 0},
      {"in the author field: nothing", "right enter wait 120000 enter", 0},
      {"the saver list's number column too", "f7 wait 30000 down", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    starts_.clear();
    // An ignored key first: the count starts when its wait does.
    Plov(std::string("key x ") + c.keys);
    EXPECT_EQ(Starts(), std::vector<std::string>(size_t(c.nurbals), kNurbal));
  }
}

TEST_F(Savers, AfterTheIdleSaverThePictureListComesBack) {
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"\"\r\n\"SEA.BMP\",\"\"\r\n");
  // From the saver list, with the cursor on the second row.
  Plov("f7 down wait 30000 right");
  EXPECT_EQ(Starts(), std::vector<std::string>{kNurbal});
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフィック描画プログラム"));
  EXPECT_EQ(qevtest::Cells(11, 20, 7), "SEA.BMP");
  // The row stayed and the column is the number column: Right edits the name
  // of the second picture.
  Plov("f7 down wait 30000 right key X enter esc");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"\"SUN.BMP\",\"\"", "\"SEA.BMPX\",\"\""}));
}

TEST_F(Savers, ASaverDuringTheChangeModeKeepsTheMode) {
  Put("QEV/GR/SUN.BMP", "BMsun");
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"\"\r\n");
  Put("QEV/QEV.GRF", "BMold");
  // ESC after the saver leaves the change mode, not the program.
  Outcome o = Plov("f4 f5 wait 30000 esc");
  EXPECT_EQ(Starts(), std::vector<std::string>{kNurbal});
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(Get("QEV/QEV.GRF"), "BMold");
}

TEST_F(Savers, AMissingCatSaverShowsTheBoxAndEscGoesBack) {
  fs::remove(dir_ / "QEV" / "NURBAL.EXE");
  Plov("wait 30000");
  EXPECT_TRUE(qevtest::ScreenShows(u8"NURBAL.EXE"));
  Plov("wait 30000 esc");
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフィック描画プログラム"));
}

TEST_F(Savers, ANewSaverFromAFloppyIsCopiedRegisteredAndStarted) {
  for (const char* f : {"STARS.EXE", "STARS.DAT", "README.TXT"}) Put(std::string("FLOPPY/") + f, f);
  const std::string listing = "f7 f8 key a enter enter ";
  // Every file is listed; Enter on one runs it where it is.
  Plov(listing + "down down enter");
  EXPECT_EQ(Starts(), std::vector<std::string>{"A:\\STARS.EXE in A:\\"});
  EXPECT_EQ(qevtest::Cells(9, 20, 10), "README.TXT");
  // F9: the explanation, a key, then STARS.DAT marked for the copy and
  // STARS.EXE as the program; F5 copies and registers, ESC twice leaves.
  Plov(listing + "f9 enter down enter space f5 esc esc");
  EXPECT_EQ(Get("QEV/GR/STARS/STARS.EXE"), "STARS.EXE");
  EXPECT_EQ(Get("QEV/GR/STARS/STARS.DAT"), "STARS.DAT");
  EXPECT_FALSE(Has("QEV/GR/STARS/README.TXT"));
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT").substr(0, 16), "\"STARS.EXE\",\"\"\r\n");
  starts_.clear();
  Plov("f7 enter");
  EXPECT_EQ(Starts(), std::vector<std::string>{"C:\\QEV\\GR\\STARS\\STARS.EXE in C:\\QEV\\GR\\STARS"});
  // ESC at the drive entry goes back to the saver list.
  Plov("f7 f8 esc");
  EXPECT_TRUE(qevtest::ScreenShows(u8"スクリーンセーバー起動プログラム"));
  EXPECT_EQ(qevtest::Cells(9, 20, 9), "STARS.EXE");
}

// Each golden was read against the screen rules: the saver title on rows 2,
// 6 and 8, the numbers from column 15 and the lines from 20, the side panel
// from column 65 with "Sｾｰﾊﾞｰ" in (0, 5) on row 25; the copy mode's box on
// row 4, the marking list's marks at column 27, numbers at 31, names at 37.
TEST_F(Savers, GoldenScreens) {
  SaverList("NURBAL ＱＥＶ農業簿記");
  for (const char* f : {"STARS.EXE", "STARS.DAT"}) Put(std::string("FLOPPY/") + f, f);
  struct Case {
    const char* name;
    const char* keys;
  } const cases[] = {
      {"saver_list", "f7"},
      {"saver_listing", "f7 f8 key a enter enter"},
      {"saver_copy", "f7 f8 key a enter enter f9 enter enter space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plov(c.keys);
    qevtest::ExpectGoldenText(fs::path(__FILE__).parent_path() / "golden" / (std::string("plov_") + c.name + ".txt"),
                              platform::TextScreenDump(true));
  }
}

// SaverCopy on a listing of the floppy with marks set as the copy mode sets
// them.
class SaverCopyTest : public Savers {
 protected:
  struct Entry {
    const char* name;
    const char* mark;
  };
  Outcome Copy(const std::vector<Entry>& entries, SaverCopyOutcome& outcome, const std::string& keys = "") {
    Restart();
    return Run(
        [&] {
          Changer c;
          c.programDir = "C:\\QEV";
          c.listedPath = "A:\\";
          c.savers = RegisterRead("C:\\QEV\\GR\\SAVER.DAT");
          for (size_t i = 0; i < entries.size(); ++i) {
            c.listing.entry[i + 1].name = entries[i].name;
            c.listing.entry[i + 1].mark = entries[i].mark;
          }
          outcome = SaverCopy(c);
        },
        keys);
  }
  std::string SaverDat() const { return Get("QEV/GR/SAVER.DAT"); }
};

TEST_F(SaverCopyTest, TheFirstProgramMarkedNamesTheFolderAndTheRegistration) {
  for (const char* f : {"STARS.EXE", "STARS.DAT", "README.TXT", "MOON.COM"}) Put(std::string("FLOPPY/") + f, f);
  SaverCopyOutcome outcome{};
  // A "＠" on a text file is passed over; the second "＠" is copied but not
  // registered.
  Copy({{"README.TXT", "＠"}, {"STARS.EXE", "＠"}, {"STARS.DAT", "★"}, {"MOON.COM", "＠"}}, outcome);
  EXPECT_EQ(outcome, SaverCopyOutcome::Copied);
  for (const char* f : {"STARS.EXE", "STARS.DAT", "README.TXT", "MOON.COM"})
    EXPECT_EQ(Get(std::string("QEV/GR/STARS/") + f), f) << f;
  const std::string dat = SaverDat();
  EXPECT_EQ(dat.substr(0, dat.find("\r\n") + 2), "\"STARS.EXE\",\"\"\r\n");
  EXPECT_EQ(qevtest::Count(dat, "\r\n"), 30);
  EXPECT_EQ(qevtest::Count(dat, "MOON"), 0);
}

TEST_F(SaverCopyTest, EdgesOfTheCopy) {
  Put("FLOPPY/STARS.EXE", "stars");
  Put("FLOPPY/NOTE.TXT", "note");
  SaverCopyOutcome outcome{};
  // No program marked: the message, nothing made.
  Copy({{"STARS.EXE", "★"}, {"NOTE.TXT", "＠"}}, outcome);
  EXPECT_EQ(outcome, SaverCopyOutcome::NoProgram);
  EXPECT_TRUE(qevtest::ScreenShows(u8"実行ファイルに＠印がありません"));
  EXPECT_FALSE(fs::exists(dir_ / "QEV" / "GR" / "STARS"));
  // The folder there already: the files go in, the program is registered
  // after the saver already listed.
  Put("QEV/GR/STARS/OLD.DAT", "old");
  Put("QEV/GR/SAVER.DAT", "\"NURBAL\",\"\"\r\n");
  Copy({{"STARS.EXE", "＠"}}, outcome);
  EXPECT_EQ(outcome, SaverCopyOutcome::Copied);
  EXPECT_EQ(Get("QEV/GR/STARS/STARS.EXE"), "stars");
  EXPECT_EQ(Get("QEV/GR/STARS/OLD.DAT"), "old");
  EXPECT_EQ(SaverDat().substr(0, 29), "\"NURBAL\",\"\"\r\n\"STARS.EXE\",\"\"\r\n");
  // A full list: copied, nothing registered, the message.
  std::string full;
  for (int i = 1; i <= 30; ++i) full += "\"S" + std::to_string(i) + "\",\"\"\r\n";
  Put("QEV/GR/SAVER.DAT", full);
  fs::remove_all(dir_ / "QEV" / "GR" / "STARS");
  Copy({{"STARS.EXE", "＠"}}, outcome);
  EXPECT_EQ(Get("QEV/GR/STARS/STARS.EXE"), "stars");
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT"), full);
  EXPECT_TRUE(qevtest::ScreenShows(u8"すでに３０の登録がありますので登録できません"));
  // A program whose copy failed is not registered.
  Put("QEV/GR/SAVER.DAT", "");
  fs::remove(dir_ / "FLOPPY" / "STARS.EXE");
  Copy({{"STARS.EXE", "＠"}}, outcome, "space");
  EXPECT_TRUE(qevtest::ScreenShows(u8"STARS.EXEをコピーできませんでした"));
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT"), "");
}

}  // namespace
}  // namespace plov::testing
