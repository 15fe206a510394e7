/*
 * Exercises the DOS file layer against a real host directory: drive letters are mapped to
 * directories, DOS paths resolve inside them without regard to case, and failures come back as
 * BASIC error numbers. The fixture builds a small tree and maps C: to it; ErrorOf runs a call and
 * yields the number it raised. Open files live in slots numbered 1 to 255 that text files, devices
 * and engine tables share. Current directory, drive map, slots and injected faults persist between
 * calls, so they are reset around the tests.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/errors.h"
#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using qevtest::ErrorOf;

// Makes missing parent directories and replaces an existing file. Binary mode writes line ends and
// control bytes as given.
void Touch(const fs::path& p, const std::string& content = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drive C: over a fresh host directory:
//   qev/qev.exe  qev/Data/sui.dat  qev/Data/Mixed.Txt  out/ (beside the root)
class DosTest : public ::testing::Test {
 protected:
  // The machine comes first because DOS state such as the printer settings lives in it, and
  // ChDrive comes last because it raises an error for a drive that is not mapped.
  void SetUp() override {
    base_ = temp_.path();
    root_ = base_ / "c";
    Touch(root_ / "qev" / "qev.exe");
    Touch(root_ / "qev" / "Data" / "sui.dat", "SUI");
    Touch(root_ / "qev" / "Data" / "Mixed.Txt");
    Touch(base_ / "out" / "secret.txt", "secret");
    MachineCreatePrivate();
    DosReset();
    DriveMap('C', root_.string());
    ChDrive('C');
  }
  void TearDown() override {
    DosReset();
    FaultClear();
    std::error_code ec;
    fs::permissions(root_, fs::perms::all, fs::perm_options::add, ec);
  }
  std::string Real(const fs::path& p) { return fs::canonical(p).string(); }

  qevtest::TempDir temp_{"dostest-"};
  fs::path base_, root_;
};

TEST_F(DosTest, PathsResolveWithoutRegardToCase) {
  std::string sui = Real(root_ / "qev" / "Data" / "sui.dat");
  ChDir("\\QEV");
  struct {
    // Covers both slashes, dot steps, doubled separators, outer blanks and a drive without a
    // leading separator, which is relative to the current directory. From \QEV, three steps up
    // stop at the root.
    const char* dos;
  } cases[] = {
      {"C:\\QEV\\DATA\\SUI.DAT"}, {"c:/qev/data/Sui.Dat"},       {"\\QEV\\.\\DATA\\..\\DATA\\SUI.DAT"},
      {"DATA\\SUI.DAT"},          {"C:DATA\\SUI.DAT"},           {"..\\..\\..\\QEV\\DATA\\SUI.DAT"},
      {"  DATA\\SUI.DAT  "},      {"C:\\QEV\\\\DATA\\SUI.DAT"},
  };
  for (auto& c : cases) EXPECT_EQ(HostPath(c.dos), sui) << c.dos;
  EXPECT_EQ(CurDir(), "C:\\QEV");
  ChDir("data");
  EXPECT_EQ(CurDir(), "C:\\QEV\\DATA");
  EXPECT_EQ(HostPath("SUI.DAT"), sui);
  ChDir("\\");
  EXPECT_EQ(CurDir(), "C:\\");
  // A file to create takes the upper-case name beside what is there.
  EXPECT_EQ(HostPath("C:\\QEV\\DATA\\tou.dat", true), Real(root_ / "qev" / "Data") + "/TOU.DAT");
  // An existing file keeps its host spelling when created anew.
  EXPECT_EQ(HostPath("C:\\QEV\\DATA\\SUI.DAT", true), sui);
}

TEST_F(DosTest, PathErrors) {
  // A missing directory and a missing file have different numbers: NOPE\X.DAT is path not found
  // even for creation, NOPE.DAT is file not found. A file used as a directory counts as a missing
  // path.
  struct {
    const char* dos;
    bool forCreate;
    int error;
  } cases[] = {
      {"Z:\\X.DAT", false, kErrDeviceUnavailable}, {"C:\\NOPE\\X.DAT", true, kErrPathNotFound},
      {"C:\\QEV\\NOPE.DAT", false, kErrFileNotFound}, {"C:\\QEV\\A*B.DAT", true, kErrBadFileName},
      {"C:\\QEV\\A?.DAT", false, kErrBadFileName},    {"", false, kErrBadFileName},
      {"C:\\QEV\\A|B", true, kErrBadFileName},        {"C:\\QEV\\QEV.EXE\\X", true, kErrPathNotFound},
      {"C:\\QEV\\.hidden", true, kErrBadFileName},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorOf([&] { HostPath(c.dos, c.forCreate); }), c.error) << c.dos;
  EXPECT_EQ(ErrorOf([] { ChDir("C:\\QEV\\QEV.EXE"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { ChDrive('Q'); }), kErrDeviceUnavailable);
  EXPECT_FALSE(FileExists("C:\\QEV\\DATA"));  // a directory is not a file
  EXPECT_TRUE(FileExists("c:\\qev\\qev.exe"));
}

TEST_F(DosTest, NothingLeavesTheDriveRoot) {
  // A link is judged by where it leads: OUT, LINK.TXT and DANGLING point outside the root and are
  // refused, INSIDE does not and works.
  fs::create_symlink(base_ / "out", root_ / "qev" / "OUT");
  fs::create_symlink(base_ / "out" / "secret.txt", root_ / "qev" / "LINK.TXT");
  fs::create_symlink(root_ / "qev" / "Data", root_ / "INSIDE");
  fs::create_symlink(base_ / "nowhere", root_ / "DANGLING");
  EXPECT_EQ(ErrorOf([] { HostPath("C:\\QEV\\OUT\\SECRET.TXT"); }), kErrPathAccess);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\LINK.TXT", OpenMode::Input, 1); }), kErrPathAccess);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\LINK.TXT", OpenMode::Output, 1); }), kErrPathAccess);
  EXPECT_EQ(ErrorOf([] { ChDir("C:\\QEV\\OUT"); }), kErrPathAccess);
  // Opening this for output would follow the link and create a file outside the root, though the
  // target does not exist yet.
  EXPECT_EQ(ErrorOf([] { Open("C:\\DANGLING", OpenMode::Output, 1); }), kErrPathAccess);
  // ".." at the root stays at the root.
  EXPECT_EQ(ErrorOf([] { HostPath("C:\\..\\OUT\\SECRET.TXT"); }), kErrPathNotFound);
  EXPECT_EQ(HostPath("C:\\..\\..\\QEV\\QEV.EXE"), Real(root_ / "qev" / "qev.exe"));
  // A link that stays inside is a directory like any other.
  EXPECT_EQ(HostPath("C:\\INSIDE\\SUI.DAT"), root_.string() + "/INSIDE/sui.dat");
  // Listings never show what cannot be opened.
  std::vector<std::string> names;
  for (auto& e : DirList("C:\\QEV\\*.*")) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"DATA", "QEV.EXE"}));
  // The refused Output open must not have emptied the file on its way to the error.
  EXPECT_EQ(Slurp(base_ / "out" / "secret.txt"), "secret");
}

TEST_F(DosTest, OneHostFileByAnyOfItsPaths) {
  Touch(root_ / "qev" / "Data" / "tou.dat", "TOU");
  Touch(root_ / "qev" / "New" / "tou.dat", "TOU");  // the same bytes, another file
  fs::create_symlink(root_ / "qev" / "Data", root_ / "ALIAS");
  fs::create_hard_link(root_ / "qev" / "Data" / "tou.dat", root_ / "qev" / "HARD.DAT");
  DriveMap('D', (root_ / "qev" / "Data").string());
  ChDir("\\QEV");
  struct Case {
    // Sameness is that of the host file, not of name or content: a second drive, a symbolic link
    // and a hard link all reach TOU.DAT, while NEW\TOU.DAT has equal bytes and is another file. A
    // missing file is not even the same as itself.
    const char *a, *b;
    bool same;
  } const cases[] = {
      {"C:\\QEV\\DATA\\TOU.DAT", "c:\\qev\\data\\Tou.Dat", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "C:\\QEV\\NEW\\..\\DATA\\TOU.DAT", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "DATA\\TOU.DAT", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "D:\\TOU.DAT", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "C:\\ALIAS\\TOU.DAT", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "C:\\QEV\\HARD.DAT", true},
      {"C:\\QEV\\DATA\\TOU.DAT", "C:\\QEV\\NEW\\TOU.DAT", false},
      {"C:\\QEV\\DATA\\TOU.DAT", "C:\\QEV\\DATA\\SUI.DAT", false},
      {"C:\\QEV\\NOPE\\TOU.DAT", "C:\\QEV\\NOPE\\TOU.DAT", false},  // missing
      {"C:\\QEV\\DATA", "C:\\QEV\\DATA", false},                     // a directory
      {"Z:\\TOU.DAT", "C:\\QEV\\DATA\\TOU.DAT", false},                 // no such drive
  };
  for (const Case& c : cases) EXPECT_EQ(DosSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(DosTest, ListingsReportUpperCaseNames) {
  Touch(root_ / "qev" / "Data" / "MIXED.TXT");  // a second spelling of the same DOS name
  auto list = DirList("C:\\QEV\\DATA\\*.*");
  // Mixed.Txt and MIXED.TXT have one DOS name between them, so three host files give two entries.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "MIXED.TXT");
  EXPECT_EQ(list[1].name, "SUI.DAT");
  EXPECT_EQ(list[1].size, 3);
  EXPECT_FALSE(list[1].directory);
  auto one = DirList("C:\\QEV\\QEV.EXE");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "QEV.EXE");
  ChDir("C:\\QEV");
  ASSERT_EQ(DirList("qev.exe").size(), 1u);
  auto dirs = DirList("C:\\*.*");
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_TRUE(dirs[0].directory);
  EXPECT_EQ(dirs[0].name, "QEV");
  // No match in an existing directory is an empty list; a missing directory is an error.
  EXPECT_TRUE(DirList("C:\\QEV\\NOPE.EXE").empty());
  EXPECT_EQ(ErrorOf([] { DirList("C:\\NOPE\\*.*"); }), kErrPathNotFound);
}

TEST_F(DosTest, WildCardsMatchTheDosWay) {
  fs::path d = root_ / "w";
  for (const char* n : {"A.TXT", "AB.TXT", "ABC.DAT", "NOEXT", "b.bmp", "readme.md", "ab.c.txt"}) Touch(d / n);
  struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.*", {"A.TXT", "AB.C.TXT", "AB.TXT", "ABC.DAT", "B.BMP", "NOEXT", "README.MD"}},
      {"*", {"A.TXT", "AB.C.TXT", "AB.TXT", "ABC.DAT", "B.BMP", "NOEXT", "README.MD"}},
      {"*.TXT", {"A.TXT", "AB.C.TXT", "AB.TXT"}},
      {"*.bmp", {"B.BMP"}},
      {"A?.TXT", {"A.TXT", "AB.TXT"}},
      {"??.TXT", {"A.TXT", "AB.TXT"}},
      {"?.TXT", {"A.TXT"}},
      {"A*.*", {"A.TXT", "AB.C.TXT", "AB.TXT", "ABC.DAT"}},
      {"A*X.DAT", {"ABC.DAT"}},  // what follows "*" in a part does not count
      {"N*", {"NOEXT"}},
      {"A*", {}},  // no extension in the pattern: names without one
      {"*.", {"NOEXT"}},
      {"*.T?T", {"A.TXT", "AB.C.TXT", "AB.TXT"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> got;
    for (auto& e : DirList("C:\\W\\" + std::string(c.pattern))) got.push_back(e.name);
    EXPECT_EQ(got, c.names) << c.pattern;
  }
}

// Counts Close calls through a pointer because the slot owns the object and the count is read
// after the object is gone. The int must outlive any slot still holding one, since Close writes
// through the pointer.
class CountingFile : public OpenFile {
 public:
  explicit CountingFile(int* closes) : closes_(closes) {}
  void Close() override { ++*closes_; }

 private:
  int* closes_;
};

TEST_F(DosTest, FileNumbers) {
  EXPECT_EQ(FreeFile(), 1);
  Open("C:\\QEV\\DATA\\SUI.DAT", OpenMode::Input, 1);
  EXPECT_EQ(FreeFile(), 2);
  int closes = 0;
  FileSlotClaim(2, std::make_unique<CountingFile>(&closes));
  FileSlotClaim(255, std::make_unique<CountingFile>(&closes));
  // The lowest free number, not one past the highest: 255 is taken too.
  EXPECT_EQ(FreeFile(), 3);
  // The rejected object goes away without a Close and the holder of 2 stays, so the count is still
  // 1 after Close(2).
  EXPECT_EQ(ErrorOf([&] { FileSlotClaim(2, std::make_unique<CountingFile>(&closes)); }), kErrFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\QEV.EXE", OpenMode::Input, 1); }), kErrFileAlreadyOpen);
  for (int bad : {0, -1, 256})
    EXPECT_EQ(ErrorOf([bad] { Open("C:\\QEV\\QEV.EXE", OpenMode::Input, bad); }), kErrBadFileNumber) << bad;
  EXPECT_EQ(ErrorOf([] { LineInput(7); }), kErrBadFileNumber);
  EXPECT_EQ(ErrorOf([] { LineInput(2); }), kErrBadFileNumber);  // an engine table is not a text file
  Close(7);  // closing a free number is allowed
  Close(2);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(FileSlot(2), nullptr);
  Close(0);  // all, engine tables included
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(FileSlot(1), nullptr);
  EXPECT_EQ(FreeFile(), 1);
  for (int i = 1; i <= 255; ++i) FileSlotClaim(i, std::make_unique<CountingFile>(&closes));
  EXPECT_EQ(ErrorOf([] { FreeFile(); }), kErrTooManyFiles);
  CloseAll();
  EXPECT_EQ(closes, 257);
}

TEST_F(DosTest, CloseAllClosesEveryFileEvenWhenOneFails) {
  class Failing : public OpenFile {
   public:
    void Close() override { Raise(kErrDeviceIo); }
  };
  int closes = 0;
  FileSlotClaim(1, std::make_unique<CountingFile>(&closes));
  // The failing file sits between two good ones, so stopping at its error would leave 3 open. The
  // error still reaches the caller, and slot 2 is freed too.
  FileSlotClaim(2, std::make_unique<Failing>());
  FileSlotClaim(3, std::make_unique<CountingFile>(&closes));
  EXPECT_EQ(ErrorOf([] { CloseAll(); }), kErrDeviceIo);
  EXPECT_EQ(closes, 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(FileSlot(i), nullptr);
}

TEST_F(DosTest, SequentialFiles) {
  Open("C:\\QEV\\LINES.TXT", OpenMode::Output, 1);
  // Mixed line ends: 6 + 3 + 3 + 4 = 16 bytes, and the 5 appended below make the 21 that Lof
  // reports.
  PrintTo(1, "crlf\r\nlf\ncr\rlast");
  Close(1);
  EXPECT_TRUE(fs::exists(root_ / "qev" / "LINES.TXT"));
  Open("C:\\QEV\\LINES.TXT", OpenMode::Append, 1);
  PrintTo(1, " more");
  EXPECT_EQ(ErrorOf([] { LineInput(1); }), kErrBadFileMode);
  Close(1);
  Open("C:\\QEV\\lines.txt", OpenMode::Input, 3);
  EXPECT_EQ(Lof(3), 21);
  EXPECT_EQ(ErrorOf([] { PrintTo(3, "x"); }), kErrBadFileMode);
  // The file is open on 3 under another spelling, so the check cannot rest on the name as typed.
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\LINES.TXT", OpenMode::Output, 4); }), kErrFileAlreadyOpen);
  std::vector<std::string> lines;
  while (!Eof(3)) lines.push_back(LineInput(3));
  EXPECT_EQ(lines, (std::vector<std::string>{"crlf", "lf", "cr", "last more"}));
  EXPECT_EQ(ErrorOf([] { LineInput(3); }), kErrInputPastEnd);
  Close(3);

  // A DOS text file ends at its Ctrl-Z; an empty line is a line.
  Touch(root_ / "z.txt", std::string("one\r\n\r\ntwo\r\n\x1A"));
  Open("C:\\Z.TXT", OpenMode::Input, 1);
  EXPECT_EQ(LineInput(1), "one");
  EXPECT_EQ(LineInput(1), "");
  EXPECT_EQ(LineInput(1), "two");
  EXPECT_TRUE(Eof(1));
  Close(1);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\NONE.TXT", OpenMode::Input, 1); }), kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Open("C:\\NODIR\\NONE.TXT", OpenMode::Output, 1); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\DATA", OpenMode::Input, 1); }), kErrPathAccess);
  EXPECT_EQ(FileSlot(1), nullptr);  // a failed open holds no number
}

TEST_F(DosTest, InputFieldsAndBytes) {
  // Quotes protect the comma and are dropped; outer blanks go and inner ones stay. The unclosed
  // quote ends at the line end, and the final field at the end of the file.
  Touch(root_ / "f.txt", std::string("  \"quoted, text\" , 12 ,abc  def  \r\n550000\n\"open\r\nlast"));
  Open("C:\\F.TXT", OpenMode::Input, 1);
  std::vector<std::string> fields;
  while (!Eof(1)) fields.push_back(InputField(1));
  EXPECT_EQ(fields, (std::vector<std::string>{"quoted, text", "12", "abc  def", "550000", "open", "last"}));
  EXPECT_EQ(ErrorOf([] { InputField(1); }), kErrInputPastEnd);
  Close(1);
  Open("C:\\F.TXT", OpenMode::Binary, 2);
  EXPECT_EQ(ReadBytes(2, 3), "  \"");
  // Reading three bytes leaves the position on the q, which is replaced in place; the text after
  // it is kept.
  PrintTo(2, "Q");  // binary writes at the position
  Close(2);
  Open("C:\\F.TXT", OpenMode::Input, 2);
  EXPECT_EQ(ReadBytes(2, 5), "  \"Qu");
  EXPECT_EQ(ErrorOf([] { ReadBytes(2, 1000); }), kErrInputPastEnd);
}

TEST_F(DosTest, InputNumbersEndAtABlankOrAComma) {
  // Read into a numeric variable, each item ends at a blank, a comma or a
  // line end; what is no number reads 0.
  Touch(root_ / "n.txt", std::string("  650,000\r\n 1E3 yen\n-2.5\tabc\n"));
  Open("C:\\N.TXT", OpenMode::Input, 1);
  std::vector<double> numbers;
  while (!Eof(1)) numbers.push_back(InputNumber(1));
  // 650,000 is two items, 650 and 000; yen and abc are no numbers and give the other zeros.
  EXPECT_EQ(numbers, (std::vector<double>{650, 0, 1000, 0, -2.5, 0}));
  EXPECT_EQ(ErrorOf([] { InputNumber(1); }), kErrInputPastEnd);
  Close(1);
}

TEST_F(DosTest, WriteProtectedFiles) {
  fs::path ro = root_ / "ro.dat";
  Touch(ro, "keep");
  fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ErrorOf([] { Open("C:\\RO.DAT", OpenMode::Output, 1); }), kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([] { Open("C:\\RO.DAT", OpenMode::Append, 1); }), kErrPermissionDenied);
  // On a Unix host deleting depends on the directory's permissions, so the file's own write
  // permission has to be looked at to get this error.
  EXPECT_EQ(ErrorOf([] { Kill("C:\\RO.DAT"); }), kErrPermissionDenied);
  Open("C:\\RO.DAT", OpenMode::Binary, 1);  // readable still
  EXPECT_EQ(ReadBytes(1, 4), "keep");
  Close(1);
  EXPECT_EQ(Slurp(ro), "keep");
}

TEST_F(DosTest, FullDiskIsError61) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  DriveMap('Z', "/dev");
  // The device /dev/full accepts the open and fails writes for lack of space. The error has to
  // come from PrintTo itself, so the data must not sit in a buffer until Close.
  Open("Z:\\FULL", OpenMode::Output, 1);
  EXPECT_EQ(ErrorOf([] { PrintTo(1, "data"); }), kErrDiskFull);
}

TEST_F(DosTest, Devices) {
  Open("NUL", OpenMode::Output, 1);
  PrintTo(1, "gone");
  Close(1);
  Open("C:\\QEV\\nul.txt", OpenMode::Input, 1);  // a device in any directory, with any extension
  EXPECT_TRUE(Eof(1));
  Close(1);
  EXPECT_FALSE(fs::exists(root_ / "qev" / "nul.txt"));

  // The front end's device name can be opened only while the driver is marked present.
  M().fep.present = 1;
  Open("MS$KANJI", OpenMode::Input, 2);
  EXPECT_EQ(IoctlRead(2).size(), 4u);
  Close(2);
  M().fep.present = 0;
  EXPECT_EQ(ErrorOf([] { Open("MS$KANJI", OpenMode::Input, 2); }), kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Open("ATOKF%%%", OpenMode::Input, 2); }), kErrFileNotFound);
  EXPECT_EQ(FileSlot(2), nullptr);

  // The printer device hands its bytes to the printer.
  fs::path print = base_ / "print";
  std::strcpy(M().dos.printDir, print.c_str());
  PrinterReset();
  Open("PRN", OpenMode::Output, 3);
  PrintTo(3, "\x1b@line\r\n");
  Close(3);
  PrinterJobEnd();
  EXPECT_EQ(PrinterJobPath().rfind(print.string(), 0), 0u);
  EXPECT_EQ(Slurp(PrinterJobPath()), "\x1b@line\r\n");
  M().dos.printerNotReady = 1;
  Open("LPT1", OpenMode::Output, 3);
  // A printer that is not ready still opens; the error comes at the write.
  EXPECT_EQ(ErrorOf([] { PrintTo(3, "x"); }), kErrDeviceIo);
  PrinterReset();
}

TEST_F(DosTest, KillNameMkDirRmDir) {
  for (const char* n : {"a.bmp", "B.BMP", "c.txt"}) Touch(root_ / "k" / n);
  // The pattern removes both spellings, a.bmp and B.BMP; with none left the same call is an error,
  // not a quiet success.
  Kill("C:\\K\\*.BMP");
  EXPECT_FALSE(fs::exists(root_ / "k" / "a.bmp"));
  EXPECT_FALSE(fs::exists(root_ / "k" / "B.BMP"));
  EXPECT_TRUE(fs::exists(root_ / "k" / "c.txt"));
  EXPECT_EQ(ErrorOf([] { Kill("C:\\K\\*.BMP"); }), kErrFileNotFound);
  Open("C:\\K\\C.TXT", OpenMode::Input, 1);
  EXPECT_EQ(ErrorOf([] { Kill("C:\\K\\C.TXT"); }), kErrFileAlreadyOpen);
  Close(1);

  NameAs("C:\\K\\C.TXT", "C:\\K\\D.TXT");
  EXPECT_TRUE(fs::exists(root_ / "k" / "D.TXT"));
  Touch(root_ / "k" / "e.txt");
  EXPECT_EQ(ErrorOf([] { NameAs("C:\\K\\D.TXT", "C:\\K\\E.TXT"); }), kErrFileAlreadyExists);
  EXPECT_EQ(ErrorOf([] { NameAs("C:\\K\\NONE.TXT", "C:\\K\\F.TXT"); }), kErrFileNotFound);
  DriveMap('D', (base_ / "out").string());
  EXPECT_EQ(ErrorOf([] { NameAs("C:\\K\\D.TXT", "D:\\D.TXT"); }), kErrRenameAcrossDisks);
  // The target name already exists as the source itself, which must not count as a name conflict.
  NameAs("C:\\K\\e.txt", "C:\\K\\E.TXT");  // a change of case only
  EXPECT_EQ(DirList("C:\\K\\E.TXT").size(), 1u);

  MkDir("C:\\K\\gr");
  EXPECT_TRUE(fs::is_directory(root_ / "k" / "GR"));
  EXPECT_EQ(ErrorOf([] { MkDir("C:\\K\\GR"); }), kErrPathAccess);
  EXPECT_EQ(ErrorOf([] { MkDir("C:\\NONE\\GR"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { RmDir("C:\\K"); }), kErrPathAccess);  // not empty
  // RmDir refuses the current directory even when it is empty, so the test leaves it before
  // removing it.
  ChDir("C:\\K\\GR");
  EXPECT_EQ(ErrorOf([] { RmDir("C:\\K\\GR"); }), kErrPathAccess);  // the current directory
  ChDir("\\");
  RmDir("C:\\K\\GR");
  EXPECT_FALSE(fs::exists(root_ / "k" / "GR"));
  EXPECT_EQ(ErrorOf([] { RmDir("C:\\K\\GR"); }), kErrPathNotFound);
  EXPECT_GT(FreeDiskSpace('C'), 0);
  EXPECT_EQ(ErrorOf([] { FreeDiskSpace('Y'); }), kErrDeviceUnavailable);
}

TEST_F(DosTest, ShiftJisNames) {
  // "ソ" is 83h 5Ch: its trail byte is the separator's code.
  std::string so = Sj(u8"ソフト.TXT");
  ASSERT_EQ(so.substr(0, 2), "\x83\x5C");
  // A split at each 5Ch byte would cut this name in two, so the scan has to step over the trail
  // byte after a lead byte. The name created below, 95h 5Ch, is the same case.
  Touch(root_ / "jp" / U8(u8"ソフト.txt"), "kana");
  EXPECT_EQ(HostPath("C:\\JP\\" + so), Real(root_ / "jp" / U8(u8"ソフト.txt")));
  auto list = DirList("C:\\JP\\*.TXT");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, so);
  Open("C:\\JP\\" + Sj(u8"表.DAT"), OpenMode::Output, 1);
  Close(1);
  EXPECT_TRUE(fs::exists(root_ / "jp" / U8(u8"表.DAT")));
  // Only single bytes are upper-cased: a trail byte can fall in the a to z range, and changing it
  // would give another kanji.
  EXPECT_EQ(DosUpper(Sj(u8"ｱa表b")), Sj(u8"ｱA表B"));
}

TEST_F(DosTest, InjectedFaults) {
  // The count starts at the injection and the fault fires once: 1 hits the next DirList, while the
  // 2 below lets one open pass and hits the second.
  FaultInject("DirList", 1, kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([] { DirList("C:\\QEV\\QEV.EXE"); }), kErrDiskNotReady);
  EXPECT_EQ(DirList("C:\\QEV\\QEV.EXE").size(), 1u);
  FaultInject("DosOpen", 2, kErrDiskMedia);
  Open("C:\\QEV\\QEV.EXE", OpenMode::Input, 1);
  EXPECT_EQ(ErrorOf([] { Open("C:\\QEV\\QEV.EXE", OpenMode::Input, 2); }), kErrDiskMedia);
}

}  // namespace
