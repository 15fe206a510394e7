// The picture changer as the farmer uses it: start-up, the viewers' command
// lines, listings, the picture copy, the start-up picture, leaving.
#include "plov_fixture.h"

#include "platform/errors.h"
#include "platform/graphics.h"
#include "testing/fault_sweep.h"

namespace plov::testing {
namespace {

// Runs the whole changer through ChangerMain with scripted keys, then checks what the run left
// behind: host files, GRF.DAT lines, recorded program starts and the text screen. Files outlive a
// restart, so a later run in the same test starts from what the earlier one wrote. Plov restarts
// the machine itself, which would forget an armed fault; tests that inject one therefore call
// Restart, FaultInject and PlovAsIs in that order.
class Changer : public PlovTest {};

TEST_F(Changer, StartUpMovesPicturesIntoANewGrAndRegistersThem) {
  // SetUp has already made GR, so it must go for the start-up to find none.
  fs::remove_all(dir_ / "QEV" / "GR");
  Put("QEV/SUN.BMP", "BMsun");
  Put("QEV/cat.mag", "MAKI");
  Put("QEV/QEV.GRF", "BMstart");
  Put("QEV/NOTE.TXT", "note");
  // A key for the new GR tree, then ESC leaves through the main menu.
  Outcome o = Plov("space wait 2000 esc");
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(o.chained, "QEV.EXE");
  EXPECT_EQ(Get("QEV/GR/SUN.BMP"), "BMsun");
  // The move puts the name in upper case: cat.mag arrives as CAT.MAG, and is registered that way.
  EXPECT_EQ(Get("QEV/GR/CAT.MAG"), "MAKI");
  EXPECT_FALSE(Has("QEV/SUN.BMP"));
  EXPECT_FALSE(Has("QEV/cat.mag"));
  // QEV.GRF begins with BM as SUN.BMP does, yet must stay: pictures are chosen by extension, not
  // by content.
  EXPECT_EQ(Get("QEV/QEV.GRF"), "BMstart");
  EXPECT_TRUE(Has("QEV/NOTE.TXT"));
  EXPECT_EQ(Registered(), (std::vector<std::string>{"\"CAT.MAG\",\"\"", "\"SUN.BMP\",\"\""}));
  // An empty record is five characters, two pairs of quotes and a comma, plus CR LF: 7 bytes, so
  // 210 in all.
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT").size(), 30u * 7u);  // saved at the end: 30 empty records
  EXPECT_TRUE(fs::is_directory(dir_ / "QEV" / "GR" / "NURBAL"));
}

TEST_F(Changer, WhereTheProgramDirectoryIs) {
  struct Case {
    const char* what;
    const char* start;
    const char* registers;  // host folder of GRF.DAT
    bool mainMenu;          // QEV.EXE is in the program directory
  } const cases[] = {
      {"started in GR: its parent", "C:\\QEV\\GR", "QEV/GR", true},
      {"a name that only ends in GR", "C:\\TIGR", "TIGR/GR", false},
      {"a drive's root", "C:\\", "GR", false},
  };
  // Already in GR but in no register: the first case has to list it from the directory.
  Put("QEV/GR/IN.BMP");
  fs::create_directories(dir_ / "TIGR" / "GR");
  fs::create_directories(dir_ / "GR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restart is not used because its Home would go back to C:\QEV and name that as the program
    // directory in every case.
    ProgramRestart();
    platform::ChDir(c.start);
    Outcome o = Run([] { ChangerMain(); }, std::string(kAfterStart) + "esc");
    EXPECT_EQ(o.end, c.mainMenu ? End::Chain : End::ProgramEnd);
    EXPECT_TRUE(Has(std::string(c.registers) + "/GRF.DAT"));
  }
  EXPECT_TRUE(Has("QEV/GR/IN.BMP"));
  // Registered reads QEV/GR/GRF.DAT only, so this judges the first case; the other two write their
  // registers elsewhere.
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"IN.BMP\",\"\""});
}

