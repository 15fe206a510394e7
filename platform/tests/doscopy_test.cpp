// COPY, MOVE and DIR of the DOS layer, on drives over temporary directories.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "testing/kill_shim.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using qevtest::ErrorOf;

// Creates missing parent directories and replaces an existing file. The stream is a temporary,
// closed at the end of its statement, so the bytes are on the host before Put returns.
void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, just like an empty one. The tests here compare with
// non-empty text, so a match also proves that the file exists.
std::string Get(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in a host directory, dot files (temporary copies) included.
std::vector<std::string> Names(const fs::path& dir) {
  // The directory iterator gives names in no fixed order, so they are sorted before a test
  // compares them with a list.
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// C: holds QEV\GR and QEV\PIC.BMP; A: is a floppy with PICS\SUN.BMP.
class DosCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = temp_.path() / "c";
    a_ = temp_.path() / "a";
    fs::create_directories(c_ / "QEV" / "GR");
    Put(c_ / "QEV" / "PIC.BMP", "BMnew picture");
    Put(a_ / "PICS" / "SUN.BMP", "BMsun");
    MachineCreatePrivate();
    DosReset();
    DriveMap('C', c_.string());
    DriveMap('A', a_.string());
    // From here on bare names such as PIC.BMP or GR resolve against C:\QEV, which many tests rely
    // on.
    ChDrive('C');
    ChDir("C:\\QEV");
  }
  // Disarms a fault that a test may have left behind when it ended early, so that it cannot fire
  // in the next test.
  void TearDown() override {
    FaultClear();
    DosReset();
  }
  qevtest::TempDir temp_{"doscopy-"};
  fs::path c_, a_;
};

TEST(ShortName, EightThreeComponentsOnly) {
  // Lengths count Shift-JIS bytes, not characters: four kanji are 8 bytes and fit, five are 10 and
  // do not. The second byte of both characters in the "trail byte 5Ch" case equals a backslash, so
  // a check that went byte by byte would take it for a separator. The last case ends in a lead
  // byte with no second byte to complete it.
  struct Case {
    const char* what;
    std::string name;
    bool valid;
  } cases[] = {
      {"program file", "DAXIM.EXE", true},
      {"no extension", "GR", true},
      {"eight and three", "ABCDEFGH.BMP", true},
      {"nine before the dot", "ABCDEFGHI.BMP", false},
      {"four after the dot", "A.JPEG", false},
      {"two dots", "A.B.C", false},
      {"a dot and nothing", "A.", false},
      {"nothing and a dot", ".BMP", false},
      {"blank", "A B.BMP", false},
      {"wild card", "A*.BMP", false},
      {"question mark", "A?.BMP", false},
      {"separator", "GR\\A.BMP", false},
      {"drive", "A:B.BMP", false},
      {"empty", "", false},
      {"parent", "..", false},
      {"four kanji", Sj(u8"春夏秋冬.BMP"), true},
      {"five kanji", Sj(u8"春夏秋冬雪.BMP"), false},
      {"trail byte 5Ch", Sj(u8"ソ表.BMP"), true},
      {"lead byte alone", std::string("AB\x83"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShortNameValid(c.name), c.valid);
  }
}

TEST_F(DosCopyTest, CopiesIntoADirectoryOrOverAFile) {
  // The target is a directory, so the copy goes inside it under the source's own name.
  FileCopy("A:\\PICS\\SUN.BMP", "C:\\QEV\\GR");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "SUN.BMP"), "BMsun");
  // Here the target is an existing file, given relative to C:\QEV. Its 5 bytes are replaced by 13
  // longer ones, and the name list below shows that no temporary copy stays beside it.
  FileCopy("C:\\QEV\\PIC.BMP", "GR\\SUN.BMP");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "SUN.BMP"), "BMnew picture");
  EXPECT_EQ(Get(a_ / "PICS" / "SUN.BMP"), "BMsun");
  EXPECT_EQ(Names(c_ / "QEV" / "GR"), std::vector<std::string>{"SUN.BMP"});
  // Onto itself, however it is spelt: the file stays.
  FileCopy("C:\\QEV\\PIC.BMP", "c:\\qev\\gr\\..\\pic.bmp");
  EXPECT_EQ(Get(c_ / "QEV" / "PIC.BMP"), "BMnew picture");
  // A big file goes over in more than one piece.
  std::string big(200000, 'x');
  // The pattern repeats after 23 bytes, which divides no power of two, so pieces of such a size
  // that were swapped, repeated or dropped would show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 23);
  Put(c_ / "QEV" / "BIG.BMP", big);
  FileCopy("BIG.BMP", "GR");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "BIG.BMP"), big);
}

