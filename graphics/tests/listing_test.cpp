// Drive listings read by their columns, and the way through directories.
#include "graphics/listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace graphics {
namespace {

using platform::Sj;

// Gives each test on it a private machine with drive A on a temporary directory. The files mix
// pictures, other files, a lower-case name, a name too long for 8.3, and directories with and
// without an extension.
class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineCreatePrivate();
    platform::DosReset();
    for (const char* f : {"ROSE.BMP", "cat.mag", "SEA.JPG", "NOTE.TXT", "README", "A Long Picture.bmp",
                          "PICS/SUN.BMP", "OLD.DIR/X.BMP"})
      Put(f);
    // Both names begin with a character whose Shift-JIS trail byte is 5Ch, the code of the path
    // separator, so a bytewise search would split them.
    Put(platform::SjisToUtf8(Sj(u8"ソフト")) + "/" + platform::SjisToUtf8(Sj(u8"表.BMP")));
    platform::DriveMap('A', temp_.path().string());
  }
  void Put(const std::string& name) {
    fs::path p = temp_.path() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "BM";
  }
  std::vector<std::string> Names(const std::string& dir, ListingKind kind) {
    DirListing l;
    // A leftover in the last entry: the check below holds only if ListingRead also clears the
    // entries it does not fill.
    l.entry[200].name = "stale";
    ListingRead(platform::DirListingLines(dir), kind, l);
    std::vector<std::string> out;
    // Entries count from 1, and the first empty name ends the list.
    for (int i = 1; i <= kListingEntries && !l.entry[size_t(i)].name.empty(); ++i)
      out.push_back(l.entry[size_t(i)].name);
    EXPECT_EQ(l.entry[200].name, "");
    return out;
  }
  qevtest::TempDir temp_{"listing-"};
};

TEST_F(ListingTest, EntriesAndPathsOfDrives) {
  const std::string soft = Sj(u8"ソフト");
  // A directory keeps its columns: eight for the name, a blank, three for the extension, a blank,
  // then the DIR mark. NOTE.TXT and README are left out here, and the long name is missing from
  // both kinds.
  EXPECT_EQ(Names("A:\\", ListingKind::Pictures),
            (std::vector<std::string>{"CAT.MAG", "OLD      DIR <DIR>", "PICS         <DIR>", "ROSE.BMP", "SEA.JPG",
                                      soft + "       <DIR>"}));
  EXPECT_EQ(Names("A:\\", ListingKind::AllFiles),
            (std::vector<std::string>{"CAT.MAG", "NOTE.TXT", "OLD      DIR <DIR>", "PICS         <DIR>", "README",
                                      "ROSE.BMP", "SEA.JPG", soft + "       <DIR>"}));
  EXPECT_EQ(Names("A:\\OLD.DIR", ListingKind::Pictures),
            (std::vector<std::string>{".            <DIR>", "..           <DIR>", "X.BMP"}));
  EXPECT_EQ(Names("A:\\" + soft, ListingKind::Pictures),
            (std::vector<std::string>{".            <DIR>", "..           <DIR>", Sj(u8"表.BMP")}));
  EXPECT_EQ(ListingPath(platform::DirListingLines("A:")), "A:\\");
  EXPECT_EQ(ListingPath(platform::DirListingLines("A:\\" + soft)), "A:\\" + soft);
  EXPECT_EQ(ListingPath({"", ""}), "");
}

TEST_F(ListingTest, AListingStopsAtTwoHundredEntries) {
  // The path stands on the third line and the files start on the fifth. P1001 has five bytes and
  // four blanks, which puts BMP in the extension columns; of the 230 files P1201 to P1230 are
  // dropped.
  std::vector<std::string> lines = {"", "", " ディレクトリは A:\\", ""};
  for (int i = 1; i <= 230; ++i) lines.push_back("P" + std::to_string(1000 + i) + "    BMP       12 96-01-01  10:00");
  DirListing l;
  ListingRead(lines, ListingKind::Pictures, l);
  EXPECT_EQ(l.entry[1].name, "P1001.BMP");
  EXPECT_EQ(l.entry[200].name, "P1200.BMP");
}

// Going up must find the last real separator. With ソフト twice in the path, a bytewise search from
// the end would stop at the 5Ch inside the second ソ and leave half a character. From a first-level
// directory the root keeps its separator.
TEST(ListingNavigate, WholeNamesAndWholeCharacters) {
  const std::string soft = Sj(u8"ソフト");  // ソ ends in the byte 5Ch
  struct Case {
    const char* what;
    std::string path, entry, after;
  } const cases[] = {
      {"into a directory", "A:\\", "PICS         <DIR>", "A:\\PICS"},
      {"deeper", "A:\\PICS", "SUB          <DIR>", "A:\\PICS\\SUB"},
      {"a directory with an extension", "A:", "OLD      DIR <DIR>", "A:\\OLD.DIR"},
      {"up", "A:\\PICS\\SUB", "..           <DIR>", "A:\\PICS"},
      {"up to the root", "A:\\PICS", "..           <DIR>", "A:\\"},
      {"up from a path ending in a separator", "A:\\PICS\\", "..           <DIR>", "A:\\"},
      {"up over a trail byte 5Ch", "A:\\" + soft + "\\" + soft, "..           <DIR>", "A:\\" + soft},
      {"up from a kanji directory", "A:\\" + soft, "..           <DIR>", "A:\\"},
      {"\".\" stays", "A:\\PICS", ".            <DIR>", "A:\\PICS"},
      {"a file stays", "A:\\PICS", "SUN.BMP", "A:\\PICS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListingNavigate(c.path, c.entry), c.after);
  }
}

TEST(PathJoin, OneSeparatorByWholeCharacters) {
  const std::string soft = Sj(u8"ソフト");  // ソ ends in the byte 5Ch
  const std::string so = Sj(u8"ソ");
  struct Case {
    const char* what;
    std::string dir, after;
  } const cases[] = {
      {"a directory", "A:\\PICS", "A:\\PICS\\X.BMP"},
      {"a root", "A:\\", "A:\\X.BMP"},
      {"a directory ending in a trail byte 5Ch", "A:\\" + so, "A:\\" + so + "\\X.BMP"},
      {"a kanji directory", "A:\\" + soft, "A:\\" + soft + "\\X.BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PathJoin(c.dir, "X.BMP"), c.after);
  }
}

TEST(DisplayFields, CutAtWholeCharacters) {
  EXPECT_EQ(DisplayFields("C:\\QEV\\GR"), (std::pair<std::string, std::string>{"C:\\QEV\\GR", ""}));
  const std::string path = "A:\\ABCDEFGHIJKL" + Sj(u8"春夏") + "X";  // the kanji 春 stands on bytes 16 and 17
  auto [first, second] = DisplayFields(path);
  // The first field takes the 15 bytes before 春, and the kanji moves whole to the second; 15 and 5
  // bytes make up the path's 20, so nothing is lost.
  EXPECT_EQ(first, "A:\\ABCDEFGHIJKL");
  EXPECT_EQ(second, Sj(u8"春夏") + "X");
}

}  // namespace
}  // namespace graphics