TEST_F(Changer, EveryFaultInTheStartUpMoveLeavesEachPictureWhole) {
  const std::vector<std::string> pictures = {"A.BMP", "B.BMP", "C.MAG"};
  qevtest::FaultSweepCase sweep;
  sweep.start = [&] {
    fs::remove_all(dir_ / "QEV" / "GR");
    fs::create_directories(dir_ / "QEV" / "GR");
    for (const std::string& p : pictures) Put("QEV/" + p, "BM" + p);
    Restart();
  };
  // PlovAsIs, because Plov would restart first and forget the fault armed for this run.
  sweep.action = [&] { PlovAsIs("space space wait 2000 esc"); };
  sweep.operations = {"FileCopy", "FileCopyCommit", "FileMove", "FileMoveDelete"};
  sweep.check = [&](const std::string& op, int k) {
    for (const std::string& p : pictures) {
      // Being in both places is allowed, being in neither is a loss. The bytes hold the picture's
      // own name, such as BMA.BMP, so a partial copy and a mix-up of two pictures both show.
      const bool inP = Has("QEV/" + p), inGr = Has("QEV/GR/" + p);
      EXPECT_TRUE(inP || inGr) << p << " lost at " << op << " " << k;
      if (inP) {
        EXPECT_EQ(Get("QEV/" + p), "BM" + p) << op << " " << k;
      }
      if (inGr) {
        EXPECT_EQ(Get("QEV/GR/" + p), "BM" + p) << op << " " << k;
      }
    }
  };
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep(sweep, report);
  // One move for each of the three pictures at least; without this the sweep could pass having
  // moved nothing.
  EXPECT_GE(report.calls["FileMove"], 3);
}

TEST_F(Changer, ViewersGetTheirArgumentVectorsAndDirectories) {
  for (const char* n : {"MAG.EXE", "PYPY.EXE"}) Put(std::string("QEV/") + n, "marker");
  for (const char* n : {"sun.bmp", "CAT.MAG", "SEA.JPG", "NOTE.TXT"}) Put(std::string("QEV/GR/") + n);
  Put("QEV/GR/GRF.DAT", "\"sun.bmp\",\"\"\r\n\"CAT.MAG\",\"\"\r\n\"SEA.JPG\",\"\"\r\n\"NOTE.TXT\",\"\"\r\n"
                       "\"..\\OUT.BMP\",\"\"\r\n");
  Put("FLOPPY/ROSE.BMP");
  Put("FLOPPY/cat.mag");
  Put("FLOPPY/PICS/SEA.JPG");
  // The fifth name, typed with a directory in it, names no file.
  Plov("enter f6 down enter f6 down enter f6 down enter f6 down enter f6 "
       // the floppy's root, then into PICS
       "up up up up f1 key a enter enter enter f6 down enter down enter f6");
  // Enter starts the viewer with the bare name, F6 starts PYPY.EXE with the full path, and both
  // work in the picture's directory. The comparison is exact, case included: the picture list
  // keeps sun.bmp as registered, while the floppy's cat.mag is listed as CAT.MAG. On the floppy
  // one Down from CAT.MAG reaches PICS, where Enter opens the directory instead of starting a
  // viewer.
  const std::vector<std::string> want = {
      "C:\\QEV\\DAXIM.EXE [/t] [/k] [/c] [sun.bmp] in C:\\QEV\\GR",
      "C:\\QEV\\PYPY.EXE [/PC:\\QEV\\DAXIM.EXE] [C:\\QEV\\GR\\sun.bmp] in C:\\QEV\\GR",
      "C:\\QEV\\MAG.EXE [/t] [/k] [/c] [CAT.MAG] in C:\\QEV\\GR",
      "C:\\QEV\\PYPY.EXE [/L2] [/PC:\\QEV\\mag.exe] [C:\\QEV\\GR\\CAT.MAG] in C:\\QEV\\GR",
      "C:\\QEV\\KIVELO.EXE [SEA.JPG] in C:\\QEV\\GR",
      "C:\\QEV\\PYPY.EXE [/L2] [/PC:\\QEV\\KIVELO.EXE] [C:\\QEV\\GR\\SEA.JPG] in C:\\QEV\\GR",
      "C:\\QEV\\MAG.EXE [/t] [/k] [/c] [CAT.MAG] in A:\\",
      "C:\\QEV\\PYPY.EXE [/L2] [/PC:\\QEV\\MAG.EXE] [A:\\CAT.MAG] in A:\\",
      "C:\\QEV\\KIVELO.EXE [SEA.JPG] in A:\\PICS",
      "C:\\QEV\\PYPY.EXE [/L2] [/PC:\\QEV\\KIVELO.EXE] [A:\\PICS\\SEA.JPG] in A:\\PICS",
  };
  // Comparing the whole vector also proves that NOTE.TXT and ..\OUT.BMP started nothing: five rows
  // got Enter and F6, but only three of them add starts.
  EXPECT_EQ(starts_, want);
}