TEST_F(DosCopyTest, RefusalsLeaveTheTargetAsItWas) {
  Put(c_ / "QEV" / "GR" / "OLD.BMP", "BMold");
  Put(c_ / "QEV" / "GR" / "LOCKED.BMP", "BMlocked");
  fs::permissions(c_ / "QEV" / "GR" / "LOCKED.BMP", fs::perms::owner_read);
  fs::create_directories(a_ / "RO");
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    // The number tells the causes apart: a directory given as the source counts as a missing file,
    // while a missing directory in the target is a missing path.
    int error;
  } cases[] = {
      {"missing source", "NONE.BMP", "GR\\OLD.BMP", kErrFileNotFound},
      {"a directory as the source", "GR", "GR\\OLD.BMP", kErrFileNotFound},
      {"missing target directory", "PIC.BMP", "NODIR\\OLD.BMP", kErrPathNotFound},
      {"read-only target", "PIC.BMP", "GR\\LOCKED.BMP", kErrPermissionDenied},
      {"write-protected directory", "PIC.BMP", "A:\\RO\\PIC.BMP", kErrPermissionDenied},
      {"unmapped drive", "PIC.BMP", "B:\\PIC.BMP", kErrDeviceUnavailable},
  };
  // Only the write bit is taken away. The execute bit has to stay, or names inside RO could not be
  // looked up at all.
  fs::permissions(a_ / "RO", fs::perms::owner_read | fs::perms::owner_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf([&] { FileCopy(c.from, c.to); }), c.error);
  }
  fs::permissions(a_ / "RO", fs::perms::owner_all);
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "OLD.BMP"), "BMold");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "LOCKED.BMP"), "BMlocked");
  // A host-side check, so a leftover temporary copy would be noticed too, even one that DIR does
  // not show.
  EXPECT_TRUE(fs::is_empty(a_ / "RO"));
}

// A move copies first and deletes the source last. A fault up to the commit leaves the old target,
// and one at the delete leaves the new target and the source as well, so the picture is never
// lost.
TEST_F(DosCopyTest, EveryFaultLeavesEachFileWholeInOnePlaceAtLeast) {
  Put(c_ / "QEV" / "GR" / "PIC.BMP", "BMold");
  struct Case {
    const char* point;
    bool move;
    const char* target;  // what GR\PIC.BMP holds afterwards
    bool sourceKept;
  } cases[] = {
      {"FileCopy", false, "BMold", true},       {"FileCopyCommit", false, "BMold", true},
      {"FileMove", true, "BMold", true},        {"FileCopyCommit", true, "BMold", true},
      {"FileMoveDelete", true, "BMnew picture", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point) + (c.move ? " in a move" : " in a copy"));
    FaultInject(c.point, 1, kErrDiskFull);
    // The fault must come out as the error the caller sees, not be swallowed on the way.
    EXPECT_EQ(ErrorOf([&] { c.move ? FileMove("PIC.BMP", "GR") : FileCopy("PIC.BMP", "GR"); }), kErrDiskFull);
    FaultClear();
    EXPECT_EQ(Get(c_ / "QEV" / "GR" / "PIC.BMP"), c.target);
    EXPECT_EQ(fs::exists(c_ / "QEV" / "PIC.BMP"), c.sourceKept);
    EXPECT_EQ(Names(c_ / "QEV" / "GR"), std::vector<std::string>{"PIC.BMP"});
    // The FileMoveDelete case has replaced the target, so the old contents are put back for
    // whatever follows.
    Put(c_ / "QEV" / "GR" / "PIC.BMP", "BMold");
  }
  FileMove("PIC.BMP", "GR");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "PIC.BMP"), "BMnew picture");
  EXPECT_FALSE(fs::exists(c_ / "QEV" / "PIC.BMP"));
  // A move onto itself deletes nothing.
  FileMove("GR\\PIC.BMP", "GR");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "PIC.BMP"), "BMnew picture");
}

// SIGKILL gives the process no chance to clean up, so a partial copy may stay on the host. The
// promise is narrower: the old target is whole and DOS listings do not show the leftover.
TEST_F(DosCopyTest, AKilledCopyLeavesTheOldTargetAndNothingDosSees) {
  Put(c_ / "QEV" / "GR" / "PIC.BMP", "BMold");
  for (const char* point : {"FileCopy", "FileCopyCommit"}) {
    SCOPED_TRACE(point);
    int status = qevtest::killshim::RunChild([&] {
      // Armed inside the child, so the parent needs no FaultClear and its own copy at the end runs
      // normally.
      FaultInject(point, 1, kFaultKill);
      FileCopy("PIC.BMP", "GR");
    });
    // A child ended by a signal is reported as the negative signal number. An ordinary exit would
    // mean that the fault point was never reached.
    EXPECT_EQ(status, -SIGKILL);
    EXPECT_EQ(Get(c_ / "QEV" / "GR" / "PIC.BMP"), "BMold");
    std::vector<std::string> seen;
    for (const DirEntry& e : DirList("C:\\QEV\\GR\\*.*")) seen.push_back(e.name);
    EXPECT_EQ(seen, std::vector<std::string>{"PIC.BMP"});
  }
  // Whatever the two killed copies left behind must not block a later one.
  FileCopy("PIC.BMP", "GR");
  EXPECT_EQ(Get(c_ / "QEV" / "GR" / "PIC.BMP"), "BMnew picture");
}