TEST_F(Changer, AfterAViewerTheScreenIsTheChangersAgain) {
  Put("QEV/GR/SUN.BMP");
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"\"\r\n");
  // A viewer that leaves its own palette, page 1 and the text screen off.
  platform::DosExecHandlerSet([](const platform::DosExecCall&) {
    platform::AnalogPaletteSet(1, 15, 15, 15);
    platform::AnalogPaletteSet(14, 9, 9, 9);
    platform::DrawPageSet(1);
    platform::DisplayPageSet(1);
    platform::TextDisplaySet(false);
    return 0;
  });
  Plov("enter");
  int r = 0, g = 0, b = 0;
  platform::AnalogPaletteGet(1, r, g, b);
  // The viewer left 15, 15, 15 here and 9, 9, 9 in colour 14, so these values can only come from
  // the changer setting its palette again.
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 7}));
  platform::AnalogPaletteGet(14, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 3}));
  EXPECT_EQ(platform::DrawPage(), 0);
  EXPECT_EQ(platform::DisplayPage(), 0);
  EXPECT_TRUE(platform::TextDisplayOn());
  EXPECT_EQ(qevtest::RawDot(0, 300, 200), 14);  // the list frame drawn again
  // The first slot's name stands on row 9 from column 20.
  EXPECT_EQ(qevtest::Cells(9, 20, 7), "SUN.BMP");
}

TEST_F(Changer, AMissingViewerShowsTheBoxAndTheListComesBack) {
  Put("QEV/GR/SEA.JPG");
  Put("QEV/GR/GRF.DAT", "\"SEA.MAG\",\"\"\r\n");
  // The extension MAG picks MAG.EXE, for which the fixture puts no marker; the box must name that
  // program.
  Plov("enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"MAG.EXE フアイル"));
  Plov("enter esc");
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフィック描画プログラム"));
  EXPECT_EQ(qevtest::Cells(9, 20, 7), "SEA.MAG");
  EXPECT_TRUE(starts_.empty());
}

TEST_F(Changer, PictureCopyRegistersWhatWasCopiedWhole) {
  std::string grf;
  // 28 slots taken leave two free, 29 and 30, for the four pictures marked below.
  for (int i = 1; i <= 28; ++i) grf += "\"P" + std::to_string(i) + ".BMP\",\"\"\r\n";
  Put("QEV/GR/GRF.DAT", grf);
  for (const char* n : {"A.BMP", "B.BMP", "C.BMP", "D.BMP"}) Put(std::string("FLOPPY/") + n, std::string("BM") + n);
  // The second copy fails: its message, and the others go on until the
  // register is full.
  Restart();
  platform::FaultInject("FileCopy", 2, platform::kErrDiskFull);
  // Each space after F3 marks an entry and moves on. A takes slot 29, B fails as the second
  // FileCopy and uses no slot, C takes slot 30, and D finds the register full and is not even
  // copied. The last two spaces answer the two messages.
  PlovAsIs("f1 key a enter enter f3 space space space space f5 space space");
  platform::FaultClear();
  EXPECT_EQ(Get("QEV/GR/A.BMP"), "BMA.BMP");
  EXPECT_FALSE(Has("QEV/GR/B.BMP"));
  EXPECT_EQ(Get("QEV/GR/C.BMP"), "BMC.BMP");
  EXPECT_FALSE(Has("QEV/GR/D.BMP"));
  std::vector<std::string> r = Registered();
  ASSERT_EQ(r.size(), 30u);
  // The vector counts from 0, so r[28] is slot 29.
  EXPECT_EQ(r[28], "\"A.BMP\",\"\"");
  EXPECT_EQ(r[29], "\"C.BMP\",\"\"");
  Plov("f1 key a enter enter f3 space space space space f5");
  EXPECT_TRUE(qevtest::ScreenShows(u8"すでに３０の登録がありますので登録できません"));
}

TEST_F(Changer, EntriesPastThirtyAreMarkedAndCopiedToo) {
  for (int i = 100; i < 140; ++i) Put("FLOPPY/F" + std::to_string(i) + ".BMP");
  std::string keys = "f1 key a enter enter f3";
  // The cursor starts on F100, so 34 steps down reach F134, the 35th entry.
  for (int i = 0; i < 34; ++i) keys += " down";
  Plov(keys + " space f5 esc");
  EXPECT_TRUE(Has("QEV/GR/F134.BMP"));
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"F134.BMP\",\"\""});
}

TEST_F(Changer, ListingsOfNothingAndOfDisksThatAreNotReady) {
  Plov("f1 key a enter enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"データがなし"));
  Plov("f1 key a enter enter space");
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフィック描画プログラム"));
  EXPECT_FALSE(qevtest::ScreenShows(u8"データがなし"));

  Put("FLOPPY/ROSE.BMP");
  Restart();
  // Call 1 has to be the floppy's listing, so this rests on the start-up making no DirListing call
  // of its own. Only that one call fails, which is why the second try below succeeds.
  platform::FaultInject("DirListing", 1, platform::kErrDiskNotReady);
  PlovAsIs("f1 key a enter enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"ディスクの準備？"));
  Restart();
  platform::FaultInject("DirListing", 1, platform::kErrDiskNotReady);
  PlovAsIs("f1 key a enter enter space");  // another key: the listing again
  EXPECT_EQ(qevtest::Cells(9, 20, 8), "ROSE.BMP");
  Restart();
  platform::FaultInject("DirListing", 1, platform::kErrDiskMedia);
  PlovAsIs("f1 key a enter enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"ディスクの異常！"));
  Restart();
  platform::FaultInject("DirListing", 1, platform::kErrDiskMedia);
  PlovAsIs("f1 key a enter enter esc");
  platform::FaultClear();
  EXPECT_TRUE(qevtest::ScreenShows(u8"グラフィック描画プログラム"));
  // Nothing is registered, so the first row must be blank again, with no ROSE.BMP left from a
  // listing.
  EXPECT_EQ(qevtest::Cells(9, 20, 8), "        ");
}

TEST_F(Changer, TheStartUpPictureIsReplacedOnlyByAWholeBmp) {
  Put("QEV/QEV.GRF", "BMold");
  Put("QEV/GR/NEW.BMP", "BMnew");
  // The name says BMP but the content does not start with BM, so the refusal has to come from
  // reading the file.
  Put("QEV/GR/FAKE.BMP", "GIF89a");
  Put("QEV/GR/GRF.DAT", "\"NEW.BMP\",\"\"\r\n\"FAKE.BMP\",\"\"\r\n\"GONE.BMP\",\"\"\r\n");
  struct Case {
    const char* what;
    const char* keys;  // from the picture list
    const char8_t* message;
    const char* grf;
  } const cases[] = {
      {"not a BMP", "f4 f5 down f5", u8"FAKE.BMPは BMP ファイルではありませんので取り替えできません", "BMold"},
      {"not there", "f4 f5 down down f5", u8"GONE.BMPのファイルがありません", "BMold"},
      {"a BMP", "f4 f5 f5", u8"グラフィック描画プログラム", "BMnew"},
  };
  // The order of the cases matters: QEV.GRF carries over from run to run, so the two refusals that
  // expect BMold come before the case that replaces it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plov(c.keys);
    EXPECT_TRUE(qevtest::ScreenShows(c.message));
    EXPECT_EQ(Get("QEV/QEV.GRF"), c.grf);
  }
  // The chosen picture is copied, not moved, and stays in GR.
  EXPECT_EQ(Get("QEV/GR/NEW.BMP"), "BMnew");

  // Under every failing call QEV.GRF is the old picture or the new one.
  qevtest::FaultSweepCase sweep;
  sweep.start = [&] {
    Put("QEV/QEV.GRF", "BMold");
    Restart();
  };
  sweep.action = [&] { PlovAsIs("f4 f5 f5 space"); };
  sweep.operations = {"FileCopy", "FileCopyCommit", "HostPath"};
  sweep.check = [&](const std::string& op, int k) {
    std::string now = Get("QEV/QEV.GRF");
    EXPECT_TRUE(now == "BMold" || now == "BMnew") << op << " " << k;
    EXPECT_EQ(Get("QEV/GR/NEW.BMP"), "BMnew");
  };
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep(sweep, report);
  EXPECT_GT(report.runs, 0);
}

TEST_F(Changer, TheOldStartUpPictureIsSavedOnce) {
  Put("QEV/QEV.GRF", "BMold");
  Plov("f4 f1 esc esc");
  EXPECT_EQ(Get("QEV/GR/QEV.BMP"), "BMold");
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"QEV.BMP\",\"\""});
  Plov("f4 f1");
  EXPECT_TRUE(qevtest::ScreenShows(u8"すでに QEV.BMP がありますので中止します"));
  // QEV.BMP has to go as well, or the run could stop at the message checked just before.
  fs::remove(dir_ / "QEV" / "GR" / "QEV.BMP");
  fs::remove(dir_ / "QEV" / "QEV.GRF");
  Plov("f4 f1");
  EXPECT_TRUE(qevtest::ScreenShows(u8"ＱＥＶのディレクトリーにグラフィックデータファイルがありません"));
}