// An entry line read back by the column rules: the name from columns 1-9,
// the extension from 10-12, "<DIR>" in 14-18.
struct Columns {
  // The extension is kept untrimmed, so a name without one gives three blanks, as in the expected
  // "PICS|   |DIR".
  std::string name, ext;
  bool dir;
};
Columns Read(const std::string& line) {
  // Columns count from 1 and offsets from 0, so column 10 is offset 9 and column 14 is offset 13.
  // A line too short for a field gives an empty string, where substr alone would throw.
  auto cut = [&](size_t from, size_t n) { return line.size() > from ? line.substr(from, n) : std::string(); };
  return {base::Trim(cut(0, 9)), cut(9, 3), cut(13, 5) == "<DIR>"};
}

TEST_F(DosCopyTest, ListingLinesFollowTheColumnRules) {
  Put(a_ / "ROSE.BMP", "BM");
  Put(a_ / "A Long Name.bmp", "BM");
  Put(a_ / "toolongname.bmp", "BM");
  Put(a_ / "old.dir" / "X.BMP", "BM");
  // The host name is UTF-8 while the DOS side works in Shift-JIS, hence the conversion here and
  // the unconverted name in the expected list.
  fs::create_directories(a_ / SjisToUtf8(Sj(u8"ソフト")));
  Put(a_ / "SUB" / "LEAF.JPG", "xx");

  std::vector<std::string> root = DirListingLines("A:");
  ASSERT_GE(root.size(), 5u);
  EXPECT_EQ(base::Trim(root[2]).substr(15), "A:\\");
  EXPECT_EQ(root.back()[0], ' ');
  std::vector<std::string> entries;
  // Entries begin in column 1, whereas the other lines are empty or begin with a blank. That is
  // what separates them here, and why the last line is checked for its blank above.
  for (size_t i = 3; i < root.size(); ++i)
    if (!root[i].empty() && root[i][0] != ' ') {
      Columns c = Read(root[i]);
      entries.push_back(c.name + "|" + c.ext + (c.dir ? "|DIR" : ""));
    }
  // Name order of the DOS names; long names are not listed.
  std::vector<std::string> want = {"OLD|DIR|DIR", "PICS|   |DIR", "ROSE|BMP", "SUB|   |DIR", Sj(u8"ソフト") + "|   |DIR"};
  EXPECT_EQ(entries, want);

  ChDrive('A');
  ChDir("SUB");
  // A bare drive letter lists that drive's current directory, now SUB. Below the root the entries
  // "." and ".." come before the files.
  std::vector<std::string> sub = DirListingLines("A:");
  EXPECT_EQ(base::Trim(sub[2]).substr(15), "A:\\SUB");
  ASSERT_GE(sub.size(), 7u);
  EXPECT_EQ(Read(sub[4]).name, ".");
  EXPECT_TRUE(Read(sub[4]).dir);
  EXPECT_EQ(Read(sub[5]).name, "..");
  EXPECT_TRUE(Read(sub[5]).dir);
  EXPECT_EQ(Read(sub[6]).name + "." + Read(sub[6]).ext, "LEAF.JPG");
  EXPECT_EQ(base::Trim(DirListingLines(Sj(u8"A:\\ソフト"))[2]).substr(15), Sj(u8"A:\\ソフト"));

  EXPECT_EQ(ErrorOf([] { DirListingLines("A:\\NONE"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { DirListingLines("B:"); }), kErrDeviceUnavailable);
  // A write-protected drive lists: nothing is written.
  fs::permissions(a_, fs::perms::owner_read | fs::perms::owner_exec);
  // The full path is needed because SUB is still current. The line count must equal that of the
  // first listing of the root.
  EXPECT_EQ(DirListingLines("A:\\").size(), root.size());
  fs::permissions(a_, fs::perms::owner_all);
}

TEST_F(DosCopyTest, CurrentDirectoryOfEachDriveAndFullPaths) {
  ChDrive('A');
  ChDir("PICS");
  EXPECT_EQ(CurDir('A'), "A:\\PICS");
  // Each drive keeps its own current directory, so C: is still in QEV although A: is the current
  // drive.
  EXPECT_EQ(CurDir('c'), "C:\\QEV");
  EXPECT_EQ(ErrorOf([] { CurDir('B'); }), kErrDeviceUnavailable);
  EXPECT_EQ(FullPath("sun.bmp"), "A:\\PICS\\SUN.BMP");
  // Starts from C:\QEV: "gr" leads to C:\QEV\GR, the first ".." back to C:\QEV and the second to
  // the root.
  EXPECT_EQ(FullPath("C:gr\\..\\..\\"), "C:\\");
  // The last part may be a file that does not exist yet, but the directory before it must exist,
  // as the next check shows.
  EXPECT_EQ(FullPath("C:GR\\NEW.BMP"), "C:\\QEV\\GR\\NEW.BMP");
  EXPECT_EQ(ErrorOf([] { FullPath("C:\\NONE\\X.BMP"); }), kErrPathNotFound);
}

}  // namespace