TEST_F(Changer, KeysNotOfferedDoNothing) {
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"\"\r\n");
  Plov("");
  std::vector<std::string> rows;
  // The screen before any key is the reference; each case ends back in the picture list, so all 25
  // rows must match it.
  for (int r = 1; r <= 25; ++r) rows.push_back(qevtest::Row(r));
  struct Case {
    const char* what;
    const char* keys;
  } const cases[] = {
      {"F3 before any listing", "f3"},
      {"F6 in the name column", "right f6 left"},
      {"F8 and F9 outside the saver states", "f8 f9"},
      {"F7 to F9 in the change mode", "f4 f5 f7 f8 f9 esc"},
      {"F5 outside the change mode", "f5"},
      {"F1 to F4 in the change mode", "f4 f5 f1 f2 f3 f4 esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plov(c.keys);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(qevtest::Row(r), rows[size_t(r - 1)]) << "row " << r;
    EXPECT_TRUE(starts_.empty());
  }
}

TEST_F(Changer, EditsAreKeptWhenTheProgramEndsNormallyOnly) {
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"\"\r\n");
  // The newline only ends the script's text word; it is not the Enter key. The separate enter
  // takes the edit over, and without it, as in the next run, the name is dropped.
  Plov("right right text Taro\n enter esc");
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"SUN.BMP\",\"Taro\""});
  // ESC in a field leaves at once, the edit dropped.
  Plov("right right text Jiro\n esc");
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"SUN.BMP\",\"Taro\""});
  // An unexpected error ends the program without writing the registers.
  Restart();
  // Disk full is neither of the two listing errors that have a message and a way back, so it ends
  // the run. Saburo was already accepted with Enter, yet must not reach GRF.DAT.
  platform::FaultInject("DirListing", 1, platform::kErrDiskFull);
  Outcome o = PlovAsIs("right right text Saburo\n enter f1 key a enter enter space");
  platform::FaultClear();
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(Registered(), std::vector<std::string>{"\"SUN.BMP\",\"Taro\""});
}

}  // namespace
}  // namespace plov::testing
